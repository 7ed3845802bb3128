// Procedural low-poly meshes: chunky tiles, hazards, characters, tanks and props, coloured per face.
#include "content/ProceduralMeshes.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/LookBounds.h"
#include "content/LookMeshBuilder.h"

namespace Drovane {

namespace {

using platform::Mesh;
using Ring = LookRing;
using B = LookMeshBuilder;

constexpr float kPi = 3.14159265f;

glm::vec4 Grey(float v) { return {v, v, v, 1.0f}; }
const glm::vec4 kWhite = Grey(1.0f);
const glm::vec4 kInk{0.12f, 0.12f, 0.16f, 1.0f};

// A ring of `n` points around the y axis at height y; `radius(angle)` shapes it.
Ring Around(float y, int n, const std::function<float(float)>& radius, float phase = 0.0f, glm::vec2 c = {0.0f, 0.0f}) {
    Ring r;
    for (int i = 0; i < n; ++i) {
        const float a = phase + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float rr = radius(a);
        r.emplace_back(c.x + rr * std::cos(a), y, c.y + rr * std::sin(a));
    }
    return r;
}

Ring Tip(const glm::vec3& p, int n) { return Ring(static_cast<size_t>(n), p); }

// A low-poly ellipsoid from pole to pole.
void Ball(B& b, const glm::vec3& c, const glm::vec3& r, int segments, int rings, const glm::vec4& color) {
    std::vector<Ring> rs;
    rs.push_back(Tip(c - glm::vec3(0, r.y, 0), segments));
    for (int i = 1; i < rings; ++i) {
        const float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
        rs.push_back(B::Ellipse(c.x, c.y - r.y * std::cos(t), c.z, r.x * std::sin(t), r.z * std::sin(t), segments));
    }
    rs.push_back(Tip(c + glm::vec3(0, r.y, 0), segments));
    b.Loft(rs, {color}, color, color);
}

// A cylinder (or cone frustum) along y from y0 to y1.
void Cylinder(B& b, glm::vec2 c, float y0, float y1, float r0, float r1, int n, const glm::vec4& side,
              const glm::vec4& cap, float phase = 0.0f) {
    b.Loft({B::Ellipse(c.x, y0, c.y, r0, r0, n, phase), B::Ellipse(c.x, y1, c.y, r1, r1, n, phase)}, {side}, cap, cap);
}

// A cone standing on y0 with its tip at y1.
void Cone(B& b, glm::vec2 c, float y0, float y1, float r, int n, const glm::vec4& side, float phase = 0.0f) {
    b.Loft({B::Ellipse(c.x, y0, c.y, r, r, n, phase), Tip({c.x, y1, c.y}, n)}, {side}, side, side);
}

// Two dark oval eyes on the −z side (the side the camera sees), centred at height y.
void Eyes(B& b, float y, float spread, float z, float size) {
    for (float s : {-1.0f, 1.0f}) {
        const size_t from = b.VertexCount();
        Ball(b, {0, 0, 0}, {size * 0.8f, size * 1.2f, size * 0.5f}, 6, 4, kInk);
        b.TransformFrom(from, glm::translate(glm::mat4(1.0f), {s * spread, y, z}));
        const size_t spark = b.VertexCount();
        Ball(b, {0, 0, 0}, glm::vec3(size * 0.24f), 4, 3, kWhite);
        b.TransformFrom(
            spark, glm::translate(glm::mat4(1.0f), {s * spread + size * 0.32f, y + size * 0.55f, z - size * 0.3f}));
    }
}

// ---- Course ----

std::shared_ptr<Mesh> Tile() {
    B b;
    const platform::Bounds box = LookBounds::Tile();
    b.BeveledBox(box.min, box.max, 0.14f, kWhite, Grey(0.78f));
    return b.Build("tile");
}

std::shared_ptr<Mesh> FinishPlatform() {
    B b;
    const platform::Bounds box = LookBounds::FinishPlatform();
    b.BeveledBox(box.min, box.max, 0.2f, Grey(0.97f), Grey(0.8f));
    // The chequered line across the road, where the finish trigger sits: the squares' tops and the line's
    // outer edges; their undersides (in the platform or facing down) and the sides where squares meet never show.
    const float y = box.max.y + 0.01f;
    const int cols = 14, rows = 2;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const float x0 = -7.0f + static_cast<float>(col), z0 = -2.5f + 0.5f * static_cast<float>(row);
            const glm::vec4 c = (row + col) % 2 == 0 ? kInk : kWhite;
            const unsigned edges = (col == 0 ? B::kLeft : 0u) | (col == cols - 1 ? B::kRight : 0u) |
                                   (row == 0 ? B::kFront : 0u) | (row == rows - 1 ? B::kBack : 0u);
            b.BoxFaces({x0, y - 0.02f, z0}, {x0 + 1.0f, y, z0 + 0.5f}, c, c, B::kTop | edges);
        }
    return b.Build("finish_platform");
}

std::shared_ptr<Mesh> Spike() {
    B b;
    // A warning-red plate with dark sides under the steel points, so spikes read apart from a plain tile
    // on every ground colour.
    const glm::vec4 warning{0.9f, 0.14f, 0.12f, 1.0f}, warningSide{0.32f, 0.05f, 0.05f, 1.0f};
    b.BeveledBox({-1.15f, kTileTop, -1.15f}, {1.15f, kTileTop + 0.16f, 1.15f}, 0.06f, warning, warningSide);
    // Tall, slender points, the middle one highest: they stand well clear of the tile, so a row of spikes reads
    // from far down the course. Darker steel below, a bright tip above.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const glm::vec2 c{-0.72f + 0.72f * static_cast<float>(i), -0.72f + 0.72f * static_cast<float>(j)};
            const bool middle = i == 1 && j == 1, corner = (i + j) % 2 == 0;
            const float h = middle ? 1.95f : corner ? 1.35f : 1.05f, r = middle ? 0.34f : 0.28f;
            const float y0 = kTileTop + 0.12f, phase = 0.3f * static_cast<float>(i + j);
            b.Loft({B::Ellipse(c.x, y0, c.y, r, r, 6, phase),
                    B::Ellipse(c.x, y0 + 0.45f * h, c.y, 0.55f * r, 0.55f * r, 6, phase), Tip({c.x, y0 + h, c.y}, 6)},
                   {Grey(0.5f), kWhite}, Grey(0.5f), kWhite);
        }
    return b.Build("spike");
}

