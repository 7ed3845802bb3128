// Procedural UI sprites: signed-distance shapes with a one-texel soft edge, composited layer by layer.
#include "views/UiSkin.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace Drovane {

namespace {

using platform::Texture;

// Texels per canvas unit: the default 540 × 960 window shows the 1080 × 1920 reference at half size.
constexpr float kTexelsPerUnit = 0.5f;

// Signed distance from `p` to a rounded box (negative inside).
float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    radius = std::min(radius, std::min(half.x, half.y));
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Share of a texel covered by the inside of a distance field.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Straight-alpha "over"; a clear result keeps the upper colour so filtering never pulls in black.
glm::vec4 Over(glm::vec4 top, glm::vec4 below) {
    const float a = top.a + below.a * (1.0f - top.a);
    if (a <= 1e-5f) return {glm::vec3(top), 0.0f};
    const glm::vec3 rgb = (glm::vec3(top) * top.a + glm::vec3(below) * below.a * (1.0f - top.a)) / a;
    return {rgb, a};
}

// A soft shadow of a rounded box: opaque `strength` inside, fading over `blur` texels outside.
float Shadow(float d, float blur, float strength) {
    const float t = std::clamp(d / blur, 0.0f, 1.0f);
    return strength * (1.0f - t) * (1.0f - t);
}

glm::vec4 Grey(float v, float a) { return {v, v, v, a}; }

// Texels along one side: half the units, at least 4, and never a power of two (one texel more
// instead). A software driver builds a shader variant per texture shape, a power-of-two side being a
// shape of its own, so a sprite like that would stall the first frame that shows it.
int TexelSide(float units) {
    const int side = std::max(4, static_cast<int>(std::lround(units * kTexelsPerUnit)));
    return (side & (side - 1)) == 0 ? side + 1 : side;
}

glm::ivec2 TexelSize(glm::vec2 size) { return {TexelSide(size.x), TexelSide(size.y)}; }

// Every sprite painted so far, by key.
std::map<std::string, std::shared_ptr<Texture>>& PaintedCache() {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

// A few threads that paint sprites while the screens are still being built (a scene's build asks
// for every screen's sprites before its first frame, and each sprite stands alone).
class PaintWorkers {
public:
    PaintWorkers() {
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        // Where no thread can be started (a build without threads), each sprite is painted when asked.
        try {
            for (unsigned i = 0; i < std::min(4u, cores - 1); ++i) threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
        }
    }
    // Jobs still queued at exit are painted before the threads end.
    ~PaintWorkers() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    // Queues `job`; its pixels arrive through the future.
    std::future<std::vector<uint8_t>> Paint(std::function<std::vector<uint8_t>()> job) {
        std::packaged_task<std::vector<uint8_t>()> task(std::move(job));
        std::future<std::vector<uint8_t>> made = task.get_future();
        if (threads_.empty()) {
            task();
            return made;
        }
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(task));
        }
        wake_.notify_one();
        return made;
    }

private:
    void Work() {
        for (;;) {
            std::packaged_task<std::vector<uint8_t>()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                task = std::move(jobs_.front());
                jobs_.pop_front();
            }
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<std::vector<uint8_t>()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

PaintWorkers& Workers() {
    static PaintWorkers workers;
    return workers;
}

// Paints (once per key) a texture of `dims` texels; `shade` sees texel centres, origin bottom-left.
// The texture is returned at once and painted on a worker; its first read waits for the pixels.
// (A template, so the shade inlines into the texel loop: the screens paint a few million texels.)
template <typename Shade>
std::shared_ptr<Texture> Painted(const std::string& key, glm::ivec2 dims, const Shade& shade) {
    std::map<std::string, std::shared_ptr<Texture>>& cache = PaintedCache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto texture = std::make_shared<Texture>(key, dims.x, dims.y);
    texture->SetPixelsLater(Workers().Paint([dims, shade] {
        std::vector<uint8_t> rgba(static_cast<size_t>(dims.x) * static_cast<size_t>(dims.y) * 4);
        const glm::vec2 extent(dims);
        size_t i = 0;
        for (int y = 0; y < dims.y; ++y)
            for (int x = 0; x < dims.x; ++x) {
                const glm::vec4 c =
                    glm::clamp(shade({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, extent), 0.0f, 1.0f);
                for (int k = 0; k < 4; ++k) rgba[i++] = static_cast<uint8_t>(std::lround(c[k] * 255.0f));
            }
        return rgba;
    }));
    cache.emplace(key, texture);
    return texture;
}

std::string Key(const char* kind, glm::ivec2 dims) {
    return std::string("ui_") + kind + "_" + std::to_string(dims.x) + "x" + std::to_string(dims.y);
}

// Area of `inside` over a 4 × 4 grid of samples in the texel at `p`.
template <typename Inside>
float Supersampled(glm::vec2 p, const Inside& inside) {
    int hits = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 offset(static_cast<float>(i) - 1.5f, static_cast<float>(j) - 1.5f);
            hits += inside(p + offset * 0.25f) ? 1 : 0;
        }
    return static_cast<float>(hits) / 16.0f;
}

}  // namespace

std::shared_ptr<Texture> UiSkin::Button(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("button", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        // The face sits on a lip; both sit above a drop shadow that takes the bottom few texels.
        const float drop = std::clamp(e.y * 0.07f, 3.0f, 8.0f);
        const glm::vec2 lo{1.0f, drop}, hi{e.x - 1.0f, e.y - 1.0f};
        const glm::vec2 half = 0.5f * (hi - lo), centre = 0.5f * (hi + lo);
        const float radius = std::min(half.y, 0.6f * half.y + 6.0f);
        const float lip = std::clamp(e.y * 0.1f, 3.0f, 9.0f);
        const float body = RoundBox(p, centre, half, radius);
        const glm::vec2 raise{0.0f, 0.5f * lip};
        const float face = RoundBox(p, centre + raise, half - raise, radius);
        const float shadow = Shadow(RoundBox(p, centre - glm::vec2(0.0f, drop * 0.6f), half, radius), drop, 0.35f);
        const float t = std::clamp((p.y - lo.y - lip) / std::max(1.0f, 2.0f * half.y - lip), 0.0f, 1.0f);
        // A gentle fall-off towards the lip and a brighter band across the upper half read as gloss.
        float faceShade = 0.86f + 0.1f * t + (t > 0.55f ? 0.04f : 0.0f);
        const float inner = -face;  // a thin bright rim just inside the face's edge
        if (inner < 2.5f) faceShade = std::min(1.0f, faceShade + 0.06f);
        glm::vec4 c = Grey(0.0f, shadow);
        c = Over(Grey(0.62f, Coverage(body)), c);
        c = Over(Grey(faceShade, Coverage(face)), c);
        return c;
    });
}

