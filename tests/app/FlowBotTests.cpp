// The flow bot through the real screens: home, the daily reward, levels, the end screen and back home.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AutoplayRun.h"
#include "app/FlowRun.h"
#include "content/GameData.h"
#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/os/LocalClock.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiButton.h"
#include "services/ServicesManager.h"
#include "platform/net/HttpSystem.h"
#include "platform/net/ScriptedHttpClient.h"
#include "tests/app/RunGame.h"
#include "tests/services/ScriptedBoard.h"
#include "views/BaseViewController.h"
#include "views/DailyRewardViewController.h"
#include "views/ViewManager.h"

namespace {

using kombrix::FlowOutcome;
using kombrix::FlowRun;
using kombrix::LevelResult;

// Sees every tick of the run: the scenes and screens in the order they came, whether the services
// object and the view manager stayed the same ones, and a test's own meddling before a tick.
class FlowProbe final : public kombrix::AutoplayFrameHook {
public:
    std::function<void(platform::Engine&)> meddle;
    std::function<void(platform::Engine&)> made;  // hears the engine before its first scene
    std::function<void(platform::Engine&)> done;  // hears the engine after the run
    std::vector<std::string> scenes;
    std::vector<int> screens;
    bool sameServicesAndViews = true;

    void OnEngineMade(platform::Engine& engine) override {
        if (made) made(engine);
    }
    bool BeforeTick(platform::Engine& engine) override {
        if (meddle) meddle(engine);
        return true;
    }
    void AfterTick(platform::Engine& engine) override {
        if (scenes.empty() || scenes.back() != engine.ActiveSceneName()) scenes.push_back(engine.ActiveSceneName());
        const auto* services = Drovane::ServicesManager::Instance();
        const auto* views = Drovane::ViewManager::Instance();
        if (!services_) services_ = services;
        if (!views_) views_ = views;
        sameServicesAndViews = sameServicesAndViews && services == services_ && views == views_;
        const Drovane::BaseViewController* top = views ? views->CurrentViewController() : nullptr;
        const int type = top ? static_cast<int>(top->ViewType()) : -1;
        if (screens.empty() || screens.back() != type) screens.push_back(type);
    }
    void OnEngineDone(platform::Engine& engine) override {
        if (done) done(engine);
    }

private:
    const void* services_ = nullptr;
    const void* views_ = nullptr;
};

class FlowBotRun : public ::testing::Test {
protected:
    FlowBotRun() {
        platform::PlayerPrefs::Install(&store);
        platform::LocalClock::Install(&clock);
        auto loaded = Drovane::GameData::Load();
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        data = std::make_shared<const Drovane::GameData>(loaded.Value());
    }
    ~FlowBotRun() override {
        platform::LocalClock::Install(nullptr);
        platform::PlayerPrefs::Install(nullptr);
    }

    FlowOutcome Run(int firstLevel, int plays, long long frameLimit = FlowRun::kDefaultFrameLimit,
                    const std::string& username = {}, Drovane::SceneOptions options = {}) {
        FlowRun run(data, kSeed, frameLimit);
        run.PlayWith(options);
        if (!username.empty()) run.RegisterName(username, [&](const std::string& line) { notices.push_back(line); });
        return run.Run(firstLevel, plays, [&](const LevelResult& line) { lines.push_back(line); }, &probe);
    }

    static constexpr uint64_t kSeed = 1;
    platform::MemoryProgressStore store;
    platform::FixedLocalClock clock{platform::LocalDateTime{2026, 6, 1, 8, 0, 0, 0}};
    std::shared_ptr<const Drovane::GameData> data;
    FlowProbe probe;
    std::vector<LevelResult> lines;
    std::vector<std::string> notices;
};

struct FlowCase {
    const char* name;
    int storedLevel;  // the saved level before the run
    int firstLevel;   // the run's first level (0 keeps the stored one)
    int lines;
    std::set<int> failedPlays;  // plays (counted from 0) the test ends through a game over
};

class FlowLines : public FlowBotRun, public ::testing::WithParamInterface<FlowCase> {};

// From a fresh store the first visit home claims the day's reward through the reward screen; every
// line then follows the one before: the next level after a completed one, the same after a failed
// one. The balance grows by exactly what each end screen's claim banked, and the run ends at home,
// the services and screens made at the start having served every scene.
TEST_P(FlowLines, EachLineFollowsTheLastAndTheFirstVisitClaimsTheReward) {
    const FlowCase& c = GetParam();
    int plays = -1;
    probe.meddle = [&](platform::Engine&) {
        Drovane::IngameManager* ingame = Drovane::IngameManager::Instance();
        if (!ingame || ingame->GetIngameState() != Drovane::IngameState::Ingame_Playing) return;
        if (static_cast<int>(lines.size()) != plays) {
            plays = static_cast<int>(lines.size());
            if (c.failedPlays.count(plays)) ingame->GameOver();
        }
    };
    platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, c.storedLevel);
    const FlowOutcome outcome = Run(c.firstLevel, c.lines);
    ASSERT_TRUE(outcome.finished) << "stuck on " << outcome.stuckOn;
    ASSERT_EQ(static_cast<int>(lines.size()), c.lines);

