#pragma once
#include <vector>

#include "Support/InputFrame.h"

class GameObject;

// A fighter's input, frame by frame, against the nearest of an arena's enemies: walks up to it
// or turns round to it, and while it is in reach in front gives a light attack every few frames,
// which keeps the combo going. The player is the first space's "Player".
class ArenaFighter
{
public:
    // This frame's input into input; false when there is no enemy to go for.
    bool NextFrame(const std::vector<GameObject*>& enemies, InputFrame& input);

private:
    int mFrame = 0;
    bool mClicked = false;
};
