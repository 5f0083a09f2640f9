#pragma once
#include <cstdint>
#include <string>

class Menus;
class Scene;

// Thread-pool tasks around levels. The two load tasks run under the loader's mutex (posted with
// MultithreadedLoader::PostLockedLoad, which also publishes their finished flag).

// Loads the scene's next level and, outside the editor, puts it into play. A level that cannot be
// loaded leaves the live spaces as they are, without starting their components again.
void LoadLevelTask(Scene* scene);
// The editor's Play: saves the edited level, leaves editor mode and starts the game.
void PlayLevelTask(Menus* menus);
// The snapshot file of checkpoint number: checkpoint folder + "Checkpoint_" + number + ".lvl".
std::string CheckpointSnapshotPath(int32_t number);
// Writes a snapshot built on the main thread; touches no shared state. A failed write leaves the
// previous snapshot.
void SaveCheckpointTask(const std::string& snapshot, int32_t number);
