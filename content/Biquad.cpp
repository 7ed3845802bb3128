// Biquad coefficients after the common audio-cookbook formulas, and the filtering loop.
#include "content/Biquad.h"

#include <cmath>

namespace Drovane {

namespace {
constexpr double kPi = 3.141592653589793;

// The cookbook's alpha for a width in octaves at angular frequency w0.
double Alpha(double w0, double octaves) { return std::sin(w0) * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / std::sin(w0)); }
}  // namespace

// Dividing every coefficient by a0 here lets Step run without a division, so a0 must not be zero
// and is not kept.
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

Biquad Biquad::Peaking(double hz, double octaves, double gainDb, int sampleRate) {
    // This is the square root of the linear gain: the numerator takes one factor and the
    // denominator the other, so 6 dB gives about 1.41 here and a gain of about 2 at the centre.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * kPi * hz / sampleRate;
    const double alpha = Alpha(w0, octaves);
    const double c = std::cos(w0);
    return Biquad(1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a);
}

Biquad Biquad::BandPass(double lowHz, double highHz, int sampleRate) {
    // The geometric mean puts the centre midway in octaves: 200 to 800 Hz centres on 400 Hz, two
    // octaves wide.
    const double centre = std::sqrt(lowHz * highHz);
    const double w0 = 2.0 * kPi * centre / sampleRate;
    const double alpha = Alpha(w0, std::log2(highHz / lowHz));
    return Biquad(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * std::cos(w0), 1.0 - alpha);
}

float Biquad::Step(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

// The filter's history carries over between calls, so consecutive blocks join seamlessly, but each
// side of a stereo buffer needs its own Biquad.
void Biquad::Run(float* samples, size_t count, size_t stride) {
    for (size_t i = 0; i < count; ++i) samples[i * stride] = Step(samples[i * stride]);
}

}  // namespace Drovane
