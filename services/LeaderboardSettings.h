// Where the online board lives and its two codes: build settings, each overridable from the environment.
#pragma once

#include <functional>
#include <string>

namespace Drovane {

// The board's address and codes. Empty ones mean no board; the private code is never printed.
struct LeaderboardSettings {
    // "http(s)://host[:port]" without a trailing slash.
    std::string address;
    // Write code: 44 upper-case letters, lower-case letters and digits.
    std::string privateCode;
    // Read code: 24 lower-case hexadecimal digits.
    std::string publicCode;

    // Reads one environment variable; nullptr when it is not set.
    using Lookup = std::function<const char*(const char* name)>;

    // The build's values with KOMBRIX_LEADERBOARD_URL, _PRIVATE_CODE and _PUBLIC_CODE taken over
    // from `lookup` where set and not empty; trailing slashes of the address removed.
    static LeaderboardSettings Resolve(const LeaderboardSettings& build, const Lookup& lookup);
    // As above from this build's settings and the process environment.
    static LeaderboardSettings FromBuildAndEnvironment();
    // The values this build was configured with.
    static LeaderboardSettings Build();

    // True when any of the three is set.
    bool IsConfigured() const { return !address.empty() || !privateCode.empty() || !publicCode.empty(); }
    // True when all three have the board's shapes.
    bool IsUsable() const { return Problem().empty(); }
    // Names each setting of the wrong shape (never its value); empty when usable.
    std::string Problem() const;

    // `text` is an address the board accepts.
    static bool IsAddress(const std::string& text);
    // `text` is a write code's shape.
    static bool IsPrivateCode(const std::string& text);
    // `text` is a read code's shape.
    static bool IsPublicCode(const std::string& text);
};

}  // namespace Drovane
