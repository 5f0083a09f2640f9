/*
 * Formats messages, echoes them to standard output and keeps them in two stores under one mutex: a
 * short list of recent lines for display and a JSON array holding the whole run. Shutdown can
 * write the array to disk and then clears only the short list. The assertion functions at the end
 * are separate and go through a replaceable handler.
 */
#include "Engine/Console.h"

#include <cstdarg>
#include <cstdio>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Engine/Settings.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"

Console::Console() = default;
Console::~Console() = default;

int Console::Print(const char* format, ...)
{
    char buffer[kBufferSize];
    va_list args;
    va_start(args, format);
    if (sQuiet > 0)
    {
        // Formatting into a null buffer of size 0 only measures the text.
        const int length = std::vsnprintf(nullptr, 0, format, args);
        va_end(args);
        return length;
    }
    va_list copy;
    // vsnprintf uses up its argument list, so the second formatting needs a copy. Standard output
    // gets the full text, while the stored line is cut at 9999 characters; the result is still the
    // uncut length.
    va_copy(copy, args);
    int result = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::vprintf(format, copy);
    va_end(copy);
    std::fflush(stdout);
    if (result < 0)
        buffer[0] = '\0';

    std::lock_guard<std::mutex> guard(mLock);
    std::string line(buffer);
    if (!mLog)
        mLog = std::make_unique<nlohmann::json>(nlohmann::json::array());
    mLog->push_back(line);
    // With 100 lines held, the oldest goes before the new one is added, so the count stays at 100.
    if (mLines.size() >= kMaxLines)
        mLines.erase(mLines.begin());
    mLines.push_back(std::move(line));
    mNewMessage = true;
    return result;
}

void Console::Draw()
{
    std::lock_guard<std::mutex> guard(mLock);
    for (const std::string& line : mLines)
        ImGui::TextUnformatted(line.c_str());
}

bool Console::TakeNewMessage()
{
    std::lock_guard<std::mutex> guard(mLock);
    const bool value = mNewMessage;
    mNewMessage = false;
    return value;
}

std::vector<std::string> Console::Lines()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLines;
}

std::string Console::LogText()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLog ? JsonFile::Dump(*mLog) : std::string("null");
}

void Console::Shutdown()
{
    if (Settings::Instance()->mConsoleToText)
    {
        // Dump replaces bytes that are not UTF-8, so an odd log line never stops the write.
        std::string text = LogText();
        FileSystem::WriteFileAtomic("./data/Console_output.txt", text);
    }
    std::lock_guard<std::mutex> guard(mLock);
    mLines.clear();
}

AssertionHandler& GetAssertionHandler()
{
    // Returned by reference, so assigning to the result installs another handler.
    static AssertionHandler handler = &DefaultAssertionHandler;
    return handler;
}

int DefaultAssertionHandler(const char* expression, const char* message, const char*, unsigned)
{
    // A check without a message gets 1 and the program goes on; one with a message gets 0.
    return (expression && message) ? 0 : 1;
}

int ReportAssertion(const char* expression, const char* file, unsigned line, const char* format, ...)
{
    char buffer[1024];
    const char* message = nullptr;
    if (format)
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        message = buffer;
    }
    return GetAssertionHandler()(expression, message, file, line);
}
