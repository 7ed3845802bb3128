// Exactness of the box tests behind every query: cases where bounding boxes would give the wrong answer.
#include "platform/physics/OrientedBox.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

glm::quat AboutAxis(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

bool AabbsMeet(const OrientedBox& a, const OrientedBox& b) {
    glm::vec3 amin, amax, bmin, bmax;
    a.Bounds(amin, amax);
    b.Bounds(bmin, bmax);
    return glm::all(glm::lessThanEqual(amin, bmax)) && glm::all(glm::lessThanEqual(bmin, amax));
}

struct OverlapCase {
    const char* name;
    OrientedBox a, b;
    bool overlaps;
};

TEST(OrientedBoxTest, OverlapIsExactForTouchingRotatedAndEdgeOnBoxes) {
    const glm::vec3 half(0.5f);
    const glm::quat none(1, 0, 0, 0);
    const glm::vec3 y(0, 1, 0), z(0, 0, 1);
    const OverlapCase cases[] = {
        {"faces touching", OrientedBox::Make({0, 0, 0}, none, half), OrientedBox::Make({1, 0, 0}, none, half), true},
        {"small gap", OrientedBox::Make({0, 0, 0}, none, half), OrientedBox::Make({1.01f, 0, 0}, none, half), false},
        {"contained", OrientedBox::Make({0, 0, 0}, none, glm::vec3(5)), OrientedBox::Make({1, 1, 1}, none, half), true},
        // Bounding boxes meet, the diagonal face of the turned box keeps them apart.
        {"turned 45 deg, corner gap", OrientedBox::Make({0, 0, 0}, none, half),
         OrientedBox::Make({1.1f, 0, 1.1f}, AboutAxis(45, y), half), false},
        {"turned 45 deg, corner in", OrientedBox::Make({0, 0, 0}, none, half),
         OrientedBox::Make({0.9f, 0, 0.0f}, AboutAxis(45, y), half), true},
        // Two diamonds whose crossing edges are the nearest features: only an edge×edge axis separates.
        {"edge on edge, apart", OrientedBox::Make({0, 0, 0}, AboutAxis(45, z), glm::vec3(1)),
         OrientedBox::Make({2.9f, 0, 0}, AboutAxis(45, y), glm::vec3(1)), false},
        {"edge on edge, crossing", OrientedBox::Make({0, 0, 0}, AboutAxis(45, z), glm::vec3(1)),
         OrientedBox::Make({2.75f, 0, 0}, AboutAxis(45, y), glm::vec3(1)), true},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps) << c.name;
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps) << c.name << " (swapped)";
    }
    // The corner gap is what a bounding-box test gets wrong; the edge case is what face axes alone get wrong.
    EXPECT_TRUE(AabbsMeet(cases[3].a, cases[3].b));
}

struct RayCase {
    const char* name;
    glm::vec3 origin, dir;
    float maxDistance;
    bool hits;
    float distance;
    glm::vec3 normal;
};

TEST(OrientedBoxTest, RayReportsEntryDistanceAndFaceAndIgnoresBoxesItStartsIn) {
    const OrientedBox box = OrientedBox::Make({0, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(0.5f));
    const RayCase cases[] = {
        {"head on", {0, 0, -5}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
        {"from above", {0.2f, 3, 0.1f}, {0, -1, 0}, 100, true, 2.5f, {0, 1, 0}},
        {"too short", {0, 0, -5}, {0, 0, 1}, 4.4f, false, 0, {}},
        {"just long enough", {0, 0, -5}, {0, 0, 1}, 4.5f, true, 4.5f, {0, 0, -1}},
        {"pointing away", {0, 0, -5}, {0, 0, -1}, 100, false, 0, {}},
        {"passing by", {0.6f, 0, -5}, {0, 0, 1}, 100, false, 0, {}},
        {"starts inside", {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
        {"starts on the face, going in", {0, 0, -0.5f}, {0, 0, 1}, 100, true, 0.0f, {0, 0, -1}},
        {"starts on the face, going out", {0, 0, 0.5f}, {0, 0, 1}, 100, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        float t = -1;
        glm::vec3 n(0);
        ASSERT_EQ(box.Raycast(c.origin, c.dir, c.maxDistance, t, n), c.hits) << c.name;
        if (!c.hits) continue;
        EXPECT_NEAR(t, c.distance, 1e-5f) << c.name;
        EXPECT_NEAR(glm::distance(n, c.normal), 0.0f, 1e-5f) << c.name;
    }
    // Turned 45° about y: the ray meets the vertical edge at √½ from the centre, not the bounding box face.
    const OrientedBox turned = OrientedBox::Make({0, 0, 0}, AboutAxis(45, {0, 1, 0}), glm::vec3(0.5f));
    float t;
    glm::vec3 n;
    ASSERT_TRUE(turned.Raycast({0, 0, -5}, {0, 0, 1}, 100, t, n));
    EXPECT_NEAR(t, 5.0f - glm::root_two<float>() * 0.5f, 1e-5f);
    // Turned about z, the box is a diamond across the ray's path: inside its bounds, outside the box.
    const OrientedBox diamond = OrientedBox::Make({0, 0, 0}, AboutAxis(45, {0, 0, 1}), glm::vec3(0.5f));
    EXPECT_FALSE(diamond.Raycast({0.6f, 0.6f, -5}, {0, 0, 1}, 100, t, n));
    EXPECT_TRUE(diamond.Raycast({0.3f, 0.3f, -5}, {0, 0, 1}, 100, t, n));
}

}  // namespace
}  // namespace platform
