// The one seeded random generator of the game, and a scripted twin for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

// Every draw the game makes goes through one of these four calls.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // Integer in [min, max); min when min == max; (max, min] when max < min.
    virtual int Range(int min, int max) = 0;
    // Float in the closed range [min, max].
    virtual float Range(float min, float max) = 0;
    // Float in [0, 1].
    virtual float Value() = 0;
    // Point inside (or on) the unit sphere.
    virtual glm::vec3 InsideUnitSphere() = 0;
};

// xoshiro128** seeded through splitmix64: fast, small state, the same sequence on every machine.
class SeededRandom final : public IRandomSource {
public:
    explicit SeededRandom(uint64_t seed = 1) { Seed(seed); }
    // Restarts the sequence.
    void Seed(uint64_t seed);
    int Range(int min, int max) override;
    float Range(float min, float max) override;
    float Value() override;
    // Rejection sampling in the cube [-1, 1]³ from this same generator.
    glm::vec3 InsideUnitSphere() override;
    // The next raw 32 bits.
    uint32_t NextU32();

private:
    uint32_t s_[4];
};

// Test source: each draw is checked against a queued expectation (kind, range) and answered with
// its scripted result. Mismatches and surplus draws are recorded, never thrown.
class ScriptedRandom final : public IRandomSource {
public:
    enum class Kind { Int, Float, Value, Sphere };
    struct Draw {
        Kind kind;
        float min = 0, max = 0;  // ranges of Int draws are stored as floats (exact up to 2^24)
        float result = 0;
        glm::vec3 sphere{0.0f};
    };

    // Expect Range(min, max) on ints, answering `result`.
    ScriptedRandom& ExpectInt(int min, int max, int result);
    // Expect Range(min, max) on floats, answering `result`.
    ScriptedRandom& ExpectFloat(float min, float max, float result);
    // Expect Value(), answering `result`.
    ScriptedRandom& ExpectValue(float result);
    // Expect InsideUnitSphere(), answering `result`.
    ScriptedRandom& ExpectSphere(glm::vec3 result);

    int Range(int min, int max) override;
    float Range(float min, float max) override;
    float Value() override;
    glm::vec3 InsideUnitSphere() override;

    // Every mismatch so far, one line each, with the draw's number.
    const std::vector<std::string>& Failures() const { return failures_; }
    // Draws expected but not yet made.
    size_t Remaining() const { return queue_.size(); }
    // Number of draws made.
    size_t DrawCount() const { return drawn_; }
    // Every draw made, as text ("Int[0,5)" …), in order.
    const std::vector<std::string>& Log() const { return log_; }

private:
    const Draw* Next(Kind kind, float min, float max, const std::string& text);
    std::deque<Draw> queue_;
    Draw current_{};
    std::vector<std::string> failures_;
    std::vector<std::string> log_;
    size_t drawn_ = 0;
};

// Game-facing facade over the engine's current source.
struct Random {
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Value();
    static glm::vec3 InsideUnitSphere();
};

}  // namespace platform
