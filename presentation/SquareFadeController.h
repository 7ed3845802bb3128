// The landing square: attached to the tile landed on, it widens while it fades out, then retires.
#pragma once

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace platform {
class Transform;
}  // namespace platform

namespace Drovane {

// A flat sprite whose resting state is its template's colour and a local scale of (1, 1, 1).
class SquareFadeController : public platform::Behaviour<SquareFadeController> {
public:
    // Seconds the square takes to grow and fade out.
    static constexpr float kFadingTime = 0.25f;
    // Seconds it stays transparent and attached before it retires.
    static constexpr float kLingerTime = 0.25f;
    // Width and depth the square grows to, relative to its resting scale.
    static constexpr float kEndScale = 3.5f;

    // The sprite whose colour is faded.
    platform::Ref<platform::SpriteRenderer> spriteRenderr;

    // Attaches to parent (world position kept), lifts by 0.01, resets the scale and restarts the fade.
    void ScaleAndFadeOut(platform::Transform* parent);
    // Grows to 3.5 in x and z while fading to transparent, waits, then restores, detaches and switches off.
    platform::Routine CRScaleAndFadeOut();

private:
    // A clone starts with no fade of its own running.
    struct FadeHandle {
        FadeHandle() = default;
        FadeHandle(const FadeHandle&) {}
        FadeHandle& operator=(const FadeHandle&) { return *this; }
        platform::RoutineHandle handle;
    };
    FadeHandle fade_;
};

}  // namespace Drovane
