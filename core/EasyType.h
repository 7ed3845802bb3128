// The easing curves that timed animations map their linear progress through.
#pragma once

#include "core/GameEnums.h"

namespace Drovane {

// Stateless; t is the progress, normally 0 to 1, and inputs outside that range follow the same
// formulas. Polynomial curves are computed in single precision. The elastic curves divide by zero at
// one point each; there they return their limit (EaseInElastic 0 at t = 0, EaseOutElastic 1 at t = 1,
// EaseInOutElastic 0.5 at t = 0.5), and near it they stay finite.
class EasyType {
public:
    EasyType() = delete;

    // t.
    static float Liner(float t);
    // t².
    static float EaseInQuad(float t);
    // t·(2 − t).
    static float EaseOutQuad(float t);
    // 2t² below 0.5, (4 − 2t)·t − 1 from 0.5 on.
    static float EaseInOutQuad(float t);
    // t³.
    static float EaseInCubic(float t);
    // (t − 1)³ + 1.
    static float EaseOutCubic(float t);
    // 4t³ below 0.5, (t − 1)·(2t − 2)² + 1 from 0.5 on.
    static float EaseInOutCubic(float t);
    // t⁴.
    static float EaseInQuart(float t);
    // 1 − (t − 1)⁴.
    static float EaseOutQuart(float t);
    // 8t⁴ below 0.5, 1 − 8(t − 1)⁴ from 0.5 on.
    static float EaseInOutQuart(float t);
    // t⁵.
    static float EaseInQuint(float t);
    // 1 + (t − 1)⁵.
    static float EaseOutQuint(float t);
    // 16t⁵ below 0.5, 1 + 16(t − 1)⁵ from 0.5 on.
    static float EaseInOutQuint(float t);
    // (0.04 − 0.04/t)·sin(25t) + 1.
    static float EaseInElastic(float t);
    // (0.04t/(t − 1))·sin(25(t − 1)).
    static float EaseOutElastic(float t);
    // With s = t − 0.5: (0.02 + 0.01/s)·sin(50s) below 0.5, (0.02 − 0.01/s)·sin(50s) + 1 from 0.5 on.
    static float EaseInOutElastic(float t);

    // The curve numbered lerpType at t; any number outside 1 to 15, Liner included, returns t.
    static float MatchedLerpType(LerpType lerpType, float t);
};

}  // namespace Drovane
