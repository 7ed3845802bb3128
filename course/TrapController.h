// The trap pickup: divides the carried points by 2 to 5, or reverses their digits, on landing.
#pragma once

#include <string_view>

#include "core/GameEnums.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiLabel.h"

namespace Drovane {

// Attached to its tile while in use; leaves by the left-behind rule.
class TrapController : public platform::Behaviour<TrapController> {
public:
    // The label that names the trap.
    platform::Ref<platform::UiLabel> trapTypeText;

    // The trap kind set up last.
    Drovane::TrapType GetTrapType() const { return trapType_; }
    // Lifts the pickup off its tile, stores the kind and shows its name.
    void OnSetup(Drovane::TrapType trapType);
    // "? Point" for the dividers (the divisor stays hidden), "Reverse Point", else "? Points".
    static std::string_view TrapText(Drovane::TrapType trapType);
    // Switches itself off once left behind by the living character.
    void OnUpdate() override;

private:
    Drovane::TrapType trapType_ = DEVIDE_POINT_BY_2;
};

}  // namespace Drovane
