// Clips everything below an element to that element's rectangle, for drawing and for presses.
#pragma once

#include "platform/scene/Component.h"

namespace platform {

// On an object with a UiRect: the parts of its descendants outside its rectangle are not drawn and
// catch no presses (masks inside masks clip to the overlap). The element's own graphics are not clipped.
class UiMask final : public Behaviour<UiMask> {};

}  // namespace platform
