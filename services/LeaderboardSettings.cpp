// The board's settings: the build's values, environment overrides and the shapes the service takes.
#include "services/LeaderboardSettings.h"

#include <cstdlib>

// Written by CMake into the build tree, so the codes stay out of every compile command.
#include "kombrix_leaderboard_build.h"

namespace Drovane {

namespace {

// Merges the board's address and two codes from build values and an environment lookup, then
// judges them by textual shape alone, without contacting the service. Resolve comes before the
// checks: it strips the trailing slashes that IsAddress would refuse. Problem runs all three shape
// checks and joins their messages, and its empty result is what makes the settings usable. The
// character tests compare plain ASCII ranges, so the locale cannot change an answer.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Calling an empty std::function throws, so the lookup is tested first; without one the built
// value stands. The result is a copy, because storage returned by getenv may be overwritten later.
std::string Overridden(const std::string& built, const LeaderboardSettings::Lookup& lookup, const char* name) {
    // Set but empty counts as unset, so a blank export never switches the board off by accident.
    const char* value = lookup ? lookup(name) : nullptr;
    return value && *value ? std::string(value) : built;
}

}  // namespace

LeaderboardSettings LeaderboardSettings::Build() {
    return {KOMBRIX_LEADERBOARD_BUILD_URL, KOMBRIX_LEADERBOARD_BUILD_PRIVATE_CODE,
            KOMBRIX_LEADERBOARD_BUILD_PUBLIC_CODE};
}

// Each setting falls back on its own, so an address from the environment can be paired with built
// codes. Slashes are stripped after that choice: an override of just "/" ends up empty and does
// not return to the built address.
LeaderboardSettings LeaderboardSettings::Resolve(const LeaderboardSettings& build, const Lookup& lookup) {
    LeaderboardSettings s;
    s.address = Overridden(build.address, lookup, "KOMBRIX_LEADERBOARD_URL");
    s.privateCode = Overridden(build.privateCode, lookup, "KOMBRIX_LEADERBOARD_PRIVATE_CODE");
    s.publicCode = Overridden(build.publicCode, lookup, "KOMBRIX_LEADERBOARD_PUBLIC_CODE");
    while (!s.address.empty() && s.address.back() == '/') s.address.pop_back();
    return s;
}

LeaderboardSettings LeaderboardSettings::FromBuildAndEnvironment() {
    return Resolve(Build(), [](const char* name) -> const char* { return std::getenv(name); });
}

bool LeaderboardSettings::IsAddress(const std::string& text) {
    std::string_view rest = text;
    if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else
        return false;
    // Without a colon, find gives npos and substr takes the whole rest as the host. A path, a user
    // part or a bracketed IPv6 address fails, since the host admits letters, digits, "-" and "."
    // alone.
    const std::size_t colon = rest.find(':');
    const std::string_view host = rest.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.' || host.back() == '-')
        return false;
    for (char c : host)
        if (!IsDigit(c) && !IsLower(c) && !IsUpper(c) && c != '-' && c != '.') return false;
    if (colon == std::string_view::npos) return true;
    const std::string_view port = rest.substr(colon + 1);
    // Five digits cap the value at 99999, which a long holds without overflow. The range test then
    // refuses 0 and 65536, while "00080" passes as 80.
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

bool LeaderboardSettings::IsPrivateCode(const std::string& text) {
    if (text.size() != 44) return false;
    for (char c : text)
        if (!IsDigit(c) && !IsLower(c) && !IsUpper(c)) return false;
    return true;
}

bool LeaderboardSettings::IsPublicCode(const std::string& text) {
    if (text.size() != 24) return false;
    for (char c : text)
        if (!IsDigit(c) && !(c >= 'a' && c <= 'f')) return false;
    return true;
}

std::string LeaderboardSettings::Problem() const {
    std::string problem;
    const auto add = [&problem](const char* what) {
        if (!problem.empty()) problem += "; ";
        problem += what;
    };
    if (!IsAddress(address)) add("KOMBRIX_LEADERBOARD_URL is not http(s)://host[:port]");
    if (!IsPrivateCode(privateCode))
        add("KOMBRIX_LEADERBOARD_PRIVATE_CODE is not 44 letters and digits");
    if (!IsPublicCode(publicCode)) add("KOMBRIX_LEADERBOARD_PUBLIC_CODE is not 24 lower-case hexadecimal digits");
    return problem;
}

}  // namespace Drovane
