// The home scene as the app builds it: the home screen pressed through the UI's hit-testing, the
// hopping character, and the trip Home → Loading → Ingame → end screen → Loading → Home.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/GameData.h"
#include "content/Scenes.h"
#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/os/LocalClock.h"
#include "platform/os/RecordingShareBackend.h"
#include "platform/os/Share.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "presentation/HomeManager.h"
#include "services/AdManager.h"
#include "services/CharacterContainer.h"
#include "services/CharacterInforController.h"
#include "services/DailyRewardManager.h"
#include "services/ServicesManager.h"
#include "services/ShareManager.h"
#include "tests/services/TestAdProvider.h"
#include "tests/support/SelectionCases.h"
#include "views/EndGameViewController.h"
#include "views/HomeViewController.h"
#include "views/ViewManager.h"

namespace {

using Drovane::HomeViewController;
using Drovane::ViewManager;

// The app's scenes from the shipped data in a 540 × 960 engine, over a memory store, a set clock and
// a recording share sheet. Frames are 0.02 s, so the column's 0.08 s steps are four frames each.
class HomeScene : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    HomeScene() {
        platform::PlayerPrefs::Install(&store);
        platform::LocalClock::Install(&clock);
        platform::Share::Install(&share);
        engine.SetScreenSize(540, 960);
    }
    ~HomeScene() override {
        platform::Share::Install(nullptr);
        platform::LocalClock::Install(nullptr);
        platform::PlayerPrefs::Install(nullptr);
    }

    // Loads "Home" and runs its first frame, which shows the home screen.
    void OpenHome() {
        auto loaded = Drovane::GameData::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        Drovane::RegisterGameScenes(engine, std::make_shared<const Drovane::GameData>(loaded.Value()));
        engine.LoadScene(Drovane::kFirstScene);
        Tick();
        ASSERT_NE(ViewManager::Instance(), nullptr);
        view = ViewManager::Instance()->HomeViewController();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(ViewManager::Instance()->ActiveViewType(), Drovane::HOME_VIEW);
    }
    // Opens home and lets the entry animation finish.
    void OpenHomeSettled() {
        OpenHome();
        Tick(60);
    }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    int TickUntil(const std::function<bool()>& done, int limit = 2000) {
        int n = 0;
        for (; !done() && n < limit; ++n) Tick();
        return n;
    }
    // A finger tap at the centre of the button's rectangle on screen, applied by one frame.
    void Tap(const platform::Ref<platform::UiButton>& button) {
        ASSERT_TRUE(button.Get());
        const glm::vec2 c = button->Owner().GetComponent<platform::UiRect>()->ScreenRect().Center();
        pointer.Tap(c.x, c.y);
        Tick();
    }
    static float X(const platform::Ref<platform::UiRect>& r) { return r->anchoredPosition.x; }
    static bool Shown(const platform::Ref<platform::UiRect>& r) { return r->Owner().ActiveSelf(); }
    Drovane::ServicesManager* Services() const { return Drovane::ServicesManager::Instance(); }

    platform::MemoryProgressStore store;
    platform::FixedLocalClock clock{platform::LocalDateTime{2026, 3, 14, 9, 30, 0, 0}};
    platform::RecordingShareBackend share;
    platform::Engine engine;
    platform::ScriptedPointer pointer{engine};
    HomeViewController* view = nullptr;
};

// --- The settings column -------------------------------------------------------------------------

struct ColumnCase {
    const char* name;
    int taps;         // 1 unfolds from the folded start; 2 (apart by the whole routine) folds back
    float leftRest;   // where the left buttons end
    float rightRest;  // where the right buttons end
};

class SettingsColumn : public HomeScene, public ::testing::WithParamInterface<ColumnCase> {};

