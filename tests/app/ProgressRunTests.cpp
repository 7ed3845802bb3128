// Debug and bot runs play on a copy of the player's progress, stop on a signal, and stay inside the level range.
#include <gtest/gtest.h>

#include "tests/app/RunGame.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunProgress.h"
#include "content/GameData.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteProgressStore.h"

namespace {

namespace fs = std::filesystem;
using Drovane::PlayerPrefsKeys;
using kxapp::kNoDisplay;
using kxapp::kOffscreen;
using kxapp::RunGame;
using kxapp::RunningGame;
using kxapp::RunResult;
using platform::PlayerPrefs;

// A folder of its own for one test, holding the player's data home; removed afterwards.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("kombrix-progress-" + std::to_string(::getpid()));
    Scratch() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    fs::path ProgressFile() const { return dir / "xdg" / "kombrix" / "progress.db"; }
    std::string Env() const { return "XDG_DATA_HOME='" + (dir / "xdg").string() + "'"; }
    // The player's file as it stands on disk.
    int SavedLevel() const {
        return platform::SqliteProgressStore(ProgressFile()).GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 0);
    }
    bool HasSwitches() const {
        return platform::SqliteProgressStore(ProgressFile()).HasKey(PlayerPrefsKeys::PPK_SOUND);
    }
    void StoreSavedLevel(int level) const {
        platform::SqliteProgressStore store(ProgressFile());
        store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, level);
        ASSERT_TRUE(store.Flush());
    }
};

// Up to `most` lines of output, then the game is killed if it still runs.
std::vector<std::string> FirstLines(RunningGame& game, size_t most) {
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < most && game.ReadLine(line)) lines.push_back(line);
    return lines;
}

TEST(RunProgress, ACopyStartsFromThePlayersValuesAndKeepsEveryWriteToItself) {
    const Scratch scratch;
    platform::SqliteProgressStore player(scratch.ProgressFile());
    player.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 5);
    player.SetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME, "ada");
    ASSERT_TRUE(player.Flush());
    player.SetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, 40);  // not flushed yet, but already the player's
    {
        kombrix::RunProgress progress(player);
        EXPECT_EQ(&PlayerPrefs::Store(), &player);
        progress.PlayOnCopy();
        EXPECT_NE(&PlayerPrefs::Store(), &player);
        EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL), 5);
        EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME), "ada");
        EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_TOTAL_COINS), 40);
        EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::PPK_SAVED_LEVEL, "int"), "int") << "types are kept";

        PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 9);
        PlayerPrefs::SetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME, "bob");
        EXPECT_TRUE(PlayerPrefs::Save());
        progress.PlayOnCopy();  // a second call keeps the same copy
        EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL), 9);
        EXPECT_EQ(player.GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL), 5);
        EXPECT_EQ(player.GetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME), "ada");
    }
    EXPECT_NE(&PlayerPrefs::Store(), &player) << "uninstalled with the run";
    EXPECT_EQ(scratch.SavedLevel(), 5);
}

// One way of starting the game, and what the player's file holds afterwards.
struct RunCase {
    const char* name;
    std::string env;
    std::string args;
    std::string says;
    int savedAfter;      // the player's saved level (5 before the run)
    bool switchesSaved;  // the sound service's first start wrote its switches to the player's file
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.args; }

class LevelRunProgress : public ::testing::TestWithParam<RunCase> {};

TEST_P(LevelRunProgress, OnlyAPlainWindowOrKeepProgressWritesThePlayersFile) {
    const RunCase& c = GetParam();
    const Scratch scratch;
    scratch.StoreSavedLevel(5);
    const RunResult r = RunGame(c.args, c.env + " " + scratch.Env());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(scratch.SavedLevel(), c.savedAfter) << r.output;
    EXPECT_EQ(scratch.HasSwitches(), c.switchesSaved) << r.output;
}

