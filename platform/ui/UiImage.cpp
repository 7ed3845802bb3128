// Fill amount clamping.
#include "platform/ui/UiImage.h"

namespace platform {

void UiImage::SetFillAmount(float amount) {
    // Written this way round so NaN falls to 0 instead of slipping through a clamp.
    fillAmount_ = amount > 0.0f ? (amount < 1.0f ? amount : 1.0f) : 0.0f;
}

}  // namespace platform