std::shared_ptr<Mesh> Fire(int frame) {
    B b;
    const glm::vec4 ember{0.55f, 0.12f, 0.05f, 1.0f};
    const glm::vec4 red{1.0f, 0.28f, 0.08f, 1.0f}, orange{1.0f, 0.55f, 0.1f, 1.0f}, yellow{1.0f, 0.9f, 0.3f, 1.0f};
    b.BeveledBox({-1.05f, kTileTop, -1.05f}, {1.05f, kTileTop + 0.12f, 1.05f}, 0.05f, ember, Grey(0.2f));
    // Flame tongues: wavy cones leaning a little, their heights differ per frame so swapping frames flickers.
    // The tall licks above them are parts of their own (see the fire's template).
    const float heights[3][5] = {
        {1.25f, 0.85f, 1.0f, 0.7f, 0.9f}, {1.5f, 1.05f, 0.8f, 0.95f, 0.7f}, {1.05f, 1.1f, 0.85f, 0.65f, 1.1f}};
    const glm::vec2 spots[5] = {{0.0f, 0.0f}, {-0.55f, 0.35f}, {0.55f, 0.3f}, {-0.35f, -0.5f}, {0.45f, -0.45f}};
    for (int t = 0; t < 5; ++t) {
        const float h = heights[frame][t], r = t == 0 ? 0.55f : 0.38f;
        const glm::vec2 c = spots[t];
        const float lean = 0.15f * static_cast<float>(frame - 1) * (t % 2 == 0 ? 1.0f : -1.0f);
        const float y0 = kTileTop + 0.1f;
        b.Loft({Around(
                    y0, 7, [&](float a) { return r * (0.85f + 0.15f * std::sin(3.0f * a)); }, 0.0f, c),
                Around(
                    y0 + 0.35f * h, 7, [&](float a) { return 0.8f * r * (0.85f + 0.15f * std::sin(3.0f * a + 1.0f)); },
                    0.0f, c + glm::vec2(lean * 0.5f, 0.0f)),
                Around(
                    y0 + 0.7f * h, 7, [&](float) { return 0.4f * r; }, 0.5f, c + glm::vec2(lean, 0.0f)),
                Tip({c.x + lean * 1.5f, y0 + h, c.y}, 7)},
               {red, orange, yellow}, red, yellow);
    }
    return b.Build(frame == 0 ? "fire_0" : frame == 1 ? "fire_1" : "fire_2");
}

// One tall lick of flame, a unit high on its base: a twisting cone, orange at the root and pale yellow at the tip.
std::shared_ptr<Mesh> FireTongue() {
    B b;
    const glm::vec4 orange{1.0f, 0.5f, 0.08f, 1.0f}, yellow{1.0f, 0.86f, 0.25f, 1.0f}, pale{1.0f, 0.97f, 0.7f, 1.0f};
    b.Loft({B::Ellipse(0.0f, 0.0f, 0.0f, 0.3f, 0.3f, 6), B::Ellipse(0.04f, 0.35f, 0.0f, 0.25f, 0.25f, 6, 0.4f),
            B::Ellipse(-0.03f, 0.65f, 0.02f, 0.14f, 0.14f, 6, 0.8f), Tip({0.05f, 1.0f, 0.0f}, 6)},
           {orange, yellow, pale}, orange, pale);
    return b.Build("fire_tongue");
}

