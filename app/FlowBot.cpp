// The flow bot's screen steps: home, the daily reward, the level, the revive offer, the end screen, the
// shop and the leaderboard.
#include "app/FlowBot.h"

#include <cmath>

#include "content/Scenes.h"
#include "core/SavedProgress.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTextField.h"
#include "presentation/CharacterManager.h"
#include "services/CharacterContainer.h"
#include "services/CharacterInforController.h"
#include "services/CoinManager.h"
#include "services/LeaderboardManager.h"
#include "services/ServicesManager.h"
#include "views/BaseViewController.h"
#include "views/CharacterViewController.h"
#include "views/DailyRewardViewController.h"
#include "views/EndGameViewController.h"
#include "views/HomeViewController.h"
#include "views/LeaderboardViewController.h"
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

const CharacterContainer* Roster() {
    const ServicesManager* services = ServicesManager::Instance();
    return services ? services->GetCharacterContainer() : nullptr;
}

// Bytes of the UTF-8 code point that starts at `text[at]`.
size_t CodePointLength(const std::string& text, size_t at) {
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) ++end;
    return end - at;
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
    {CHARACTER_VIEW, "shop", &FlowBot::OnShop},
    {LEADERBOARD_VIEW, "leaderboard", &FlowBot::OnLeaderboard},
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
    settingsUnfolded_ = false;
    levelBot_.reset();
    watch_.reset();
    if (scene != kPlayScene) return;
    // The play scene plans its course on its first frame, which is still to come: seeding now gives
    // each level the course its seed and number give it, however the bot got there.
    const int level = SavedProgress::SavedLevel();
    engine_.SeedRandom(AutoplayRun::LevelSeed(seed_, level));
    levelBot_.emplace(engine_);
    watch_.emplace(level);
    const CharacterContainer* roster = Roster();
    const CharacterInforController* played = roster ? roster->SelectedCharacter() : nullptr;
    character_ = roster ? roster->SelectedIndexInRoster() : 0;
    characterName_ = played ? played->characterName : std::string();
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
    line.character = character_;
    line.characterName = characterName_;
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
    // A name asked for is registered before anything is played.
    // The leaderboard button sits folded away behind the settings button, which unfolds it.
    if (!username_.empty() && !nameAsked_) {
        const platform::UiButton* leaderboard = home->leaderboardButton.Get();
        if (leaderboard && finger_.Reachable(*leaderboard)) {
            if (finger_.Tap(home->leaderboardButton)) nameAsked_ = true;
        } else if (!settingsUnfolded_ && finger_.Tap(home->settingButton)) {
            settingsUnfolded_ = true;
        }
        return;
    }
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
        // The shop is worth a visit only when a play follows to show the purchase.
        shopTarget_ = linesDone_ < linesWanted_ ? AffordableCharacter() : -1;
        step_ = 2;
    }
    if (linesDone_ >= linesWanted_)
        finger_.Tap(end->homeButton);
    else if (shopTarget_ >= 0)
        finger_.Tap(end->characterButton);
    else
        finger_.Tap(Shown(end->nextLevelButton) ? end->nextLevelButton : end->replayLevelButton);
}

int FlowBot::AffordableCharacter() const {
    const CharacterContainer* roster = Roster();
    const CoinManager* wallet = Wallet();
    if (!roster || !wallet) return -1;
    int cheapest = -1;
    int price = 0;
    const auto& records = roster->CharacterInforControllers();
    for (size_t i = 0; i < records.size(); ++i) {
        const CharacterInforController* c = records[i].Get();
        // A free character is owned from the start (it is stored so once the carousel first shows it).
        if (!c || c->IsUnlocked() || c->CharacterPrice() <= 0) continue;
        if (cheapest < 0 || c->CharacterPrice() < price) {
            cheapest = static_cast<int>(i);
            price = c->CharacterPrice();
        }
    }
    return cheapest >= 0 && wallet->SpendableTotalCoins() >= price ? cheapest : -1;
}

