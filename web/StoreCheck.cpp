// The page's progress file read back by a fresh store, under Node on a scratch folder: every kind of key
// and value survives, a file that is not ours starts from defaults, and a flush reports durable only later.
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/web/WebProgressStore.h"

namespace {

// The alternative held in `value` picks both the setter that writes the key and the getter that
// reads it back.
struct Case {
    const char* name;
    std::string key;
    std::variant<int, std::string> value;
};

int g_failed = 0, g_passed = 0;

// Counts a failure and carries on, so one run reports every check; `main` turns the count into the
// exit code.
void Expect(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    ok ? ++g_passed : ++g_failed;
}

}  // namespace

// Usage: kombrix_web_store_check SCRATCH_DIR
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string file = std::string(argv[1]) + "/progress.json";
    // Keys must stay distinct, since the flush is expected to report exactly `cases.size()`
    // entries. The explicit length 3 keeps the text after the NUL, where a plain literal would end
    // at "a".
    const std::vector<Case> cases = {
        {"an integer", "SavedLevel", 7},
        {"a negative integer", "Coins", -2147483647 - 1},
        {"a plain string", "Name", std::string("Ada")},
        {"an empty string", "Empty", std::string()},
        {"a string with spaces and line breaks", "Text", std::string("two words\nand a line\r\n")},
        {"a string with a NUL byte", "Bytes", std::string("a\0b", 3)},
        {"a key with spaces and a line break", "odd key\n", 5},
        {"bytes that are not UTF-8", "Raw", std::string("\xff\xfe", 2)},
    };
    // Declared outside the block so that it outlives the store, whose listener holds a reference
    // to it.
    std::vector<platform::WebProgressStore::Committed> heard;
    {
        platform::WebProgressStore store(file);
        store.SetFlushListener([&](const platform::WebProgressStore::Committed& c) { heard.push_back(c); });
        for (const Case& c : cases)
            std::visit(
                [&](const auto& v) {
                    // The lambda is compiled for both types, and `if constexpr` drops the setter
                    // call that would not fit.
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>)
                        store.SetInt(c.key, v);
                    else
                        store.SetString(c.key, v);
                },
                c.value);
        Expect(!store.Flush() && !store.Durable(), "a flush is not durable before the browser's save completes");
        Expect(heard.empty(), "nobody hears of a flush before its save completes");
        // Plays the browser's part by hand, so the checks above must run before it.
        store.OnSaved(true);
        Expect(store.Durable() && heard.size() == 1 && heard[0].size() == cases.size(),
               "the completed save is heard once, with every key");
    }
    // The writing store is already destroyed, so these values can only come through the file.
    platform::WebProgressStore reread(file);
    for (const Case& c : cases) {
        // Neither fallback equals a stored value, so a lost key fails; a lost "Empty" would read
        // "default", not "".
        const bool same = std::holds_alternative<int>(c.value)
                              ? reread.GetInt(c.key, 12345) == std::get<int>(c.value) && reread.HasKey(c.key)
                              : reread.GetString(c.key, "default") == std::get<std::string>(c.value);
        Expect(same, std::string("reads back ") + c.name);
    }
    // The temporary stream closes at the semicolon, before `foreign` opens the file.
    std::ofstream(file, std::ios::trunc) << "something else\n";
    platform::WebProgressStore foreign(file);
    Expect(!foreign.HasKey("SavedLevel"), "a file that is not ours starts from defaults");
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
