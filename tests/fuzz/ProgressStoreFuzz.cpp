// The progress file and its write-ahead log from the input, opened, read, written, flushed and reopened:
// whatever the file held, the store keeps working, and what it flushed reads back after a reopen.
//
// Input: a 4-byte little-endian length N, N bytes of progress.db, then the rest as progress.db-wal
// (no log file when the rest is empty).
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerPrefsKeys.h"
#include "platform/store/SqliteProgressStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Drovane::PlayerPrefsKeys;
using kxfuzz::Check;

constexpr std::string_view kGameKeys[] = {
    PlayerPrefsKeys::PPK_SAVED_LEVEL,
    PlayerPrefsKeys::PPK_SAVED_USER_NAME,
    PlayerPrefsKeys::PPK_TOTAL_COINS,
    PlayerPrefsKeys::PPK_SOUND,
    PlayerPrefsKeys::PPK_MUSIC,
    PlayerPrefsKeys::PPK_SELECTED_CHARACTER,
    PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD,
    PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD,
    PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX,
    "Bouncy",
    "Minty",
};
constexpr std::string_view kIntKey = "fuzz.int";
constexpr std::string_view kTextKey = "fuzz.text";
constexpr int kAbsent = -0x5EED;

// What one key reads as, so values the run did not write can be compared across the reopen.
struct Reading {
    bool has = false;
    int number = 0;
    std::string text;
    bool operator==(const Reading&) const = default;
};

Reading Read(const platform::SqliteProgressStore& store, std::string_view key) {
    return {store.HasKey(key), store.GetInt(key, kAbsent),
            store.GetString(key,
                            "\x01"
                            "absent")};
}

// Files the store renamed aside as damaged ("progress.db.damaged-…").
size_t SetAside(const std::filesystem::path& dir) {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t dbSize = 0;
    std::memcpy(&dbSize, data, 4);
    data += 4;
    size -= 4;
    dbSize = static_cast<uint32_t>(std::min<size_t>(dbSize, size));

    const std::filesystem::path dir = kxfuzz::ScratchDir() / "store";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "progress.db";
    kxfuzz::WriteFile(file, data, dbSize);
    if (size > dbSize) kxfuzz::WriteFile(dir / "progress.db-wal", data + dbSize, size - dbSize);

    // The values this run writes: one number and one text taken from the input's tail (any bytes).
    const int number = static_cast<int>(size * 2654435761u);
    const std::string text(reinterpret_cast<const char*>(data) + size - std::min<size_t>(size, 24),
                           std::min<size_t>(size, 24));

    std::vector<Reading> before;
    {
        platform::SqliteProgressStore store(file);
        for (const std::string_view key : kGameKeys) before.push_back(Read(store, key));
        if (!store.IsPersistent()) return 0;  // no file could be used: the memory fallback has nothing to keep
        store.SetInt(kIntKey, number);
        store.SetString(kTextKey, text);
        Check(store.GetInt(kIntKey, kAbsent) == number && store.GetString(kTextKey) == text,
              "a written value reads back before the flush");
        Check(store.Flush(), "a store that opened its file can flush to it");
    }
    const size_t setAsideAtFirstOpen = SetAside(dir);
    platform::SqliteProgressStore reopened(file);
    Check(reopened.IsPersistent(), "the store reopens the file it flushed");
    Check(SetAside(dir) == setAsideAtFirstOpen, "a file the store wrote itself is not set aside as damaged");
    Check(reopened.GetInt(kIntKey, kAbsent) == number, "a flushed number reads back after a reopen",
          std::to_string(reopened.GetInt(kIntKey, kAbsent)) + " instead of " + std::to_string(number));
    Check(reopened.GetString(kTextKey,
                             "\x01"
                             "absent") == text,
          "a flushed text reads back after a reopen, byte for byte",
          std::to_string(reopened.GetString(kTextKey).size()) + " bytes instead of " + std::to_string(text.size()));
    for (size_t i = 0; i < std::size(kGameKeys); ++i)
        Check(Read(reopened, kGameKeys[i]) == before[i], "values found at open survive a flush of other keys",
              std::string(kGameKeys[i]));
    return 0;
}
