#pragma once
#include "Support/InputFrame.h"

// The input that answers a purification prompt, by its index (jump, dash, light attack, heavy
// attack, up, down, left, right), from the keyboard and mouse or from the pad.
inline InputFrame PromptKeyAnswer(int index)
{
    switch (index)
    {
    case 0: return InputFrame::Keys({SDL_SCANCODE_SPACE});
    case 1: return InputFrame::Keys({SDL_SCANCODE_LSHIFT});
    case 2: return InputFrame::Mouse({SDL_BUTTON_LEFT});
    case 3: return InputFrame::Mouse({SDL_BUTTON_RIGHT});
    case 4: return InputFrame::Keys({SDL_SCANCODE_W});
    case 5: return InputFrame::Keys({SDL_SCANCODE_S});
    case 6: return InputFrame::Keys({SDL_SCANCODE_A});
    default: return InputFrame::Keys({SDL_SCANCODE_D});
    }
}

inline InputFrame PromptPadAnswer(int index)
{
    switch (index)
    {
    case 0: return InputFrame::Pad({SDL_CONTROLLER_BUTTON_A});
    case 1: return InputFrame::Pad({SDL_CONTROLLER_BUTTON_B});
    case 2: return InputFrame::Pad({SDL_CONTROLLER_BUTTON_X});
    case 3: return InputFrame::Pad({SDL_CONTROLLER_BUTTON_Y});
    case 4: return InputFrame::Stick(0, -30000);
    case 5: return InputFrame::Stick(0, 30000);
    case 6: return InputFrame::Stick(-30000, 0);
    default: return InputFrame::Stick(30000, 0);
    }
}
