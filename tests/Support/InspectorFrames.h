#pragma once
#include <functional>
#include <string>

struct ImGuiContext;

// Real ImGui frames around one inspector, in an ImGui context of its own (no window or GL needed):
// one window per frame holding whatever the inspector draws. The inspector's last item can be
// typed into as a designer does it: a ctrl-click opens a drag's text field, Enter ends the edit.
class InspectorFrames
{
public:
    explicit InspectorFrames(std::function<bool()> inspector);
    ~InspectorFrames();
    InspectorFrames(const InspectorFrames&) = delete;
    InspectorFrames& operator=(const InspectorFrames&) = delete;

    // One frame; what the inspector answered.
    bool Frame();
    // Ctrl-clicks the last item of the previous frame, types the text and presses Enter; true
    // when the inspector answered that an edit ended, on the Enter frame or the one after.
    bool TypeIntoLastItem(const std::string& text);
    // Clicks the last item of the previous frame (press, then release); true when the inspector
    // answered that an edit ended in either frame.
    bool ClickLastItem();

private:
    std::function<bool()> mInspector;
    ImGuiContext* mContext = nullptr;
    float mLastItem[4] = {}; // min x, min y, max x, max y
};
