/*
 * Draws small ImGui rows for the editor and manages the heap-allocated name buffers that its
 * combos list. The text helpers work on a buffer the caller owns and keeps between frames, and
 * MakeNameArray hands its buffers over to the caller until FreeNameArray takes them back.
 */
#include "Editor/EditorWidgets.h"

#include <algorithm>
#include <cstring>

#include <imgui.h>

void HelpMarker(const char* text)
{
    ImGui::TextDisabled("(?)");
    if (!ImGui::IsItemHovered())
        return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

bool InputTextWithApply(const char* label, char* buffer)
{
    ImGui::PushID(label);
    const ImGuiStyle& style = ImGui::GetStyle();
    // A caller that already set up two columns keeps its own widths; otherwise the pair is made
    // here. In both cases the layout ends as one column.
    if (ImGui::GetColumnsCount() != 2)
    {
        const float width = ImGui::GetContentRegionAvail().x;
        ImGui::Columns(2, label);
        // The second column only holds "Apply": the first gets the rest, for the field and its label.
        const float apply = ImGui::CalcTextSize("Apply").x + style.FramePadding.x * 2.0f + style.ItemSpacing.x * 2.0f;
        if (width > apply * 2.0f)
            ImGui::SetColumnWidth(0, width - apply);
    }
    // The field leaves its label room inside the column.
    const float labelWidth = ImGui::CalcTextSize(label, nullptr, true).x + style.ItemInnerSpacing.x;
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - labelWidth, 1.0f));
    ImGui::InputText(label, buffer, kEditorNameBufferSize);
    ImGui::NextColumn();
    const bool applied = ImGui::Button("Apply");
    ImGui::Columns(1);
    ImGui::PopID();
    return applied;
}

void ClearBuffer64(char* buffer)
{
    std::memset(buffer, 0, kEditorNameBufferSize);
}

char** MakeNameArray(const std::vector<std::string>& names)
{
    if (names.empty())
        return nullptr;
    char** array = new char*[names.size()];
    for (size_t i = 0; i < names.size(); ++i)
    {
        array[i] = new char[kEditorNameBufferSize]();
        // Copies at most 63 bytes, so the zeroed last byte still ends a longer name.
        std::strncpy(array[i], names[i].c_str(), kEditorNameBufferSize - 1);
    }
    return array;
}

void FreeNameArray(char** array, int count)
{
    if (!array)
        return;
    for (int i = 0; i < count; ++i)
        delete[] array[i];
    delete[] array;
}

void TextFieldWithCreate(const char* label, char* buffer, const char* button, const std::function<void(const char*)>& create)
{
    ImGui::InputText(label, buffer, kEditorNameBufferSize);
    // The button is tested first, so it is drawn even while the buffer is empty.
    if (ImGui::Button(button) && buffer[0])
    {
        create(buffer);
        // Cleared after create, which reads this same buffer.
        ClearBuffer64(buffer);
    }
}