std::shared_ptr<Mesh> Ice(int frame) {
    B b;
    const glm::vec4 pale{0.85f, 0.96f, 1.0f, 1.0f}, blue{0.55f, 0.85f, 1.0f, 1.0f}, deep{0.35f, 0.65f, 0.95f, 1.0f};
    // A deep navy rim outlines the frozen plate, so ice reads apart from a pale or cyan ground.
    b.BeveledBox({-1.15f, kTileTop, -1.15f}, {1.15f, kTileTop + 0.14f, 1.15f}, 0.05f, pale, {0.1f, 0.2f, 0.45f, 1.0f});
    struct Shard {
        glm::vec2 c;
        float h, r, tiltX, tiltZ;
    };
    // Tall crystals, the middle one about two units high, so ice stands up out of its tile.
    const Shard shards[2][5] = {{{{0.0f, 0.0f}, 2.0f, 0.4f, 0.0f, 0.0f},
                                 {{-0.6f, 0.3f}, 1.3f, 0.28f, 0.0f, 18.0f},
                                 {{0.6f, 0.35f}, 1.15f, 0.26f, -10.0f, -20.0f},
                                 {{-0.4f, -0.55f}, 1.0f, 0.24f, 20.0f, 10.0f},
                                 {{0.5f, -0.5f}, 1.4f, 0.27f, 15.0f, -15.0f}},
                                {{{0.05f, 0.05f}, 2.05f, 0.38f, 5.0f, -4.0f},
                                 {{-0.62f, 0.25f}, 1.35f, 0.27f, -6.0f, 22.0f},
                                 {{0.58f, 0.4f}, 1.1f, 0.26f, -14.0f, -16.0f},
                                 {{-0.35f, -0.6f}, 1.05f, 0.24f, 24.0f, 6.0f},
                                 {{0.55f, -0.45f}, 1.3f, 0.27f, 10.0f, -20.0f}}};
    const glm::vec4 rim{0.97f, 1.0f, 1.0f, 1.0f};
    for (const Shard& s : shards[frame]) {
        const size_t from = b.VertexCount();
        // A hexagonal crystal with a pointed top, built at the origin then tilted into place; a bright band
        // where the point begins catches the eye like light on an edge.
        b.Loft({B::Ellipse(0, 0, 0, s.r * 0.8f, s.r * 0.8f, 6), B::Ellipse(0, 0.62f * s.h, 0, s.r, s.r, 6),
                B::Ellipse(0, 0.7f * s.h, 0, s.r * 0.92f, s.r * 0.92f, 6), Tip({0, s.h, 0}, 6)},
               {blue, rim, pale}, deep, pale);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), {s.c.x, kTileTop + 0.08f, s.c.y});
        m = glm::rotate(m, glm::radians(s.tiltX), {1, 0, 0});
        m = glm::rotate(m, glm::radians(s.tiltZ), {0, 0, 1});
        b.TransformFrom(from, m);
    }
    return b.Build(frame == 0 ? "ice_0" : "ice_1");
}

// A four-pointed sparkle facing the camera (in the xy plane, thin along z), a unit from tip to tip.
std::shared_ptr<Mesh> IceGlint() {
    B b;
    Ring front, back;
    for (int i = 0; i < 8; ++i) {
        const float a = kPi * 0.5f + kPi * static_cast<float>(i) / 4.0f;
        const float rr = i % 2 == 0 ? 0.5f : 0.09f;
        front.emplace_back(rr * std::cos(a), -0.04f, rr * std::sin(a));
        back.emplace_back(rr * std::cos(a), 0.04f, rr * std::sin(a));
    }
    b.Loft({front, back}, {Grey(0.9f)}, kWhite, kWhite);
    b.TransformFrom(0, glm::rotate(glm::mat4(1.0f), -kPi * 0.5f, {1, 0, 0}));
    return b.Build("ice_glint");
}

std::shared_ptr<Mesh> SawBase() {
    B b;
    const glm::vec4 yellow{1.0f, 0.8f, 0.15f, 1.0f};
    // A striped rail the blade runs in, lying on the tile.
    for (int i = 0; i < 6; ++i) {
        const float x0 = -1.1f + 0.3667f * static_cast<float>(i);
        b.Box({x0, kTileTop, -0.22f}, {x0 + 0.3667f, kTileTop + 0.14f, 0.22f}, i % 2 == 0 ? yellow : kInk);
    }
    b.Box({-1.1f, kTileTop + 0.14f, -0.06f}, {1.1f, kTileTop + 0.16f, 0.06f}, Grey(0.2f));
    return b.Build("saw_base");
}

std::shared_ptr<Mesh> SawBlade() {
    B b;
    // A big toothed disc in the xy plane (it spins about z), built along y and turned over. It is drawn wider
    // than the blade's hit box and sinks into its rail, so it towers over the tile; dark slots and a red hub
    // make its turning plain to see.
    const int teeth = 16;
    auto toothed = [&](float y) {
        Ring r;
        for (int i = 0; i < 2 * teeth; ++i) {
            const float a = kPi * static_cast<float>(i) / static_cast<float>(teeth);
            const float rr = i % 2 == 0 ? 1.25f : 1.02f;
            const float lag = i % 2 == 0 ? 0.09f : 0.0f;  // hooked teeth
            r.emplace_back(rr * std::cos(a + lag), y, rr * std::sin(a + lag));
        }
        return r;
    };
    b.Loft({toothed(-0.05f), toothed(0.05f)}, {Grey(0.6f)}, Grey(0.88f), Grey(0.88f));
    for (int i = 0; i < 3; ++i) {
        const size_t from = b.VertexCount();
        b.Box({0.38f, -0.07f, -0.07f}, {0.9f, 0.07f, 0.07f}, kInk);
        b.TransformFrom(from, glm::rotate(glm::mat4(1.0f), 2.0f * kPi * static_cast<float>(i) / 3.0f, {0, 1, 0}));
    }
    Cylinder(b, {0, 0}, -0.09f, 0.09f, 0.28f, 0.28f, 8, {0.55f, 0.08f, 0.08f, 1.0f}, {0.9f, 0.15f, 0.12f, 1.0f});
    b.TransformFrom(0, glm::rotate(glm::mat4(1.0f), kPi * 0.5f, {1, 0, 0}));
    return b.Build("saw_blade");
}

