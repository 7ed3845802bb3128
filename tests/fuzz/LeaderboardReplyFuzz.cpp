// The online board's reply, as any bytes a server may send: an accepted reply gives one entry per
// non-empty line with the name before its first "|", ranking keeps every level in order within the
// limit, and any name (these bytes too) escapes to a path segment that decodes back to it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/LeaderboardManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Drovane::LeaderboardManager;
using kxfuzz::Check;

int HexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// The escaped name read back: "+" as a space, "%xx" as its byte.
std::string Unescaped(std::string_view escaped) {
    std::string out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '+') {
            out += ' ';
        } else if (escaped[i] == '%' && i + 2 < escaped.size()) {
            out += static_cast<char>(HexValue(escaped[i + 1]) * 16 + HexValue(escaped[i + 2]));
            i += 2;
        } else {
            out += escaped[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    const std::string escaped = LeaderboardManager::EscapeUsername(body);
    for (char c : escaped)
        Check((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  std::string_view("-_.~*()+%").find(c) != std::string_view::npos,
              "an escaped name holds only characters a path segment carries as they are", escaped);
    Check(Unescaped(escaped) == body, "an escaped name decodes back to the name", escaped);

    const auto lines = LeaderboardManager::SplitLines(body);
    for (std::string_view line : lines) {
        Check(!line.empty(), "no line is empty", std::string(body));
        Check(line.find('\n') == std::string_view::npos, "a line holds no line feed", std::string(line));
    }
    const auto entries = LeaderboardManager::ParseBoard(body);
    if (!entries) return 0;
    Check(entries->size() == lines.size(), "an accepted reply gives one entry per line", std::string(body));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& name = (*entries)[i].Username();
        Check(name == lines[i].substr(0, lines[i].find('|')), "the name is the text before the first bar", name);
        const auto again = LeaderboardManager::ParseLevel(std::to_string((*entries)[i].Level()));
        Check(again && *again == (*entries)[i].Level(), "a level writes back to the same level", name);
    }
    for (const int limit : {-1, 0, 1, 100}) {
        const auto ranked = LeaderboardManager::RankEntries(*entries, limit);
        Check(limit <= 0 ? ranked.size() == entries->size()
                         : ranked.size() == std::min(entries->size(), static_cast<std::size_t>(limit)),
              "the limit cuts the list and 0 or less keeps it whole", std::string(body));
        for (std::size_t i = 1; i < ranked.size(); ++i)
            Check(ranked[i - 1].Level() >= ranked[i].Level(), "levels run highest first", std::string(body));
    }
    return 0;
}
