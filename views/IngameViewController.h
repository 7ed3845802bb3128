// The heads-up screen during play: level, points, and in the tank phase the coins, wall health and magnet bar.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "views/BaseViewController.h"
#include "views/PoppingNumber.h"

namespace platform {
class UiRect;
class UiImage;
class UiLabel;
}  // namespace platform

namespace Drovane {

class UpgradePanelController;

// Shown when play starts and again after a revive; stays current through the tank phase.
class IngameViewController : public platform::Behaviour<IngameViewController, BaseViewController> {
public:
    // --- Authored elements ---
    platform::Ref<platform::UiRect> levelTextTrans;        // the level label's box; slides in from above
    platform::Ref<platform::UiRect> magnetModePanelTrans;  // hidden unless magnet mode runs
    platform::Ref<platform::UiImage> magnetModeSlider;     // fill = remaining share of magnet mode
    platform::Ref<platform::UiLabel> levelText;
    platform::Ref<platform::UiLabel> pointsText;
    platform::Ref<platform::UiRect> coinsTextTrans;  // the level's coins; shown only in the tank phase
    platform::Ref<platform::UiLabel> coinsText;
    platform::Ref<platform::UiRect> wallHealthPanelTrans;          // the next standing wall's health, under the top bar
    platform::Ref<platform::UiImage> wallHealthSlider;             // fill = that wall's own health bar's fill
    platform::Ref<UpgradePanelController> upgradePanelController;  // the tank's purchase panel, a child

    // The level label's resting y while shown and while closed (above the screen's top edge).
    static constexpr float kLevelTextShownY = -10.0f;
    static constexpr float kLevelTextHiddenY = 150.0f;
    // A change of points (or of the level's coins) pops its text to this scale, easing back to 1 over
    // kPointsPopSeconds.
    static constexpr float kPointsPopScale = PoppingNumber::kPopScale;
    static constexpr float kPointsPopSeconds = PoppingNumber::kPopSeconds;

    // Slides the level label in, hides the upgrade panel and the coins, writes the level, and resets the
    // magnet bar unless this is a revive.
    void OnShow() override;
    // Parks the level label above the top, hides the magnet bar, deactivates the view.
    void OnClose() override;
    // Shows the magnet bar if hidden and fills it to current / max.
    void UpdateMagnetModeActiveTime(float maxActiveTime, float currentActiveTime);
    // Hides the magnet bar and fills it again.
    void DisableMagnetModePanel();
    // Shows the upgrade panel and the level's coins, and prepares the panel for a purchase phase.
    void EnableUpgradePanel();

    // Writes the carried points (and, in the tank phase, the level's coins and the wall's health) every frame
    // while shown, popping a text when its number changes.
    void OnUpdate() override;

private:
    // Shows the health of the nearest standing wall while the tank drives, hides the bar otherwise.
    void ShowWallHealth();
    PoppingNumber points_;
    PoppingNumber coins_;
};

}  // namespace Drovane
