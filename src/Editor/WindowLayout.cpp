#include "Editor/WindowLayout.h"

#include <cstring>
#include <iterator>

#include <imgui.h>
#include <imgui_internal.h>

namespace
{
constexpr const char* kDemoWindow = "Dear ImGui Demo";

// Below the 19-pixel main menu bar: a left column (spaces, objects, console), a right column (the
// inspector) and, between them, a band of search windows over the middle of the view and a band of
// lists under it. The middle itself stays free.
constexpr float kTop = 19.0f;
constexpr float kLeft = 320.0f;   // width of the left column, where the middle starts
constexpr float kRight = 900.0f;  // where the right column starts
constexpr float kCell = (kRight - kLeft) / 2.0f;
constexpr float kSearchRow = 135.0f;
constexpr float kUnder = 431.0f;  // top of the band under the middle
constexpr float kListRow = 145.0f;
constexpr float kBottom = 720.0f;

constexpr WindowLayout::Place kPlaces[] = {
    {"Spaces Menu", 0.0f, kTop, kLeft, 240.0f},
    {kDemoWindow, 0.0f, kTop + 240.0f, kLeft, 19.0f},
    {"Game Objects Menu", 0.0f, kTop + 259.0f, kLeft, 300.0f},
    {"Debug Console Menu", 0.0f, kTop + 559.0f, kLeft, kBottom - kTop - 559.0f},
    {"Game Object Inspector", kRight, kTop, 1280.0f - kRight, kBottom - kTop},
    {"Search By Collision Group", kLeft, kTop, kCell, kSearchRow},
    {"Search By Archetype", kLeft + kCell, kTop, kCell, kSearchRow},
    {"SearchByComponent", kLeft, kTop + kSearchRow, kCell, kSearchRow},
    {"Search By Tag", kLeft + kCell, kTop + kSearchRow, kCell, kSearchRow},
    // The archetype and resource lists hold whole paths.
    {"Search By UID", kLeft, kUnder, 240.0f, kListRow},
    {"Archetypes Menu", kLeft + 240.0f, kUnder, kRight - kLeft - 240.0f, kListRow},
    {"Resource List Menu", kLeft, kUnder + kListRow, kRight - kLeft, kBottom - kUnder - kListRow},
    // The windows a component's inspector opens take a whole band: over the middle for the tools,
    // under it for the particle clusters' list (whose emitters open the particle tool).
    {"Particle System", kLeft, kTop, kRight - kLeft, kUnder - kTop - 142.0f},
    {"Player Animation2", kLeft, kTop, kRight - kLeft, kUnder - kTop - 142.0f},
    {"List of points", kLeft, kTop, kRight - kLeft, kUnder - kTop - 142.0f},
    {"RaysMenu", kLeft, kTop, kRight - kLeft, kUnder - kTop - 142.0f},
    {"Clusters menu", kLeft, kUnder, kRight - kLeft, kBottom - kUnder},
};
} // namespace

const WindowLayout::Place* WindowLayout::Find(const char* window)
{
    for (const Place& place : kPlaces)
        if (std::strcmp(place.mWindow, window) == 0)
            return &place;
    return nullptr;
}

void WindowLayout::PlaceNext(const char* window)
{
    if (const Place* place = Find(window))
    {
        ImGui::SetNextWindowPos(ImVec2(place->mX, place->mY), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(place->mWidth, place->mHeight), ImGuiCond_FirstUseEver);
    }
}

void WindowLayout::PlaceDemo()
{
    // The demo's own first-use place wins over a SetNextWindowPos; settings made before its first
    // Begin are what a window without an "imgui.ini" entry would read from that file.
    const ImGuiID id = ImHashStr(kDemoWindow);
    if (ImGui::FindWindowByID(id) || ImGui::FindWindowSettings(id))
        return;
    const Place* place = Find(kDemoWindow);
    ImGuiWindowSettings* settings = ImGui::CreateNewWindowSettings(kDemoWindow);
    settings->Pos = ImVec2ih(static_cast<short>(place->mX), static_cast<short>(place->mY));
    // Its size when opened; collapsed it shows the title bar only.
    settings->Size = ImVec2ih(static_cast<short>(place->mWidth), 400);
    settings->Collapsed = true;
}