// ---- Tank phase ----

std::shared_ptr<Mesh> Brick(bool standing) {
    B b;
    const glm::vec3 h = 0.5f * LookBounds::BrickSize();
    b.BeveledBox(-h, h, 0.08f, kWhite, Grey(0.8f));
    if (standing) {
        // In its wall a brick is seen from above and from the tank's side only (the camera never gets below
        // a wall's bricks or past a standing wall): its bottom, back and back-bottom bevel never show.
        b.LeaveOutFacing(0, {0.0f, -1.0f, 0.0f});
        b.LeaveOutFacing(0, {0.0f, 0.0f, 1.0f});
        b.LeaveOutFacing(0, glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f)));
    }
    return b.Build(standing ? "brick_standing" : "brick");
}

std::shared_ptr<Mesh> Road() {
    B b;
    // One stretch of the tank road from 8 units before a wall to 22 past it, so stretches meet. The road
    // is only ever seen from above: undersides, the slab's sides (inside the kerbs) and the ends where
    // kerbs meet are left out; the outermost ends stay for the first and last stretch.
    const float z0 = -8.0f, z1 = 22.0f, top = kTileTop - 0.02f;
    const glm::vec4 surface{0.7f, 0.74f, 0.86f, 1.0f}, line = Grey(0.97f), kerbRed{1.0f, 0.32f, 0.36f, 1.0f};
    b.BoxFaces({-6.5f, top - 0.5f, z0}, {6.5f, top, z1}, Grey(0.5f), surface, B::kTop | B::kFront | B::kBack);
    constexpr int kKerbs = 15;
    for (int i = 0; i < kKerbs; ++i) {
        const float za = z0 + 2.0f * static_cast<float>(i);
        const unsigned ends = (i == 0 ? B::kFront : 0u) | (i == kKerbs - 1 ? B::kBack : 0u);
        for (float s : {-1.0f, 1.0f}) {
            const float xa = s < 0 ? -7.0f : 6.5f;
            b.BoxFaces({xa, top - 0.5f, za}, {xa + 0.5f, top + 0.08f, za + 2.0f}, Grey(0.6f),
                       i % 2 == 0 ? kerbRed : line, B::kLeft | B::kRight | B::kTop | ends);
            if (i % 2 == 0)
                b.BoxFaces({s * 2.2f - 0.12f, top, za + 0.4f}, {s * 2.2f + 0.12f, top + 0.01f, za + 1.6f}, line, line,
                           B::kAllFaces & ~B::kBottom);
        }
    }
    return b.Build("road");
}

std::shared_ptr<Mesh> Coin() {
    B b;
    const glm::vec4 face = kWhite, rim = Grey(0.78f), emboss = Grey(0.9f);
    // A disc facing ±z: rim profile built along y, then turned over.
    b.Loft({B::Ellipse(0, -0.07f, 0, 0.43f, 0.43f, 16), B::Ellipse(0, -0.05f, 0, 0.5f, 0.5f, 16),
            B::Ellipse(0, 0.05f, 0, 0.5f, 0.5f, 16), B::Ellipse(0, 0.07f, 0, 0.43f, 0.43f, 16)},
           {rim, rim, rim}, face, face);
    // A raised star on both faces. Each star's foot sinks into the disc, so its cap there never shows.
    for (float s : {-1.0f, 1.0f}) {
        const float y0 = s * 0.06f, y1 = s * 0.1f;
        Ring lo, hi;
        for (int i = 0; i < 10; ++i) {
            const float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
            const float rr = i % 2 == 0 ? 0.24f : 0.1f;
            lo.emplace_back(rr * std::cos(a), y0, rr * std::sin(a));
            hi.emplace_back(rr * std::cos(a), y1, rr * std::sin(a));
        }
        const size_t from = b.VertexCount();
        b.Loft({lo, hi}, {emboss}, emboss, emboss);
        b.LeaveOutFacing(from, {0.0f, -s, 0.0f});
    }
    b.TransformFrom(0, glm::rotate(glm::mat4(1.0f), kPi * 0.5f, {1, 0, 0}));
    return b.Build("coin");
}

