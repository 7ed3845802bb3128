// Spends the carried points on the shot count and upgrade steps, then hands the tank its record.
#include "tank/UpgradePanelController.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "core/DataManager.h"
#include "core/EasyType.h"
#include "core/IngameManager.h"
#include "core/TankParamsConfiguration.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "player/PlayerController.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"
#include "tank/TankController.h"

namespace Drovane {

namespace {

// Writes prefix, a decimal number and suffix from a stack buffer, so the per-frame refresh stays off the heap.
void SetNumberText(const platform::Ref<platform::UiLabel>& label, std::string_view prefix, int value,
                   std::string_view suffix = {}) {
    // A label that is unset or gone is skipped here, so callers pass authored references without
    // checking them first.
    platform::UiLabel* l = label.Get();
    if (!l) return;
    // Prefix, number and suffix share these 64 bytes. An int needs at most 11 characters with its
    // sign, so the fixed texts must stay within the other 53.
    char buffer[64];
    prefix.copy(buffer, prefix.size());
    // The number's range stops short of the buffer's end by the suffix length, which keeps room
    // for the copy below. For price 150 the digits fill bytes 0 to 2, " Points" follows, and the
    // view is 10 characters long. No terminator is written, because the view carries its length.
    char* end = std::to_chars(buffer + prefix.size(), buffer + sizeof buffer - suffix.size(), value).ptr;
    end += suffix.copy(end, suffix.size());
    l->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

void SetPriceText(const platform::Ref<platform::UiLabel>& label, int price) {
    SetNumberText(label, "", price, " Points");
}

void SetLevelText(const platform::Ref<platform::UiLabel>& label, int level) { SetNumberText(label, "Level: ", level); }

void SetPressable(const platform::Ref<platform::UiButton>& button, bool enabled) {
    if (platform::UiButton* b = button.Get()) b->SetInteractable(enabled);
}

template <class T>
void SetShown(const platform::Ref<T>& element, bool shown) {
    if (T* e = element.Get()) e->Owner().SetActive(shown);
}

void SetFill(const platform::Ref<platform::UiImage>& image, int value, int maximum) {
    // Both values become floats before the division. A level value of 3 against a maximum of 12
    // fills 0.25, where integer division would give 0. The maximum must not be zero.
    if (platform::UiImage* i = image.Get()) i->SetFillAmount(static_cast<float>(value) / static_cast<float>(maximum));
}

void PlayButtonSound() {
    if (ServicesManager* services = ServicesManager::Instance())
        if (SoundManager* sound = services->GetSoundManager()) sound->PlaySound(sound->Button());
}

// With no player in the scene the balance reads 0, so any price above 0 counts as unaffordable.
int CarriedPoints() {
    const PlayerController* player = PlayerController::Instance();
    return player ? player->CurrentPoint() : 0;
}

// Prices come off the carried points even below zero; the subtraction wraps like every game integer.
void SpendPoints(int price) {
    // Unsigned subtraction keeps an overflow defined, and the cast back restores the sign: 5
    // points less a price of 8 becomes 4294967293 and then -3.
    if (PlayerController* player = PlayerController::Instance())
        player->SetCurrentPoint(
            static_cast<int>(static_cast<uint32_t>(player->CurrentPoint()) - static_cast<uint32_t>(price)));
}

}  // namespace

void UpgradePanelController::OnCreated() {
    // Handlers hold a reference, not the pointer: a button that outlived its panel then does nothing.
    platform::Ref<UpgradePanelController> self(this);
    const auto wire = [&self](const platform::Ref<platform::UiButton>& button,
                              void (UpgradePanelController::*handler)()) {
        // The click handler copies self, because the local one ends with OnCreated, and it
        // resolves that copy at each press.
        if (platform::UiButton* b = button.Get())
            b->AddOnClick([self, handler] {
                if (UpgradePanelController* panel = self.Get()) (panel->*handler)();
            });
    };
    // Wiring belongs to creation. OnShow runs once per purchase phase and would add another
    // handler to the same button each time.
    wire(singleShotPanelButton, &UpgradePanelController::OnClickSingleShotButton);
    wire(doubleShotPanelButton, &UpgradePanelController::OnClickDoubleShotButton);
    wire(tripleShotPanelButton, &UpgradePanelController::OnClickTripleShotButton);
    wire(upgradeFireRateButton, &UpgradePanelController::OnClickUpgradeFireRateButton);
    wire(upgradeFirePowerButton, &UpgradePanelController::OnClickUpgradeFirePowerButton);
    wire(upgradeFireDistanceButton, &UpgradePanelController::OnClickUpgradeFireDistanceButton);
    wire(closeButton, &UpgradePanelController::OnClickCloseButton);
    const auto authored = [](const platform::Ref<platform::UiImage>& arrow) {
        const platform::UiImage* image = arrow.Get();
        return image ? image->color : glm::vec4(1.0f);
    };
    // The colours have to be read before the first showing, since the blink routine overwrites the
    // images' own colour. A missing image leaves opaque white as a harmless placeholder.
    fireRateArrowColor = authored(fireRateArrowImage);
    firePowerArrowColor = authored(firePowerArrowImage);
    fireDistanceArrowColor = authored(fireDistanceArrowImage);
}

void UpgradePanelController::OnShow() {
    const IngameManager* ingame = IngameManager::Instance();
    tankParamsConfig = ingame ? ingame->GetTankParamsConfiguration() : nullptr;
    // The count starts over at each showing, and the close button does not set it, so a panel
    // closed without a choice hands the tank 0.
    tankParams.SetShotAmount(0);
    SetShown(singleShotSelectedPanel, false);
    SetShown(doubleShotSelectedPanel, false);
    SetShown(tripleShotSelectedPanel, false);
    // Everything below needs the record's prices. Without it the markers are already hidden, and
    // the shot and upgrade handlers ignore their presses; only closing still works.
    if (!tankParamsConfig) return;
    const TankParamsConfiguration& config = *tankParamsConfig;
    const int points = CarriedPoints();
    // A balance equal to the price is enough: 10 points buy a 10-point shot and leave 0.
    SetPressable(singleShotPanelButton, points >= config.PointToUpgradeSingleShot());
    SetPressable(doubleShotPanelButton, points >= config.PointToUpgradeDoubleShot());
    SetPressable(tripleShotPanelButton, points >= config.PointToUpgradeTripleShot());
    SetPriceText(singleShotPointText, config.PointToUpgradeSingleShot());
    SetPriceText(doubleShotPointText, config.PointToUpgradeDoubleShot());
    SetPriceText(tripleShotPointText, config.PointToUpgradeTripleShot());
    RefreshArrows(points);
    RefreshUpgradeButtons(points);
    for (UpgradeStat stat : DataManager::kStats) RefreshGauge(stat);
    for (UpgradeStat stat : DataManager::kStats) RefreshLevelText(stat);
    for (UpgradeStat stat : DataManager::kStats) SetPriceText(Row(stat).pointText, UpgradePrice(stat));
    // The routines run on the panel, not on the arrows, and end when the panel is switched off.
    // That is why each showing starts three new ones, even for arrows that are hidden at the
    // moment.
    for (UpgradeStat stat : DataManager::kStats) StartBlinking(Row(stat).arrow, Row(stat).arrowColor);
}

void UpgradePanelController::StartBlinking(const platform::Ref<platform::UiImage>& arrow,
                                           const glm::vec4& authoredColor) {
    // The routine blinks from the colour it finds, so hand it the authored one, not a leftover mid-fade.
    if (platform::UiImage* image = arrow.Get()) image->color = authoredColor;
    StartRoutine(CRFadeArrowImage(arrow));
}

// The balance is read from the player each frame, so purchases need not update this label
// themselves.
void UpgradePanelController::OnUpdate() { SetNumberText(currentPointsText, "Points: ", CarriedPoints()); }

void UpgradePanelController::OnClickSingleShotButton() {
    if (tankParamsConfig) ChooseShot(singleShotSelectedPanel, tankParamsConfig->PointToUpgradeSingleShot(), 1);
}

void UpgradePanelController::OnClickDoubleShotButton() {
    if (tankParamsConfig) ChooseShot(doubleShotSelectedPanel, tankParamsConfig->PointToUpgradeDoubleShot(), 2);
}

void UpgradePanelController::OnClickTripleShotButton() {
    if (tankParamsConfig) ChooseShot(tripleShotSelectedPanel, tankParamsConfig->PointToUpgradeTripleShot(), 3);
}

// Common path of the three shot buttons, which differ only in marker, price and count. The price
// is spent before the balance is read again, so the upgrade row is judged by what remains: with 30
// points, a 20-point shot leaves 10, and a step costing 15 loses its arrow and its button.
void UpgradePanelController::ChooseShot(const platform::Ref<platform::UiRect>& marker, int price, int shotAmount) {
    PlayButtonSound();
    SetShown(marker, true);
    SpendPoints(price);
    tankParams.SetShotAmount(shotAmount);
    // The shot count is chosen once per showing.
    SetPressable(singleShotPanelButton, false);
    SetPressable(doubleShotPanelButton, false);
    SetPressable(tripleShotPanelButton, false);
    const int points = CarriedPoints();
    RefreshArrows(points);
    RefreshUpgradeButtons(points);
}

void UpgradePanelController::OnClickUpgradeFireRateButton() { BuyUpgrade(UpgradeStat::FireRate); }

void UpgradePanelController::OnClickUpgradeFirePowerButton() { BuyUpgrade(UpgradeStat::FirePower); }

void UpgradePanelController::OnClickUpgradeFireDistanceButton() { BuyUpgrade(UpgradeStat::FireDistance); }

// At a maximum the step is still sold: the price goes, and DataManager leaves the level where it is.
void UpgradePanelController::BuyUpgrade(UpgradeStat stat) {
    // UpgradePrice reads the record without a check, so this test has to come before it.
    if (!tankParamsConfig) return;
    PlayButtonSound();
    SpendPoints(UpgradePrice(stat));
    // The level must rise before the gauge and level text are refreshed, since both read
    // DataManager's current values.
    DataManager::Upgrade(stat);
    RefreshGauge(stat);
    RefreshLevelText(stat);
    const int points = CarriedPoints();
    RefreshUpgradeButtons(points);
    RefreshArrows(points);
}

void UpgradePanelController::OnClickCloseButton() {
    PlayButtonSound();
    // Only the two speeds come from the record. Without it they keep their earlier values, while
    // the three fire values still come from DataManager.
    if (tankParamsConfig) {
        tankParams.SetMovementSpeed(tankParamsConfig->TankMovementSpeed());
        tankParams.SetSteeringSpeed(tankParamsConfig->TankSteeringSpeed());
    }
    tankParams.SetFireRate(DataManager::CurrentFireRate());
    tankParams.SetFirePower(DataManager::CurrentFirePower());
    tankParams.SetFireDistance(DataManager::CurrentFireDistance());
    // The tank gets the record only after every field is filled, because OnSetup is where it
    // receives them.
    if (TankController* tank = TankController::Instance()) tank->OnSetup(tankParams);
    // Switching the object off comes last; besides hiding the panel it ends the arrow routines.
    Owner().SetActive(false);
}

// Bundles one stat's controls so that the refresh methods can loop over the stats. The row holds
// references to this panel's members, not copies, so it must not outlive the panel.
UpgradePanelController::UpgradeRow UpgradePanelController::Row(UpgradeStat stat) const {
    switch (stat) {
        case UpgradeStat::FireRate:
            return {upgradeFireRateButton, fireRateLevelSlider, fireRateArrowImage,
                    fireRateArrowColor,    fireRatePointText,   fireRateLevelText};
        case UpgradeStat::FirePower:
            return {upgradeFirePowerButton, firePowerLevelSlider, firePowerArrowImage,
                    firePowerArrowColor,    firePowerPointText,   firePowerLevelText};
        // FireDistance leaves the switch for the return below, which gives every path a result and
        // keeps the switch free of a default case.
        case UpgradeStat::FireDistance: break;
    }
    return {upgradeFireDistanceButton, fireDistanceLevelSlider, fireDistanceArrowImage,
            fireDistanceArrowColor,    fireDistancePointText,   fireDistanceLevelText};
}

// Does not test tankParamsConfig; each caller does so first.
int UpgradePanelController::UpgradePrice(UpgradeStat stat) const {
    switch (stat) {
        case UpgradeStat::FireRate: return tankParamsConfig->PointToUpgradeFireRate();
        case UpgradeStat::FirePower: return tankParamsConfig->PointToUpgradeFirePower();
        case UpgradeStat::FireDistance: break;
    }
    return tankParamsConfig->PointToUpgradeFireDistance();
}

void UpgradePanelController::RefreshArrows(int points) {
    if (!tankParamsConfig) return;
    // Uses the same comparison as RefreshUpgradeButtons, so an arrow is visible exactly when its
    // button can be pressed, provided both get the same balance.
    for (UpgradeStat stat : DataManager::kStats) SetShown(Row(stat).arrow, points >= UpgradePrice(stat));
}

void UpgradePanelController::RefreshUpgradeButtons(int points) {
    if (!tankParamsConfig) return;
    for (UpgradeStat stat : DataManager::kStats) SetPressable(Row(stat).button, points >= UpgradePrice(stat));
}

void UpgradePanelController::RefreshGauge(UpgradeStat stat) {
    SetFill(Row(stat).slider, DataManager::CurrentValue(stat), DataManager::Rule(stat).maximum);
}

void UpgradePanelController::RefreshLevelText(UpgradeStat stat) {
    SetLevelText(Row(stat).levelText, DataManager::Level(stat));
}

// The reference is taken by value so that the coroutine keeps its own copy across its suspensions.
platform::Routine UpgradePanelController::CRFadeArrowImage(platform::Ref<platform::UiImage> image) {
    platform::UiImage* arrow = image.Get();
    if (!arrow) co_return;
    // A copy, because the loop writes to arrow->color and both ends of the fade must stay fixed.
    const glm::vec4 startColor = arrow->color;
    const glm::vec4 endColor(startColor.r, startColor.g, startColor.b, 0.0f);
    for (;;) {
        // The first half fades out and the second fades back in, so one blink takes about 0.5
        // seconds.
        for (int half = 0; half < 2; ++half) {
            const glm::vec4& from = half == 0 ? startColor : endColor;
            const glm::vec4& to = half == 0 ? endColor : startColor;
            float t = 0.0f;
            while (t < kArrowFadingTime) {
                // Time is added before it is used, so the last step can pass the end: with frames
                // of 0.1 seconds the ratios are 0.4, 0.8 and 1.2. The clamp keeps the blend
                // between the two colours, and the next half starts again from zero.
                t += platform::Time::DeltaTime();
                const float f = std::clamp(EasyType::EaseOutQuad(t / kArrowFadingTime), 0.0f, 1.0f);
                // The image may have been destroyed while the routine waited, so the pointer is
                // fetched anew each frame.
                arrow = image.Get();
                if (!arrow) co_return;
                arrow->color = from + (to - from) * f;
                // Gives control back once per step; without it the endless loop would never let
                // the frame finish.
                co_await platform::WaitFrame{};
            }
        }
    }
}

}  // namespace Drovane
