/*
 * Drives an inspector function with simulated ImGui input. Each Frame call draws it in one window
 * and records the rectangle of its last item. Typing and clicking aim the mouse at that
 * rectangle's centre, so Frame has to run before either, and they change the input between frames
 * because ImGui detects a press by comparing one frame with the next.
 */
#include "Support/InspectorFrames.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace
{
// Slot in io.KeysDown that the key map ties to ImGui's Enter.
constexpr int kEnter = 13;
}

InspectorFrames::InspectorFrames(std::function<bool()> inspector) : mInspector(std::move(inspector))
{
    mContext = ImGui::CreateContext();
    // Creating a context does not make it current when another one is (the engine's).
    ImGui::SetCurrentContext(mContext);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(640, 480);
    io.DeltaTime = 1.0f / 60.0f;
    io.IniFilename = nullptr;
    io.KeyMap[ImGuiKey_Enter] = kEnter;
    io.Fonts->Build();
}

InspectorFrames::~InspectorFrames()
{
    ImGui::DestroyContext(mContext);
}

bool InspectorFrames::Frame()
{
    ImGui::SetCurrentContext(mContext);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(600, 400));
    ImGui::Begin("Inspector");
    const bool ended = mInspector();
    // Read before End, after which the last item is no longer the inspector's.
    const ImRect last = ImGui::GetCurrentContext()->LastItemData.Rect;
    mLastItem[0] = last.Min.x;
    mLastItem[1] = last.Min.y;
    mLastItem[2] = last.Max.x;
    mLastItem[3] = last.Max.y;
    ImGui::End();
    ImGui::Render();
    return ended;
}

bool InspectorFrames::TypeIntoLastItem(const std::string& text)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2((mLastItem[0] + mLastItem[2]) * 0.5f, (mLastItem[1] + mLastItem[3]) * 0.5f);
    io.KeyCtrl = true;
    io.MouseDown[0] = true;
    Frame();
    io.KeyCtrl = false;
    io.MouseDown[0] = false;
    Frame();
    // The characters wait until the click frames above have opened the text field.
    for (char c : text)
        io.AddInputCharacter(static_cast<unsigned>(c));
    Frame();
    io.KeysDown[kEnter] = true;
    const bool onEnter = Frame();
    io.KeysDown[kEnter] = false;
    const bool after = Frame();
    return onEnter || after;
}

bool InspectorFrames::ClickLastItem()
{
    ImGui::SetCurrentContext(mContext);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2((mLastItem[0] + mLastItem[2]) * 0.5f, (mLastItem[1] + mLastItem[3]) * 0.5f);
    // The button goes down a frame after the move, so the item is already hovered when pressed.
    const bool hover = Frame();
    io.MouseDown[0] = true;
    const bool press = Frame();
    io.MouseDown[0] = false;
    const bool release = Frame();
    return hover || press || release;
}
