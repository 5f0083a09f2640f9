#pragma once

// Where the editor's windows first appear: a layout for a 1280 x 720 window that keeps the middle
// of the view free and no window over another. Only for a window ImGui has no place for yet, so a
// layout the user made (kept in "imgui.ini") wins.
class WindowLayout
{
public:
    struct Place
    {
        const char* mWindow;
        float mX, mY, mWidth, mHeight;
    };

    // Before the window's Begin: its first-use place and size, when the layout has one.
    static void PlaceNext(const char* window);
    // ImGui's demo window, which sets its own first-use place inside: collapsed in its slot, when
    // ImGui keeps no settings for it yet. Before its first Begin of the run.
    static void PlaceDemo();
    // The layout's place of a window; null for a window the layout does not know.
    static const Place* Find(const char* window);
};
