// A second-order filter section, for shaping the synthesised music and measuring sounds by band.
#pragma once

#include <cstddef>

namespace Drovane {

// One biquad (direct form I) with the usual peaking and band-pass shapes.
class Biquad {
public:
    // A bell boosting or cutting `gainDb` around `hz`, `octaves` wide.
    static Biquad Peaking(double hz, double octaves, double gainDb, int sampleRate);
    // Passes the band between `lowHz` and `highHz` (0 dB at its centre).
    static Biquad BandPass(double lowHz, double highHz, int sampleRate);

    // Filters one sample.
    float Step(float x);
    // Filters `count` samples in place, `stride` apart (2 for one side of a stereo buffer).
    void Run(float* samples, size_t count, size_t stride = 1);

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

}  // namespace Drovane
