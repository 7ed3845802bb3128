// Wrapping point arithmetic and clock texts.
#include "core/Utilities.h"

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

namespace Drovane {
namespace {

// Nearest integer, halves to the even neighbour, independent of the FPU rounding mode. The
// difference to the floor is exact in binary floating point, so the halfway test is exact too.
template <class Real>
Real RoundHalfToEven(Real value) {
    const Real below = std::floor(value);
    const Real fraction = value - below;
    if (fraction > Real(0.5)) return below + Real(1);
    if (fraction < Real(0.5)) return below;
    return std::fmod(below, Real(2)) == Real(0) ? below : below + Real(1);
}

// An integral value of any size folded into 32 bits the way game integers wrap.
int WrapToInt(double integral) {
    if (!std::isfinite(integral)) return 0;
    double folded = std::fmod(integral, 4294967296.0);  // exact, keeps the sign
    if (folded < 0.0) folded += 4294967296.0;
    return static_cast<int>(static_cast<uint32_t>(folded));
}

// The clock parts the two formatters share: whole seconds wrapped to 32 bits, and the seconds of the
// last minute taken from the unrounded value, which is why 59.5 s reads as 60.
struct ClockParts {
    int whole;
    int seconds;
};

ClockParts SplitSeconds(double seconds) {
    if (!std::isfinite(seconds)) return {0, 0};
    return {WrapToInt(std::trunc(seconds)), static_cast<int>(RoundHalfToEven(std::fmod(seconds, 60.0)))};
}

}  // namespace

int Utilities::MultiplyPoint(int currentPoint, int factor) {
    return static_cast<int>(static_cast<uint32_t>(currentPoint) * static_cast<uint32_t>(factor));
}

int Utilities::DevidePoint(int currentPoint, int factor) {
    if (factor == 0) return 0;
    // Single precision on purpose: large scores lose their low digits exactly as the game always did.
    const float quotient = static_cast<float>(currentPoint) / static_cast<float>(factor);
    return WrapToInt(static_cast<double>(RoundHalfToEven(quotient)));
}

int Utilities::ReversePoint(int currentPoint) {
    if (currentPoint <= 0) return 0;
    uint32_t reversed = 0;
    int rest = currentPoint;
    while (true) {
        reversed = reversed * 10u + static_cast<uint32_t>(rest % 10);
        if (rest <= 9) break;
        rest /= 10;
    }
    return static_cast<int>(reversed);
}

std::string Utilities::SecondsToTimeFormat(double seconds) {
    const ClockParts parts = SplitSeconds(seconds);
    const int hours = parts.whole / 3600;
    const int minutes = (parts.whole % 3600) / 60;
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(parts.seconds);
}

glm::vec3 Utilities::QuadraticBezierPoint(float t, const glm::vec3& from, const glm::vec3& middle,
                                          const glm::vec3& to) {
    const float u = 1.0f - t;
    return u * u * from + 2.0f * u * t * middle + t * t * to;
}

std::string Utilities::SecondsToMinutesFormat(double seconds) {
    const ClockParts parts = SplitSeconds(seconds);
    const int minutes = (parts.whole % 3600) / 60;
    return std::to_string(minutes) + ":" + std::to_string(parts.seconds);
}

}  // namespace Drovane