std::shared_ptr<Texture> UiSkin::Panel(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("panel", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        const float margin = 7.0f;
        const glm::vec2 half = 0.5f * e - glm::vec2(margin), centre = 0.5f * e + glm::vec2(0.0f, 1.5f);
        const float radius = std::min(28.0f, 0.5f * std::min(half.x, half.y));
        const float body = RoundBox(p, centre, half, radius);
        const float shadow = Shadow(RoundBox(p, centre - glm::vec2(0.0f, 3.0f), half, radius), margin, 0.4f);
        const float t = std::clamp((p.y - margin) / std::max(1.0f, e.y - 2.0f * margin), 0.0f, 1.0f);
        float shade = 0.76f + 0.1f * t;
        if (body > -4.0f)
            shade = 1.0f;  // the rim
        else if (body > -6.0f)
            shade = 0.66f;  // a dark line inside the rim
        glm::vec4 c = Grey(0.0f, shadow);
        return Over(Grey(shade, Coverage(body)), c);
    });
}

std::shared_ptr<Texture> UiSkin::Inset(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("inset", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        const glm::vec2 half = 0.5f * e - glm::vec2(1.0f);
        const float radius = std::min(18.0f, half.y);
        const float d = RoundBox(p, 0.5f * e, half, radius);
        const float lit = RoundBox(p, 0.5f * e - glm::vec2(0.0f, 3.0f), half, radius);
        return Grey(lit < 0.0f ? 1.0f : 0.55f, Coverage(d));
    });
}

