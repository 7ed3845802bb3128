// Where the game keeps its files on this machine, following the XDG base directory rules.
#pragma once

#include <filesystem>

namespace platform {

// The per-user data and cache folders of the game; nothing here touches the disk unless asked.
class Paths {
public:
    // $XDG_DATA_HOME/kombrix, else $HOME/.local/share/kombrix (relative XDG values are ignored).
    static std::filesystem::path DataDir();
    // $XDG_CACHE_HOME/kombrix, else $HOME/.cache/kombrix (relative XDG values are ignored).
    static std::filesystem::path CacheDir();
    // The folder holding the running executable (links resolved), or an empty path when it cannot be told.
    static std::filesystem::path ExecutableDir();
    // Creates the folder and its missing parents; true when it exists as a folder afterwards. Never throws.
    static bool CreateDirectories(const std::filesystem::path& dir);
};

}  // namespace platform
