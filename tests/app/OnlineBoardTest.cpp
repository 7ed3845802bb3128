// The online board as the app connects it: the settings' one line that never shows the private code,
// a person's play sending its completed level, and level runs that send nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "app/AutoplayRun.h"
#include "app/OnlineBoard.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/platform/ScopedEnv.h"
#include "tests/platform/net/LocalHttpServer.h"

namespace {

using platform::store_test::ScopedEnv;

// 26 + 10 + 8 = 44 letters and digits, the length the settings ask for; the public code below has
// 16 + 8 = 24 lower-case hexadecimal digits. Together they let a case fail on one chosen value
// only.
constexpr const char* kPrivateCode = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcdefgh";
constexpr const char* kPublicCode = "0123456789abcdef01234567";
// 43 characters: one short, and easy to spot in any output.
constexpr const char* kWrongPrivateCode = "SeCrEtSeCrEtSeCrEtSeCrEtSeCrEtSeCrEtSeCrEtS";

// One environment and what Resolve makes of it. A null pointer stands for a variable that is not
// set, "" for one set but empty; both are expected to pass in silence and leave the board
// unusable.
struct EnvCase {
    const char* name;
    const char* url;
    const char* privateCode;
    const char* publicCode;
    const char* line;  // what stderr shows, or "" for nothing
    bool usable = false;
};

// gtest picks this up by overload and shows the case's name in failures; without it, the struct
// would be dumped as raw bytes.
void PrintTo(const EnvCase& c, std::ostream* os) { *os << c.name; }

class OnlineBoardSettings : public ::testing::TestWithParam<EnvCase> {};

TEST_P(OnlineBoardSettings, AWrongShapeGivesOneLineThatNeverShowsThePrivateCode) {
    const EnvCase& c = GetParam();
    ScopedEnv url("KOMBRIX_LEADERBOARD_URL", c.url);
    ScopedEnv write("KOMBRIX_LEADERBOARD_PRIVATE_CODE", c.privateCode);
    ScopedEnv read("KOMBRIX_LEADERBOARD_PUBLIC_CODE", c.publicCode);
    // Capture starts once all three variables are in place and ends right after Resolve, so err
    // holds just what Resolve wrote.
    testing::internal::CaptureStderr();
    const Drovane::LeaderboardSettings settings = kombrix::OnlineBoard::Resolve();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, c.line);
    // Null cannot be made into a string, and an empty code would be "found" at position 0 and fail
    // the check.
    if (c.privateCode && *c.privateCode) {
        // The first 8 characters are enough to look for, so a shortened code in the message is
        // caught as well.
        EXPECT_EQ(err.find(std::string(c.privateCode).substr(0, 8)), std::string::npos);
    }
    EXPECT_EQ(settings.IsUsable(), c.usable);
}

// Problems share one line, joined by "; " in the order address, private code, public code. With
// the private code pasted into the address, the message must not echo the address either. An
// address alone counts as a wrong setting, not as nothing set.
INSTANTIATE_TEST_SUITE_P(
    Env, OnlineBoardSettings,
    ::testing::Values(
        EnvCase{"Usable", "http://127.0.0.1:8080/", kPrivateCode, kPublicCode, "", true},
        EnvCase{"NothingSet", nullptr, nullptr, nullptr, ""},
        EnvCase{"SetButEmptyIsUnset", "", "", "", ""},
        EnvCase{"WrongPrivateCode", "http://127.0.0.1:8080", kWrongPrivateCode, kPublicCode,
                "kombrix: the online leaderboard is off: KOMBRIX_LEADERBOARD_PRIVATE_CODE is not 44 letters and "
                "digits\n"},
        EnvCase{"PrivateCodeInTheAddress", kWrongPrivateCode, kWrongPrivateCode, kPublicCode,
                "kombrix: the online leaderboard is off: KOMBRIX_LEADERBOARD_URL is not http(s)://host[:port]; "
                "KOMBRIX_LEADERBOARD_PRIVATE_CODE is not 44 letters and digits\n"},
        EnvCase{"OnlyTheAddress", "https://board.example", nullptr, nullptr,
                "kombrix: the online leaderboard is off: KOMBRIX_LEADERBOARD_PRIVATE_CODE is not 44 letters and "
                "digits; KOMBRIX_LEADERBOARD_PUBLIC_CODE is not 24 lower-case hexadecimal digits\n"}),
    [](const auto& p) { return std::string(p.param.name); });

class OnlineBoardRuns : public ::testing::Test {
protected:
    // If loading fails, the assertion skips the test body, but TearDown still runs and uninstalls
    // the store.
    void SetUp() override {
        platform::PlayerPrefs::Install(&store);
        store.SetString(Drovane::PlayerPrefsKeys::PPK_SAVED_USER_NAME, "ann");
        auto loaded = Drovane::GameData::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        data = std::make_shared<const Drovane::GameData>(loaded.Value());
    }
    // The store is a member of the fixture, so it has to be uninstalled before the fixture is
    // destroyed.
    void TearDown() override { platform::PlayerPrefs::Install(nullptr); }

    kxnet::LocalHttpServer server;
    platform::MemoryProgressStore store;
    std::shared_ptr<const Drovane::GameData> data;
};

// With level 4 stored, completing it sends the level reached: 4 + 1 = 5, under the stored name
// "ann".
TEST_F(OnlineBoardRuns, AConnectedPlaySendsTheCompletedLevelToTheBoard) {
    store.SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, 4);
    {
        platform::Engine engine;
        kombrix::OnlineBoard::Connect(engine, {server.Address(), kPrivateCode, kPublicCode}, 0.5);
        Drovane::RegisterGameScenes(engine, data);
        engine.LoadScene(Drovane::kPlayScene);
        engine.Tick(1.0f / 60.0f);
        Drovane::IngameManager::Instance()->CompletedLevel();
        // The request travels in real time while ticks drive the engine, so each turn does both.
        // It stops at the first request; if none comes, 2000 turns of at least 2 ms give up after
        // 4 seconds or more.
        for (int i = 0; i < 2000 && server.Targets().empty(); ++i) {
            engine.Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    EXPECT_EQ(server.Targets(), std::vector<std::string>{std::string("/lb/") + kPrivateCode + "/add-pipe/ann/5"});
}

// The name and all three settings are usable here, so an empty request list can't be put down to a
// board that was off.
TEST_F(OnlineBoardRuns, TheLevelBotSendsNothingEvenWithABoardInTheEnvironment) {
    ScopedEnv url("KOMBRIX_LEADERBOARD_URL", server.Address().c_str());
    ScopedEnv write("KOMBRIX_LEADERBOARD_PRIVATE_CODE", kPrivateCode);
    ScopedEnv read("KOMBRIX_LEADERBOARD_PUBLIC_CODE", kPublicCode);
    const kombrix::LevelResult r = kombrix::AutoplayRun(data, 3).PlayLevel(1);
    // An unfinished level would have nothing to send, so the check below only means something
    // after a completed one.
    EXPECT_EQ(r.result, "completed") << r.Text();
    EXPECT_TRUE(server.Targets().empty());
}

}  // namespace