std::shared_ptr<Texture> UiSkin::Pill(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("pill", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        const glm::vec2 half = 0.5f * e - glm::vec2(1.0f);
        return Grey(1.0f, Coverage(RoundBox(p, 0.5f * e, half, half.y)));
    });
}

std::shared_ptr<Texture> UiSkin::GaugeFill(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("gauge", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        const glm::vec2 half = 0.5f * e - glm::vec2(2.0f);
        const float t = std::clamp((p.y - 2.0f) / std::max(1.0f, 2.0f * half.y), 0.0f, 1.0f);
        // Darker underside, bright stripe near the top.
        float shade = 0.78f + 0.22f * t;
        if (t > 0.6f && t < 0.82f) shade = 1.0f;
        return Grey(shade, Coverage(RoundBox(p, 0.5f * e, half, half.y)));
    });
}

std::shared_ptr<Texture> UiSkin::Disc(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("disc", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        const float radius = 0.5f * std::min(e.x, e.y) - 5.0f;
        const glm::vec2 centre = 0.5f * e + glm::vec2(0.0f, 2.0f);
        const float d = glm::length(p - centre) - radius;
        const float shadow = Shadow(glm::length(p - centre + glm::vec2(0.0f, 4.0f)) - radius, 5.0f, 0.35f);
        const float height = std::clamp((p.y - centre.y) / radius, -1.0f, 1.0f);
        const float shade = d > -0.09f * radius ? 1.0f : 0.8f + 0.15f * height;
        return Over(Grey(shade, Coverage(d)), Grey(0.0f, shadow));
    });
}

std::shared_ptr<Texture> UiSkin::Arrow(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("arrow", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        // Head over the upper 55 %, stem below; the outline is the same shape grown by two texels.
        auto inside = [e](glm::vec2 q, float grow) {
            const float cx = 0.5f * e.x, headBase = 0.45f * e.y;
            const float headHalf = 0.5f * e.x - 3.0f + grow, top = e.y - 3.0f + grow;
            if (q.y >= headBase - grow && q.y <= top) {
                const float k = (top - q.y) / std::max(1.0f, top - headBase + grow);
                return std::fabs(q.x - cx) <= headHalf * k;
            }
            return q.y >= 3.0f - grow && q.y < headBase && std::fabs(q.x - cx) <= 0.2f * e.x + grow;
        };
        const float fill = Supersampled(p, [&](glm::vec2 q) { return inside(q, 0.0f); });
        const float rim = Supersampled(p, [&](glm::vec2 q) { return inside(q, 2.0f); });
        return Over(Grey(1.0f, fill), Grey(0.1f, rim * 0.8f));
    });
}

std::shared_ptr<Texture> UiSkin::Check(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("check", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        // Two strokes with round ends: a short one down to the corner, a long one up to the right.
        const float unit = std::min(e.x, e.y);
        const glm::vec2 a = 0.5f * e + glm::vec2(-0.3f, 0.02f) * unit;
        const glm::vec2 corner = 0.5f * e + glm::vec2(-0.08f, -0.22f) * unit;
        const glm::vec2 b = 0.5f * e + glm::vec2(0.32f, 0.26f) * unit;
        const auto toSegment = [](glm::vec2 q, glm::vec2 from, glm::vec2 to) {
            const glm::vec2 d = to - from;
            const float t = std::clamp(glm::dot(q - from, d) / glm::dot(d, d), 0.0f, 1.0f);
            return glm::length(q - from - t * d);
        };
        const float d = std::min(toSegment(p, a, corner), toSegment(p, corner, b)) - 0.09f * unit;
        return Over(Grey(1.0f, Coverage(d)), Grey(0.1f, 0.8f * Coverage(d - 2.0f)));
    });
}