    const int firstReward = data->DailyRewards().front().CoinAmount();
    int level = c.firstLevel > 0 ? c.firstLevel : c.storedLevel;
    int balance = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LevelResult& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i) + ": " + line.Json());
        const bool forcedFail = c.failedPlays.count(static_cast<int>(i)) > 0;
        EXPECT_EQ(line.level, level);
        EXPECT_EQ(line.result, forcedFail ? "failed" : "completed");
        EXPECT_TRUE(line.flow);
        EXPECT_EQ(line.dailyReward, i == 0 ? std::optional<int>(firstReward) : std::nullopt);
        balance += (i == 0 ? firstReward : 0) + line.coinsCollected;
        EXPECT_EQ(line.balance, balance);
        level = line.result == "completed" ? level + 1 : level;
        EXPECT_EQ(line.savedLevelAfter, level);
    }
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL), level);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX), 1);

    EXPECT_TRUE(probe.sameServicesAndViews);
    std::vector<std::string> scenes = {"Home", "Loading"};
    for (int i = 0; i < c.lines; ++i) scenes.insert(scenes.end(), {"Ingame", "Loading"});
    scenes.push_back("Home");
    EXPECT_EQ(probe.scenes, scenes);
    const std::vector<int> start(probe.screens.begin(), probe.screens.begin() + 4);
    EXPECT_EQ(start, (std::vector<int>{Drovane::HOME_VIEW, Drovane::DAILY_REWARD_VIEW, Drovane::HOME_VIEW, Drovane::LOADING_VIEW}))
        << "the reward is claimed on the reward screen before play";
    EXPECT_EQ(probe.screens.back(), Drovane::HOME_VIEW);
}

INSTANTIATE_TEST_SUITE_P(Runs, FlowLines,
                         ::testing::Values(FlowCase{"ThreeLevelsFromOne", 9, 1, 3, {}},
                                           FlowCase{"AFailedLevelIsReplayed", 1, 4, 3, {0}},
                                           FlowCase{"OneLineAtTheStoredLevel", 7, 0, 1, {}}),
                         [](const auto& test) { return std::string(test.param.name); });

// A level reached through the screens plays the course plain autoplay plays for that level, seed and
// camera (levels 2 and 3 play differently under the two framings).
class FlowCamera : public FlowBotRun, public ::testing::WithParamInterface<bool> {};

TEST_P(FlowCamera, ALevelPlaysAsPlainAutoplayPlaysIt) {
    const bool classic = GetParam();
    ASSERT_TRUE(Run(2, 2, FlowRun::kDefaultFrameLimit, {}, {.classicCamera = classic}).finished);
    const kombrix::AutoplayRun plain(data, kSeed, kombrix::AutoplayRun::kDefaultFrameLimit, {},
                                     {.classicCamera = classic});
    for (const LevelResult& line : lines) {
        const LevelResult alone = plain.PlayLevel(line.level);
        EXPECT_EQ(line.result, alone.result) << line.level;
        EXPECT_EQ(line.pointsCarried, alone.pointsCarried) << line.level;
        EXPECT_EQ(line.coinsCollected, alone.coinsCollected) << line.level;
        EXPECT_EQ(line.frames, alone.frames) << line.level;
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, FlowCamera, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Classic" : "Authored"; });

// A reward already claimed today is not due: the bot goes straight to play and the line says null.
TEST_F(FlowBotRun, NoRewardDueMeansNoRewardScreenAndNull) {
    ASSERT_TRUE(Run(1, 1).finished);
    lines.clear();
    probe = FlowProbe{};
    clock.Advance(3600.0);
    ASSERT_TRUE(Run(1, 1).finished);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].dailyReward, std::nullopt);
    EXPECT_EQ(std::count(probe.screens.begin(), probe.screens.end(), Drovane::DAILY_REWARD_VIEW), 0);
}

