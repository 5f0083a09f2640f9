/*
 * Prints the phase's name, then hands over to the base editor.
 */
#include "Game/FinalBoss/Phase_Basic.h"

#include <imgui.h>

void Phase_Basic::Edit()
{
    ImGui::Text("%s", mName.c_str());
    Phase::Edit();
}
