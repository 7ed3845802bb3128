// The sixteen easing curves.
#include "core/EasyType.h"

#include <cmath>

namespace Drovane {
namespace {

// The elastic curves keep their historic mixed precision, which decides their last bits: the sine's
// argument and its factor in single precision, the sine, product and the + 1 in double, then one
// rounding to single precision.
float ElasticResult(float factor, float angle, double offset) {
    // Both operands are widened only after they were rounded to single precision by the caller, so
    // computing factor or angle in double there would change the last bits of the result.
    return static_cast<float>(static_cast<double>(factor) * std::sin(static_cast<double>(angle)) + offset);
}

}  // namespace

float EasyType::Liner(float t) { return t; }

float EasyType::EaseInQuad(float t) { return t * t; }

float EasyType::EaseOutQuad(float t) { return t * (2.0f - t); }

// The halves meet at 0.5: the first tends to 2 · 0.25 = 0.5 and the second gives 3 · 0.5 − 1 =
// 0.5.
float EasyType::EaseInOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f; }

float EasyType::EaseInCubic(float t) { return t * t * t; }

float EasyType::EaseOutCubic(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float EasyType::EaseInOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    // At t = 0.75 this is −0.25 · (−0.5)² + 1 = 0.9375; at 0.5 it gives 0.5, where the first half
    // ends.
    return (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
}

float EasyType::EaseInQuart(float t) { return t * t * t * t; }

float EasyType::EaseOutQuart(float t) {
    const float u = t - 1.0f;
    return 1.0f - u * u * u * u;
}

float EasyType::EaseInOutQuart(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    // u runs from −0.5 to 0 here, so 8u⁴ falls from 0.5 to 0 and the curve climbs from 0.5 to 1.
    const float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}

float EasyType::EaseInQuint(float t) { return t * t * t * t * t; }

float EasyType::EaseOutQuint(float t) {
    const float u = t - 1.0f;
    return 1.0f + u * u * u * u * u;
}

float EasyType::EaseInOutQuint(float t) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    const float u = t - 1.0f;
    // The odd power keeps the sign of u, hence the plus where the quartic has a minus: at t = 0.5
    // this is 1 − 16/32 = 0.5.
    return 1.0f + 16.0f * u * u * u * u * u;
}

float EasyType::EaseInElastic(float t) {
    // Tested before the division by t below.
    if (t == 0.0f) return 0.0f;
    const float factor = 0.04f - 0.04f / t;
    // Within a few denormals of 0 the factor overflows; the curve is at its limit there anyway.
    if (!std::isfinite(factor)) return 0.0f;
    return ElasticResult(factor, 25.0f * t, 1.0);
}

float EasyType::EaseOutElastic(float t) {
    // Here u would be 0; close to 1 the quotient grows as sin(25u) shrinks, and their product
    // tends to 0.04 · 25 = 1.
    if (t == 1.0f) return 1.0f;
    const float u = t - 1.0f;
    return ElasticResult(0.04f * t / u, 25.0f * u, 0.0);
}

float EasyType::EaseInOutElastic(float t) {
    if (t == 0.5f) return 0.5f;
    const float s = t - 0.5f;
    // At t = 0, s is −0.5 and the factor is 0.02 − 0.02 = 0, so the curve starts at 0; the other
    // half ends at 1 the same way.
    if (s < 0.0f) return ElasticResult(0.02f + 0.01f / s, 50.0f * s, 0.0);
    return ElasticResult(0.02f - 0.01f / s, 50.0f * s, 1.0);
}

float EasyType::MatchedLerpType(LerpType lerpType, float t) {
    switch (lerpType) {
        // The LerpType:: prefix is needed: inside this class the bare name means the curve
        // function, not the enumerator.
        case LerpType::EaseInQuad: return EaseInQuad(t);
        case LerpType::EaseOutQuad: return EaseOutQuad(t);
        case LerpType::EaseInOutQuad: return EaseInOutQuad(t);
        case LerpType::EaseInCubic: return EaseInCubic(t);
        case LerpType::EaseOutCubic: return EaseOutCubic(t);
        case LerpType::EaseInOutCubic: return EaseInOutCubic(t);
        case LerpType::EaseInQuart: return EaseInQuart(t);
        case LerpType::EaseOutQuart: return EaseOutQuart(t);
        case LerpType::EaseInOutQuart: return EaseInOutQuart(t);
        case LerpType::EaseInQuint: return EaseInQuint(t);
        case LerpType::EaseOutQuint: return EaseOutQuint(t);
        case LerpType::EaseInOutQuint: return EaseInOutQuint(t);
        case LerpType::EaseInElastic: return EaseInElastic(t);
        case LerpType::EaseOutElastic: return EaseOutElastic(t);
        case LerpType::EaseInOutElastic: return EaseInOutElastic(t);
        default: return t;
    }
}

}  // namespace Drovane
