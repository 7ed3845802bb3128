// Which boxes a camera's clip volume may show: only those wholly outside one plane are left out.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Frustum.h"

namespace {

struct FrustumCase {
    const char* name;
    glm::vec3 center;
    glm::vec3 size;
    bool mayShow;
};
void PrintTo(const FrustumCase& c, std::ostream* os) { *os << c.name; }

class FrustumCull : public ::testing::TestWithParam<FrustumCase> {};

// A camera at the origin looking along +z, 60° tall, 9:16, near 0.3 and far 100, as the game builds it.
TEST_P(FrustumCull, KeepsEveryBoxThatReachesTheClipVolume) {
    const FrustumCase& c = GetParam();
    const glm::mat4 projection = glm::perspectiveLH_ZO(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 100.0f);
    const platform::Frustum frustum = platform::Frustum::FromViewProjection(projection);
    EXPECT_EQ(frustum.MayShow(platform::Bounds::FromCenterSize(c.center, c.size)), c.mayShow);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FrustumCull,
    ::testing::Values(FrustumCase{"Ahead", {0, 0, 10}, {1, 1, 1}, true},
                      FrustumCase{"Behind", {0, 0, -5}, {1, 1, 1}, false},
                      // Half a unit still inside the left edge at depth 10 (the edge is at x ≈ −3.25).
                      FrustumCase{"StraddlingTheLeftEdge", {-3.5f, 0, 10}, {1, 1, 1}, true},
                      FrustumCase{"PastTheLeftEdge", {-5, 0, 10}, {1, 1, 1}, false},
                      FrustumCase{"AboveTheTopEdge", {0, 8, 10}, {1, 1, 1}, false},
                      FrustumCase{"BeyondTheFarPlane", {0, 0, 102}, {1, 1, 1}, false},
                      FrustumCase{"ReachingBackOverTheFarPlane", {0, 0, 100.4f}, {1, 1, 1}, true},
                      // A long road from behind the camera to far ahead: its near end is cut, the rest shows.
                      FrustumCase{"RoadUnderTheCamera", {0, -2, 20}, {6, 0.2f, 80}, true},
                      // Big enough to hold the whole volume: every corner is outside, yet it shows.
                      FrustumCase{"EnclosingTheCamera", {0, 0, 0}, {400, 400, 400}, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
