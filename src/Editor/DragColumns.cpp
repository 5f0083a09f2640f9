/*
 * Draws up to three drag fields in a row, reporting movement through changed and a finished edit
 * through the result.
 */
#include "Editor/DragColumns.h"

#include <imgui.h>

bool DragColumns(const char* label, float* values, int count, float min, float max, bool* changed)
{
    static const char* const kAxes[] = {"X", "Y", "Z"};
    bool ended = false;
    ImGui::TextUnformatted(label);
    // Rows share the field names X, Y and Z; this scope keeps their ImGui IDs apart.
    ImGui::PushID(label);
    ImGui::Columns(count, label, false);
    for (int i = 0; i < count && i < 3; ++i)
    {
        const bool moved = ImGui::DragFloat(kAxes[i], &values[i], 1.0f, min, max, "%.3f");
        if (changed && moved)
            *changed = true;
        ended |= ImGui::IsItemDeactivatedAfterEdit();
        ImGui::NextColumn();
    }
    ImGui::Columns(1);
    ImGui::PopID();
    return ended;
}