std::shared_ptr<Mesh> Magnet() {
    B b;
    const glm::vec4 red{1.0f, 0.18f, 0.2f, 1.0f}, silver = Grey(0.88f);
    // A U in the xy plane: the path runs down the left leg, round the bend and up the right leg.
    const float w = 0.26f, d = 0.15f, rMid = 0.32f;
    std::vector<Ring> rings;
    std::vector<glm::vec4> bands;
    auto section = [&](glm::vec2 p, glm::vec2 out) {
        rings.push_back({{p.x - out.x * w / 2, p.y - out.y * w / 2, -d},
                         {p.x + out.x * w / 2, p.y + out.y * w / 2, -d},
                         {p.x + out.x * w / 2, p.y + out.y * w / 2, d},
                         {p.x - out.x * w / 2, p.y - out.y * w / 2, d}});
    };
    section({-rMid, 0.45f}, {-1, 0});
    section({-rMid, 0.2f}, {-1, 0});
    bands.push_back(silver);
    section({-rMid, 0.0f}, {-1, 0});
    bands.push_back(red);
    for (int i = 1; i <= 6; ++i) {
        const float a = kPi + kPi * static_cast<float>(i) / 6.0f;
        section({rMid * std::cos(a), rMid * std::sin(a)}, {std::cos(a), std::sin(a)});
        bands.push_back(red);
    }
    section({rMid, 0.2f}, {1, 0});
    bands.push_back(red);
    section({rMid, 0.45f}, {1, 0});
    bands.push_back(silver);
    b.Loft(rings, bands, silver, silver);
    return b.BuildFitted("magnet", LookBounds::MagnetPickup());
}

std::shared_ptr<Mesh> Bullet() {
    B b;
    Ball(b, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, 8, 5, kWhite);
    return b.Build("bullet");
}

// Tracks on both sides: long slabs with rounded ends and darker wheels.
void Tracks(B& b, float halfWidth, float trackWidth, float length, float height) {
    for (float s : {-1.0f, 1.0f}) {
        const float x0 = s > 0 ? halfWidth - trackWidth : -halfWidth, x1 = x0 + trackWidth;
        b.BeveledBox({x0, 0.0f, -length / 2}, {x1, height, length / 2}, 0.12f, Grey(0.32f), Grey(0.22f));
        for (int i = 0; i < 4; ++i) {
            const size_t from = b.VertexCount();
            Cylinder(b, {0, 0}, -0.04f, 0.04f, height * 0.32f, height * 0.32f, 8, Grey(0.5f), Grey(0.6f));
            const float z = -length / 2 + length * (0.15f + 0.233f * static_cast<float>(i));
            glm::mat4 m = glm::translate(glm::mat4(1.0f), {s > 0 ? x1 + 0.03f : x0 - 0.03f, height * 0.45f, z});
            b.TransformFrom(from, glm::rotate(m, kPi * 0.5f, {0, 0, 1}));
        }
    }
}

// A barrel along +z from the turret at (x, y, z0).
void Barrel(B& b, float x, float y, float z0, float length, float r, bool brake) {
    const size_t from = b.VertexCount();
    Cylinder(b, {0, 0}, 0.0f, length, r, r * 0.9f, 8, Grey(0.7f), Grey(0.3f));
    if (brake) Cylinder(b, {0, 0}, length - 0.35f, length, r * 1.5f, r * 1.5f, 8, Grey(0.55f), Grey(0.25f));
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {x, y, z0});
    b.TransformFrom(from, glm::rotate(m, kPi * 0.5f, {1, 0, 0}));
}

