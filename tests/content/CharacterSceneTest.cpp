// The character shop as the app builds it: the carousel swiped through the real pointer and UI
// hit-testing at a fixed frame time, the shop screen's purchases, and the trips in and out of it.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "content/GameData.h"
#include "content/Scenes.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "presentation/CharacterManager.h"
#include "services/CharacterContainer.h"
#include "services/CharacterInforController.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"
#include "tests/support/SelectionCases.h"
#include "views/CharacterViewController.h"
#include "views/EndGameViewController.h"
#include "views/HomeViewController.h"
#include "views/ViewManager.h"

namespace {

using Drovane::CharacterInforController;
using Drovane::CharacterManager;
using Drovane::CharacterViewController;
using Drovane::PlayerPrefsKeys;
using Drovane::ViewManager;
using platform::AudioEvent;

// The app's scenes from the shipped roster (Bouncy free, Minty 100, Blaze 200, …) in a 540 × 960
// engine over a memory store, ticked at 1/60 s: a snap of 0.3 s is 18 frames. The window is half the
// reference canvas, so one pixel of the pointer is two canvas units.
class CharacterShop : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int kSnapFrames = 18;

    CharacterShop() {
        platform::PlayerPrefs::Install(&store);
        engine.SetScreenSize(540, 960);
        auto loaded = Drovane::GameData::Load();
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        Drovane::RegisterGameScenes(engine, std::make_shared<const Drovane::GameData>(loaded.Value()));
    }
    ~CharacterShop() override { platform::PlayerPrefs::Install(nullptr); }

    // Loads `scene` and runs its first frame; the clips get their names so the recording shows them.
    void Open(const char* scene) {
        engine.LoadScene(scene);
        Drovane::SoundManager& s = *Drovane::ServicesManager::Instance()->GetSoundManager();
        using Drovane::SoundId;
        for (SoundId id : {SoundId::Tick, SoundId::Unlock, SoundId::Button, SoundId::Rewarded})
            s.Clip(id) = platform::AudioClip::Silence(
                std::string(Drovane::SoundManager::kSoundNames[static_cast<size_t>(id)]), 0.05f);
        Tick();
    }
    // Opens the shop and lets the screen's entry animation end.
    void OpenShop() {
        Open(Drovane::kShopScene);
        ASSERT_NE(Manager(), nullptr);
        ASSERT_EQ(ViewManager::Instance()->ActiveViewType(), Drovane::CHARACTER_VIEW);
        Tick(60);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    int TickUntil(const std::function<bool()>& done, int limit = 400) {
        int n = 0;
        for (; !done() && n < limit; ++n) Tick();
        return n;
    }
    // A finger drag across the middle of the screen, `pixels` to the right (negative: left).
    void Swipe(float pixels) { pointer.Drag({270.0f - pixels / 2, 480.0f}, {270.0f + pixels / 2, 480.0f}, 20, kDt); }
    // A tap at the centre of the button's rectangle on screen, applied by one frame.
    void Tap(const platform::Ref<platform::UiButton>& button) {
        ASSERT_TRUE(button.Get());
        const glm::vec2 c = button->Owner().GetComponent<platform::UiRect>()->ScreenRect().Center();
        pointer.Tap(c.x, c.y);
        Tick();
    }

    CharacterManager* Manager() { return engine.FindObjectOfType<CharacterManager>(); }
    CharacterViewController* View() { return ViewManager::Instance()->CharacterViewController(); }
    CharacterInforController* Instance(size_t i) { return Manager()->listCharacterInforController.at(i).Get(); }
    float Z(size_t i) { return Instance(i)->transform().Position().z; }
    float Scale(size_t i) { return Instance(i)->transform().LocalScale().x; }
    std::vector<float> Row() {
        std::vector<float> z;
        for (size_t i = 0; i < Manager()->listCharacterInforController.size(); ++i) z.push_back(Z(i));
        return z;
    }
    size_t Sounds(std::string_view clip) {
        return engine.GetSubsystem<platform::AudioSystem>().Recording()->CountOf(AudioEvent::Type::OneShot, clip);
    }
    Drovane::CoinManager& Wallet() { return *Drovane::ServicesManager::Instance()->GetCoinManager(); }
    static bool Shown(const platform::Ref<platform::UiButton>& b) { return b->Owner().ActiveSelf(); }
    int Selection() { return store.GetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, 0); }

