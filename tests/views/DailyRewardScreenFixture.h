// The daily reward screen over the services object and the screens the scenes build, on a set wall
// clock and a memory store, with taps through the UI's hit-testing at 1/64 s frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/GameData.h"
#include "content/InterfaceLinks.h"
#include "content/ServicesContent.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/os/LocalClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "services/AdManager.h"
#include "services/CoinManager.h"
#include "services/DailyRewardManager.h"
#include "services/ServicesManager.h"
#include "tests/services/TestAdProvider.h"
#include "views/DailyRewardItemController.h"
#include "views/DailyRewardViewController.h"
#include "views/ViewFactory.h"
#include "views/ViewManager.h"

namespace kxtest {

inline constexpr double kDay = 86400.0;
inline const platform::LocalDateTime kFirstVisit{2026, 3, 7, 9, 5, 12, 0};

class DailyRewardScreen : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 64.0f;

    DailyRewardScreen() : clock(kFirstVisit) {
        platform::PlayerPrefs::Install(&memory);
        platform::LocalClock::Install(&clock);
    }
    ~DailyRewardScreen() override {
        platform::LocalClock::Install(nullptr);
        platform::PlayerPrefs::Install(nullptr);
    }

    // Builds the services object and the screens as a scene does, with 40 coins stored, and shows
    // the reward screen on a window of `screen` pixels; `withReadyVideo` swaps the shipped placeholder network for one
    // with a video ready.
    void Start(bool withReadyVideo = false, glm::ivec2 screen = {540, 960}) {
        auto loaded = Drovane::GameData::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        data = std::make_unique<Drovane::GameData>(loaded.Value());
        engine.SetScreenSize(screen.x, screen.y);
        Drovane::LinkGameInterfaces(engine);
        Drovane::BuildServicesObject(engine, *data);
        services = Drovane::ServicesManager::Instance();
        ASSERT_NE(services, nullptr);
        if (withReadyVideo) {
            network = services->Owner().AddComponent<kxtest::TestAdProvider>();
            network->listener = platform::Ref<Drovane::AdManager>(services->GetAdManager());
            services->GetAdManager()->admobController = platform::Ref<Drovane::AdProvider>(network);
        }
        manager = Drovane::ViewFactory::BuildViewManager(engine);
        ASSERT_NE(manager, nullptr);
        view = manager->DailyRewardViewController();
        ASSERT_NE(view, nullptr);
        Tick();
        Wallet().SetTotalCoins(40);
        Show();
    }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    void Show() {
        manager->OnShowView(Drovane::DAILY_REWARD_VIEW);
        Tick();
    }
    // A finger down and up on the button's centre, one frame each.
    void Tap(const platform::Ref<platform::UiButton>& button) {
        const glm::vec2 centre = button->Owner().GetComponent<platform::UiRect>()->ScreenRect().Center();
        engine.PushPointerEvent({platform::PointerEvent::Type::Press, centre});
        Tick();
        engine.PushPointerEvent({platform::PointerEvent::Type::Release, centre});
        Tick();
    }
    // Ticks until the wallet's counter is over (0.25 s of delay and 0.25 s of counting) and the
    // balance label has caught up.
    void LetTheCounterRun() { Tick(33); }

    Drovane::CoinManager& Wallet() const { return *services->GetCoinManager(); }
    Drovane::DailyRewardManager& Schedule() const { return *services->GetDailyRewardManager(); }
    int Coins(int day) const { return data->DailyRewards()[static_cast<size_t>(day)].CoinAmount(); }
    int CycleLength() const { return static_cast<int>(data->DailyRewards().size()); }

    bool ClaimShown() const { return view->claimButtonTrans->Owner().ActiveInHierarchy(); }
    bool CountdownShown() const { return view->countingPanelTrans->Owner().ActiveInHierarchy(); }
    std::string Countdown() const { return view->nextRewardTimeText->Text(); }
    std::string RewardLabel() const { return view->rewardCoinText->Text(); }
    std::string Balance() const { return view->totalCoinsText->Text(); }
    // The claimed mark of each item, in cycle order.
    std::vector<bool> Marks() const {
        std::vector<bool> marks;
        for (const auto& item : view->listDailyRewardItemController) marks.push_back(item->claimedPanel->ActiveSelf());
        return marks;
    }
    // The first `claimed` days marked, the rest not.
    std::vector<bool> FirstMarked(int claimed) const {
        std::vector<bool> marks(static_cast<size_t>(CycleLength()), false);
        for (int i = 0; i < claimed; ++i) marks[static_cast<size_t>(i)] = true;
        return marks;
    }
    int StoredIndex() const {
        return platform::PlayerPrefs::GetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, -1);
    }

    platform::MemoryProgressStore memory;
    platform::FixedLocalClock clock;
    platform::Engine engine;
    std::unique_ptr<Drovane::GameData> data;
    Drovane::ServicesManager* services = nullptr;
    Drovane::ViewManager* manager = nullptr;
    Drovane::DailyRewardViewController* view = nullptr;
    kxtest::TestAdProvider* network = nullptr;
};

}  // namespace kxtest
