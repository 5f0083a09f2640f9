#pragma once

struct ImGuiContext;

// An ImGui context that can run frames without a back end: an 800 x 600 display, 1/60 s frames,
// no ini file and a built font atlas. The caller destroys it (ImGui::DestroyContext).
ImGuiContext* MakeImGuiContext();
