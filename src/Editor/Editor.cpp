/*
 * Drives the editor once per frame and keeps what it has selected. Initialize comes first; then
 * Update opens an ImGui frame, runs the picking machine and the windows, and RenderFrame draws and
 * closes that frame, with mFrameStarted carrying the state between the two. Without a window ImGui
 * stays off, while the machine, the grid and the outlines still run. The grid and outlines do not
 * go through ImGui but into the debug lines of the spaces. Code that frees an object or space
 * calls the Forget methods so that no pointer to it stays behind here.
 */
#include "Editor/Editor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "Audio/AudioListener.h"
#include "Audio/BackgroundMusic.h"
#include "Audio/SoundEmiter.h"
#include "Core/GameObject.h"
#include "Editor/Changer.h"
#include "Editor/EditorStateMachine.h"
#include "Editor/Menus.h"
#include "Engine/BrainComponent.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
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
#include "Graphics/ParticleClustersOwner.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/TextRenderable.h"
#include "Physics/Collider.h"
#include "Physics/CollisionTable.h"
#include "Physics/Path2D.h"
#include "Physics/RayCaster.h"
#include "Physics/RigidBody.h"
#include "Physics/SplineComp.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};
// Outlines of play with partitioning go into the first space just in front of its drawables.
constexpr float kActiveOutlineDepth = 19.6f;
// Used when a collider is outlined in its own space.
constexpr float kOutlineDepth = 19.0f;

// The given depth replaces the collider's own z, so the boxes of one pass share one depth. A
// collider without an owner counts as disabled and comes out blue.
void OutlineCollider(Space& target, const Collider& collider, float depth)
{
    const TransformComponent& own = collider.mTransform;
    const glm::vec3& centre = own.GetWorldPosition();
    const GameObject* owner = collider.GetOwner();
    const bool enabled = owner && owner->IsEnabled();
    DrawOutline(target, {centre.x, centre.y, depth}, glm::vec2(own.GetWorldScale()), own.GetWorldAngle(),
                enabled ? kRed : kBlue);
}

// A space that has no line batch counts as full, which ends the grid loop before its first line.
bool BatchFull(const Space& space)
{
    return !space.HasLineBatch() || space.GetLineVertexCount() >= Space::kLineBatchSize - 2;
}
} // namespace

int32_t EditorWholeUnits(float value)
{
    // Only NaN differs from itself. It is caught here because std::clamp would hand it on and
    // converting it to an integer is undefined.
    if (!(value == value))
        return 0;
    // The largest float below 2^31.
    const float limit = 2147483520.0f;
    // The cast cuts toward zero after the clamp: -2.7 gives -2, 3e9 gives 2147483520, and an
    // infinity ends at the limit of its sign.
    return static_cast<int32_t>(std::clamp(value, -limit, limit));
}

// Width and height lose their fractions on the way: a size of 10.9 by 4.2 is drawn as 10 by 4, and
// a side below 1 becomes 0. Centre and angle pass unchanged.
void DrawOutline(Space& target, const glm::vec3& centre, const glm::vec2& size, float angle, const glm::vec4& colour)
{
    target.DrawDebugBox(centre, EditorWholeUnits(size.x), EditorWholeUnits(size.y), colour, angle);
}

Editor::Editor() : mStateMachine(std::make_unique<EditorStateMachine>())
{
}

// Defined here, where EditorStateMachine is a complete type; the unique_ptr in the header sees
// just a forward declaration and could not delete it.
Editor::~Editor() = default;

// --- start and end -------------------------------------------------------------------------------

void Editor::BuildStateMachineList()
{
    // The names come from the classes' type data and not from typed strings, so a renamed class
    // follows by itself. A new state machine has to be added by hand to be offered.
    mStateMachineList = {
        MovementMachine::StaticType()->name,     SimpleMovementMachine::StaticType()->name,
        BasicEnemyMachine::StaticType()->name,   BasicEnemyTicketMachine::StaticType()->name,
        ChargerEnemyMachine::StaticType()->name, FlyingEnemyMachine::StaticType()->name,
        TurretEnemyMachine::StaticType()->name,  LifebarMachine::StaticType()->name,
        PlatformMachine::StaticType()->name,     GasEnemyMachine::StaticType()->name,
        CameraMachine::StaticType()->name,
    };
}

