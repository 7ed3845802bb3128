// Reads the stored progress values the game acts on, each limited to the values it can play or show.
#pragma once

#include <string_view>

namespace Drovane {

// The store may hold anything (an old build, a hand edit, a damaged copy): a saved level outside the
// playable range would be played and shown as it is, and one at the top of the int range would wrap
// when the next level is stored. Every reader goes through here instead of the raw store.
class SavedProgress {
public:
    SavedProgress() = delete;

    // The first playable level, also what an absent or unreadable saved level means.
    static constexpr int kFirstLevel = 1;
    // The last playable level: one below the int range's top, so "the level after" always fits.
    static constexpr int kLastLevel = 2147483646;

    // `level` brought into kFirstLevel … kLastLevel.
    static int LimitLevel(long long level);
    // The stored saved level limited to kFirstLevel … kLastLevel (kFirstLevel when absent or a string).
    static int SavedLevel();
    // Stores the level after the saved one (staying at kLastLevel at the top); returns what it stored.
    static int StoreNextLevel();
    // The stored switch under `key`: 1 is on, 0 is off, anything else (or nothing) reads as on.
    static bool SwitchOn(std::string_view key);
};

}  // namespace Drovane
