// XDG base directories for the game's data and cache, with the usual fallbacks.
#include "platform/os/Paths.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform {
namespace {

constexpr const char* kAppFolder = "kombrix";

// An environment path is usable only when set, non-empty and absolute, as the XDG rules require.
bool UsablePath(const char* value) { return value != nullptr && value[0] == '/'; }

// $HOME, else the password database's entry, else the working folder as a last resort.
std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); UsablePath(home)) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        UsablePath(found->pw_dir)) {
        return found->pw_dir;
    }
    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : here;
}

std::filesystem::path XdgDir(const char* variable, const char* homeRelative) {
    if (const char* value = std::getenv(variable); UsablePath(value)) {
        return std::filesystem::path(value) / kAppFolder;
    }
    return HomeDir() / homeRelative / kAppFolder;
}

}  // namespace

std::filesystem::path Paths::DataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path Paths::CacheDir() { return XdgDir("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path Paths::ExecutableDir() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

bool Paths::CreateDirectories(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return std::filesystem::is_directory(dir, error);
}

}  // namespace platform
