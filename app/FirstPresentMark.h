// Marks the end of the first swap for the start-up trace.
#pragma once

#include "platform/scene/Engine.h"

namespace kombrix {

// Made after the render world, so its present phase follows the swap; marks only the first one.
class FirstPresentMark final : public platform::EngineSubsystem {
public:
    explicit FirstPresentMark(platform::Engine&) {}
    void OnPresent() override;
};

}  // namespace kombrix