std::shared_ptr<Mesh> Tank(std::string_view name) {
    B b;
    const glm::vec4 body = kWhite, rim = Grey(0.82f), hatch = Grey(0.6f);
    if (name == "tank_heavy") {
        Tracks(b, 1.6f, 0.7f, 4.0f, 0.75f);
        b.BeveledBox({-1.25f, 0.45f, -1.9f}, {1.25f, 1.05f, 1.8f}, 0.14f, body, rim);
        b.BeveledBox({-0.95f, 1.05f, -1.1f}, {0.95f, 1.6f, 0.6f}, 0.14f, body, rim);
        Cylinder(b, {-0.4f, -0.6f}, 1.6f, 1.75f, 0.25f, 0.22f, 8, hatch, hatch);
        Barrel(b, 0.0f, 1.32f, 0.5f, 2.1f, 0.2f, false);
    } else if (name == "tank_armored") {
        Tracks(b, 1.6f, 0.55f, 3.9f, 0.7f);
        // Sloped hull: wide at the belt, narrower on top.
        b.Loft({B::Ellipse(0, 0.35f, 0, 1.5f, 2.0f, 4, kPi / 4), B::Ellipse(0, 0.85f, 0, 1.62f, 2.15f, 4, kPi / 4),
                B::Ellipse(0, 1.05f, -0.1f, 1.25f, 1.75f, 4, kPi / 4)},
               {rim, body}, rim, body);
        b.Loft({B::Ellipse(0, 1.05f, -0.4f, 0.9f, 0.95f, 6), B::Ellipse(0, 1.5f, -0.4f, 0.7f, 0.75f, 6)}, {body}, body,
               rim);
        Barrel(b, 0.0f, 1.28f, 0.3f, 2.4f, 0.13f, true);
    } else if (name == "tank_titan") {
        Tracks(b, 1.6f, 0.6f, 4.1f, 0.8f);
        b.BeveledBox({-1.0f, 0.5f, -2.0f}, {1.0f, 1.0f, 1.9f}, 0.12f, body, rim);
        b.BeveledBox({-1.6f, 0.75f, -1.7f}, {1.6f, 0.9f, 1.6f}, 0.05f, rim, rim);  // side skirts
        b.Loft(
            {B::Ellipse(0, 1.0f, -0.5f, 1.1f, 1.2f, 8, kPi / 8), B::Ellipse(0, 1.45f, -0.5f, 1.05f, 1.15f, 8, kPi / 8),
             B::Ellipse(0, 1.75f, -0.5f, 0.7f, 0.8f, 8, kPi / 8)},
            {body, rim}, body, body);
        Barrel(b, -0.32f, 1.38f, 0.35f, 2.0f, 0.15f, true);
        Barrel(b, 0.32f, 1.38f, 0.35f, 2.0f, 0.15f, true);
    } else {  // the starter: small and friendly, round turret
        Tracks(b, 1.6f, 0.6f, 3.7f, 0.7f);
        b.BeveledBox({-1.1f, 0.4f, -1.7f}, {1.1f, 0.95f, 1.6f}, 0.16f, body, rim);
        b.Loft({B::Ellipse(0, 0.95f, -0.3f, 0.85f, 0.85f, 10), B::Ellipse(0, 1.3f, -0.3f, 0.8f, 0.8f, 10),
                B::Ellipse(0, 1.5f, -0.3f, 0.55f, 0.55f, 10)},
               {body, rim}, body, body);
        Barrel(b, 0.0f, 1.2f, 0.4f, 1.9f, 0.14f, false);
    }
    return b.BuildFitted(std::string(name).c_str(), LookBounds::TankModel());
}

// ---- Characters (fitted to the character box; eyes face the camera behind them) ----