std::shared_ptr<Texture> UiSkin::Sunburst(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("sunburst", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        const glm::vec2 d = (p - 0.5f * e) / (0.5f * e);
        const float r = glm::length(d);
        if (r >= 1.0f) return Grey(1.0f, 0.0f);
        const float rays = 0.5f + 0.5f * std::cos(14.0f * std::atan2(d.y, d.x));
        const float fade = (1.0f - r) * (1.0f - r);
        const float glow = std::exp(-r * r * 6.0f);
        return Grey(1.0f, std::clamp(fade * (0.25f + 0.75f * std::pow(rays, 3.0f)) + 0.6f * glow, 0.0f, 1.0f));
    });
}

std::shared_ptr<Texture> UiSkin::Coin(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("coin", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        const float radius = 0.5f * std::min(e.x, e.y) - 2.0f;
        const glm::vec2 centre = 0.5f * e;
        const glm::vec2 q = p - centre;
        const float d = glm::length(q) - radius;
        const glm::vec3 rim{0.86f, 0.5f, 0.06f}, face{1.0f, 0.78f, 0.14f}, inner{0.95f, 0.66f, 0.1f};
        glm::vec3 c = d > -0.16f * radius ? rim : face;
        if (d <= -0.16f * radius && d > -0.26f * radius) c = inner;
        // A soft glint on the upper left of the face.
        const glm::vec2 fromGlint = q - glm::vec2(-0.32f, 0.32f) * radius;
        const float glint = std::exp(-glm::dot(fromGlint, fromGlint) / (0.04f * radius * radius));
        if (d <= -0.26f * radius) c = glm::mix(c, glm::vec3(1.0f, 0.97f, 0.75f), glint);
        const glm::vec4 dark{0.35f, 0.18f, 0.0f, Coverage(d - 1.5f)};
        return Over({c, Coverage(d)}, dark);
    });
}

std::shared_ptr<Texture> UiSkin::VideoBadge(glm::vec2 size) {
    const glm::ivec2 dims = TexelSize(size);
    return Painted(Key("video", dims), dims, [](glm::vec2 p, glm::vec2 e) {
        const float radius = 0.5f * std::min(e.x, e.y) - 2.0f;
        const glm::vec2 centre = 0.5f * e;
        const float d = glm::length(p - centre) - radius;
        const float tri = Supersampled(p, [&](glm::vec2 q) {
            const glm::vec2 l = (q - centre) / radius;  // play triangle pointing right
            return l.x > -0.32f && l.x < 0.48f && std::fabs(l.y) < 0.48f * (0.48f - l.x) / 0.8f;
        });
        const glm::vec4 c = Over({0.93f, 0.22f, 0.47f, Coverage(d + 3.0f)}, Grey(1.0f, Coverage(d)));
        return Over(Grey(1.0f, tri), c);
    });
}

std::shared_ptr<Texture> UiSkin::Gradient(glm::vec4 top, glm::vec4 bottom) {
    // Columns are all alike. Neither side is a power of two, as with nearly every painted sprite, so a
    // software driver samples it with the same compiled shader as theirs instead of one of its own.
    const glm::ivec2 dims{3, 129};
    char key[96];
    std::snprintf(key, sizeof key, "ui_gradient_%.3f_%.3f_%.3f_%.3f_%.3f_%.3f", top.r, top.g, top.b, bottom.r, bottom.g,
                  bottom.b);
    return Painted(key, dims, [top, bottom](glm::vec2 p, glm::vec2 e) {
        const float t = p.y / e.y;
        return bottom + (top - bottom) * (t * t * (3.0f - 2.0f * t));
    });
}

}  // namespace Drovane
