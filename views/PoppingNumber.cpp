// Writes a counter text and eases its pop back.
#include "views/PoppingNumber.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "views/BaseViewController.h"

namespace Drovane {

void PoppingNumber::Write(const platform::Ref<platform::UiLabel>& label, std::string_view prefix, int value, float dt) {
    // A change during a pop restarts it at full length.
    if (written_ && value != shown_) popLeft_ = kPopSeconds;
    written_ = true;
    shown_ = value;
    popLeft_ = std::max(popLeft_ - dt, 0.0f);
    BaseViewController::SetNumberText(label, prefix, value);
    if (const platform::UiLabel* l = label.Get())
        if (auto* rect = l->Owner().GetComponent<platform::UiRect>()) {
            // A change with dt = 0.05 leaves 0.2 s, so that frame already shows 1 + 0.3 × 0.2 /
            // 0.25 = 1.24, not 1.3. With nothing left the scale is exactly 1.
            const float s = 1.0f + (kPopScale - 1.0f) * popLeft_ / kPopSeconds;
            rect->localScale = glm::vec3(s, s, 1.0f);
        }
}

}  // namespace Drovane