// Each pair starts moving 0.08 s after the one before, from where it rests, and every button ends on
// its rest in the tapped direction.
TEST_P(SettingsColumn, PairsStartEightHundredthsApartAndEndOnTheirRest) {
    const ColumnCase& c = GetParam();
    OpenHomeSettled();
    if (c.taps == 2) {
        Tap(view->settingButton);
        Tick(60);
    }
    const float leftFrom = c.leftRest == 0.0f ? HomeViewController::kLeftFoldedX : 0.0f;
    const float rightFrom = c.rightRest == 0.0f ? HomeViewController::kRightFoldedX : 0.0f;
    const platform::Ref<platform::UiRect> pairs[3][2] = {{view->shareButtonTrans, view->leaderboardButtonTrans},
                                                         {view->soundButtonsTrans, view->rateAppButtonTrans},
                                                         {view->musicButtonsTrans, view->removeAdsButtonTrans}};
    for (const auto& pair : pairs) {
        ASSERT_EQ(X(pair[0]), leftFrom);
        ASSERT_EQ(X(pair[1]), rightFrom);
    }

    Tap(view->settingButton);
    EXPECT_EQ(view->settingButtonTurn, c.taps == 1 ? -1 : 1);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE("pair step " + std::to_string(step));
        for (int p = 0; p < 3; ++p) {
            const bool started = p <= step;
            EXPECT_EQ(X(pairs[p][0]) != leftFrom, started) << "left " << p << " at " << X(pairs[p][0]);
            EXPECT_EQ(X(pairs[p][1]) != rightFrom, started) << "right " << p << " at " << X(pairs[p][1]);
            if (started) {
                // Moving towards the rest, never past it; y never changes.
                EXPECT_LE(std::abs(X(pairs[p][0]) - c.leftRest), std::abs(leftFrom - c.leftRest));
                EXPECT_LE(std::abs(X(pairs[p][1]) - c.rightRest), std::abs(rightFrom - c.rightRest));
            }
        }
        if (step < 2) Tick(4);
    }
    Tick(30);
    for (const auto& pair : pairs) {
        EXPECT_EQ(X(pair[0]), c.leftRest);
        EXPECT_EQ(X(pair[1]), c.rightRest);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, SettingsColumn,
                         ::testing::Values(ColumnCase{"Unfold", 1, 0.0f, 0.0f},
                                           ColumnCase{"Fold", 2, HomeViewController::kLeftFoldedX,
                                                      HomeViewController::kRightFoldedX}),
                         [](const auto& test) { return std::string(test.param.name); });

// A second tap while the column is still unfolding starts a fold of its own from where each button
// is (nothing snaps back to its start); both write until they end, and as the fold's moves started
// last they end last, so all six come to rest folded.
TEST_F(HomeScene, ASecondTapDuringTheUnfoldFoldsTheColumnBack) {
    OpenHomeSettled();
    Tap(view->settingButton);
    Tick(1);
    ASSERT_GT(X(view->shareButtonTrans), HomeViewController::kLeftFoldedX);
    Tap(view->settingButton);
    EXPECT_EQ(view->settingButtonTurn, 1);
    EXPECT_GT(X(view->shareButtonTrans), HomeViewController::kLeftFoldedX) << "the fold starts where the button is";
    Tick(4);
    EXPECT_GT(X(view->soundButtonsTrans), HomeViewController::kLeftFoldedX) << "the unfold's second pair still runs";
    Tick(60);
    for (const auto* r : {&view->shareButtonTrans, &view->soundButtonsTrans, &view->musicButtonsTrans})
        EXPECT_EQ(X(*r), HomeViewController::kLeftFoldedX);
    for (const auto* r : {&view->leaderboardButtonTrans, &view->rateAppButtonTrans, &view->removeAdsButtonTrans})
        EXPECT_EQ(X(*r), HomeViewController::kRightFoldedX);
}

