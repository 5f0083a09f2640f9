/*
 * Checks the name arrays behind the editor's combo boxes and the text field with its apply button.
 * The array tests need no ImGui context: they build, read and free arrays of fixed-size,
 * zero-filled buffers. The widget test makes a context of its own, runs five frames without a
 * window or renderer, and destroys it at the end.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Menus.h"

namespace
{
TEST(NameArray, KeepsAtMost63CharactersOfEachName)
{
    struct Case
    {
        const char* what;
        std::string name;
        size_t kept; // characters kept
    };
    const std::vector<Case> cases = {
        {"short", "Collider", 8},
        {"63 fit whole", std::string(63, 'a'), 63},
        {"64 lose the last", std::string(64, 'b'), 63},
        {"empty", "", 0},
    };
    std::vector<std::string> names;
    for (const Case& c : cases)
        names.push_back(c.name);
    char** array = MakeNameArray(names);
    ASSERT_NE(array, nullptr);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(std::string(array[i]), cases[i].name.substr(0, cases[i].kept)) << cases[i].what;
        // The rest of the buffer must be zero, not just the terminator: "Collider" is checked from
        // byte 8 on, a cut name from byte 63 on.
        for (size_t at = cases[i].kept; at < static_cast<size_t>(kEditorNameBufferSize); ++at)
            EXPECT_EQ(array[i][at], '\0') << cases[i].what << " byte " << at;
    }
    FreeNameArray(array, static_cast<int>(names.size()));
    // No names give a null array, and freeing null must do nothing even when the count says 3.
    EXPECT_EQ(MakeNameArray({}), nullptr);
    FreeNameArray(nullptr, 3);
}

// The editor's lists fill the combo arrays; building again frees the old ones (the address
// sanitizer sees a leak otherwise) and the counts follow the lists.
TEST(NameArray, ComboArraysFollowTheEditorListsAndRebuildWithoutLeaking)
{
    Editor* editor = Editor::Instance();
    editor->BuildComponentList();
    editor->BuildStateMachineList();
    Menus* menus = Menus::Instance();
    menus->BuildComboArrays();
    menus->BuildComboArrays();
    // Asserted because the indices below rely on it: 54 and 10 are the last entries of 55 and 11.
    ASSERT_EQ(menus->mComponentNameCount, 55);
    ASSERT_EQ(menus->mStateMachineNameCount, 11);
    EXPECT_STREQ(menus->mComponentNames[0], "TransformComponent");
    EXPECT_STREQ(menus->mComponentNames[30], "SelectableComp");
    EXPECT_STREQ(menus->mComponentNames[54], "MaskRenderable");
    EXPECT_STREQ(menus->mStateMachineNames[10], "CameraMachine");
    menus->FreeComboArrays();
    EXPECT_EQ(menus->mComponentNames, nullptr);
    EXPECT_EQ(menus->mComponentNameCount, 0);
    menus->FreeComboArrays();
}

// Real ImGui frames with the mouse set through io: Apply answers true in the frame of its click
// only, and the buffer stays as typed.
TEST(EditorWidgets, ApplyIsTrueInTheFrameOfItsClickOnly)
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(640, 480);
    // Keeps ImGui from reading or writing a settings file.
    io.IniFilename = nullptr;
    // NewFrame needs a built font atlas, and no renderer backend is here to build one.
    io.Fonts->Build();
    char buffer[kEditorNameBufferSize] = "NewName";
    ImVec2 button{0, 0};
    auto frame = [&](bool down) {
        io.MousePos = button;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("Widgets");
        const bool applied = InputTextWithApply("Rename", buffer);
        // The rectangle is that of the last item drawn, so it is read before HelpMarker adds
        // another. Its centre becomes the mouse position of the next frame.
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        button = ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        EXPECT_EQ(ImGui::GetColumnsCount(), 1) << "back to one column";
        HelpMarker("Explains");
        ImGui::End();
        ImGui::Render();
        return applied;
    };
    std::vector<bool> answers;
    // Frame 1 only finds out where the button is, frame 2 hovers it, frame 3 presses, frame 4
    // releases and answers true, and frame 5 shows that the answer does not repeat.
    for (bool down : {false, false, true, false, false})
        answers.push_back(frame(down));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true, false})) << "a button acts on the release";
    EXPECT_STREQ(buffer, "NewName");
    ClearBuffer64(buffer);
    for (char byte : buffer)
        EXPECT_EQ(byte, '\0');
    ImGui::DestroyContext(context);
}
} // namespace
