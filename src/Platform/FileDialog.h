#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The system's modal open-file dialog (zenity's file selection, started without a shell). Made on
// the stack for one question. Blocks the calling thread until the user closes the dialog.
class FileDialog
{
public:
    // True when the user chose an existing regular file; its path (UTF-8) is then the one chosen
    // path. Cancelling, a chooser that cannot be started or answers nothing usable: false, and
    // the chosen paths stay as they were.
    bool Open(const std::string& title);

    // The program asked for the choice ("zenity", looked up on PATH); tests put their own here.
    static void SetChooser(const std::string& program);
    static const std::string& GetChooser();

    std::vector<std::string> mChosenPaths;
    // Index of the current path: 0, the first, after a choice; the end for a fresh record.
    size_t mCurrentPath = 0;
};
