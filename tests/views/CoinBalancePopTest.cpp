// The coin balance on every screen that shows it pops while coins count in or out, and opens without a pop.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "tests/views/LayoutChecks.h"
#include "tests/views/ViewTestSupport.h"
#include "views/CharacterViewController.h"
#include "views/DailyRewardViewController.h"
#include "views/EndGameViewController.h"
#include "views/HomeViewController.h"
#include "views/PoppingNumber.h"

namespace {

using kxtest::ViewScene;

struct BalanceScreen {
    const char* name;
    Drovane::ViewType type;
    std::function<platform::UiLabel*(const Drovane::ViewManager&)> balance;
    int change;  // what the screen's own action does to the balance: a claim pays, a purchase spends
};
void PrintTo(const BalanceScreen& s, std::ostream* os) { *os << s.name; }

const BalanceScreen kScreens[] = {
    {"EndScreenClaim", Drovane::ENDGAME_VIEW,
     [](const auto& m) { return m.EndGameViewController()->totalCoinsText.Get(); }, 40},
    {"DailyReward", Drovane::DAILY_REWARD_VIEW,
     [](const auto& m) { return m.DailyRewardViewController()->totalCoinsText.Get(); }, 100},
    {"ShopPurchase", Drovane::CHARACTER_VIEW,
     [](const auto& m) { return m.CharacterViewController()->totalCoinsText.Get(); }, -150},
    {"Home", Drovane::HOME_VIEW, [](const auto& m) { return m.HomeViewController()->totalCoinsText.Get(); }, 100},
};

class CoinBalancePop : public ::testing::TestWithParam<BalanceScreen> {
protected:
    CoinBalancePop() {
        platform::GameObject* services = scene.engine.CreateObject("Services");
        wallet = services->AddComponent<Drovane::CoinManager>();
        services->AddComponent<Drovane::ServicesManager>(
            [&](Drovane::ServicesManager& s) { s.coinManager = platform::Ref<Drovane::CoinManager>(wallet); });
        manager = scene.BuildViews();
        wallet->SetTotalCoins(500);
    }
    float Scale() const { return kxtest::RectOf(*GetParam().balance(*manager))->localScale.x; }
    std::string Text() const { return GetParam().balance(*manager)->Text(); }

    ViewScene scene;
    Drovane::CoinManager* wallet = nullptr;
    Drovane::ViewManager* manager = nullptr;
};

TEST_P(CoinBalancePop, TheBalancePopsWhileCoinsCountAndRestsWhenTheScreenOpens) {
    const BalanceScreen& screen = GetParam();
    manager->OnShowView(screen.type);
    scene.Tick(2);
    EXPECT_EQ(Text(), "500");
    EXPECT_EQ(Scale(), 1.0f) << "the balance the screen opens on does not pop";

    // Claims and purchases go through the wallet's counter, which runs the balance over a quarter second.
    if (screen.change > 0)
        wallet->IncreaseTotalCoins(screen.change, 0.0f);
    else
        wallet->RemoveTotalCoins(-screen.change, 0.0f);
    float largest = 1.0f;
    for (int i = 0; i < 20; ++i) {
        scene.Tick();
        largest = std::max(largest, Scale());
    }
    EXPECT_EQ(Text(), std::to_string(500 + screen.change));
    EXPECT_GT(largest, 1.2f) << "the change pops the text";
    EXPECT_LE(largest, Drovane::PoppingNumber::kPopScale);
    scene.Tick(20);
    EXPECT_EQ(Scale(), 1.0f) << "and it eases back once the balance holds";

    // Coins that change while the screen is closed are no news to it when it opens again.
    manager->OnShowView(screen.type == Drovane::HOME_VIEW ? Drovane::CHARACTER_VIEW : Drovane::HOME_VIEW);
    scene.Tick();
    wallet->SetTotalCoins(777);
    manager->OnShowView(screen.type);
    scene.Tick(2);
    EXPECT_EQ(Text(), "777");
    EXPECT_EQ(Scale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CoinBalancePop, ::testing::ValuesIn(kScreens),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
