// The autoplay bot and its command line: a fixed-seed level played end to end, replays, planning and bad arguments.
#include <gtest/gtest.h>

#include "tests/app/RunGame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayRun.h"
#include "app/UpgradePlanner.h"
#include "content/GameData.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Transform.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using kombrix::AutoplayRun;
using kombrix::LevelResult;
using kombrix::TankRunway;
using kombrix::UpgradePlan;
using kombrix::UpgradePlanner;
using kombrix::UpgradePrices;

using kxapp::RunGame;
using kxapp::RunResult;

class AutoplayLevel : public ::testing::Test {
protected:
    void SetUp() override { platform::PlayerPrefs::Install(&store_); }
    void TearDown() override { platform::PlayerPrefs::Install(nullptr); }

    std::shared_ptr<const Drovane::GameData> Data() {
        auto loaded = Drovane::GameData::Load();
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        return std::make_shared<const Drovane::GameData>(loaded.Value());
    }

    platform::MemoryProgressStore store_;
};

TEST_F(AutoplayLevel, FixedSeedLevelIsCompletedAndStoresTheNextLevel) {
    platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, 7);
    const AutoplayRun run(Data(), 3);
    const LevelResult r = run.PlayLevel(1);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.result, "completed") << r.Text();
    EXPECT_TRUE(r.how.empty()) << r.how;
    EXPECT_EQ(r.savedLevelAfter, 2);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL), 2);
    // Points bought the shots that cleared the walls; the walls freed coins the tank drove through.
    EXPECT_GT(r.pointsCarried, 5);
    EXPECT_GT(r.coinsCollected, 0);
    // The level ran to the end screen, well inside the limit, with a CPU time per frame on record.
    EXPECT_GT(r.frames, 600);
    EXPECT_LT(r.frames, AutoplayRun::kDefaultFrameLimit);
    EXPECT_GT(r.cpuMsP99, 0.0);
    EXPECT_LE(r.cpuMsMedian, r.cpuMsP99);
}

TEST_F(AutoplayLevel, SameSeedReplaysTheSameLevelsAndOtherSeedsDiffer) {
    auto data = Data();
    const AutoplayRun a(data, 11);
    const AutoplayRun b(data, 11);
    const AutoplayRun c(data, 12);
    bool anyDifference = false;
    for (int level : {2, 5}) {
        const LevelResult ra = a.PlayLevel(level);
        const LevelResult rb = b.PlayLevel(level);
        const LevelResult rc = c.PlayLevel(level);
        EXPECT_EQ(ra.result, rb.result) << level;
        EXPECT_EQ(ra.how, rb.how) << level;
        EXPECT_EQ(ra.pointsCarried, rb.pointsCarried) << level;
        EXPECT_EQ(ra.coinsCollected, rb.coinsCollected) << level;
        EXPECT_EQ(ra.frames, rb.frames) << level;
        anyDifference = anyDifference || ra.frames != rc.frames || ra.pointsCarried != rc.pointsCarried;
    }
    EXPECT_TRUE(anyDifference) << "a different seed should play a different course";
}

// A window of the same shape, twice as large, as the windowed bot plays in: the bot's thumb places and
// swipe lengths scale with the screen, so it plays every level as on the 540 x 960 screen.
class DoubleSizeScreen : public kombrix::AutoplayFrameHook {
public:
    void OnEngineMade(platform::Engine& engine) override { engine.SetScreenSize(1080, 1920); }
    bool BeforeTick(platform::Engine&) override { return true; }
    void AfterTick(platform::Engine&) override {}
    void OnEngineDone(platform::Engine&) override {}
};

TEST_F(AutoplayLevel, ALargerScreenOfTheSameShapePlaysTheSameLevels) {
    const AutoplayRun run(Data(), 1);
    DoubleSizeScreen larger;
    for (int level : {1, 3}) {
        const LevelResult small = run.PlayLevel(level);
        const LevelResult large = run.PlayLevel(level, &larger);
        EXPECT_EQ(large.result, small.result) << level;
        EXPECT_EQ(large.pointsCarried, small.pointsCarried) << level;
        EXPECT_EQ(large.coinsCollected, small.coinsCollected) << level;
        EXPECT_EQ(large.frames, small.frames) << level;
    }
}