void Editor::BuildComponentList()
{
    // These names reach the factory as class names when a component is added, so they have to be
    // the registered ones. As above, a class that is not listed is not offered.
    mComponentList = {
        TransformComponent::StaticType()->name,
        RigidBody::StaticType()->name,
        Collider::StaticType()->name,
        Renderable::StaticType()->name,
        CameraComponent::StaticType()->name,
        SoundEmiter::StaticType()->name,
        AudioListener::StaticType()->name,
        CameraFollow::StaticType()->name,
        BrainComponent::StaticType()->name,
        RayCaster::StaticType()->name,
        Path2D::StaticType()->name,
        SkeletonRenderable::StaticType()->name,
        TextRenderable::StaticType()->name,
        ArenaManager::StaticType()->name,
        TriggerArena::StaticType()->name,
        TriggerHoverBoard::StaticType()->name,
        Health::StaticType()->name,
        GasCloud::StaticType()->name,
        GasExplosion::StaticType()->name,
        BulletTimer::StaticType()->name,
        Cheats::StaticType()->name,
        ParticleEmitter::StaticType()->name,
        ShotReceiver::StaticType()->name,
        Breakable::StaticType()->name,
        ParallaxComponent::StaticType()->name,
        FlockComp::StaticType()->name,
        Checkpoint::StaticType()->name,
        GoBackToMenu::StaticType()->name,
        CameraTriggerer::StaticType()->name,
        DialogComponent::StaticType()->name,
        SelectableComp::StaticType()->name,
        Hitbox::StaticType()->name,
        RespawnHoverboard::StaticType()->name,
        TutorialDummy::StaticType()->name,
        Cursor::StaticType()->name,
        SplineComp::StaticType()->name,
        BasicTicketer::StaticType()->name,
        GasTicketer::StaticType()->name,
        ChargerTicketer::StaticType()->name,
        DmgParticleComponent::StaticType()->name,
        ParticleClustersOwner::StaticType()->name,
        InteractableComp::StaticType()->name,
        DialogAnim::StaticType()->name,
        FinalBossManager::StaticType()->name,
        CallBars::StaticType()->name,
        Laser::StaticType()->name,
        InGameCheckBox::StaticType()->name,
        InGameButtonBar::StaticType()->name,
        IntroCamera::StaticType()->name,
        ObjectRotator::StaticType()->name,
        GoToNext::StaticType()->name,
        GlowEffect::StaticType()->name,
        BackgroundMusic::StaticType()->name,
        FadeObject::StaticType()->name,
        MaskRenderable::StaticType()->name,
    };
}

// Also runs without a window: the ImGui part is then left out and mImGuiReady stays false, which
// Update and Shutdown go by.
bool Editor::Initialize()
{
    Window* window = Window::Instance();
    if (window->GetSDLWindow() && window->GetContext())
    {
        IMGUI_CHECKVERSION();
        // The context has to exist before the style and the two back ends, which all work on the
        // current context.
        ImGui::CreateContext();
        // Docking is not part of this ImGui release; windows float.
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(window->GetSDLWindow(), window->GetContext());
        ImGui_ImplOpenGL3_Init("#version 400");
        mImGuiReady = true;
    }
    // Without a window (tests of the frame order) the editor runs without ImGui.
    BuildComponentList();
    // Both lists are filled before the combo arrays are built, because the combos offer the names
    // in them.
    BuildStateMachineList();
    Menus::Instance()->BuildComboArrays();
    mStateMachine->Initialize();
    return true;
}

void Editor::Shutdown()
{
    if (mImGuiReady)
    {
        // An open frame is closed first, then the back ends go in reverse order of their set-up,
        // and the context they depend on goes last. Clearing both flags makes a second call pass
        // over this block.
        if (mFrameStarted)
            ImGui::EndFrame();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        mImGuiReady = mFrameStarted = false;
    }
    // Asked first, so that Menus is touched only while it exists.
    if (Menus::Exists())
        Menus::Instance()->FreeComboArrays();
}

// --- the frame -----------------------------------------------------------------------------------

void Editor::Update()
{
    if (mImGuiReady)
    {
        if (mFrameStarted)
            ImGui::EndFrame(); // the last frame was never drawn
        // The back ends go first: they pass on the window size, the elapsed time and the input
        // that ImGui::NewFrame reads.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        mFrameStarted = true;
    }
    const Settings* settings = Settings::Instance();
    Menus* menus = Menus::Instance();
    if (mFrameStarted && !settings->mLaunchedAsGame)
    {
        menus->ShowMainMenuBar();
        menus->ShowDebugConsole();
    }
    // Runs in play as well as in editor mode, and with or without an ImGui frame, so a state has
    // to ask HasFrame before it draws widgets.
    mStateMachine->Update();
    if (settings->mInEditor)
    {
        if (mFrameStarted)
        {
            menus->ShowSpacesMenu();
            menus->ShowGameObjectsMenu();
            menus->ShowSearchByCollisionGroup();
            menus->ShowSearchByArchetype();
            menus->ShowSearchByComponent();
            menus->ShowSearchByTag();
            menus->ShowSearchByUid();
            menus->ShowArchetypesMenu();
            menus->ShowResourceList();
        }
        // Outside the ImGui test, because the grid is made of the space's debug lines.
        if (settings->mVisualGrid)
            DrawVisualGrid();
    }
    // Not tied to editor mode: the outlines can be watched during play too.
    if (mShowColliders)
        DrawColliders();
}

void Editor::RenderFrame()
{
    // A second call within the same frame draws nothing, since the first one cleared the flag.
    // Update also reads it to know whether a frame is still waiting to be ended.
    if (!mFrameStarted)
        return;
    RenderImGui();
    mFrameStarted = false;
}