// Showing home again (as the reward and leaderboard screens do on closing) folds the column and
// replays the entry animation.
TEST_F(HomeScene, ShowingHomeAgainFoldsTheColumnAndReplaysTheEntry) {
    OpenHomeSettled();
    Tap(view->settingButton);
    Tick(60);
    ASSERT_EQ(X(view->musicButtonsTrans), 0.0f);
    ViewManager::Instance()->OnShowView(Drovane::HOME_VIEW);
    EXPECT_EQ(view->settingButtonTurn, 1);
    EXPECT_EQ(X(view->musicButtonsTrans), HomeViewController::kLeftFoldedX);
    EXPECT_EQ(X(view->removeAdsButtonTrans), HomeViewController::kRightFoldedX);
    EXPECT_LT(view->playButtonTrans->localScale.x, 1.0f);
    EXPECT_GT(view->topPanelTrans->anchoredPosition.y, 0.0f);
    Tick(60);
    EXPECT_EQ(view->playButtonTrans->localScale.x, 1.0f);
    EXPECT_EQ(view->topPanelTrans->anchoredPosition.y, 0.0f);
    EXPECT_EQ(view->bottomPanelTrans->anchoredPosition.y, 0.0f);
}

// --- The warning sign ----------------------------------------------------------------------------

struct WarningCase {
    const char* name;
    bool adReady;
    bool rewardDue;
    bool shown;
};

class WarningSign : public HomeScene, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(WarningSign, ShowsForAReadyAdOrADueReward) {
    const WarningCase& c = GetParam();
    OpenHomeSettled();
    Drovane::DailyRewardManager* reward = Services()->GetDailyRewardManager();
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(reward->TimeRemainsTillNextReward(), 0) << "a fresh device's first reward is due at once";
    if (!c.rewardDue) {
        reward->HandleClaimedCurrentDailyReward();
        clock.Advance(86399.5);  // half a second short of the next day's reward
    }
    auto* network = Services()->Owner().AddComponent<kxtest::TestAdProvider>();
    network->rewardedReady = c.adReady;
    Services()->GetAdManager()->admobController = platform::Ref<Drovane::AdProvider>(network);