// A screen the bot cannot leave ends the run with that screen named, and no line is made up.
TEST_F(FlowBotRun, AScreenWithNoWayOnEndsTheRunNamingIt) {
    probe.meddle = [](platform::Engine&) {
        const Drovane::ViewManager* views = Drovane::ViewManager::Instance();
        if (Drovane::DailyRewardViewController* reward = views ? views->DailyRewardViewController() : nullptr)
            if (platform::UiButton* close = reward->closeButton.Get()) close->SetInteractable(false);
    };
    const FlowOutcome outcome = Run(1, 2, 600);
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(outcome.stuckOn, "daily reward");
    EXPECT_FALSE(outcome.underWay.has_value());
    EXPECT_TRUE(lines.empty());
}

struct ShopCase {
    const char* name;
    int coins;                        // the stored coin total before the run
    std::vector<std::string> owned;   // characters bought before the run
    int selected;                     // the stored selection
    int plays;
    int bought;                       // roster index the shop visit buys and selects, -1 for no visit
};

class FlowShop : public FlowBotRun, public ::testing::WithParamInterface<ShopCase> {};

// After a line whose balance covers the cheapest locked character, the bot goes from the end screen
// to the shop, swipes the carousel to that character (either way along the row), buys and selects it,
// and the next line plays it; the line's balance is the one before the purchase.
TEST_P(FlowShop, BuysTheCheapestLockedCharacterWhenTheBalanceCoversItAndPlaysOnWithIt) {
    const ShopCase& c = GetParam();
    platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_TOTAL_COINS, c.coins);
    platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SELECTED_CHARACTER, c.selected);
    for (const std::string& name : c.owned) platform::PlayerPrefs::SetInt(name, 1);
    const FlowOutcome outcome = Run(1, c.plays);
    ASSERT_TRUE(outcome.finished) << "stuck on " << outcome.stuckOn;
    ASSERT_EQ(static_cast<int>(lines.size()), c.plays);

    const auto& roster = data->Characters();
    const int firstReward = data->DailyRewards().front().CoinAmount();
    EXPECT_EQ(lines[0].character, c.selected);
    EXPECT_EQ(lines[0].characterName, roster[static_cast<size_t>(c.selected)].characterName);
    EXPECT_EQ(lines[0].balance, c.coins + firstReward + lines[0].coinsCollected);
    const long visits = std::count(probe.scenes.begin(), probe.scenes.end(), "Character");
    const int playsWith = c.bought >= 0 ? c.bought : c.selected;
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Drovane::PlayerPrefsKeys::PPK_SELECTED_CHARACTER), playsWith);
    if (c.plays > 1) {
        EXPECT_EQ(lines[1].character, playsWith);
        EXPECT_EQ(lines[1].characterName, roster[static_cast<size_t>(playsWith)].characterName);
    }
    if (c.bought < 0) {
        EXPECT_EQ(visits, 0);
        for (const auto& character : roster) {
            const bool ownedBefore =
                std::find(c.owned.begin(), c.owned.end(), character.characterName) != c.owned.end();
            if (character.characterPrice > 0 && !ownedBefore) {
                EXPECT_EQ(platform::PlayerPrefs::GetInt(character.characterName), 0) << character.characterName;
            }
        }
        return;
    }
    EXPECT_EQ(visits, 1);
    const auto& bought = roster[static_cast<size_t>(c.bought)];
    EXPECT_EQ(platform::PlayerPrefs::GetInt(bought.characterName), 1);
    EXPECT_EQ(lines[1].balance, lines[0].balance - bought.characterPrice + lines[1].coinsCollected);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, FlowShop,
    ::testing::Values(ShopCase{"TheNextCharacter", 500, {}, 0, 2, 1},
                      ShopCase{"TwoAlongTheRow", 500, {"Minty"}, 0, 2, 2},
                      ShopCase{"BehindTheSelectedOne", 500, {"Blaze", "Frosty"}, 3, 2, 1},
                      ShopCase{"ExactlyThePrice", 100 - 50 - 3, {}, 0, 2, 1},
                      ShopCase{"ShortOfThePrice", 100 - 50 - 3 - 1, {}, 0, 2, -1},
                      ShopCase{"NotAfterTheLastLine", 500, {}, 0, 1, -1}),
    [](const auto& test) { return std::string(test.param.name); });

struct NameCase {
    const char* name;
    std::optional<std::string> board;  // the board's reply to reads; none: out of reach
    bool registered;
    const char* notice;  // part of the one line heard, "" for none
};

class FlowName : public FlowBotRun, public ::testing::WithParamInterface<NameCase> {};

