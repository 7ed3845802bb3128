// The point arithmetic of booster and trap tiles, the hop curve, and the clock texts of the reward countdown.
#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace Drovane {

// Stateless. Point values are game integers: every result wraps in two's complement like a 32-bit
// signed integer, never saturates and never fails. The point operations are pure: the tile passes the
// score it read from the character's CurrentPoint() and stores the result itself.
class Utilities {
public:
    Utilities() = delete;

    // currentPoint × factor, wrapped to 32 bits.
    static int MultiplyPoint(int currentPoint, int factor);
    // currentPoint / factor computed in single precision, rounded to nearest with halves to even
    // (so 2^31 − 1 divides as 2^31); a quotient beyond 32 bits wraps, and a factor of 0 gives 0.
    static int DevidePoint(int currentPoint, int factor);
    // The decimal digits of currentPoint in reverse order (120 gives 21), wrapped; 0 for scores <= 0.
    static int ReversePoint(int currentPoint);
    // The quadratic Bezier point (1 − t)²·from + 2(1 − t)t·middle + t²·to: every hop, jump and somersault
    // of the game follows this one curve, evaluated in exactly this order so replays agree.
    static glm::vec3 QuadraticBezierPoint(float t, const glm::vec3& from, const glm::vec3& middle, const glm::vec3& to);
    // "H:M:S" without leading zeros; S is the remainder of the given seconds by 60, rounded halves to
    // even, so it may read 60. Non-finite seconds read as 0.
    static std::string SecondsToTimeFormat(double seconds);
    // "M:S" as in SecondsToTimeFormat with the whole hours dropped.
    static std::string SecondsToMinutesFormat(double seconds);
};

}  // namespace Drovane
