// Procedural textures: camouflage and armour plates for the tanks, the soft landing square, the label plate.
#include "content/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace Drovane {

namespace {

using platform::Texture;

constexpr int kSize = 64;

// Smooth value noise that tiles over the texture (period in cells).
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float Noise(float u, float v, int period, uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) { return Hash((i % period + period) % period, (j % period + period) % period, seed); };
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

glm::vec4 Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

// Three-tone camouflage blobs from two noise layers.
std::shared_ptr<Texture> Camo(std::string name, uint32_t base, uint32_t mid, uint32_t dark, uint32_t seed) {
    auto t = std::make_shared<Texture>(std::move(name), kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            const float n1 = 0.65f * Noise(u, v, 4, seed) + 0.35f * Noise(u, v, 8, seed + 1);
            const float n2 = 0.65f * Noise(u, v, 4, seed + 7) + 0.35f * Noise(u, v, 8, seed + 8);
            glm::vec4 c = Hex(base);
            if (n1 > 0.56f) c = Hex(mid);
            if (n2 > 0.62f) c = Hex(dark);
            t->SetPixel(x, y, c);
        }
    return t;
}

// Armour plates: panels with darker seams and a rivet at each corner.
std::shared_ptr<Texture> Plates(std::string name, uint32_t base, uint32_t seam, uint32_t highlight) {
    auto t = std::make_shared<Texture>(std::move(name), kSize, kSize);
    const int panel = 16;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int offset = (y / panel) % 2 == 0 ? 0 : panel / 2;  // staggered rows
            const int px = (x + offset) % panel, py = y % panel;
            glm::vec4 c = Hex(base);
            if (py == panel - 2 || py == panel - 3) c = Hex(highlight);
            if (px == 0 || py == 0) c = Hex(seam);
            if ((px == 3 || px == panel - 3) && (py == 3 || py == panel - 4)) c = Hex(highlight);
            const float shade =
                0.94f + 0.06f * Noise(static_cast<float>(x) / kSize, static_cast<float>(y) / kSize, 8, 5);
            t->SetPixel(x, y, {c.r * shade, c.g * shade, c.b * shade, 1.0f});
        }
    return t;
}

// A white rounded square whose edge fades out: the landing mark.
std::shared_ptr<Texture> SoftSquare() {
    auto t = std::make_shared<Texture>("tex_landing_square", kSize, kSize);
    const float half = 0.5f * kSize, corner = 12.0f, feather = 5.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = std::max(std::fabs(static_cast<float>(x) + 0.5f - half) - (half - corner - 2.0f), 0.0f);
            const float dy = std::max(std::fabs(static_cast<float>(y) + 0.5f - half) - (half - corner - 2.0f), 0.0f);
            const float d = std::sqrt(dx * dx + dy * dy);  // 0 inside, grows past the rounded edge
            const float outer = std::clamp((corner - d) / feather, 0.0f, 1.0f);
            // A brighter rim and a lighter middle, so the mark reads as a frame on any ground colour.
            const float rim = std::clamp(1.0f - std::fabs(d - (corner - 4.0f)) / 4.0f, 0.0f, 1.0f);
            t->SetPixel(x, y, {1.0f, 1.0f, 1.0f, outer * (0.55f + 0.45f * rim)});
        }
    return t;
}

// A white rounded rectangle inset from the texture's edges, solid inside with an edge smoothed over about a
// texel: the plate under a tile's label (the margin keeps it clear of the tile's own rim). The labels draw
// it with the UI's shader, beside the painted screen sprites, so it shares their shape (no power-of-two
// side): a software driver would otherwise build the UI a second shader variant as a level starts.
std::shared_ptr<Texture> LabelPlate() {
    constexpr int side = kSize + 1;
    auto t = std::make_shared<Texture>("tex_label_plate", side, side);
    const float scale = static_cast<float>(side) / static_cast<float>(kSize);  // the same plate, a finer grid
    const float half = 0.5f * side, inset = 7.0f * scale, corner = 10.0f * scale;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float reach = half - inset - corner;
            const float dx = std::max(std::fabs(static_cast<float>(x) + 0.5f - half) - reach, 0.0f);
            const float dy = std::max(std::fabs(static_cast<float>(y) + 0.5f - half) - reach, 0.0f);
            const float d = std::sqrt(dx * dx + dy * dy);
            t->SetPixel(x, y, {1.0f, 1.0f, 1.0f, std::clamp(corner - d + 0.5f, 0.0f, 1.0f)});
        }
    return t;
}

// A soft white glow round a rounded square left clear in the middle: laid under a label plate it shines out
// past the plate's edge without dimming the plate itself. The clear middle is kGlowClearShare of the width.
std::shared_ptr<Texture> GlowRing() {
    auto t = std::make_shared<Texture>("tex_glow_ring", kSize, kSize);
    const float half = 0.5f * kSize, clear = 0.5f * kGlowClearShare * kSize, corner = 6.0f, reach = half - clear;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = std::max(std::fabs(static_cast<float>(x) + 0.5f - half) - (clear - corner), 0.0f);
            const float dy = std::max(std::fabs(static_cast<float>(y) + 0.5f - half) - (clear - corner), 0.0f);
            const float d = std::sqrt(dx * dx + dy * dy) - corner;  // below 0 inside the clear middle
            const float rise = std::clamp(d + 1.0f, 0.0f, 1.0f);
            const float fall = std::clamp(1.0f - d / reach, 0.0f, 1.0f);
            // Strong along the plate's edge, then a soft tail out to the sprite's edge.
            t->SetPixel(x, y, {1.0f, 1.0f, 1.0f, rise * fall * (0.45f + 0.55f * fall)});
        }
    return t;
}

std::shared_ptr<Texture> Make(std::string_view name) {
    if (name == "tex_tank_green") return Camo(std::string(name), 0x6FAF3E, 0x4C8A2C, 0x2F5E22, 11);
    if (name == "tex_tank_desert") return Camo(std::string(name), 0xE2C48A, 0xC59A5B, 0x8C6A3E, 23);
    if (name == "tex_tank_navy") return Plates(std::string(name), 0x4F86D6, 0x2C4F86, 0x86B2EE);
    if (name == "tex_tank_crimson") return Plates(std::string(name), 0xD23B3B, 0x7A1E24, 0xF27A6A);
    if (name == "tex_landing_square") return SoftSquare();
    if (name == "tex_label_plate") return LabelPlate();
    if (name == "tex_glow_ring") return GlowRing();
    return nullptr;
}

}  // namespace

std::shared_ptr<platform::Texture> ProceduralTextures::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<platform::Texture>, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto texture = Make(name);
    if (texture) cache.emplace(std::string(name), texture);
    return texture;
}

const std::vector<std::string_view>& ProceduralTextures::Names() {
    static const std::vector<std::string_view> names = {"tex_tank_green",   "tex_tank_desert",    "tex_tank_navy",
                                                        "tex_tank_crimson", "tex_landing_square", "tex_label_plate",
                                                        "tex_glow_ring"};
    return names;
}

}  // namespace Drovane
