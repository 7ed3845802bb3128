// The point pickup: a plus sign and a number on a tile, added to the carried points on landing.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiLabel.h"

namespace Drovane {

// Attached to its tile while in use; leaves by the left-behind rule.
class PointController : public platform::Behaviour<PointController> {
public:
    // The label that shows the amount.
    platform::Ref<platform::UiLabel> pointText;

    // Points this pickup adds.
    int PointAmount() const { return pointAmount_; }
    // Lifts the pickup off its tile, stores the amount and shows it.
    void OnSetup(int pointAmount);
    // "+N" for zero and above, the number's own minus sign below zero.
    static std::string PointText(int pointAmount);
    // Switches itself off once left behind by the living character.
    void OnUpdate() override;

private:
    int pointAmount_ = 0;
};

}  // namespace Drovane