    platform::MemoryProgressStore store;
    platform::Engine engine;
    platform::ScriptedPointer pointer{engine};
};

// --- The carousel --------------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    float depth;
    float scale;
};

class CarouselScale : public ::testing::TestWithParam<ScaleCase> {};

// Only a character within half a spacing of the front grows, up to the full scale at depth 0.
TEST_P(CarouselScale, GrowsWithinHalfASpacingOfTheFront) {
    EXPECT_FLOAT_EQ(CharacterManager::ScaleAtDepth(GetParam().depth, 20.0f, 1.25f), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Depths, CarouselScale,
                         ::testing::Values(ScaleCase{"Front", 0.0f, 1.25f}, ScaleCase{"FiveAhead", 5.0f, 1.125f},
                                           ScaleCase{"FiveBehind", -5.0f, 1.125f},
                                           ScaleCase{"HalfASpacing", 10.0f, 1.0f}, ScaleCase{"Neighbour", 20.0f, 1.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

class CarouselLayout : public CharacterShop, public ::testing::WithParamInterface<kxtest::SelectionCase> {};

// The selected character stands at depth 0 at full scale, the others a spacing apart in roster order;
// a stored selection outside the roster fronts the nearest character. The screen hears the front at once.
TEST_P(CarouselLayout, LaysTheRosterAlongDepthWithTheSelectedInFront) {
    store.SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, GetParam().stored);
    OpenShop();
    const int count = static_cast<int>(Manager()->listCharacterInforController.size());
    ASSERT_EQ(count, 8);
    const int front = static_cast<int>(GetParam().ShownIn(static_cast<size_t>(count)));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(Instance(static_cast<size_t>(i))->SequenceNumber(), i);
        EXPECT_FLOAT_EQ(Z(static_cast<size_t>(i)), 20.0f * static_cast<float>(i - front)) << i;
        EXPECT_FLOAT_EQ(Scale(static_cast<size_t>(i)), i == front ? 1.25f : 1.0f) << i;
    }
    EXPECT_EQ(Manager()->currentCharacterController.Get(), Instance(static_cast<size_t>(front)));
    EXPECT_EQ(View()->currentCharacterInforController.Get(), Instance(static_cast<size_t>(front)));
    EXPECT_EQ(store.GetInt("Bouncy", 0), 1) << "the free character is owned from the first visit";
    EXPECT_EQ(Selection(), GetParam().stored) << "looking is not selecting";
}

INSTANTIATE_TEST_SUITE_P(Selections, CarouselLayout, ::testing::ValuesIn(kxtest::kSelectionCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct SwipeCase {
    const char* name;
    float pixels;
    int front;
};

class CarouselSwipe : public CharacterShop, public ::testing::WithParamInterface<SwipeCase> {};

// A finger moving right pushes the row towards positive depth, so the next lower index comes to the
// front (left: the next higher); the release ticks, reports the new front to the screen and snaps it.
TEST_P(CarouselSwipe, BringsTheNeighbourInTheFingersDirectionToTheFront) {
    store.SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, 2);
    OpenShop();
    // 280 pixels are 560 canvas units, which move the row 14 units: past half a spacing, short of two.
    Swipe(GetParam().pixels);
    EXPECT_EQ(Sounds("tick"), 1u);
    EXPECT_TRUE(Manager()->isSnaping);
    const size_t front = static_cast<size_t>(GetParam().front);
    EXPECT_EQ(Manager()->currentCharacterController.Get(), Instance(front));
    EXPECT_EQ(View()->currentCharacterInforController.Get(), Instance(front));
    EXPECT_TRUE(Shown(View()->unlockButton)) << "the new front is for sale";
    EXPECT_FALSE(Shown(View()->selectButton));
    Tick(kSnapFrames + 1);
    EXPECT_FALSE(Manager()->isSnaping);
    EXPECT_NEAR(Z(front), 0.0f, 1e-4f);
    EXPECT_NEAR(Scale(front), 1.25f, 1e-4f);
    EXPECT_NEAR(Z(2), GetParam().front < 2 ? 20.0f : -20.0f, 1e-4f);
    EXPECT_EQ(Selection(), 2);
}

INSTANTIATE_TEST_SUITE_P(Directions, CarouselSwipe,
                         ::testing::Values(SwipeCase{"Right", 280.0f, 1}, SwipeCase{"Left", -280.0f, 3}),
                         [](const auto& test) { return std::string(test.param.name); });

// The snap moves the whole row at constant speed and brings the nearest character to depth 0 after
// exactly 0.3 s of frames; the routine clears its flag on the frame after.
TEST_F(CharacterShop, ASnapReachesDepthZeroInThreeTenthsOfASecond) {
    OpenShop();
    for (const auto& c : Manager()->listCharacterInforController) c->MoveByVector({0.0f, 0.0f, 3.0f});
    pointer.Tap(270.0f, 480.0f);
    Tick();
    ASSERT_TRUE(Manager()->isSnaping);
    EXPECT_NEAR(Z(0), 3.0f - 3.0f / kSnapFrames, 1e-5f) << "the release frame takes the first step";
    Tick(kSnapFrames - 2);
    EXPECT_NEAR(Z(0), 3.0f / kSnapFrames, 1e-5f) << "one step short after 17 frames";
    EXPECT_NEAR(Z(1), 20.0f + 3.0f / kSnapFrames, 1e-4f) << "the row moves as one";
    Tick();
    EXPECT_NEAR(Z(0), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Scale(0), CharacterManager::ScaleAtDepth(Z(0), 20.0f, 1.25f));
    EXPECT_TRUE(Manager()->isSnaping);
    Tick();
    EXPECT_FALSE(Manager()->isSnaping);
    EXPECT_NEAR(Z(0), 0.0f, 1e-5f);
}

// A finger that goes down and up without travelling past the threshold scrolls nothing; its release
// still ticks and snaps, here by nothing at all, so the snap ends at once.
TEST_F(CharacterShop, ATapTicksAndSnapsWithoutScrolling) {
    store.SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, 1);
    OpenShop();
    const std::vector<float> before = Row();
    pointer.Press(270.0f, 480.0f);
    Tick(5);
    pointer.MoveTo(272.0f, 480.0f);  // 4 canvas units: within the threshold
    Tick(3);
    EXPECT_EQ(Row(), before);
    EXPECT_EQ(Sounds("tick"), 0u);
    pointer.Release(272.0f, 480.0f);
    Tick();
    EXPECT_EQ(Sounds("tick"), 1u);
    EXPECT_FALSE(Manager()->isSnaping);
    EXPECT_EQ(Row(), before);
    EXPECT_EQ(Manager()->currentCharacterController.Get(), Instance(1));
}

// A press that begins on a control (the select button) never scrolls the row, however far the finger
// then travels, and its release neither ticks nor snaps; released off the button it is no click.
TEST_F(CharacterShop, APressOnAButtonDoesNotScroll) {
    OpenShop();
    const std::vector<float> before = Row();
    const glm::vec2 c = View()->selectButton->Owner().GetComponent<platform::UiRect>()->ScreenRect().Center();
    pointer.Drag(c, c + glm::vec2(260.0f, 300.0f), 20, kDt);
    EXPECT_TRUE(Manager()->isClickedOnButton);
    EXPECT_EQ(Row(), before);
    EXPECT_EQ(Sounds("tick"), 0u);
    Tick(30);
    EXPECT_EQ(engine.ActiveSceneName(), "Character");

    // The next press on the carousel itself scrolls again.
    Swipe(280.0f);
    EXPECT_FALSE(Manager()->isClickedOnButton);
    EXPECT_NE(Row(), before);
}

// --- The shop screen -----------------------------------------------------------------------------

// A character whose price equals the balance can be bought: the unlock is stored and flushed before
// the price counts down to 0, the screen then offers select, and the selection stays as it was.
TEST_F(CharacterShop, BuyingAtExactlyTheBalance) {
    store.SetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, 100);
    OpenShop();
    Swipe(-280.0f);
    Tick(kSnapFrames + 1);
    CharacterInforController* minty = Instance(1);
    ASSERT_EQ(View()->currentCharacterInforController.Get(), minty);
    EXPECT_EQ(View()->charPriceText->Text(), "100");
    ASSERT_TRUE(View()->unlockButton->IsInteractableInHierarchy());

    const int flushes = store.FlushCount();
    Tap(View()->unlockButton);
    EXPECT_EQ(store.GetInt("Minty", 0), 1);
    EXPECT_GT(store.FlushCount(), flushes);
    EXPECT_EQ(Sounds("unlock"), 1u);
    EXPECT_EQ(Sounds("button"), 0u) << "the purchase plays no click of its own";
    EXPECT_EQ(Wallet().TotalCoins(), 100) << "the price counts down 0.15 s later";
    EXPECT_TRUE(Shown(View()->selectButton));
    EXPECT_FALSE(Shown(View()->unlockButton));
    EXPECT_EQ(minty->meshRenderer->DrawnMaterial()->color, minty->unlockedColor);
    Tick(30);
    EXPECT_EQ(Wallet().TotalCoins(), 0);
    EXPECT_EQ(Selection(), 0);
}

// One coin short, the unlock button shows the price but cannot be pressed.
TEST_F(CharacterShop, OneCoinShortTheUnlockCannotBePressed) {
    store.SetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, 99);
    store.SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, 1);
    OpenShop();
    EXPECT_TRUE(Shown(View()->unlockButton));
    EXPECT_FALSE(View()->unlockButton->IsInteractableInHierarchy());
    Tap(View()->unlockButton);
    EXPECT_EQ(store.GetInt("Minty", 0), 0);
    EXPECT_EQ(Sounds("unlock"), 0u);
}