std::shared_ptr<Mesh> Character(std::string_view name) {
    B b;
    const char* meshName = "character_ball";
    platform::Bounds box = LookBounds::Character();
    if (name == "character_cube") {
        meshName = "character_cube";
        box = LookBounds::BoxyCharacter();
        b.BeveledBox({-0.45f, -0.45f, -0.45f}, {0.45f, 0.45f, 0.45f}, 0.09f, kWhite, Grey(0.85f));
        Eyes(b, 0.08f, 0.17f, -0.45f, 0.09f);
    } else if (name == "character_flame") {
        meshName = "character_flame";
        // A round-bottomed drop whose top curls into a tip, with a small lick on each side.
        std::vector<Ring> rs;
        rs.push_back(Tip({0, -0.5f, 0}, 10));
        const float prof[][3] = {{-0.43f, 0.28f, 0.0f}, {-0.28f, 0.43f, 0.0f}, {-0.06f, 0.47f, 0.0f},
                                 {0.14f, 0.4f, 0.02f},  {0.3f, 0.27f, 0.05f},  {0.42f, 0.14f, 0.08f}};
        for (const auto& p : prof) rs.push_back(B::Ellipse(p[2], p[0], 0.0f, p[1], p[1], 10));
        rs.push_back(Tip({0.14f, 0.62f, 0.0f}, 10));
        b.Loft(rs, {kWhite, kWhite, kWhite, Grey(0.96f), Grey(0.92f), Grey(0.9f), Grey(0.88f)}, kWhite, kWhite);
        for (float s : {-1.0f, 1.0f})
            b.Loft({B::Ellipse(s * 0.3f, -0.05f, 0.0f, 0.12f, 0.12f, 6),
                    B::Ellipse(s * 0.38f, 0.12f, 0.0f, 0.08f, 0.08f, 6), Tip({s * 0.5f, 0.32f, 0.0f}, 6)},
                   {Grey(0.95f), Grey(0.9f)}, kWhite, kWhite);
        Eyes(b, -0.1f, 0.15f, -0.43f, 0.085f);
    } else if (name == "character_snowball") {
        meshName = "character_snowball";
        Ball(b, {0, -0.18f, 0}, {0.34f, 0.32f, 0.34f}, 12, 7, kWhite);
        Ball(b, {0, 0.26f, 0}, {0.25f, 0.24f, 0.25f}, 12, 7, kWhite);
        const size_t nose = b.VertexCount();
        Cone(b, {0, 0}, 0.0f, 0.18f, 0.05f, 6, {1.0f, 0.55f, 0.2f, 1.0f});
        b.TransformFrom(nose, glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0.24f, -0.22f}), -kPi * 0.5f, {1, 0, 0}));
        Eyes(b, 0.32f, 0.09f, -0.2f, 0.05f);
        for (int i = 0; i < 2; ++i)
            Ball(b, {0, -0.12f - 0.16f * static_cast<float>(i), -0.33f}, glm::vec3(0.04f), 5, 3, kInk);
    } else if (name == "character_blob") {
        meshName = "character_blob";
        std::vector<Ring> rs;
        rs.push_back(Around(-0.5f, 12, [](float a) { return 0.42f + 0.06f * std::sin(4.0f * a); }));
        const float prof[][2] = {{-0.38f, 0.5f}, {-0.1f, 0.45f}, {0.15f, 0.36f}, {0.33f, 0.22f}};
        for (auto& p : prof) rs.push_back(B::Ellipse(0, p[0], 0, p[1], p[1], 12));
        rs.push_back(Tip({0, 0.45f, 0}, 12));
        b.Loft(rs, {kWhite}, Grey(0.85f), kWhite);
        Ball(b, {0.0f, 0.46f, 0.0f}, glm::vec3(0.06f), 6, 4, Grey(0.9f));
        Eyes(b, 0.0f, 0.15f, -0.4f, 0.09f);
    } else if (name == "character_star") {
        meshName = "character_star";
        // A chunky five-point star standing upright, thick along z.
        Ring front, mid, back;
        for (int i = 0; i < 10; ++i) {
            const float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
            const float rr = i % 2 == 0 ? 0.5f : 0.24f;
            front.emplace_back(rr * std::cos(a), -0.2f, rr * std::sin(a));
            mid.emplace_back(rr * 1.04f * std::cos(a), 0.0f, rr * 1.04f * std::sin(a));
            back.emplace_back(rr * std::cos(a), 0.2f, rr * std::sin(a));
        }
        b.Loft({front, mid, back}, {Grey(0.9f), Grey(0.9f)}, kWhite, kWhite);
        b.TransformFrom(0, glm::rotate(glm::mat4(1.0f), -kPi * 0.5f, {1, 0, 0}));
        Eyes(b, 0.02f, 0.1f, -0.2f, 0.07f);
    } else if (name == "character_crown") {
        meshName = "character_crown";
        box = LookBounds::BoxyCharacter();
        Ball(b, {0, -0.12f, 0}, {0.4f, 0.34f, 0.4f}, 12, 7, kWhite);
        // The crown: a band with five points on top of the head.
        const float y0 = 0.14f, y1 = 0.3f;
        b.Loft({B::Ellipse(0, y0, 0, 0.26f, 0.26f, 10), B::Ellipse(0, y1, 0, 0.28f, 0.28f, 10)}, {Grey(0.85f)},
               Grey(0.85f), Grey(0.85f));
        for (int i = 0; i < 5; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
            Cone(b, {0.22f * std::cos(a), 0.22f * std::sin(a)}, y1 - 0.01f, y1 + 0.16f, 0.07f, 5, Grey(0.85f));
            Ball(b, {0.22f * std::cos(a), y1 + 0.17f, 0.22f * std::sin(a)}, glm::vec3(0.035f), 5, 3,
                 {1.0f, 0.35f, 0.4f, 1.0f});
        }
        Eyes(b, -0.06f, 0.13f, -0.36f, 0.075f);
    } else if (name == "character_ninja") {
        meshName = "character_ninja";
        Ball(b, {0, 0, 0}, glm::vec3(0.5f), 12, 8, kWhite);
        // The mask band with two bright eyes and the knot tails behind.
        b.Loft({B::Ellipse(0, -0.02f, 0, 0.505f, 0.505f, 12), B::Ellipse(0, 0.2f, 0, 0.47f, 0.47f, 12)}, {Grey(0.25f)},
               Grey(0.25f), Grey(0.25f));
        for (float s : {-1.0f, 1.0f}) {
            Ball(b, {s * 0.16f, 0.09f, -0.46f}, {0.08f, 0.045f, 0.04f}, 6, 3, kWhite);
            b.Box({s * 0.12f - 0.04f, 0.02f, 0.45f}, {s * 0.12f + 0.04f, 0.16f, 0.62f}, Grey(0.25f));
        }
    } else {
        Ball(b, {0, 0, 0}, glm::vec3(0.5f), 14, 9, kWhite);
        Eyes(b, 0.08f, 0.16f, -0.44f, 0.09f);
        // Rosy cheeks.
        for (float s : {-1.0f, 1.0f})
            Ball(b, {s * 0.27f, -0.08f, -0.4f}, {0.07f, 0.04f, 0.03f}, 6, 3, {1.0f, 0.55f, 0.6f, 1.0f});
    }
    return b.BuildFitted(meshName, box);
}

// ---- Scenery and effects ----

std::shared_ptr<Mesh> SceneryBlock() {
    B b;
    // A pillar with a lighter cap band near the top, so the tall pieces read as towers. The pillar's top
    // lies inside the band and its foot is far below every camera: neither is drawn.
    b.BeveledBox({-0.5f, 0.0f, -0.5f}, {0.5f, 0.9f, 0.5f}, 0.06f, Grey(0.92f), Grey(0.9f));
    b.LeaveOutFacing(0, {0.0f, 1.0f, 0.0f});
    b.LeaveOutFacing(0, {0.0f, -1.0f, 0.0f});
    b.BeveledBox({-0.56f, 0.9f, -0.56f}, {0.56f, 1.0f, 0.56f}, 0.03f, kWhite, kWhite);
    return b.Build("scenery_block");
}