// Level 1 with seed 1 is completed; every run that plays the saved level starts from the player's 5.
INSTANTIATE_TEST_SUITE_P(
    Runs, LevelRunProgress,
    ::testing::Values(
        RunCase{"HeadlessAutoplayOfALevel", "", "--headless --autoplay --level 1 --json", "\"saved_level_after\":2", 5,
                false},
        RunCase{"HeadlessAutoplayOfARange", "", "--headless --autoplay --levels 1-2 --frames 300", "level 2:", 5,
                false},
        RunCase{"HeadlessAutoplayOfTheSavedLevel", "", "--headless --autoplay --frames 300", "level 5:", 5, false},
        RunCase{"PlainHeadless", "", "--headless --frames 300", "level 5 ", 5, false},
        RunCase{"HeadlessLevel", "", "--headless --level 3 --frames 300", "level 3 ", 5, false},
        RunCase{"NoDisplayFallback", kNoDisplay, "", "level 5:", 5, false},
        RunCase{"WindowedAutoplay", kOffscreen, "--autoplay --level 1 --frames 30", "level 1: unfinished", 5, false},
        RunCase{"WindowedLevel", kOffscreen, "--level 2 --frames 20", "20 frames in", 5, false},
        RunCase{"PlainWindow", kOffscreen, "--frames 20", "20 frames in", 5, true},
        RunCase{"HeadlessAutoplayKeepingProgress", "", "--headless --autoplay --level 1 --keep-progress --json",
                "\"saved_level_after\":2", 2, true},
        RunCase{"NoDisplayFallbackKeepingProgress", kNoDisplay, "--keep-progress --frames 30", "level 5: unfinished", 5,
                true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LevelRunProgressHelp, SaysWhereProgressLivesAndWhatKeepProgressDoes) {
    const Scratch scratch;
    const RunResult r = RunGame("--help", scratch.Env());
    EXPECT_EQ(r.status, 0);
    for (const std::string& text : {std::string("--keep-progress"), std::string("$XDG_DATA_HOME/kombrix/progress.db"),
                                    std::string("play on a copy"), scratch.ProgressFile().string()})
        EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
    EXPECT_FALSE(fs::exists(scratch.ProgressFile())) << "help touches nothing";
}

TEST(LevelRange, ASavedLevelAtTheTopIsPlayedOnceAndARangeEndsAtTheTop) {
    const Scratch scratch;
    scratch.StoreSavedLevel(INT_MAX);
    {
        RunningGame game("--headless --autoplay --frames 3 --json", scratch.Env());
        const std::vector<std::string> lines = FirstLines(game, 2);
        ASSERT_EQ(lines.size(), 1u) << (lines.size() > 1 ? lines[1] : "");
        EXPECT_EQ(lines[0].find("{\"level\":2147483646,\"result\":\"unfinished\""), 0u) << lines[0];
    }
    {
        RunningGame game("--headless --autoplay --levels 2147483645-2147483646 --frames 3", scratch.Env());
        const std::vector<std::string> lines = FirstLines(game, 3);
        ASSERT_EQ(lines.size(), 2u) << (lines.size() > 2 ? lines[2] : "");
        EXPECT_EQ(lines[0].find("level 2147483645:"), 0u) << lines[0];
        EXPECT_EQ(lines[1].find("level 2147483646:"), 0u) << lines[1];
    }
    struct Case {
        int stored;
        std::string says;
    };
    for (const Case& c : {Case{INT_MAX, "level 2147483646 "}, Case{-5, "level 1 "}, Case{0, "level 1 "}}) {
        scratch.StoreSavedLevel(c.stored);
        const RunResult r = RunGame("--headless --frames 3", scratch.Env());
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.stored << "\n" << r.output;
    }
}

// A data folder whose level 1 crashes the tank into a wall at once and whose level 2 bounces along a
// course far longer than any test runs, with nothing on it to die of.
fs::path LongSecondLevelData(const fs::path& dir) {
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(Drovane::GameData::DefaultDataDir()))
        if (entry.path().extension() == ".json") fs::copy_file(entry.path(), dir / entry.path().filename());
    std::ifstream in(dir / "levels.json");
    nlohmann::json levels = nlohmann::json::parse(in);
    const nlohmann::json plain = levels["levels"][0];
    nlohmann::json crash = plain;
    crash.update({{"minLevel", 1},
                  {"maxLevel", 2},
                  {"minPlatformAmount", 3},
                  {"maxPlatformAmount", 4},
                  {"minPointAmount", 0},
                  {"maxPointAmount", 1},
                  {"minWallAmount", 2},
                  {"maxWallAmount", 3},
                  {"minWallHealthAmount", 1000000},
                  {"maxWallHealthAmount", 1000001},
                  {"listBoosterConfiguration", nlohmann::json::array()}});
    nlohmann::json endless = plain;
    // The longest course the data allows, bounced as slowly as it allows: hours of frames.
    endless.update({{"minLevel", 2},
                    {"maxLevel", 1000000},
                    {"minPlatformAmount", 999},
                    {"maxPlatformAmount", 1000},
                    {"minPlayerJumpingPoints", 599},
                    {"maxPlayerJumpingPoints", 600},
                    {"listBoosterConfiguration", nlohmann::json::array()}});
    levels["levels"] = nlohmann::json::array({crash, endless});
    std::ofstream(dir / "levels.json") << levels.dump(1);
    return dir;
}

class AutoplaySignal : public ::testing::TestWithParam<int> {};

TEST_P(AutoplaySignal, StopsTheLevelUnderWayAtTheNextFrameAndKeepsWhatItReached) {
    // Level 2 would take its whole frame limit; the signal comes as soon as level 1 has reported. Now and
    // then (a loaded machine switches to the reader as the line is written) it lands before level 2 has
    // begun: then nothing more is printed and level 1's store stands, and the run is tried again, since
    // the stop of a level under way is what this test is for.
    constexpr long long kLimit = 3000000;
    bool stoppedUnderWay = false;
    for (int attempt = 0; attempt < 8 && !stoppedUnderWay; ++attempt) {
        const Scratch scratch;
        const fs::path data = LongSecondLevelData(scratch.dir / "data");
        RunningGame game("--headless --autoplay --levels 1-2 --json --keep-progress --frames " + std::to_string(kLimit),
                         scratch.Env() + " KOMBRIX_DATA_DIR='" + data.string() + "'");
        std::string first;
        ASSERT_TRUE(game.ReadLine(first));
        EXPECT_EQ(first.find("{\"level\":1,\"result\":\"failed\""), 0u) << first;
        game.Signal(GetParam());
        const RunResult rest = game.Finish();
        EXPECT_EQ(rest.status, 0) << rest.output;
        if (rest.output.empty()) {
            EXPECT_EQ(scratch.SavedLevel(), 1) << "stopped between the levels: level 1 failed and left 1 stored";
            continue;
        }
        stoppedUnderWay = true;
        const size_t at = rest.output.find("{\"level\":2,\"result\":\"unfinished\"");
        ASSERT_EQ(at, 0u) << rest.output;
        const size_t frames = rest.output.find("\"frames\":");
        ASSERT_NE(frames, std::string::npos) << rest.output;
        EXPECT_LT(std::stoll(rest.output.substr(frames + 9)), kLimit) << rest.output;
        EXPECT_EQ(rest.output.find('\n'), rest.output.size() - 1) << "nothing after the stopped level: " << rest.output;
        // Level 1 failed and left 1 stored; level 2 stored itself as it started, and the stop flushed it.
        EXPECT_EQ(scratch.SavedLevel(), 2);
    }
    EXPECT_TRUE(stoppedUnderWay) << "every signal landed between the levels";
}

INSTANTIATE_TEST_SUITE_P(Signals, AutoplaySignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& p) { return p.param == SIGINT ? "Interrupt" : "Terminate"; });

