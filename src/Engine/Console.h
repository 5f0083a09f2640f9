#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/IBase.h"
#include "Core/Singleton.h"

// The program's log: every Print is one line, to standard output at once, to the last 100 lines
// the editor shows, and to the run's log written at shutdown when "console_to_text" is on.
class Console : public IBase, public Singleton<Console>
{
    VORLUNE_TYPE(Console, "IBase")
    friend Singleton<Console>;

public:
    static constexpr size_t kMaxLines = 100;
    static constexpr size_t kBufferSize = 10000;

    ~Console() override;
    int Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Draws the lines as plain ImGui text items, oldest first.
    void Draw();
    // Writes "./data/Console_output.txt" when the setting asks, then empties the lines.
    void Shutdown();

    std::vector<std::string> Lines();
    // Whether a line came since the last call; the flag is cleared (both under the lock).
    bool TakeNewMessage();
    // While one lives on a thread, that thread's Prints go nowhere (they still return the length):
    // for trying a file's contents aside before reading them for real, which reports them then.
    class Quiet
    {
    public:
        Quiet() { ++sQuiet; }
        ~Quiet() { --sQuiet; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    };
    // The run's log as JSON text (what Shutdown writes).
    std::string LogText();

    bool mNewMessage = false;

private:
    Console();
    static inline thread_local int sQuiet = 0;

    std::mutex mLock;
    std::unique_ptr<nlohmann::json> mLog; // null until the first Print
    std::vector<std::string> mLines;
};

using AssertionHandler = int (*)(const char* expression, const char* message, const char* file, unsigned line);

// Formats the optional message (at most 1023 characters) and returns the handler's answer:
// 0 asks the check to break into the debugger, anything else to go on.
int ReportAssertion(const char* expression, const char* file, unsigned line, const char* format = nullptr, ...)
    __attribute__((format(printf, 4, 5)));
AssertionHandler& GetAssertionHandler();
int DefaultAssertionHandler(const char* expression, const char* message, const char* file, unsigned line);

#define VORLUNE_ASSERT(cond)                                                  \
    do                                                                        \
    {                                                                         \
        if (!(cond) && ReportAssertion(#cond, __FILE__, __LINE__) == 0)       \
            __builtin_trap();                                                 \
    } while (0)
