// The seeded generator, the scripted test source and the game-facing facade.
#include "platform/Random.h"

#include <cstdio>

#include "platform/scene/Engine.h"

namespace platform {

namespace {

// Supplies the game's random numbers: the Random facade passes each call to the current engine's
// source. In SeededRandom every draw comes down to NextU32, so the seed and the order and kind of
// calls fix the whole sequence. ScriptedRandom instead takes one queued expectation per draw
// through Next, which logs the draw, notes a mismatch and still lets the caller go on with a
// value.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// `k` must stay between 1 and 31, because a shift by 32 is undefined; the callers use 7 and 11.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::string Describe(ScriptedRandom::Kind kind, float min, float max) {
    char buf[96];
    switch (kind) {
        case ScriptedRandom::Kind::Int:
            std::snprintf(buf, sizeof buf, "Int[%d,%d)", static_cast<int>(min), static_cast<int>(max));
            break;
        case ScriptedRandom::Kind::Float: std::snprintf(buf, sizeof buf, "Float[%g,%g]", min, max); break;
        case ScriptedRandom::Kind::Value: std::snprintf(buf, sizeof buf, "Value"); break;
        case ScriptedRandom::Kind::Sphere: std::snprintf(buf, sizeof buf, "Sphere"); break;
    }
    return buf;
}

}  // namespace

void SeededRandom::Seed(uint64_t seed) {
    uint64_t x = seed;
    // The declarators run left to right and each call advances `x`, so `a` is the first output and
    // `b` the second. Swapping them would change every seeded sequence.
    const uint64_t a = SplitMix64(x), b = SplitMix64(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would only ever yield zeros, so one bit is forced on.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t SeededRandom::NextU32() {
    // The result and `t` both need the old s_[1], so they are taken before the state is mixed.
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int SeededRandom::Range(int min, int max) {
    // One draw is taken even for an empty range, so the sequence does not depend on the plan.
    const uint32_t raw = NextU32();
    if (min == max) return min;
    const bool reversed = max < min;
    const int lo = reversed ? max : min;
    const int hi = reversed ? min : max;
    // Widened to 64 bits because hi - lo can overflow an int; the largest span, 2^32 - 1, still
    // fits.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    // Lemire's multiply-shift with rejection: unbiased, usually one draw.
    uint64_t m = static_cast<uint64_t>(raw) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // Unsigned wrap-around makes this 2^32 mod span, which is 1 for span 5, so only a low word
        // of 0 is redrawn. The check above avoids the division for most draws.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    // The high word is the offset: raw 0x80000000 with span 5 gives 2. For Range(5, 0), offsets 0
    // to 4 give 5 down to 1.
    const uint32_t offset = static_cast<uint32_t>(m >> 32);
    // [lo, hi) forwards; (lo, hi] when reversed.
    return static_cast<int>(
        static_cast<int64_t>(reversed ? hi - static_cast<int64_t>(offset) : lo + static_cast<int64_t>(offset)));
}

float SeededRandom::Value() {
    // 24 bits over 2^24 − 1 steps: both ends reachable.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float SeededRandom::Range(float min, float max) {
    const float u = Value();
    const float r = min + (max - min) * u;
    const float lo = min < max ? min : max, hi = min < max ? max : min;
    // Rounding can push the sum just past an end, so it is clamped; `lo` and `hi` also cover min
    // above max.
    return r < lo ? lo : (r > hi ? hi : r);
}

glm::vec3 SeededRandom::InsideUnitSphere() {
    for (;;) {
        // Braces fix the order of the draws as x, y, z. Each rejected point uses up three more, so
        // the number of draws varies.
        const glm::vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

ScriptedRandom& ScriptedRandom::ExpectInt(int min, int max, int result) {
    queue_.push_back({Kind::Int, static_cast<float>(min), static_cast<float>(max), static_cast<float>(result), {}});
    return *this;
}

ScriptedRandom& ScriptedRandom::ExpectFloat(float min, float max, float result) {
    queue_.push_back({Kind::Float, min, max, result, {}});
    return *this;
}

ScriptedRandom& ScriptedRandom::ExpectValue(float result) {
    queue_.push_back({Kind::Value, 0, 1, result, {}});
    return *this;
}

ScriptedRandom& ScriptedRandom::ExpectSphere(glm::vec3 result) {
    queue_.push_back({Kind::Sphere, 0, 0, 0, result});
    return *this;
}

const ScriptedRandom::Draw* ScriptedRandom::Next(Kind kind, float min, float max, const std::string& text) {
    ++drawn_;
    log_.push_back(text);
    if (queue_.empty()) {
        failures_.push_back("draw " + std::to_string(drawn_) + ": unexpected " + text);
        return nullptr;
    }
    // Copied out before the pop destroys the entry. The returned pointer refers to this copy and
    // holds only until the next draw.
    current_ = queue_.front();
    queue_.pop_front();
    const bool rangeChecked = kind == Kind::Int || kind == Kind::Float;
    if (current_.kind != kind || (rangeChecked && (current_.min != min || current_.max != max))) {
        // A mismatch still uses up the expectation and answers with its result: Range(0, 5)
        // against ExpectInt(0, 4, 2) records a failure and returns 2.
        failures_.push_back("draw " + std::to_string(drawn_) + ": expected " +
                            Describe(current_.kind, current_.min, current_.max) + ", got " + text);
    }
    return &current_;
}

int ScriptedRandom::Range(int min, int max) {
    const Draw* d = Next(Kind::Int, static_cast<float>(min), static_cast<float>(max),
                         Describe(Kind::Int, static_cast<float>(min), static_cast<float>(max)));
    // Falls back to `min` only when the queue had run out.
    return d ? static_cast<int>(d->result) : min;
}

float ScriptedRandom::Range(float min, float max) {
    const Draw* d = Next(Kind::Float, min, max, Describe(Kind::Float, min, max));
    return d ? d->result : min;
}

float ScriptedRandom::Value() {
    const Draw* d = Next(Kind::Value, 0, 1, Describe(Kind::Value, 0, 1));
    return d ? d->result : 0.0f;
}

glm::vec3 ScriptedRandom::InsideUnitSphere() {
    const Draw* d = Next(Kind::Sphere, 0, 0, Describe(Kind::Sphere, 0, 0));
    return d ? d->sphere : glm::vec3(0.0f);
}

int Random::Range(int min, int max) { return Engine::Current().RandomSource().Range(min, max); }
float Random::Range(float min, float max) { return Engine::Current().RandomSource().Range(min, max); }
float Random::Value() { return Engine::Current().RandomSource().Value(); }
glm::vec3 Random::InsideUnitSphere() { return Engine::Current().RandomSource().InsideUnitSphere(); }

}  // namespace platform
