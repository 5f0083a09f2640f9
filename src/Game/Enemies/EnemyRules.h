#pragma once
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

class ArenaManager;
class SkeletonRenderable;
class GameObject;
class Space;
class State;
class StateMachine;

// Stand-in for the enemies' shared rules until they land; replaced by them.
namespace EnemyRules
{
State* NewPurificationState();
void RollPurification(StateMachine* machine, const char* deathState);
void SpawnDebris(GameObject* enemy, bool flip, const std::vector<std::pair<std::string, glm::vec3>>& pieces,
                 bool copyFlip = true);
void Play(SkeletonRenderable* skeleton, const char* animation, bool loop);
void PlayUnlessPlaying(SkeletonRenderable* skeleton, const char* animation, bool loop);
void SetBasicMixes(SkeletonRenderable* skeleton);
// Where a knock-back sends the enemy, from the player's x: w + 100 ahead of the player's facing,
// or, for a radial hit, w away from the player on the enemy's side (w: the hitter's width).
// False without the hitter's Hitbox and transform or the player's transform.
bool KnockbackTarget(GameObject* hitter, GameObject* player, float enemyX, float& targetX);
void LeaveArena(ArenaManager* arena, GameObject* enemy);
void KillReward(int index);
// The space still holds the object (not destroyed and freed).
// Pools the bullet for its shooter, returning to start when done.
void ArmBullet(GameObject* bullet, GameObject* shooter, const glm::vec3& start);
bool IsLive(const Space* space, const GameObject* object);
} // namespace EnemyRules
