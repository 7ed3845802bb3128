// The looks of the course's tile labels (text colour and the plate behind it) and the contrast arithmetic that checks them.
#pragma once

#include <span>

#include <glm/vec4.hpp>

namespace Drovane {

// One kind of tile label: its text colour and the plate drawn behind it (the plate's alpha lets the ground show).
struct LabelLook {
    const char* kind;  // "point", "booster" or "trap"
    glm::vec4 text;
    glm::vec4 plate;
};

// The labels that points, boosters and traps carry, each on a plate of its own hue so the kinds read apart.
class LabelLooks {
public:
    // Plain points: white on a dark navy plate.
    static const LabelLook& Point();
    // Boosters: yellow on a deep green plate.
    static const LabelLook& Booster();
    // Traps: pale pink on a deep purple plate.
    static const LabelLook& Trap();
    // The three above.
    static std::span<const LabelLook> All();

    // Relative luminance of an sRGB colour (alpha ignored), 0 for black to 1 for white.
    static float RelativeLuminance(const glm::vec4& color);
    // Contrast ratio of two colours by their relative luminance, from 1 (equal) to 21 (black on white).
    static float ContrastRatio(const glm::vec4& a, const glm::vec4& b);
    // `top` laid over the opaque `under` by its alpha; the result is opaque.
    static glm::vec4 Over(const glm::vec4& top, const glm::vec4& under);
};

}  // namespace Drovane