    ViewManager::Instance()->OnShowView(Drovane::HOME_VIEW);
    EXPECT_EQ(Shown(view->warningSignTrans), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, WarningSign,
                         ::testing::Values(WarningCase{"NeitherHidesIt", false, false, false},
                                           WarningCase{"ADueRewardShowsIt", false, true, true},
                                           WarningCase{"AReadyAdShowsIt", true, false, true},
                                           WarningCase{"BothShowIt", true, true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Switches, labels and the plain buttons ------------------------------------------------------

struct SwitchCase {
    const char* name;
    std::string_view key;
    platform::Ref<platform::UiRect> HomeViewController::*on;
    platform::Ref<platform::UiRect> HomeViewController::*off;
    platform::Ref<platform::UiButton> HomeViewController::*offButton;
    platform::Ref<platform::UiButton> HomeViewController::*onButton;
};

class Switches : public HomeScene, public ::testing::WithParamInterface<SwitchCase> {};

// Stored off, the switch opens in its "off" look; a tap turns it on, stores it and swaps the looks,
// and a tap on the "on" look turns it off again.
TEST_P(Switches, OpenInTheStoredLookAndSwapOnATap) {
    const SwitchCase& c = GetParam();
    platform::PlayerPrefs::SetInt(c.key, 0);
    OpenHomeSettled();
    Tap(view->settingButton);
    Tick(60);
    EXPECT_FALSE(Shown(view->*c.on));
    EXPECT_TRUE(Shown(view->*c.off));
    Tap(view->*c.offButton);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(c.key, 0), 1);
    EXPECT_TRUE(Shown(view->*c.on));
    EXPECT_FALSE(Shown(view->*c.off));
    Tap(view->*c.onButton);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(c.key, 1), 0);
    EXPECT_FALSE(Shown(view->*c.on));
    EXPECT_TRUE(Shown(view->*c.off));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Switches,
    ::testing::Values(SwitchCase{"Sound", Drovane::PlayerPrefsKeys::PPK_SOUND, &HomeViewController::soundOnButtonTrans,
                                 &HomeViewController::soundOffButtonTrans, &HomeViewController::soundOffButton,
                                 &HomeViewController::soundOnButton},
                      SwitchCase{"Music", Drovane::PlayerPrefsKeys::PPK_MUSIC, &HomeViewController::musicOnButtonTrans,
                                 &HomeViewController::musicOffButtonTrans, &HomeViewController::musicOffButton,
                                 &HomeViewController::musicOnButton}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(HomeScene, LabelsShowTheSavedLevelAndTheBalance) {
    platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, 7);
    platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_TOTAL_COINS, 1234);
    OpenHomeSettled();
    EXPECT_EQ(view->currentLevelText->Text(), "LEVEL: 7");
    EXPECT_EQ(view->totalCoinsText->Text(), "1234");
}

// Rate opens the store link, share sends the one screenshot; leaderboard and remove-ads leave the
// home screen up (the leaderboard has no screen yet).
TEST_F(HomeScene, ColumnButtonsOpenTheStoreLinkAndShareTheScreenshot) {
    OpenHomeSettled();
    Tap(view->settingButton);
    Tick(60);
    Tap(view->rateAppButton);
    ASSERT_EQ(share.OpenedUrls().size(), 1u);
    EXPECT_EQ(share.OpenedUrls()[0], Services()->GetShareManager()->AppUrl());
    Tap(view->shareButton);
    ASSERT_EQ(share.Shares().size(), 1u);
    EXPECT_EQ(share.Shares()[0].file, Services()->GetShareManager()->ScreenshotFilePath());
    Tap(view->removeAdsButton);
    EXPECT_EQ(ViewManager::Instance()->ActiveViewType(), Drovane::HOME_VIEW);
    EXPECT_TRUE(view->Owner().ActiveSelf());
    EXPECT_EQ(share.OpenedUrls().size(), 1u);
    EXPECT_EQ(share.Shares().size(), 1u);
    Tap(view->leaderboardButton);
    EXPECT_EQ(ViewManager::Instance()->ActiveViewType(), Drovane::LEADERBOARD_VIEW);
    EXPECT_FALSE(view->Owner().ActiveSelf());
}

// --- The hopping character -----------------------------------------------------------------------

TEST_F(HomeScene, AHopOfSixtyOneFramesEndsWhereItBeganTurnedOnceRound) {
    OpenHome();
    Drovane::HomeManager* home = engine.FindObjectOfType<Drovane::HomeManager>();
    ASSERT_NE(home, nullptr);
    platform::Transform& character = home->meshRenderer->transform();
    platform::Transform& platformTrans = home->platformTrans->transform();
    const float platformY = platformTrans.Position().y;
    EXPECT_FALSE(home->squareEffectController->Owner().ActiveSelf()) << "no square before the first landing";

    // The first frame took the hop's first step; 60 more end it, and the landing's frame starts the next.
    const glm::vec3 from = character.Position();
    const glm::quat turn = character.Rotation();
    float highest = from.y;
    for (int i = 0; i < 59; ++i) {
        Tick();
        highest = std::max(highest, character.Position().y);
    }
    EXPECT_NEAR(highest - from.y, 7.5f, 1e-3f) << "the top, at the hop's middle, is 7.5 above the start";
    Tick();
    const glm::quat before = character.Rotation();
    EXPECT_NEAR(std::abs(glm::dot(before, turn)), std::cos(glm::radians(360.0f / 61.0f) / 2.0f), 1e-4f);
    Tick();  // the landing, then the next hop's first step
    EXPECT_NEAR(glm::distance(character.Position(), from), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(character.Rotation(), turn)), 1.0f, 1e-5f) << "a full turn in 61 equal steps";
    EXPECT_TRUE(home->squareEffectController->Owner().ActiveSelf()) << "the landing shows the square";
    Tick(7);
    EXPECT_NEAR(platformTrans.Position().y, platformY - 0.5f, 1e-4f) << "0.15 s down";
    Tick(8);
    EXPECT_NEAR(platformTrans.Position().y, platformY, 1e-4f) << "and back up";
}

struct SavedLevelCase {
    const char* name;
    int stored;  // 0: nothing stored
    int after;
};

class HomeSavedLevel : public HomeScene, public ::testing::WithParamInterface<SavedLevelCase> {};

TEST_P(HomeSavedLevel, AFreshDeviceGetsLevelOneAndAStoredLevelStays) {
    if (GetParam().stored > 0)
        platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, GetParam().stored);
    OpenHome();
    EXPECT_TRUE(platform::PlayerPrefs::HasKey(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL));
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, 0), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Stores, HomeSavedLevel,
                         ::testing::Values(SavedLevelCase{"Fresh", 0, 1}, SavedLevelCase{"Seven", 7, 7}),
                         [](const auto& test) { return std::string(test.param.name); });