struct SpendCase {
    const char* name;
    int balance;
    bool blazeAffordable;
};

class PendingPurchase : public CharacterShop, public ::testing::WithParamInterface<SpendCase> {};

// A character that comes to the front while an earlier purchase still counts down is judged against
// what that purchase leaves, so two purchases can never take the balance below zero.
TEST_P(PendingPurchase, ASecondPurchaseWithinTheCountdownSeesThePriceAlreadySpent) {
    store.SetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, GetParam().balance);
    store.SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, 1);
    OpenShop();
    Tap(View()->unlockButton);  // Minty, 100
    ASSERT_EQ(store.GetInt("Minty", 0), 1);
    ASSERT_EQ(Wallet().TotalCoins(), GetParam().balance) << "still before the countdown";
    View()->UpdateCharacterInfor(Instance(2));  // Blaze, 200, in front within the 0.15 s
    EXPECT_EQ(View()->unlockButton->IsInteractableInHierarchy(), GetParam().blazeAffordable);
    Tap(View()->unlockButton);
    Tick(30);
    EXPECT_GE(Wallet().TotalCoins(), 0);
    EXPECT_EQ(store.GetInt("Blaze", 0), GetParam().blazeAffordable ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Balances, PendingPurchase,
                         ::testing::Values(SpendCase{"OneCoinShortOfBoth", 299, false},
                                           SpendCase{"ExactlyBoth", 300, true}),
                         [](const auto& test) { return std::string(test.param.name); });

