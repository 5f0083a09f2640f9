#pragma once
#include <string>

// What the level-change triggers share: the request itself and the inspector's level list.
class LevelChange
{
public:
    // Scene::RequestLevel(path), then the scene's level-change flag (the switch ends the frame).
    static void Request(const std::string& path);
    // "Selected level", the current name, then one button per loaded level path; a press sets
    // the name. True in the frame a level was picked.
    static bool EditLevelName(std::string& levelName);
};
