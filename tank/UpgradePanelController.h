// The purchase panel between the two phases: carried points buy the shot count and upgrade steps.
#pragma once

#include <glm/glm.hpp>

#include "core/TankParams.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace platform {
class UiButton;
class UiImage;
class UiLabel;
class UiRect;
}  // namespace platform

namespace Drovane {

class TankParamsConfiguration;
enum class UpgradeStat;

// Lives on a UI object inside the in-game screen. Shown once the character sits in the tank; every
// press spends PlayerController's CurrentPoint, and the close button hands the owned TankParams to
// the tank by reference and starts the drive.
class UpgradePanelController : public platform::Behaviour<UpgradePanelController> {
public:
    // --- Authored elements, in the template's order ---
    platform::Ref<platform::UiRect> singleShotSelectedPanel;      // marker on the chosen single shot
    platform::Ref<platform::UiRect> doubleShotSelectedPanel;      // marker on the chosen double shot
    platform::Ref<platform::UiRect> tripleShotSelectedPanel;      // marker on the chosen triple shot
    platform::Ref<platform::UiButton> singleShotPanelButton;      // chooses 1 bullet per volley
    platform::Ref<platform::UiButton> doubleShotPanelButton;      // chooses 2 bullets per volley
    platform::Ref<platform::UiButton> tripleShotPanelButton;      // chooses 3 bullets per volley
    platform::Ref<platform::UiButton> upgradeFireRateButton;      // buys one fire-rate step
    platform::Ref<platform::UiButton> upgradeFirePowerButton;     // buys one fire-power step
    platform::Ref<platform::UiButton> upgradeFireDistanceButton;  // buys one fire-distance step
    platform::Ref<platform::UiImage> fireRateLevelSlider;         // fill = current rate / maximum
    platform::Ref<platform::UiImage> firePowerLevelSlider;        // fill = current power / maximum
    platform::Ref<platform::UiImage> fireDistanceLevelSlider;     // fill = current distance / maximum
    platform::Ref<platform::UiImage> fireRateArrowImage;          // blinks while a rate step is affordable
    platform::Ref<platform::UiImage> firePowerArrowImage;         // blinks while a power step is affordable
    platform::Ref<platform::UiImage> fireDistanceArrowImage;      // blinks while a distance step is affordable
    platform::Ref<platform::UiLabel> currentPointsText;           // "Points: " and the carried points
    platform::Ref<platform::UiLabel> singleShotPointText;         // single-shot price
    platform::Ref<platform::UiLabel> doubleShotPointText;         // double-shot price
    platform::Ref<platform::UiLabel> tripleShotPointText;         // triple-shot price
    platform::Ref<platform::UiLabel> fireRatePointText;           // fire-rate step price
    platform::Ref<platform::UiLabel> firePowerPointText;          // fire-power step price
    platform::Ref<platform::UiLabel> fireDistancePointText;       // fire-distance step price
    platform::Ref<platform::UiLabel> fireRateLevelText;           // "Level: " and the fire-rate level
    platform::Ref<platform::UiLabel> firePowerLevelText;          // "Level: " and the fire-power level
    platform::Ref<platform::UiLabel> fireDistanceLevelText;       // "Level: " and the fire-distance level
    platform::Ref<platform::UiButton> closeButton;                // ends the purchase phase

    // Blink time of an arrow, one way.
    static constexpr float kArrowFadingTime = 0.25f;

    // The record the tank reads once the panel closes; owned here for the panel's whole life.
    TankParams& GetTankParams() { return tankParams; }
    // The tank record fetched at the last showing, or nullptr before the first.
    const TankParamsConfiguration* TankParamsConfig() const { return tankParamsConfig; }

    // Prepares a new purchase phase; called right after the panel's object was activated.
    void OnShow();
    // Spends the single-shot price and chooses 1 bullet per volley.
    void OnClickSingleShotButton();
    // Spends the double-shot price and chooses 2 bullets per volley.
    void OnClickDoubleShotButton();
    // Spends the triple-shot price and chooses 3 bullets per volley.
    void OnClickTripleShotButton();
    // Spends the fire-rate price and raises the fire-rate level (not past its maximum).
    void OnClickUpgradeFireRateButton();
    // Spends the fire-power price and raises the fire-power level (not past its maximum).
    void OnClickUpgradeFirePowerButton();
    // Spends the fire-distance price and raises the fire-distance level (not past its maximum).
    void OnClickUpgradeFireDistanceButton();
    // Fills the tank record, hands it to the tank, which starts driving, and hides the panel.
    void OnClickCloseButton();

    // Blinks one arrow between its colour and the same colour fully transparent, until switched off.
    platform::Routine CRFadeArrowImage(platform::Ref<platform::UiImage> image);

    // Wires the buttons (click handlers are not copied by a clone, so every copy adds its own) and
    // keeps the arrows' authored colours.
    void OnCreated() override;
    // Refreshes the carried points every frame while shown.
    void OnUpdate() override;

private:
    // The authored controls of one upgrade row.
    struct UpgradeRow {
        const platform::Ref<platform::UiButton>& button;
        const platform::Ref<platform::UiImage>& slider;
        const platform::Ref<platform::UiImage>& arrow;
        const glm::vec4& arrowColor;
        const platform::Ref<platform::UiLabel>& pointText;
        const platform::Ref<platform::UiLabel>& levelText;
    };
    UpgradeRow Row(UpgradeStat stat) const;
    // The price of one step of `stat` in the current record (which must be there).
    int UpgradePrice(UpgradeStat stat) const;

    void ChooseShot(const platform::Ref<platform::UiRect>& marker, int price, int shotAmount);
    // What every upgrade button does, for its own stat.
    void BuyUpgrade(UpgradeStat stat);
    void RefreshArrows(int points);
    void RefreshUpgradeButtons(int points);
    void RefreshGauge(UpgradeStat stat);
    void RefreshLevelText(UpgradeStat stat);
    void StartBlinking(const platform::Ref<platform::UiImage>& arrow, const glm::vec4& authoredColor);

    const TankParamsConfiguration* tankParamsConfig = nullptr;
    // The arrows' colours as the template gives them: every showing blinks from these, because the
    // close button stops a blink part-way and the panel lives for the whole app.
    glm::vec4 fireRateArrowColor{1.0f};
    glm::vec4 firePowerArrowColor{1.0f};
    glm::vec4 fireDistanceArrowColor{1.0f};
    TankParams tankParams;
};

}  // namespace Drovane
