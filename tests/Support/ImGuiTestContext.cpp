#include "Support/ImGuiTestContext.h"

ImGuiTestContext::ImGuiTestContext(float width, float height) : mContext(ImGui::CreateContext())
{
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width, height);
    io.IniFilename = nullptr;
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);
}

ImGuiTestContext::~ImGuiTestContext()
{
    ImGui::DestroyContext(mContext);
}