void FlowBot::SwipeTowards(int target) {
    const CharacterManager* carousel = engine_.FindObjectOfType<CharacterManager>();
    if (!carousel || static_cast<size_t>(target) >= carousel->listCharacterInforController.size()) return;
    const CharacterInforController* wanted = carousel->listCharacterInforController[static_cast<size_t>(target)].Get();
    if (!wanted) return;
    // The character the carousel would snap to on release: the one nearest depth 0.
    const CharacterInforController* nearest = nullptr;
    for (const auto& ref : carousel->listCharacterInforController)
        if (const CharacterInforController* c = ref.Get();
            c && (!nearest || std::abs(c->transform().Position().z) < std::abs(nearest->transform().Position().z)))
            nearest = c;
    const float width = static_cast<float>(engine_.ScreenWidth());
    // A character behind the front (positive depth) comes forward as the finger moves left.
    const float direction = wanted->transform().Position().z > 0.0f ? -1.0f : 1.0f;
    if (finger_.Holding()) {
        const float next = swipeAt_.x + direction * width / 40.0f;
        if (nearest == wanted || next < 0.1f * width || next > 0.9f * width) {
            finger_.Lift();  // the snap takes it the rest of the way, or the next stroke goes on
            return;
        }
        swipeAt_.x = next;
        finger_.Hold(swipeAt_);
        return;
    }
    if (carousel->isSnaping) return;
    // A press on a control would not scroll: the stroke starts on the scene, clear of the buttons.
    platform::UiSystem* ui = platform::UiSystem::Find();
    const float height = static_cast<float>(engine_.ScreenHeight());
    for (float y : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f}) {
        const glm::vec2 start{direction < 0.0f ? 0.9f * width : 0.1f * width, y * height};
        if (ui && ui->ControlAt(start)) continue;
        swipeAt_ = start;
        finger_.Hold(swipeAt_);
        return;
    }
}

void FlowBot::OnShop() {
    const CharacterViewController* shop = ViewManager::Instance()->CharacterViewController();
    if (!shop) return;
    const CharacterInforController* front = shop->currentCharacterInforController.Get();
    const platform::UiButton* unlock = shop->unlockButton.Get();
    // Nothing to buy (a visit not asked for, or the purchase done and selected): back home.
    if (shopTarget_ < 0) {
        finger_.Tap(shop->closeButton);
        return;
    }
    const CharacterManager* carousel = engine_.FindObjectOfType<CharacterManager>();
    // The row is swiped only once the screen has come in, as a person waits for it.
    if (!front || front->SequenceNumber() != shopTarget_ || finger_.Holding() || (carousel && carousel->isSnaping)) {
        if (finger_.Holding() || (shop->closeButton.Get() && finger_.Reachable(*shop->closeButton.Get())))
            SwipeTowards(shopTarget_);
        return;
    }
    if (!front->IsUnlocked()) {
        // A price the wallet no longer covers leaves the shop as it is.
        if (unlock && Shown(shop->unlockButton) && !unlock->IsInteractableInHierarchy()) {
            if (finger_.Tap(shop->closeButton)) shopTarget_ = -1;
            return;
        }
        finger_.Tap(shop->unlockButton);
        return;
    }
    if (finger_.Tap(shop->selectButton)) shopTarget_ = -1;
}

void FlowBot::Notice(const std::string& line) const {
    if (onNotice_) onNotice_(line);
}

void FlowBot::OnLeaderboard() {
    const LeaderboardViewController* board = ViewManager::Instance()->LeaderboardViewController();
    if (!board) return;
    const platform::UiTextField* field = board->usernameInputField.Get();
    if (step_ == 0) {
        // The panels show once the board has answered (or at once, for the name panel).
        if (Shown(board->setUsernamePanelTrans)) {
            if (finger_.Tap(board->usernameInputField)) step_ = 1;
            return;
        }
        if (!Shown(board->leaderboardPanelTrans) && !Shown(board->servicesUnavailablePanelTrans)) return;
        const std::string stored = platform::PlayerPrefs::GetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME);
        if (stored != username_)
            Notice("this progress is already on the online leaderboard as '" + stored + "'; '" + username_ +
                   "' is not registered and the entries go out under the stored name");
        step_ = 4;
    }
    if (step_ == 1) {
        // One code point a frame, as the keys arrive, into the focused field.
        if (!field || !field->IsFocused()) return;
        if (typed_ < username_.size()) {
            const size_t length = CodePointLength(username_, typed_);
            keyboard_.Type(std::string_view(username_).substr(typed_, length));
            typed_ += length;
            return;
        }
        step_ = 2;
    }
    if (step_ == 2) {
        if (finger_.Tap(board->confirmButton)) step_ = 3;
        return;
    }
    if (step_ == 3) {
        const platform::UiLabel* error = board->usernameErrorText.Get();
        if (Shown(board->usernameErrorText) && error) {
            Notice("the name '" + username_ + "' is not free on the online leaderboard (" + error->Text() +
                   "); playing on without registering");
        } else if (Shown(board->servicesUnavailablePanelTrans)) {
            const ServicesManager* services = ServicesManager::Instance();
            const LeaderboardManager* online = services ? services->GetLeaderboardManager() : nullptr;
            Notice(std::string(online && online->IsBoardUsable()
                                   ? "the online leaderboard is out of reach"
                                   : "no online leaderboard is set up (KOMBRIX_LEADERBOARD_URL and its codes)") +
                   "; '" + username_ + "' is not registered, playing on");
        } else if (!Shown(board->leaderboardPanelTrans)) {
            return;  // still waiting for the board's answers
        }
        step_ = 4;
    }
    finger_.Tap(board->closeButton);
}

}  // namespace kombrix
