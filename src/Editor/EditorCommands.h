#pragma once
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

class GameObject;
class IComp;
class Space;

// The editor's level, object and space commands, one plain function each; the windows only call
// them. Paths chosen by the user and names that become file names are checked here.
class EditorCommands
{
public:
    static constexpr const char* kExportFolder = "./data/ExportedObjects/";

    // Every uid the scene holds: its spaces and all their objects, children included.
    static std::unordered_set<uint32_t> HeldIds();
    // The editor id counter's next value that is not held and not the "no uid" value; the value
    // handed out joins held.
    static uint32_t NextId(std::unordered_set<uint32_t>& held);

    // "./data/ExportedObjects/<export>_<object>_<uid>.json"; empty (one console line) when the
    // name would leave the folder.
    static std::string ExportObjectPath(const std::string& exportName, const GameObject& object);
    static bool ExportObject(const GameObject& object, const std::string& exportName);
    // A fresh uid, unique in the scene.
    static void GenerateNewId(GameObject& object);
    // The object with its whole subtree goes to the space; only the object is a root there.
    static void MoveToSpace(GameObject* object, Space* target);
    // Every object of every space, children included, gets a fresh uid; none repeats.
    static void RemoveDuplicatedIds();
    // Fresh uids for the objects, then the list is emptied.
    static void GenerateNewIds(std::vector<GameObject*>& objects);

    // A chosen file that really lies inside the folder (a "./data..." path): "./data/" + its path
    // relative to ./data. Anything else: empty, one console line.
    static std::string PathInside(const std::string& chosen, const std::string& folder);
    // Adds a chosen level file to the loaded levels; false (nothing loaded) when refused.
    static bool AddLevel(const std::string& chosen);
    // A new "Game Object" in the first space read from the chosen exported file; null when the
    // path is refused or there is no space.
    static GameObject* ImportObject(const std::string& chosen);
    // One object "<text>_lvl" whose children are the first space's roots but players and cameras,
    // written to "./data/ExportedObjects/<text>_lvl_.json". The scene is not changed.
    static bool ExportLevel(const std::string& text);

    // Clears the archetype target and the selection (the level under the editor changed).
    static void DropEditorHold();
    // Saves the current level, opens the other one and resets the journal.
    static void LoadLevel(const std::string& path);
    static void NewLevel(const std::string& levelName);
    // Removes the checkpoint folder, back to editor mode, reloads the level from its file.
    static void GoBackToEditor();
    // Play: the edited level is saved and started on a worker (inline without one) while the
    // loading screen runs; then the pick and the archetype target are dropped. The game frames
    // start with the next frame.
    static void Play();

    // Journals the space, then has the scene delete that very space at the frame's end.
    static void DeleteSpace(Space* space);
    // A new "Game Object" with a transform in the space, journalled as created.
    static GameObject* CreateGameObject(Space* space);

    // The hierarchy moves asked for by the object list's rows, in order: {object, new parent, old
    // parent}; without a new parent the object becomes a root of the space.
    static void ApplyReparenting(Space* space, const std::vector<std::tuple<GameObject*, GameObject*, GameObject*>>& requests);

    // A copy of the archetype (read again from its file) at the centre of the editor view, added
    // to the space, neither initialised nor journalled. Null, with one console line, when the file
    // no longer reads as an object.
    static GameObject* AddArchetypeCopy(const std::string& path, Space* space);

    // Journals the object, then adds a component made by that class name; a name the factory
    // cannot make or one the object already has adds nothing. The added one, or null.
    static IComp* AddComponent(GameObject* object, const std::string& className);

    // The decimal uid the text begins with (0 without digits); false beyond 32 bits.
    static bool ReadUid(const char* text, uint32_t& uid);
    // Objects of every space whose uid is the text's; none for a number beyond 32 bits.
    static std::vector<GameObject*> SearchByUid(const char* text);
    // Case-sensitive prefix match; an empty prefix matches everything.
    static bool NameMatches(const std::string& objectName, const char* prefix);
};

// Play's loading screen on the main thread until the Play task has finished: the loading figure
// bobbing in the middle of a dark screen (only the cleared screen without the figure), then the GL
// work the task put off; the figure is shut down.
void DrawLevelLoadingScreen();