void Editor::Autosave()
{
    // Time counts during play too, although nothing is saved then. After 20 s of play the first
    // call back in editor mode therefore saves at once.
    mAutosaveTimer += static_cast<float>(FRC::Instance()->GetDeltaTime());
    if (!Settings::Instance()->mInEditor || mAutosaveTimer < kAutosaveInterval)
        return;
    Scene::Instance()->SaveLevel();
    CollisionTable::Instance()->Save();
    // Set to zero instead of lowered by the interval, so a long wait leads to one save and not to
    // several in a row.
    mAutosaveTimer = 0.0f;
}

// --- selection -----------------------------------------------------------------------------------

GameObject* Editor::SelectObject(GameObject* object)
{
    // Null is allowed and is how callers drop the selection. The machine's pick and mSelected are
    // set together.
    mStateMachine->Pick(object);
    mSelected = object;
    return object;
}

// The pointer is compared here by address and passed on, not read through. Each holder is checked
// on its own, because one object may be held in several places at once.
void Editor::ForgetObject(const GameObject* object)
{
    if (!Exists() || !object)
        return;
    Editor* editor = Instance();
    if (editor->mSelected == object)
        editor->mSelected = nullptr;
    if (editor->mArchetypeTarget == object)
        editor->mArchetypeTarget = nullptr;
    editor->mStateMachine->Forget(object);
    if (Menus::Exists())
        Menus::Instance()->ForgetObject(object);
}

void Editor::ForgetSpace(const Space* space)
{
    if (!Exists() || !space)
        return;
    // A space is a game object too, so this call also clears it as selection, pick or archetype
    // target. Menus then drops what it holds of it as a space.
    ForgetObject(space);
    if (Menus::Exists())
        Menus::Instance()->ForgetSpace(space);
}

// --- drawing -------------------------------------------------------------------------------------

void Editor::DrawVisualGrid()
{
    // A signed 64-bit copy, so that the products in the loop below are worked out in 64 bits.
    const int64_t size = Settings::Instance()->mGridSize;
    if (size <= 0)
        return;
    Space* target = nullptr;
    // Each match replaces the one before, so list order decides and not the highest Order: for
    // Orders 0, 100 and 600 the second space gets the grid.
    for (Space* space : Scene::Instance()->GetSpaces())
        if (space->Order < kGridOrderLimit)
            target = space;
    if (!target)
        return;
    // 64-bit: 500 grid sizes overflow 32 bits from a size of 4.3 million on.
    for (int64_t g = -500 * size; g < 500 * size && !BatchFull(*target); g += size)
    {
        // Each step draws one vertical and one horizontal line at the same offset. A grid size of
        // 50 runs from -25000 to 24950. Since the loop starts at the negative end, a batch that
        // fills up early leaves out the positive end.
        const float at = static_cast<float>(g);
        target->DrawDebugVerticalLine(glm::vec3(at, 0.0f, kGridDepth), kGridLineLength, kWhite);
        target->DrawDebugHorizontalLine(glm::vec3(0.0f, at, kGridDepth), kGridLineLength, kWhite);
    }
}

void Editor::DrawColliders()
{
    const Settings* settings = Settings::Instance();
    const Scene* scene = Scene::Instance();
    // Partitioned play shows only the colliders that the spaces report as active, all drawn into
    // the first space. In editor mode, or without partitioning, the loop at the end draws each
    // collider into its own space instead.
    if (settings->mSpacePartitioning && !settings->mInEditor)
    {
        Space* first = scene->GetFirstSpace();
        if (!first)
            return;
        std::vector<Collider*> active;
        for (Space* space : scene->GetSpaces())
            space->CollectActiveColliders(active);
        for (const Collider* collider : active)
            OutlineCollider(*first, *collider, kActiveOutlineDepth);
        return;
    }
    // The space's list is found by class name and holds IComp pointers, so each one is cast before
    // its transform can be used.
    for (Space* space : scene->GetSpaces())
        for (IComp* component : space->GetComponents(Collider::StaticType()->name))
            if (const auto* collider = dynamic_cast<const Collider*>(component))
                OutlineCollider(*space, *collider, kOutlineDepth);
}

// --- the editor view -----------------------------------------------------------------------------

glm::vec2 Editor::MouseWorldPoint()
{
    // Goes from window pixels to normalized device coordinates, then to the editor camera's view,
    // then to the world. The z of the result is dropped.
    RenderManager* renderer = RenderManager::Instance();
    const glm::vec2 mouse = InputManager::Instance()->GetMousePosition();
    const glm::vec3 view = renderer->NdcToEditorView(ScreenToNdc({mouse, 0.0f}));
    return glm::vec2(renderer->EditorViewToWorld(view));
}

float Editor::PixelSize()
{
    // A caller that divides by the result has to test for 0 first.
    if (Window::Instance()->GetWidth() <= 0)
        return 0.0f;
    return RenderManager::Instance()->GetEditorZoom();
}