// Watches a level frame by frame: where every body stands (what the rules and the bot see) and how many
// meshes are drawn (what only the picture sees), on a renderer that skips drawing-only work or not.
class BodiesAndLooks : public kombrix::AutoplayFrameHook {
public:
    explicit BodiesAndLooks(bool skipLooks) : skipLooks_(skipLooks) {}
    void OnEngineMade(platform::Engine& engine) override {
        engine.GetSubsystem<platform::RenderWorld>().SetBackend(std::make_unique<platform::NullRenderBackend>(skipLooks_));
    }
    bool BeforeTick(platform::Engine&) override { return true; }
    void AfterTick(platform::Engine& engine) override {
        bodies_.clear();
        engine.FindObjectsOfType(bodies_);
        for (const platform::Rigidbody* b : bodies_) {
            const glm::vec3 p = b->transform().Position();
            const glm::quat q = b->transform().Rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Mix(bodyDigest, std::bit_cast<uint32_t>(f));
        }
        Mix(bodyDigest, static_cast<uint32_t>(bodies_.size()));
        Mix(lookDigest, static_cast<uint32_t>(engine.GetSubsystem<platform::RenderWorld>().MeshRenderers().size()));
    }
    void OnEngineDone(platform::Engine&) override {}

    uint64_t bodyDigest = 14695981039346656037ull;
    uint64_t lookDigest = 14695981039346656037ull;

private:
    static void Mix(uint64_t& digest, uint32_t value) { digest = (digest ^ value) * 1099511628211ull; }
    bool skipLooks_;
    std::vector<platform::Rigidbody*> bodies_;
};

TEST_F(AutoplayLevel, SkippingDrawingOnlyWorkLeavesEveryBodyWhereItWas) {
    const AutoplayRun run(Data(), 1);
    BodiesAndLooks seen(false), unseen(true);
    const LevelResult a = run.PlayLevel(1, &seen);
    const LevelResult b = run.PlayLevel(1, &unseen);
    EXPECT_EQ(a.result, "completed") << a.Text();
    EXPECT_EQ(b.result, a.result);
    EXPECT_EQ(b.pointsCarried, a.pointsCarried);
    EXPECT_EQ(b.coinsCollected, a.coinsCollected);
    EXPECT_EQ(b.frames, a.frames);
    EXPECT_EQ(unseen.bodyDigest, seen.bodyDigest) << "every body, every frame";
    EXPECT_NE(unseen.lookDigest, seen.lookDigest) << "the fades that hide bricks were skipped";
}

TEST_F(AutoplayLevel, FrameLimitReportsTheLevelUnfinished) {
    const AutoplayRun run(Data(), 1, 120);
    const LevelResult r = run.PlayLevel(1);
    EXPECT_EQ(r.result, "unfinished");
    EXPECT_EQ(r.frames, 120);
    EXPECT_EQ(r.pointsCarried, -1);
    EXPECT_NE(r.Json().find("\"points_carried\":null"), std::string::npos) << r.Json();
    EXPECT_EQ(r.savedLevelAfter, 1);
}

TEST(AutoplayResult, TextAndJsonCarryEveryField) {
    LevelResult r;
    r.level = 4;
    r.result = "failed";
    r.how = "crashed into a wall";
    r.pointsCarried = 57;
    r.coinsCollected = 3;
    r.frames = 1234;
    r.cpuMsMedian = 0.125;
    r.cpuMsP99 = 0.5;
    r.savedLevelAfter = 4;
    EXPECT_EQ(r.Json(),
              "{\"level\":4,\"result\":\"failed\",\"how\":\"crashed into a wall\",\"points_carried\":57,"
              "\"coins_collected\":3,\"frames\":1234,\"cpu_ms_median\":0.1250,\"cpu_ms_p99\":0.5000,"
              "\"saved_level_after\":4}");
    EXPECT_EQ(r.Text(),
              "level 4: failed (crashed into a wall); 57 points carried to the tank; 3 coins collected; 1234 frames; "
              "CPU per frame median 0.125 ms, p99 0.500 ms");
}

// The starter tank's prices and a road with three walls 30 apart, as a level-one run has them.
const UpgradePrices kStarter{5, 15, 30, 5, 15, 10};

TankRunway Road(std::initializer_list<int> health) {
    TankRunway r;
    r.tankZ = 0.0f;
    r.movementSpeed = 15.0f;
    float z = 30.0f;
    for (int h : health) {
        r.wallZ.push_back(z);
        r.wallHealth.push_back(h);
        z += 30.0f;
    }
    return r;
}

