// The loading screen's bar and percentage label.
#include "views/LoadingViewController.h"

#include <charconv>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"

namespace Drovane {

std::string LoadingViewController::PercentText(float amount) {
    // The product is taken in single precision first, so 0.35999998 reads 36 rather than 35.999998.
    const float percent = amount * 100.0f;
    // nearbyint rounds halves to even under the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(percent) * 100.0) / 100.0;
    char buffer[40];
    char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, rounded).ptr;
    *end++ = '%';
    return std::string(buffer, end);
}

void LoadingViewController::SetLoadingAmount(float amount) {
    if (platform::UiImage* bar = loadingSliderImage.Get()) bar->SetFillAmount(amount);
    if (platform::UiLabel* label = loadingPercentText.Get()) label->SetText(PercentText(amount));
}

void LoadingViewController::OnShow() {
    if (platform::UiImage* bar = loadingSliderImage.Get()) bar->SetFillAmount(0.0f);
}

void LoadingViewController::OnClose() {
    if (platform::UiImage* bar = loadingSliderImage.Get()) bar->SetFillAmount(0.0f);
    Owner().SetActive(false);
}

}  // namespace Drovane
