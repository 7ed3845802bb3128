// The static entry point through which game code reads and writes its stored progress.
#pragma once

#include <string>
#include <string_view>

#include "platform/store/ProgressStore.h"

namespace platform {

// Routes every call to the installed store; with none installed it uses a private in-memory one,
// so reads and writes never fail, they just do not last.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // Routes later calls to store (not owned; it must outlive its installation); nullptr restores the private one.
    static void Install(IProgressStore* store);
    // The store calls are routed to right now.
    static IProgressStore& Store();

    // The integer under key, or defaultValue when absent or a string.
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Stores an integer under key.
    static void SetInt(std::string_view key, int value);
    // The string under key, or defaultValue when absent or an integer.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // The same string written into `out`, reusing its storage (for reads made every frame).
    static void ReadString(std::string_view key, std::string& out, std::string_view defaultValue = "");
    // Stores a string under key.
    static void SetString(std::string_view key, std::string_view value);
    // True when the key holds a value.
    static bool HasKey(std::string_view key);
    // Flushes the store; true when every write so far is durable.
    static bool Save();
};

}  // namespace platform
