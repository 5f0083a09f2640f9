#pragma once
#include <imgui.h>

// An ImGui context that runs frames without a back end: a display size, a built font atlas, no
// ini file. Current for its lifetime.
class ImGuiTestContext
{
public:
    explicit ImGuiTestContext(float width = 1280.0f, float height = 720.0f);
    ~ImGuiTestContext();
    ImGuiTestContext(const ImGuiTestContext&) = delete;
    ImGuiTestContext& operator=(const ImGuiTestContext&) = delete;

    // One frame with body drawn inside the window "Inspector"; answers what body answers.
    template <class Body>
    static bool Frame(Body body)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        const bool result = body();
        ImGui::End();
        ImGui::Render();
        return result;
    }

private:
    ImGuiContext* mContext = nullptr;
};