class HomeCharacter : public HomeScene, public ::testing::WithParamInterface<kxtest::SelectionCase> {};

// The hopping character wears the selected record's own mesh and material; a selection outside the
// roster shows the nearest record instead of reading past the end.
TEST_P(HomeCharacter, WearsTheSelectedLookLimitedToTheRoster) {
    platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SELECTED_CHARACTER, GetParam().stored);
    OpenHome();
    const auto& roster = Services()->GetCharacterContainer()->CharacterInforControllers();
    ASSERT_GE(roster.size(), 3u);
    const size_t index = GetParam().ShownIn(roster.size());
    const Drovane::HomeManager* home = engine.FindObjectOfType<Drovane::HomeManager>();
    EXPECT_EQ(home->meshFilter->mesh, roster[index]->CharacterMesh());
    EXPECT_EQ(home->meshRenderer->SharedMaterial(), roster[index]->CharacterMaterial());
}

INSTANTIATE_TEST_SUITE_P(Selections, HomeCharacter, ::testing::ValuesIn(kxtest::kSelectionCases),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Scene changes -------------------------------------------------------------------------------

// Play goes through "Loading" into the level; the end screen's Home goes back the same way; the
// services object and the view manager made at home serve every scene on the way.
TEST_F(HomeScene, PlayThenHomeGoThroughLoadingKeepingServicesAndScreens) {
    OpenHomeSettled();
    const Drovane::ServicesManager* services = Services();
    const ViewManager* views = ViewManager::Instance();
    const auto same = [&] { return Services() == services && ViewManager::Instance() == views; };

    Tap(view->playButton);
    EXPECT_EQ(engine.ActiveSceneName(), "Home") << "the change waits 0.25 s";
    ASSERT_LT(TickUntil([&] { return engine.ActiveSceneName() == "Loading"; }), 20);
    Tick();
    EXPECT_TRUE(same());
    EXPECT_EQ(views->ActiveViewType(), Drovane::LOADING_VIEW);
    ASSERT_LT(TickUntil([&] { return engine.ActiveSceneName() == "Ingame"; }), 200);
    EXPECT_TRUE(same());
    ASSERT_LT(TickUntil([&] {
                  return Drovane::IngameManager::Instance() &&
                         Drovane::IngameManager::Instance()->GetIngameState() == Drovane::IngameState::Ingame_Playing;
              }),
              100);

    Drovane::IngameManager::Instance()->GameOver();
    ASSERT_LT(TickUntil([&] { return views->ActiveViewType() == Drovane::ENDGAME_VIEW; }), 200);
    Tick(60);
    Tap(views->EndGameViewController()->homeButton);
    ASSERT_LT(TickUntil([&] { return engine.ActiveSceneName() == "Loading"; }), 20);
    EXPECT_TRUE(same());
    ASSERT_LT(TickUntil([&] { return engine.ActiveSceneName() == "Home"; }), 200);
    Tick();
    EXPECT_TRUE(same());
    EXPECT_EQ(views->ActiveViewType(), Drovane::HOME_VIEW);
    EXPECT_EQ(views->HomeViewController(), view) << "the same screen, built once";
}

}  // namespace
