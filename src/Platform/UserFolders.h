#pragma once
#include <string>

// Per-user folders of this platform.
class UserFolders
{
public:
    // XDG_DOCUMENTS_DIR from user-dirs.dirs, else $HOME/Documents, else "" (no trailing slash).
    static std::string Documents();
    // XDG_RUNTIME_DIR, else a private per-user folder under the temp dir (made 0700 when missing).
    static std::string Runtime();
};