std::shared_ptr<Mesh> Debris() {
    B b;
    b.BeveledBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.15f, kWhite, Grey(0.85f));
    return b.Build("fx_debris");
}

std::shared_ptr<Mesh> Puff() {
    B b;
    Ball(b, {0, 0, 0}, glm::vec3(0.5f), 7, 4, kWhite);
    return b.Build("fx_puff");
}

std::shared_ptr<Mesh> Shard() {
    B b;
    b.Loft({Tip({0, -0.5f, 0}, 5), B::Ellipse(0, -0.1f, 0, 0.22f, 0.22f, 5), Tip({0, 0.5f, 0}, 5)},
           {kWhite, Grey(0.85f)}, kWhite, kWhite);
    return b.Build("fx_shard");
}

std::shared_ptr<Mesh> Confetti() {
    B b;
    // A few paper chips in different colours, so one burst shows them all as they tumble.
    const glm::vec4 colors[5] = {{1.0f, 0.3f, 0.45f, 1},
                                 {1.0f, 0.85f, 0.2f, 1},
                                 {0.3f, 0.85f, 0.45f, 1},
                                 {0.3f, 0.6f, 1.0f, 1},
                                 {0.75f, 0.4f, 1.0f, 1}};
    for (int i = 0; i < 5; ++i) {
        const size_t from = b.VertexCount();
        b.Box({-0.25f, -0.02f, -0.14f}, {0.25f, 0.02f, 0.14f}, colors[i]);
        glm::mat4 m = glm::translate(
            glm::mat4(1.0f), {0.9f * std::cos(1.3f * static_cast<float>(i)), 0.5f * static_cast<float>(i % 3) - 0.5f,
                              0.9f * std::sin(1.3f * static_cast<float>(i))});
        m = glm::rotate(m, 0.9f * static_cast<float>(i),
                        glm::normalize(glm::vec3(1.0f, 0.5f, 0.2f * static_cast<float>(i))));
        b.TransformFrom(from, m);
    }
    return b.Build("fx_confetti");
}

std::shared_ptr<Mesh> Make(std::string_view name) {
    if (name == "tile") return Tile();
    if (name == "finish_platform") return FinishPlatform();
    if (name == "spike") return Spike();
    if (name == "fire_0") return Fire(0);
    if (name == "fire_1") return Fire(1);
    if (name == "fire_2") return Fire(2);
    if (name == "fire_tongue") return FireTongue();
    if (name == "ice_0") return Ice(0);
    if (name == "ice_1") return Ice(1);
    if (name == "ice_glint") return IceGlint();
    if (name == "saw_base") return SawBase();
    if (name == "saw_blade") return SawBlade();
    if (name == "square") return Mesh::Quad({3.6f, 3.6f});
    if (name == "brick") return Brick(false);
    if (name == "brick_standing") return Brick(true);
    if (name == "coin") return Coin();
    if (name == "road") return Road();
    if (name == "coin_pickup") {
        const platform::Bounds box = LookBounds::CoinPickup();
        return Mesh::Box(box.Size());
    }
    if (name == "magnet") return Magnet();
    if (name == "bullet") return Bullet();
    if (name.rfind("tank_", 0) == 0) return Tank(name);
    if (name == "scenery_block") return SceneryBlock();
    if (name == "backdrop") return Mesh::Quad({400.0f, 400.0f});
    if (name == "fx_debris") return Debris();
    if (name == "fx_puff") return Puff();
    if (name == "fx_shard") return Shard();
    if (name == "fx_confetti") return Confetti();
    if (name.rfind("character_", 0) == 0) return Character(name);
    return Mesh::Box();
}

}  // namespace

std::shared_ptr<platform::Mesh> ProceduralMeshes::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<platform::Mesh>, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto mesh = Make(name);
    cache.emplace(std::string(name), mesh);
    return mesh;
}

const std::vector<std::string_view>& ProceduralMeshes::Names() {
    static const std::vector<std::string_view> names = {"tile",
                                                        "finish_platform",
                                                        "spike",
                                                        "fire_0",
                                                        "fire_1",
                                                        "fire_2",
                                                        "ice_0",
                                                        "ice_1",
                                                        "saw_base",
                                                        "saw_blade",
                                                        "square",
                                                        "brick",
                                                        "brick_standing",
                                                        "road",
                                                        "coin",
                                                        "coin_pickup",
                                                        "magnet",
                                                        "bullet",
                                                        "tank_basic",
                                                        "tank_heavy",
                                                        "tank_armored",
                                                        "tank_titan",
                                                        "scenery_block",
                                                        "backdrop",
                                                        "fx_debris",
                                                        "fx_puff",
                                                        "fx_shard",
                                                        "fx_confetti",
                                                        "character_ball",
                                                        "character_cube",
                                                        "character_flame",
                                                        "character_snowball",
                                                        "character_blob",
                                                        "character_star",
                                                        "character_crown",
                                                        "character_ninja",
                                                        "fire_tongue",
                                                        "ice_glint"};
    return names;
}

}  // namespace Drovane