TEST(UpgradePlanner, ImaginedRunFollowsTheVolleyTimerAndTheBulletRange) {
    struct Case {
        UpgradePlan plan;
        std::initializer_list<int> health;
        int destroyed;
    };
    // A volley a second at 15 units a second: the first falls 15 units in, 11.9 short of the first
    // wall and inside the 13-unit range; the second comes only once the tank has hit that wall.
    const Case cases[] = {
        {{1, 0, 0, 0}, {1}, 1},       {{1, 0, 0, 0}, {2}, 0},
        {{0, 0, 0, 0}, {1}, 0},        // no shot count bought: nothing flies
        {{3, 0, 0, 0}, {3, 3}, 2},     // three bullets a volley
        {{1, 0, 2, 0}, {3}, 1},        // power 3
        {{1, 4, 0, 0}, {4}, 1},        // five volleys a second, four inside the range
        {{2, 1, 1, 5}, {8, 8, 8}, 3},  // longer range reaches walls sooner
    };
    for (const Case& c : cases) {
        UpgradePlan plan = c.plan;
        UpgradePlanner::Evaluate(plan, Road(c.health));
        EXPECT_EQ(plan.wallsDestroyed, c.destroyed)
            << plan.shotAmount << " shots, +" << plan.fireRateSteps << " rate, +" << plan.firePowerSteps << " power, +"
            << plan.fireDistanceSteps << " distance";
    }
}

TEST(UpgradePlanner, SpendsOnlyWhatItHasAndClearsWhatItCan) {
    struct Case {
        int points;
        std::initializer_list<int> health;
        int destroyed;
    };
    const Case cases[] = {
        {0, {1}, 0}, {4, {1}, 0}, {5, {1}, 1}, {60, {4, 5, 5}, 3}, {400, {20, 20, 20, 20}, 4},
    };
    for (const Case& c : cases) {
        const UpgradePlan plan = UpgradePlanner::Plan(c.points, kStarter, Road(c.health));
        const int shotPrice[] = {0, kStarter.singleShot, kStarter.doubleShot, kStarter.tripleShot};
        const int spent = shotPrice[plan.shotAmount] + plan.fireRateSteps * kStarter.fireRate +
                          plan.firePowerSteps * kStarter.firePower + plan.fireDistanceSteps * kStarter.fireDistance;
        EXPECT_EQ(plan.cost, spent) << c.points;
        EXPECT_LE(plan.cost, c.points) << c.points;
        EXPECT_EQ(plan.wallsDestroyed, c.destroyed) << c.points;
    }
}

TEST(AutoplayCommandLine, BadArgumentsStopWithStatusTwo) {
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--headless --autoplay --levels 5-2", "--levels takes a range A-B"},
        {"--headless --autoplay --levels 3", "--levels takes a range A-B"},
        {"--headless --autoplay --levels 0-4", "--levels takes a range A-B"},
        {"--headless --autoplay --levels", "--levels needs a value"},
        {"--headless --levels 1-3", "--levels needs --autoplay"},
        {"--headless --json", "--json needs --autoplay"},
        {"--headless --flow", "--flow needs --autoplay"},
        {"--flow --levels 1-3", "--levels needs --autoplay"},
        {"--headless --autoplay --level 2 --levels 1-3", "cannot be used together"},
        // The last playable level is one below the int range's top, so the next one can always be stored.
        {"--headless --autoplay --level 2147483647", "--level takes a level number from 1 to 2147483646"},
        {"--headless --level 99999999999", "--level takes a level number from 1 to 2147483646"},
        {"--headless --autoplay --levels 1-2147483647", "--levels takes a range A-B"},
        {"--headless --autoplay --levels 2147483647-2147483647", "--levels takes a range A-B"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunGame(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    const RunResult help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--autoplay", "--levels A-B", "--json", "one JSON object per line", "--flow", "\"daily_reward\""})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

// With --keep-progress the bot plays on the player's own store, which then holds the level after the last completed.
TEST(AutoplayCommandLine, AutoplayRunsLevelsInOrderAndTheStoreKeepsTheNextOne) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kombrix-autoplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string env = "XDG_DATA_HOME='" + dir.string() + "'";
    const RunResult range = RunGame("--headless --autoplay --levels 1-2 --seed 4 --json --keep-progress", env);
    EXPECT_EQ(range.status, 0) << range.output;
    EXPECT_EQ(range.output.find("{\"level\":1,"), 0u) << range.output;
    EXPECT_NE(range.output.find("\n{\"level\":2,"), std::string::npos) << range.output;
    EXPECT_EQ(std::count(range.output.begin(), range.output.end(), '\n'), 2) << range.output;
    // Without a level named, the stored saved level is played: the one after the last completed.
    const bool completedTwo = range.output.find("\"saved_level_after\":3") != std::string::npos;
    const RunResult next = RunGame("--headless --autoplay --seed 4 --keep-progress", env);
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(next.output.find(completedTwo ? "level 3:" : "level 2:"), 0u) << range.output << next.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