struct LeaveCase {
    const char* name;
    bool select;
    int selectionAfter;
};

class LeavingTheShop : public CharacterShop, public ::testing::WithParamInterface<LeaveCase> {};

// Select stores the front's index (flushed at once) and close keeps the old selection, even for a
// character bought just now; both return Home through "Loading" after 0.25 s, where the home scene
// dresses the selection, and the closed screen rests its bars at 150 and -500.
TEST_P(LeavingTheShop, ReturnsHomeThroughLoadingKeepingOrStoringTheSelection) {
    store.SetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, 500);
    OpenShop();
    Swipe(-280.0f);
    Tick(kSnapFrames + 1);
    Tap(View()->unlockButton);
    EXPECT_EQ(Selection(), 0) << "an unlock is not a selection";
    Tick(30);

    const int flushes = store.FlushCount();
    Tap(GetParam().select ? View()->selectButton : View()->closeButton);
    EXPECT_EQ(Sounds("button"), 1u);
    EXPECT_EQ(Selection(), GetParam().selectionAfter);
    if (GetParam().select) {
        EXPECT_FALSE(store.HasUnflushedWrites()) << "flushed at once";
    } else {
        EXPECT_EQ(store.FlushCount(), flushes);
    }
    EXPECT_EQ(engine.ActiveSceneName(), "Character") << "the change waits 0.25 s";
    ASSERT_LT(TickUntil([&] { return engine.ActiveSceneName() == "Loading"; }), 20);
    Tick();
    ASSERT_EQ(ViewManager::Instance()->ActiveViewType(), Drovane::LOADING_VIEW);
    EXPECT_EQ(View()->topPanelTrans->anchoredPosition.y, 150.0f);
    EXPECT_EQ(View()->bottomPanelTrans->anchoredPosition.y, -500.0f);
    ASSERT_LT(TickUntil([&] { return engine.ActiveSceneName() == "Home"; }), 200);
    Tick();
    EXPECT_EQ(ViewManager::Instance()->ActiveViewType(), Drovane::HOME_VIEW);
    const Drovane::CharacterContainer* roster = Drovane::ServicesManager::Instance()->GetCharacterContainer();
    EXPECT_EQ(roster->SelectedCharacter(),
              roster->CharacterInforControllers()[static_cast<size_t>(GetParam().selectionAfter)].Get());
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeavingTheShop,
                         ::testing::Values(LeaveCase{"Select", true, 1}, LeaveCase{"Close", false, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- The way in ----------------------------------------------------------------------------------

// The home screen's and the end screen's Character buttons load the shop through "Loading"; the
// services object and the view manager made first serve it, and the shop screen shows.
TEST_F(CharacterShop, HomeAndTheEndScreenLeadIntoTheShop) {
    Open("Home");
    const Drovane::ServicesManager* services = Drovane::ServicesManager::Instance();
    const ViewManager* views = ViewManager::Instance();
    Tick(60);
    Tap(views->HomeViewController()->characterButton);
    ASSERT_LT(TickUntil([&] { return engine.ActiveSceneName() == "Character"; }), 200);
    Tick();
    EXPECT_EQ(Drovane::ServicesManager::Instance(), services);
    EXPECT_EQ(ViewManager::Instance(), views);
    EXPECT_EQ(views->ActiveViewType(), Drovane::CHARACTER_VIEW);

    // The end screen of a level, shown as the in-game manager shows it.
    Open(Drovane::kPlayScene);
    ASSERT_LT(TickUntil([&] { return views->ActiveViewType() == Drovane::INGAME_VIEW; }), 20);
    ViewManager::Instance()->OnShowView(Drovane::ENDGAME_VIEW);
    Tick(60);
    Tap(views->EndGameViewController()->characterButton);
    ASSERT_LT(TickUntil([&] { return engine.ActiveSceneName() == "Character"; }), 200);
    Tick();
    EXPECT_EQ(views->ActiveViewType(), Drovane::CHARACTER_VIEW);
    EXPECT_EQ(Manager()->listCharacterInforController.size(), 8u) << "the carousel is built afresh";
}

}  // namespace