// --username: the bot opens the leaderboard from home (unfolding the settings), types the name into
// the field and confirms; a free name is stored and sent with the stored level, and each completed
// level sends the new one. A taken name or a board out of reach gives one line, and play goes on.
TEST_P(FlowName, RegistersThroughTheScreenThenEachCompletedLevelSendsTheEntry) {
    const NameCase& c = GetParam();
    std::vector<std::string> requests;
    probe.made = [&](platform::Engine& engine) { kxtest::UseScriptedBoard(engine, c.board); };
    probe.done = [&](platform::Engine& engine) { requests = platform::HttpSystem::Of(engine).Scripted()->Requests(); };
    const FlowOutcome outcome = Run(3, 2, FlowRun::kDefaultFrameLimit, "Ann Lee");
    ASSERT_TRUE(outcome.finished) << "stuck on " << outcome.stuckOn;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].level, 4);

    std::vector<std::string> writes;
    for (const std::string& url : requests)
        if (url.find("/add-pipe/") != std::string::npos) writes.push_back(url.substr(url.find("/add-pipe/")));
    EXPECT_EQ(platform::PlayerPrefs::GetString(Drovane::PlayerPrefsKeys::PPK_SAVED_USER_NAME),
              c.registered ? "Ann Lee" : "");
    if (c.registered) {
        EXPECT_EQ(writes, (std::vector<std::string>{"/add-pipe/Ann+Lee/3", "/add-pipe/Ann+Lee/4", "/add-pipe/Ann+Lee/5"}));
        EXPECT_TRUE(notices.empty()) << notices.front();
    } else {
        EXPECT_TRUE(writes.empty()) << writes.front();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(c.notice), std::string::npos) << notices[0];
    }
    const std::vector<int> start(probe.screens.begin(), probe.screens.begin() + 3);
    EXPECT_EQ(start, (std::vector<int>{Drovane::HOME_VIEW, Drovane::LEADERBOARD_VIEW, Drovane::HOME_VIEW}));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FlowName,
    ::testing::Values(NameCase{"AnEmptyBoard", std::string(), true, ""},
                      NameCase{"TheNameIsFree", std::string("bob|9|0||1/1/2026|1\n"), true, ""},
                      NameCase{"TheNameIsTaken", std::string("bob|9|0||1/1/2026|1\nAnn Lee|2|0||1/1/2026|2\n"), false,
                               "The Username Already Exists !"},
                      NameCase{"TheBoardIsOutOfReach", std::nullopt, false, "the online leaderboard is out of reach"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FlowLine, AddsTheBalanceTheDailyRewardAndTheCharacterToThePlainFields) {
    LevelResult r;
    r.level = 2;
    r.result = "completed";
    r.pointsCarried = 40;
    r.coinsCollected = 3;
    r.frames = 900;
    r.savedLevelAfter = 3;
    const std::string plainJson = r.Json();
    const std::string plainText = r.Text();
    r.flow = true;
    r.balance = 53;
    r.character = 2;
    r.characterName = "Blaze";
    const std::string head = plainJson.substr(0, plainJson.size() - 1);
    EXPECT_EQ(r.Json(), head + ",\"balance\":53,\"daily_reward\":null,\"character\":2,\"characterName\":\"Blaze\"}");
    EXPECT_EQ(r.Text(), plainText + "; balance 53 coins; no daily reward; played as Blaze (character 2)");
    r.dailyReward = 50;
    r.characterName = "Say \"hi\"\\";
    EXPECT_EQ(r.Json(),
              head + ",\"balance\":53,\"daily_reward\":50,\"character\":2,\"characterName\":\"Say \\\"hi\\\"\\\\\"}");
    EXPECT_EQ(r.Text(), plainText + "; balance 53 coins; daily reward 50 coins; played as Say \"hi\"\\ (character 2)");
}

// The binary: a fresh store claims on the first line; too few frames on a screen exits 1 naming it.
TEST(FlowCommandLine, PrintsOneLinePerPlayAndNamesAScreenItIsStuckOn) {
    const std::string env = "XDG_DATA_HOME=\"$(mktemp -d)\"";
    const kxapp::RunResult run = kxapp::RunGame("--autoplay --flow --levels 3-4 --headless --json", env);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("{\"level\":3,"), 0u) << run.output;
    EXPECT_NE(run.output.find("\n{\"level\":"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2) << run.output;
    EXPECT_EQ(run.output.find("\"daily_reward\":null"), run.output.rfind("\"daily_reward\":null")) << run.output;
    EXPECT_NE(run.output.find("\"daily_reward\":null,"), std::string::npos) << "only the first line claims";

    const kxapp::RunResult stuck = kxapp::RunGame("--autoplay --flow --headless --frames 30", env);
    EXPECT_EQ(stuck.status, 1) << stuck.output;
    EXPECT_NE(stuck.output.find("stuck on the home screen"), std::string::npos) << stuck.output;
}

}  // namespace
