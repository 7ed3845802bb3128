// A UI picture or flat colour, optionally filled only partly (gauges, timers).
#pragma once

#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

// How an image is drawn.
enum class UiImageType { Simple, Filled };
// Which way a filled image grows as fillAmount rises (a drawing tag only).
enum class UiFillMethod { Horizontal, Vertical, Radial360 };

// Draws its sprite (or its colour alone) over its UiRect.
class UiImage final : public Behaviour<UiImage, UiGraphic> {
public:
    // The picture; none draws the colour alone.
    std::shared_ptr<Texture> sprite;
    // Simple draws whole; Filled draws fillAmount of it along fillMethod.
    UiImageType type = UiImageType::Simple;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;

    // Visible fraction of a filled image, 0..1.
    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
