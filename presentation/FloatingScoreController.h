// A score change floating up from the tile that made it, sized and coloured by the change, then fading out.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/ui/UiLabel.h"

namespace Drovane {

// How one change of points is shown.
struct ScoreLook {
    std::string text;  // "+5", "-12"; empty when nothing changed (nothing is shown then)
    float scale = 1.0f;
    glm::vec4 color{1.0f};
};

// Pooled by the effect manager: a free one is switched off.
class FloatingScoreController : public platform::Behaviour<FloatingScoreController> {
public:
    // Seconds the text rises and fades.
    static constexpr float kRiseTime = 0.8f;
    // World units it rises in that time.
    static constexpr float kRiseHeight = 2.5f;

    // The text shown; its object is scaled by the look.
    platform::Ref<platform::UiLabel> label;

    // The look of a change from `before` to `after`: signed difference, gains warm and losses red, larger
    // for larger changes (by the share of the points held before, so a doubling reads big at any score).
    static ScoreLook LookOf(int before, int after);

    // Shows the look at the object's place and starts the rise; switches off at its end.
    void Show(const ScoreLook& look);
    // Rises and fades, then switches the object off.
    platform::Routine CRRise();

private:
    glm::vec4 color_{1.0f};
};

}  // namespace Drovane
