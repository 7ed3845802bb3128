// The flow bot's screen steps: home, the daily reward, the level, the revive offer and the end screen.
#include "app/FlowBot.h"

#include "content/Scenes.h"
#include "core/SavedProgress.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "views/BaseViewController.h"
#include "views/DailyRewardViewController.h"
#include "views/EndGameViewController.h"
#include "views/HomeViewController.h"
#include "views/ReviveViewController.h"
#include "views/ViewManager.h"

namespace kombrix {

namespace {

using namespace Drovane;

template <class T>
bool Shown(const platform::Ref<T>& element) {
    const T* e = element.Get();
    return e && e->Owner().ActiveInHierarchy();
}

const BaseViewController* ScreenOnTop() {
    const ViewManager* views = ViewManager::Instance();
    return views ? views->CurrentViewController() : nullptr;
}

const CoinManager* Wallet() {
    const ServicesManager* services = ServicesManager::Instance();
    return services ? services->GetCoinManager() : nullptr;
}

}  // namespace

// The screens the bot knows, by type; a screen not listed here is only waited on.
const FlowBot::ScreenStep FlowBot::kScreenSteps[] = {
    {HOME_VIEW, "home", &FlowBot::OnHome},
    {DAILY_REWARD_VIEW, "daily reward", &FlowBot::OnDailyReward},
    {LOADING_VIEW, "loading", &FlowBot::Wait},
    {INGAME_VIEW, "in-game", &FlowBot::OnIngame},
    {REVIVE_VIEW, "revive", &FlowBot::OnRevive},
    {ENDGAME_VIEW, "end", &FlowBot::OnEnd},
};

const FlowBot::ScreenStep* FlowBot::StepFor(ViewType type) {
    for (const ScreenStep& s : kScreenSteps)
        if (s.type == type) return &s;
    return nullptr;
}

std::string FlowBot::ScreenName() const {
    const BaseViewController* top = ScreenOnTop();
    if (!top) return "no screen";
    const ScreenStep* s = StepFor(top->ViewType());
    return s ? s->name : "screen " + std::to_string(static_cast<int>(top->ViewType()));
}

void FlowBot::BeforeTick() {
    if (finger_.Busy()) return;
    const BaseViewController* top = ScreenOnTop();
    if (!top) return;
    if (const ScreenStep* s = StepFor(top->ViewType())) (this->*(s->step))();
}

void FlowBot::AfterTick(double cpuMs) {
    // The tick belongs to the level only while its scene was the one ticked.
    if (watch_ && !levelOver_) {
        watch_->CountFrame(cpuMs);
        levelOver_ = watch_->Observe();
    }
    if (engine_.ActiveSceneName() != scene_) EnterScene(engine_.ActiveSceneName());
    const BaseViewController* top = ScreenOnTop();
    if (top != screen_) {
        screen_ = top;
        framesOnScreen_ = 0;
        step_ = 0;
        finger_.Forget();
    } else {
        ++framesOnScreen_;
    }
    if (linesDone_ >= linesWanted_ && scene_ == kFirstScene && top && top->ViewType() == HOME_VIEW) finished_ = true;
}

void FlowBot::EnterScene(const std::string& scene) {
    scene_ = scene;
    rewardVisited_ = false;
    levelBot_.reset();
    watch_.reset();
    if (scene != kPlayScene) return;
    // The play scene plans its course on its first frame, which is still to come: seeding now gives
    // each level the course its seed and number give it, however the bot got there.
    const int level = SavedProgress::SavedLevel();
    engine_.SeedRandom(AutoplayRun::LevelSeed(seed_, level));
    levelBot_.emplace(engine_);
    watch_.emplace(level);
    levelOver_ = false;
    lineOpen_ = true;
}

int FlowBot::Balance() const {
    const CoinManager* wallet = Wallet();
    return wallet ? wallet->TotalCoins() : 0;
}

bool FlowBot::CountersRunning() const {
    const CoinManager* wallet = Wallet();
    return wallet && wallet->RunningCounterCount() > 0;
}

std::optional<LevelResult> FlowBot::LineUnderWay() const {
    if (!watch_ || !lineOpen_) return std::nullopt;
    LevelResult line = watch_->Result();
    line.flow = true;
    line.balance = Balance();
    line.dailyReward = rewardSinceLine_;
    return line;
}

void FlowBot::CloseLine() {
    std::optional<LevelResult> line = LineUnderWay();
    if (!line) return;
    lineOpen_ = false;
    rewardSinceLine_.reset();
    ++linesDone_;
    if (onLine_) onLine_(*line);
}

void FlowBot::OnHome() {
    const HomeViewController* home = ViewManager::Instance()->HomeViewController();
    if (!home || linesDone_ >= linesWanted_) return;  // after the last line the run ends here
    // The warning sign marks something to collect: one look at the reward screen per visit.
    if (!rewardVisited_ && Shown(home->warningSignTrans)) {
        if (finger_.Tap(home->rewardButton)) rewardVisited_ = true;
        return;
    }
    finger_.Tap(home->playButton);
}

void FlowBot::OnDailyReward() {
    const DailyRewardViewController* reward = ViewManager::Instance()->DailyRewardViewController();
    if (!reward) return;
    if (step_ == 0 && Shown(reward->claimButtonTrans)) {
        const int before = Balance();
        if (finger_.Tap(reward->claimButton)) {
            balanceBefore_ = before;
            step_ = 1;
        }
        return;
    }
    if (step_ == 1) {
        // The claim pays through the wallet's counter: watch the balance until it has counted up.
        if (CountersRunning() || Shown(reward->claimButtonTrans)) return;
        rewardSinceLine_ = rewardSinceLine_.value_or(0) + Balance() - balanceBefore_;
        step_ = 2;
    }
    finger_.Tap(reward->closeButton);
}

void FlowBot::OnIngame() {
    if (levelBot_) levelBot_->BeforeTick();
}

void FlowBot::OnRevive() {
    // A second chance is worth a video; without one the bar runs out and the level fails.
    const ReviveViewController* revive = ViewManager::Instance()->ReviveViewController();
    if (revive && step_ == 0 && finger_.Tap(revive->reviveButton, false)) step_ = 1;
}

void FlowBot::OnEnd() {
    const EndGameViewController* end = ViewManager::Instance()->EndGameViewController();
    if (!end || !levelOver_) return;
    if (step_ == 0) {
        // The collected coins may still be counting up; the claim banks what the label shows.
        if (CountersRunning()) return;
        if (Shown(end->claimButton)) {
            if (finger_.Tap(end->claimButton)) step_ = 1;
            return;
        }
        step_ = 1;
    }
    if (step_ == 1) {
        if (CountersRunning() || Shown(end->claimButton)) return;
        CloseLine();
        step_ = 2;
    }
    if (linesDone_ >= linesWanted_)
        finger_.Tap(end->homeButton);
    else
        finger_.Tap(Shown(end->nextLevelButton) ? end->nextLevelButton : end->replayLevelButton);
}

}  // namespace kombrix
