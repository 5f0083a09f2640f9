#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Support/TempDataDir.h"

namespace
{
// A console of its own per test: the singletons go at the start (an earlier test of the process
// may have left its lines) and at the end.
class ConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override { DeleteAllSingletons(); }
    void TearDown() override
    {
        Settings::Instance()->mConsoleToText = false;
        DeleteAllSingletons();
    }
    TempDataDir mDir;
};
} // namespace

// The window keeps the last 100 lines; the log keeps the run.
TEST_F(ConsoleTest, HundredLineWindowDropsTheOldestAndTheLogKeepsAll)
{
    Console* console = Console::Instance();
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 101; ++i)
        console->Print("line %d\n", i);
    ::testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = console->Lines();
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines.front(), "line 1\n");
    EXPECT_EQ(lines.back(), "line 100\n");
    const nlohmann::json log = nlohmann::json::parse(console->LogText());
    ASSERT_EQ(log.size(), 101u);
    EXPECT_EQ(log.front(), "line 0\n");
    EXPECT_TRUE(console->mNewMessage);
}

// A long text: standard output gets it whole, the console its first 9999 characters, and the
// return value is the whole length.
TEST_F(ConsoleTest, LongTextIsCutInTheConsoleOnly)
{
    struct Case
    {
        size_t length;
        size_t kept;
    };
    for (const Case& c : std::vector<Case>{{12000, 9999}, {9999, 9999}, {10000, 9999}, {5, 5}})
    {
        const std::string text(c.length, 'x');
        ::testing::internal::CaptureStdout();
        const int result = Console::Instance()->Print("%s", text.c_str());
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, static_cast<int>(c.length));
        EXPECT_EQ(out, text);
        EXPECT_EQ(Console::Instance()->Lines().back(), std::string(c.kept, 'x')) << c.length;
    }
}

// A line holding a percent sign is drawn as it is, never taken as a format.
TEST_F(ConsoleTest, DrawShowsPercentSignsAsText)
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().DisplaySize = ImVec2(640, 480);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().Fonts->Build();
    ::testing::internal::CaptureStdout();
    Console::Instance()->Print("%d%%", 50);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(Console::Instance()->Lines().back(), "50%");

    ImGui::NewFrame();
    ImGui::Begin("Debug Console Menu");
    Console::Instance()->Draw();
    const ImVec2 drawn = ImGui::GetItemRectSize();
    const ImVec2 expected = ImGui::CalcTextSize("50%");
    ImGui::End();
    ImGui::EndFrame();
    ImGui::DestroyContext(context);
    EXPECT_EQ(drawn.x, expected.x);
    EXPECT_EQ(drawn.y, expected.y);
}

namespace
{
struct Report
{
    std::string expression, message, file;
    bool hadMessage = false;
    unsigned line = 0;
};
Report gLast;
int Recording(const char* expression, const char* message, const char* file, unsigned line)
{
    gLast = {expression ? expression : "", message ? message : "", file ? file : "", message != nullptr, line};
    return 7;
}
} // namespace

TEST(AssertionReporter, HandsEveryFieldToTheHandler)
{
    // The default handler breaks only when a message is given.
    EXPECT_NE(ReportAssertion("a != b", "f.cpp", 3), 0);
    EXPECT_EQ(ReportAssertion("a != b", "f.cpp", 3, "why %d", 1), 0);

    AssertionHandler previous = GetAssertionHandler();
    GetAssertionHandler() = &Recording;
    EXPECT_EQ(ReportAssertion("pObj != nullptr", "Space.cpp", 42), 7);
    EXPECT_EQ(gLast.expression, "pObj != nullptr");
    EXPECT_FALSE(gLast.hadMessage);
    EXPECT_EQ(gLast.file, "Space.cpp");
    EXPECT_EQ(gLast.line, 42u);

    const std::string longText(3000, 'm');
    EXPECT_EQ(ReportAssertion("x", "y.cpp", 1, "%s", longText.c_str()), 7);
    EXPECT_TRUE(gLast.hadMessage);
    EXPECT_EQ(gLast.message, std::string(1023, 'm'));
    EXPECT_EQ(ReportAssertion("x", "y.cpp", 1, "%d%%", 50), 7);
    EXPECT_EQ(gLast.message, "50%");

    // A failed check goes on unless the handler asks for a break.
    VORLUNE_ASSERT(1 == 2);
    EXPECT_EQ(gLast.expression, "1 == 2");
    GetAssertionHandler() = previous;
}

// The log file's forms: written only when asked, "null" for a run without a line, each line a JSON
// string with its escapes.
TEST_F(ConsoleTest, LogFileForms)
{
    struct Case
    {
        const char* what;
        bool toText;
        std::vector<std::string> prints;
        const char* file; // nullptr: no file written
    };
    const std::vector<Case> cases = {
        {"a run without a line", true, {}, "null"},
        {"lines with and without line feeds", true, {"a", "b\n"}, "[\n    \"a\",\n    \"b\\n\"\n]"},
        {"a quote", true, {"say \"hi\""}, "[\n    \"say \\\"hi\\\"\"\n]"},
        {"not asked", false, {"a"}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DeleteAllSingletons();
        mDir.Write("data/Console_output.txt", "earlier");
        Settings::Instance()->mConsoleToText = c.toText;
        ::testing::internal::CaptureStdout();
        for (const std::string& text : c.prints)
            Console::Instance()->Print("%s", text.c_str());
        ::testing::internal::GetCapturedStdout();
        Console::Instance()->Shutdown();
        EXPECT_EQ(mDir.Read("data/Console_output.txt"), c.file ? c.file : "earlier");
        EXPECT_TRUE(Console::Instance()->Lines().empty());
    }
}
