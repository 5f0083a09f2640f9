/*
 * Fills the factory's table with one Add call for each class listed, so the class list of the
 * program can be read and changed in a single function. Add takes the class as a template argument
 * and no name string, so a class that is renamed or removed stops the build here. The listed
 * classes need their full definitions, which is why each brings its header. A new class therefore
 * takes two changes in this file: its include and its Add line. The table covers components, state
 * machines and property types as well as the objects and spaces that hold them.
 */
#include "Core/Factory.h"

#include "Audio/AudioListener.h"
#include "Audio/BackgroundMusic.h"
#include "Audio/SoundEmiter.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Core/Property.h"
#include "Engine/Archetype.h"
#include "Engine/BrainComponent.h"
#include "Engine/LogicComponent.h"
#include "Engine/TransformComponent.h"
#include "Game/ArenaManager/ArenaManager.h"
#include "Game/ArenaManager/TriggerArena.h"
#include "Game/Camera/CameraFollow.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/CameraTriggerer.h"
#include "Game/Camera/FadeObject.h"
#include "Game/Camera/GlowEffect.h"
#include "Game/Camera/GoBackToMenu.h"
#include "Game/Camera/GoToNext.h"
#include "Game/Camera/InteractableComp.h"
#include "Game/Camera/IntroCamera.h"
#include "Game/Camera/Laser.h"
#include "Game/Camera/ObjectRotator.h"
#include "Game/Camera/ParallaxComponent.h"
#include "Game/Camera/PlatformMachine.h"
#include "Game/Enemies/BasicEnemyMachine.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/BasicTicketer.h"
#include "Game/Enemies/Breakable.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Game/Enemies/ChargerTicketer.h"
#include "Game/Enemies/FlockComp.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Enemies/GasCloud.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Enemies/GasExplosion.h"
#include "Game/Enemies/GasTicketer.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Game/Enemies/TutorialDummy.h"
#include "Game/FinalBoss/FinalBossManager.h"
#include "Game/Player/BulletTimer.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/Cheats.h"
#include "Game/Player/Checkpoint.h"
#include "Game/Player/DmgParticleComponent.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/RespawnHoverboard.h"
#include "Game/Player/ShotReceiver.h"
#include "Game/Player/SimpleMovementMachine.h"
#include "Game/Player/TriggerHoverBoard.h"
#include "Game/UI/Cursor.h"
#include "Game/UI/DialogAnim.h"
#include "Game/UI/DialogComponent.h"
#include "Game/UI/InGameButtonBar.h"
#include "Game/UI/InGameCheckBox.h"
#include "Game/UI/LifebarMachine.h"
#include "Game/UI/SelectableComp.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/MaskRenderable.h"
#include "Graphics/Mesh.h"
#include "Graphics/ParticleClustersOwner.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Renderable.h"
#include "Graphics/Shader.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/TextRenderable.h"
#include "Graphics/Texture.h"
#include "Physics/Collider.h"
#include "Physics/Path2D.h"
#include "Physics/Ray.h"
#include "Physics/RayCaster.h"
#include "Physics/RigidBody.h"
#include "Physics/SplineComp.h"
#include "Space/Space.h"

// The table names every class of the game, so it lives at the top of the tree, beside the program
// entry: the core that the factory belongs to includes none of the classes listed here.
void Factory::RegisterAll()
{
    Add<IComp>();
    Add<TransformComponent>();
    Add<Collider>();
    Add<Renderable>();
    // TriggerArena::Edit tells a dropped camera from other objects by this component.
    Add<CameraComponent>();
    Add<RigidBody>();
    Add<SoundEmiter>();
    Add<AudioListener>();
    Add<LogicComponent>();
    Add<CameraFollow>();
    Add<Ray>();
    // The arena code reaches an enemy's state machine through this component, so an enemy without
    // one gets no arena link.
    Add<BrainComponent>();
    Add<Path2D>();
    Add<RayCaster>();
    Add<ArenaManager>();
    Add<TriggerArena>();
    Add<TriggerHoverBoard>();
    // ArenaManager reads this from its enemies on each update; an enemy without it is reported and
    // counted as dead.
    Add<Health>();
    Add<Archetype>();
    Add<GasCloud>();
    Add<BulletTimer>();
    Add<GasExplosion>();
    Add<Cheats>();
    Add<CameraTriggerer>();
    Add<DialogComponent>();
    Add<SelectableComp>();
    Add<Hitbox>();
    Add<ShotReceiver>();
    Add<Breakable>();
    Add<ParallaxComponent>();
    Add<RespawnHoverboard>();
    Add<FlockComp>();
    Add<Checkpoint>();
    Add<GoBackToMenu>();
    Add<TutorialDummy>();
    Add<Cursor>();
    Add<SplineComp>();
    Add<BasicTicketer>();
    Add<GasTicketer>();
    Add<ChargerTicketer>();
    Add<DmgParticleComponent>();
    Add<InteractableComp>();
    Add<DialogAnim>();
    Add<FinalBossManager>();
    Add<CallBars>();
    Add<Laser>();
    Add<InGameCheckBox>();
    Add<InGameButtonBar>();
    Add<IntroCamera>();
    Add<ObjectRotator>();
    Add<GoToNext>();
    Add<GlowEffect>();
    Add<BackgroundMusic>();
    Add<FadeObject>();
    Add<MovementMachine>();
    Add<SimpleMovementMachine>();
    Add<PlatformMachine>();
    // Registering an enemy machine does not tie it to arenas. ArenaManager finds the machine by
    // the names in kLinkedMachines and its link through the casts in LinkOf, so a new enemy kind
    // that needs the link must be added in both places as well.
    Add<BasicEnemyMachine>();
    Add<BasicEnemyTicketMachine>();
    Add<ChargerEnemyMachine>();
    Add<FlyingEnemyMachine>();
    Add<TurretEnemyMachine>();
    Add<LifebarMachine>();
    Add<GasEnemyMachine>();
    Add<CameraMachine>();
    // Each instantiation of Property is a class of its own, so a new value type needs its own
    // line. TriggerArena, for example, keeps its lock offsets as float properties, which the int
    // line would not cover.
    Add<Property<int>>();
    Add<Property<float>>();
    Add<Property<std::string>>(); // key ">"
    Add<Property<bool>>();
    Add<Shader>();
    Add<Texture>();
    // Not a component but the object that carries them; Space, two lines down, is what lists such
    // objects.
    Add<GameObject>();
    Add<Mesh>();
    Add<Space>();
    Add<SkeletonRenderable>();
    Add<TextRenderable>();
    Add<ParticleEmitter>();
    Add<ParticleClustersOwner>();
    Add<MaskRenderable>();
}
