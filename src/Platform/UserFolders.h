#pragma once
#include <string>

// Per-user folders of this platform.
class UserFolders
{
public:
    // XDG_DOCUMENTS_DIR from user-dirs.dirs, else $HOME/Documents, else "" (no trailing slash).
    static std::string Documents();
    // XDG_RUNTIME_DIR, else a private per-user folder under the temp dir (made 0700 when missing).
    // The fallback is used only when it is a real folder (not a link) owned by this user with no
    // group or other access; otherwise "" and, when asked, the reason as one line in error.
    static std::string Runtime(std::string* error = nullptr);
};
