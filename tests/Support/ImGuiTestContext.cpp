/*
 * Prepares an ImGui context for tests; asking for the font pixels is what builds the atlas that
 * NewFrame needs.
 */
#include "Support/ImGuiTestContext.h"

#include <imgui.h>

ImGuiContext* MakeImGuiContext()
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800, 600);
    io.DeltaTime = 1.0f / 60.0f;
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    return context;
}
