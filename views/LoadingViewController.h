// The loading screen: a progress bar and its percentage while the next scene is being prepared.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "views/BaseViewController.h"

namespace platform {
class UiImage;
class UiLabel;
}  // namespace platform

namespace Drovane {

// Current from the loading scene's start until the target scene shows its own first screen.
class LoadingViewController : public platform::Behaviour<LoadingViewController, BaseViewController> {
public:
    // --- Authored elements ---
    platform::Ref<platform::UiLabel> loadingPercentText;  // progress in percent, then "%"
    platform::Ref<platform::UiImage> loadingSliderImage;  // fill = progress

    // Shows a progress value in 0..1 on the bar and as a percentage.
    void SetLoadingAmount(float amount);
    // The label text for a progress value: amount × 100 rounded to hundredths, shortest form, "%".
    static std::string PercentText(float amount);

    // Empties the bar; the label keeps its last text until the next SetLoadingAmount.
    void OnShow() override;
    // Empties the bar and deactivates the view.
    void OnClose() override;
};

}  // namespace Drovane
