// The board's settings: environment overrides over the build's values, and the shapes a board takes.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "services/LeaderboardSettings.h"

namespace {

using Drovane::LeaderboardSettings;

// Two table-driven suites check the board's settings. The first feeds a map of variables through a
// lookup lambda into Resolve and compares the three resulting fields with the row's expectation.
// The second runs one text through all three shape checks. This constant is the fallback the first
// suite resolves against; its codes use different letters and lengths, so a value that lands in
// the wrong field shows up.
const LeaderboardSettings kBuilt{"https://built.example", std::string(44, 'B'), std::string(24, 'b')};

struct ResolveCase {
    const char* name;
    std::map<std::string, std::string> env;
    LeaderboardSettings expected;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// struct. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardSettingsResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(LeaderboardSettingsResolve, TakesEachSetAndNonEmptyVariableOverTheBuildsValue) {
    const auto& env = GetParam().env;
    // The lambda plays the part of the environment: a name not in the map gives a null pointer,
    // while a name mapped to "" gives a pointer to an empty string. Resolve therefore meets unset
    // and set-but-empty as two different inputs. The pointers reach into the parameter's map,
    // which outlives the call.
    const LeaderboardSettings s = LeaderboardSettings::Resolve(kBuilt, [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(s.address, GetParam().expected.address);
    EXPECT_EQ(s.privateCode, GetParam().expected.privateCode);
    EXPECT_EQ(s.publicCode, GetParam().expected.publicCode);
}

INSTANTIATE_TEST_SUITE_P(
    Env, LeaderboardSettingsResolve,
    ::testing::Values(
        ResolveCase{"NoneSet", {}, kBuilt},
        ResolveCase{"AllSet",
                    {{"KOMBRIX_LEADERBOARD_URL", "http://127.0.0.1:8080"},
                     {"KOMBRIX_LEADERBOARD_PRIVATE_CODE", std::string(44, 'P')},
                     {"KOMBRIX_LEADERBOARD_PUBLIC_CODE", std::string(24, 'c')}},
                    {"http://127.0.0.1:8080", std::string(44, 'P'), std::string(24, 'c')}},
        ResolveCase{"SetButEmptyCountsAsUnset",
                    {{"KOMBRIX_LEADERBOARD_URL", ""}, {"KOMBRIX_LEADERBOARD_PRIVATE_CODE", ""}},
                    kBuilt},
        ResolveCase{"TrailingSlashesGo",
                    {{"KOMBRIX_LEADERBOARD_URL", "http://127.0.0.1:8080//"}},
                    {"http://127.0.0.1:8080", kBuilt.privateCode, kBuilt.publicCode}}),
    [](const auto& p) { return std::string(p.param.name); });

// Each row states the answer of all three checks, so a valid private code also proves that the
// address and public code checks refuse it.
struct ShapeCase {
    const char* name;
    const char* text;
    bool address;
    bool privateCode;
    bool publicCode;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardSettingsShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LeaderboardSettingsShape, AcceptsOnlyTheBoardsLengthsAndAlphabets) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(LeaderboardSettings::IsAddress(c.text), c.address);
    EXPECT_EQ(LeaderboardSettings::IsPrivateCode(c.text), c.privateCode);
    EXPECT_EQ(LeaderboardSettings::IsPublicCode(c.text), c.publicCode);
}

// The rows sit on the edges of the rules: port 65535 passes while 0 and 65536 fail, 44 letters and
// digits pass while 43 fail, and 24 lower-case hex digits pass while 23 fail. The underscore,
// upper-case and "g" rows keep the right length, so only the alphabet can reject them.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LeaderboardSettingsShape,
    ::testing::Values(ShapeCase{"PlainHost", "http://dreamlo.com", true, false, false},
                      ShapeCase{"HostWithDashAndPort", "https://board-1.example.org:443", true, false, false},
                      ShapeCase{"TopPort", "http://127.0.0.1:65535", true, false, false},
                      ShapeCase{"PortZero", "http://127.0.0.1:0", false, false, false},
                      ShapeCase{"PortTooHigh", "http://127.0.0.1:65536", false, false, false},
                      ShapeCase{"EmptyPort", "http://127.0.0.1:", false, false, false},
                      ShapeCase{"Path", "http://host/lb", false, false, false},
                      ShapeCase{"UserPart", "http://user@host", false, false, false},
                      ShapeCase{"NoHost", "http://", false, false, false},
                      ShapeCase{"OtherScheme", "ftp://host", false, false, false},
                      ShapeCase{"UpperCaseScheme", "HTTP://host", false, false, false},
                      ShapeCase{"PrivateCode", "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcdefgh", false, true, false},
                      ShapeCase{"PrivateCodeShort", "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcdefg", false, false, false},
                      ShapeCase{"PrivateCodeUnderscore", "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcdef_h", false, false, false},
                      ShapeCase{"PublicCode", "0123456789abcdef01234567", false, false, true},
                      ShapeCase{"PublicCodeShort", "0123456789abcdef0123456", false, false, false},
                      ShapeCase{"PublicCodeUpperCase", "0123456789ABCDEF01234567", false, false, false},
                      ShapeCase{"PublicCodeNotHex", "0123456789abcdeg01234567", false, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
