// The floating score text's look rule and its rise.
#include "presentation/FloatingScoreController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Time.h"
#include "platform/scene/GameObject.h"

namespace Drovane {

// Turns a score change into text, size and colour, then plays it as a rise with a fade. LookOf is
// pure; Show applies its result and starts CRRise, which reads color_ every frame and finally
// switches the object off. The rise is measured from where the object stands when the routine
// begins, so place it before calling Show.
ScoreLook FloatingScoreController::LookOf(int before, int after) {
    ScoreLook look;
    // Widened first, since the difference of two ints can overflow an int.
    const long long change = static_cast<long long>(after) - before;
    if (change == 0) return look;
    look.text = (change > 0 ? "+" : "") + std::to_string(change);
    // 0.8 for a change of nothing much, up to 2 for one as large as what was held (or larger).
    const double held = std::max(static_cast<double>(std::llabs(before)), 1.0);
    const double share = std::min(static_cast<double>(std::llabs(change)) / held, 1.0);
    // Losing 25 of 100 gives share 0.25, root 0.5 and scale 1.4; from 0 points, every gain gets
    // 2.0.
    look.scale = static_cast<float>(0.8 + 1.2 * std::sqrt(share));
    look.color = change > 0 ? glm::vec4(1.0f, 0.92f, 0.35f, 1.0f) : glm::vec4(1.0f, 0.35f, 0.4f, 1.0f);
    return look;
}

void FloatingScoreController::Show(const ScoreLook& look) {
    color_ = look.color;
    if (platform::UiLabel* text = label.Get()) {
        text->SetText(look.text);
        text->color = color_;
    }
    transform().SetLocalScale({look.scale, look.scale, look.scale});
    // A rise still running would move and fade the same object.
    StopAllRoutines();
    StartRoutine(CRRise());
}

platform::Routine FloatingScoreController::CRRise() {
    const glm::vec3 start = transform().Position();
    for (float t = 0.0f; t < kRiseTime; t += platform::Time::DeltaTime()) {
        const float k = t / kRiseTime;
        // Ease-out: at k = 0.5 the text has already risen 0.75 of kRiseHeight, and its alpha only
        // starts to drop there.
        transform().SetPosition(start + glm::vec3(0.0f, kRiseHeight * (1.0f - (1.0f - k) * (1.0f - k)), 0.0f));
        if (platform::UiLabel* text = label.Get())
            text->color = {color_.r, color_.g, color_.b, color_.a * std::min(1.0f, 2.0f * (1.0f - k))};
        co_await platform::WaitFrame{};
    }
    Owner().SetActive(false);
}

}  // namespace Drovane