// The windowed bot's frame trace: a line for every frame of the level, each with the level's number, and
// the screenshot its end takes marked on the one frame that took it.
TEST(FrameTraceRun, EveryFrameOfALevelIsTracedAndItsEndsScreenshotMarked) {
    const Scratch scratch;
    const fs::path data = LongSecondLevelData(scratch.dir / "data");
    const fs::path trace = scratch.dir / "trace.csv";
    const RunResult r = RunGame("--autoplay --level 1 --json --frame-trace '" + trace.string() + "'",
                                std::string(kOffscreen) + " " + scratch.Env() + " XDG_CACHE_HOME='" +
                                    (scratch.dir / "cache").string() + "' KOMBRIX_DATA_DIR='" + data.string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(r.output.find("{\"level\":1,\"result\":\"failed\""), 0u) << r.output;
    const long long frames = std::stoll(r.output.substr(r.output.find("\"frames\":") + 9));

    std::ifstream in(trace);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "frame,level,wall_ms,cpu_ms,screenshot");
    long long count = 0;
    std::vector<long long> shots;
    while (std::getline(in, line)) {
        ++count;
        EXPECT_EQ(line.find(std::to_string(count) + ",1,"), 0u) << line;
        if (line.back() == '1') shots.push_back(count);
    }
    EXPECT_EQ(count, frames);
    ASSERT_EQ(shots.size(), 1u) << "one picture, at the crash";
    EXPECT_GT(shots[0], frames / 2);
}

}  // namespace
