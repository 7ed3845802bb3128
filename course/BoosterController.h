// The booster pickup: multiplies the carried points by 2 to 6 on landing.
#pragma once

#include <string_view>

#include "core/GameEnums.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiLabel.h"

namespace Drovane {

// Attached to its tile while in use; leaves by the left-behind rule.
class BoosterController : public platform::Behaviour<BoosterController> {
public:
    // The label that names the booster.
    platform::Ref<platform::UiLabel> boosterText;

    // The booster kind set up last.
    Drovane::BoosterType GetBoosterType() const { return boosterType_; }
    // Lifts the pickup off its tile, stores the kind and shows its name.
    void OnSetup(Drovane::BoosterType boosterType);
    // "X2 Point" … "X6 Point"; an unknown kind reads as "X2 Point".
    static std::string_view BoosterText(Drovane::BoosterType boosterType);
    // The multiplier of a kind, or 0 for an unknown kind (which changes nothing).
    static int BoosterFactor(Drovane::BoosterType boosterType);
    // Switches itself off once left behind by the living character.
    void OnUpdate() override;

private:
    Drovane::BoosterType boosterType_ = X2_POINT;
};

}  // namespace Drovane
