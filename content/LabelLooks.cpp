// The tile labels' colours and the contrast ratio between two colours.
#include "content/LabelLooks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Drovane {

namespace {

// Keeps the three label looks in one table that the accessors read by position, so the order must
// stay point, booster, trap; the colour functions below work on any colours.
const std::array<LabelLook, 3> kLooks = {{
    {"point", {1.0f, 1.0f, 1.0f, 1.0f}, {0.08f, 0.09f, 0.22f, 0.82f}},
    {"booster", {1.0f, 0.9f, 0.3f, 1.0f}, {0.03f, 0.36f, 0.16f, 0.94f}},
    {"trap", {1.0f, 0.8f, 0.94f, 1.0f}, {0.34f, 0.05f, 0.42f, 0.94f}},
}};

// Clamps the channel, then undoes the sRGB curve: 0.5 becomes about 0.214.
float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

const LabelLook& LabelLooks::Point() { return kLooks[0]; }
const LabelLook& LabelLooks::Booster() { return kLooks[1]; }
const LabelLook& LabelLooks::Trap() { return kLooks[2]; }
std::span<const LabelLook> LabelLooks::All() { return kLooks; }

float LabelLooks::RelativeLuminance(const glm::vec4& color) {
    return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float LabelLooks::ContrastRatio(const glm::vec4& a, const glm::vec4& b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // Lighter over darker, so the argument order does not matter. The 0.05 keeps the divisor above
    // zero: white and black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec4 LabelLooks::Over(const glm::vec4& top, const glm::vec4& under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + under.r * (1.0f - a), top.g * a + under.g * (1.0f - a), top.b * a + under.b * (1.0f - a),
            1.0f};
}

}  // namespace Drovane
