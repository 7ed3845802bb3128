// Queries on layers with few colliders test them one by one; every answer must equal the broadphase walk's.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "tests/platform/physics/PhysicsTestSupport.h"

namespace {

using platform::BoxCollider;
using platform::LayerMask;
using platform::RaycastHit;
using platform::Rigidbody;

// Builds one scene whose layers differ in how many colliders they hold, then asks each question
// twice, with layer queries off and on. The two answers must agree with each other and with the
// expected names written in the case. SetUp places the colliders and steps the engine once before
// any query, and the two Both overloads do the switching and comparing. The brick layer gets 60
// boxes, while kEmpty gets none, so a query on it must come back empty.
constexpr int kBricks = 1, kWalls = 2, kRiders = 3, kEmpty = 4;

// The names in expected are compared in order, so a case also fixes the order of the answer.
// Leaving out rotation gives an axis-aligned query box.
struct BoxCase {
    const char* name;
    glm::vec3 center, halfExtents;
    LayerMask mask;
    std::vector<std::string> expected;
    glm::quat rotation = glm::quat(1, 0, 0, 0);
};

// An empty expected name means the ray must hit nothing.
struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    float reach;
    LayerMask mask;
    std::string expected;
};

// A wall of bricks (too many for one-by-one tests), a few walls and riders, and bodies out of the
// broadphase: one frozen, one flying on its own below everything.
class LayerQueryTest : public kxtest::PhysicsFixture {
protected:
    void SetUp() override {
        // Unit cubes edge to edge: centres run from -4.5 to 4.5 in x and 0.5 to 5.5 in y, with the
        // front face at z 19.5.
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 6; ++y) Box("brick", {static_cast<float>(x) - 4.5f, static_cast<float>(y) + 0.5f, 20}, glm::vec3(1), kBricks);
        // Sizes are full extents, so this wall spans z 9.5 to 10.5; the touching and reach cases
        // are built on those two faces.
        Box("wall near", {0, 1, 10}, {6, 2, 1}, kWalls);
        Box("wall twin", {0, 1, 10}, {6, 2, 1}, kWalls);  // same box, made later: loses every tie
        Box("wall far", {0, 1, 30}, {6, 2, 1}, kWalls);
        // At 45 degrees its bounding box reaches (2 + 0.5) * 0.707 = 1.77 from the centre in x and
        // z, leaving corners the wall itself does not fill.
        BoxCollider* turned = Box("wall turned", {10, 1, 10}, {4, 2, 1}, kWalls);
        turned->transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
        Box("tank", {0, 0.5f, 0}, {2, 1, 3}, kRiders);
        // Filed under the bricks, then moved: the query must see its layer as it is now.
        Box("moved to the walls", {-10, 1, 10}, {2, 2, 1}, kBricks)->layer = kWalls;
        // The reverse move. It goes to layer 5 rather than kEmpty, which has to stay without
        // colliders.
        Box("moved away", {0, 1, 5}, {2, 2, 1}, kWalls)->layer = kEmpty + 1;
        // Switched off: out of every answer though its fixed box is kept for the slot's next user.
        Box("switched off", {0, 1, 7}, {2, 2, 1}, kWalls)->SetEnabled(false);
        // Stands at z 7.5 to 8.5, in front of the near wall, so a wall ray from the origin would
        // show it if it were wrongly counted.
        Box("off-range layer", {0, 1, 8}, {2, 2, 1}, 40);

        BoxCollider* frozen = Box("frozen", {0, 1, 40}, {2, 2, 1}, kWalls);
        frozen->Owner().AddComponent<Rigidbody>()->SetFrozen(true);
        BoxCollider* flying = Box("flying", {0, -30, 10}, {2, 2, 1}, kWalls);
        flyer = flying->Owner().AddComponent<Rigidbody>();
        engine.Tick(0.02f);  // one step: the low body leaves the world and flies on
    }

    // Returns the answer with layer queries on. As it is also checked against the walk's,
    // comparing the result with the expected names holds both ways to them.
    std::vector<std::string> Both(const BoxCase& c) {
        world.SetLayerQueries(false);
        const auto walked = Overlap(c.center, c.halfExtents, c.mask, c.rotation);
        world.SetLayerQueries(true);
        const auto filed = Overlap(c.center, c.halfExtents, c.mask, c.rotation);
        EXPECT_EQ(filed, walked) << c.name;
        return filed;
    }

    // Compares collider pointers as well as the returned name, because all bricks share one name
    // and a different brick would otherwise pass.
    std::string Both(const RayCase& c) {
        RaycastHit walked, filed;
        world.SetLayerQueries(false);
        const bool hitWalked = world.Raycast(c.origin, c.direction, c.reach, c.mask, walked);
        world.SetLayerQueries(true);
        const bool hitFiled = world.Raycast(c.origin, c.direction, c.reach, c.mask, filed);
        EXPECT_EQ(hitFiled, hitWalked) << c.name;
        // Details are compared only when both ways hit; a disagreement has already been reported
        // above.
        if (!hitFiled || !hitWalked) return "";
        EXPECT_EQ(filed.collider, walked.collider) << c.name;
        // Bit for bit: the same exact test decides, only the candidates come another way.
        EXPECT_EQ(filed.distance, walked.distance) << c.name;
        EXPECT_EQ(filed.point, walked.point) << c.name;
        EXPECT_EQ(filed.normal, walked.normal) << c.name;
        return filed.collider->Owner().Name();
    }

    // Kept so that a case can aim at where the body is after the step, not where it was placed.
    Rigidbody* flyer = nullptr;
};

TEST_F(LayerQueryTest, BoxQueriesOnFewCollidersMatchTheBroadphaseWalk) {
    using N = std::vector<std::string>;
    const LayerMask walls = LayerMask::Of(kWalls), riders = LayerMask::Of(kRiders);
    // The touching box starts at 11 - 0.5 = 10.5, exactly the wall's back face; at 11.02 a gap of
    // 0.02 remains. The box at (11.5, 11.5) lies inside the turned wall's bounding box, but about
    // 2.1 from its centre across a half thickness of 0.5, so only an exact test rejects it.
    const BoxCase cases[] = {
        {"two walls in one place, in creation order", {0, 1, 10}, glm::vec3(0.5f), walls, N{"wall near", "wall twin"}},
        {"touching face counts", {0, 1, 11.0f}, glm::vec3(0.5f), walls, N{"wall near", "wall twin"}},
        {"a hair past the face misses", {0, 1, 11.02f}, glm::vec3(0.5f), walls, N{}},
        {"the turned wall at its centre", {10, 1, 10}, glm::vec3(0.2f), walls, N{"wall turned"}},
        {"near the turned wall's box but off it", {11.5f, 1, 11.5f}, glm::vec3(0.2f), walls, N{}},
        {"a turned query box", {0, 1, 11.2f}, {0.5f, 0.5f, 0.9f}, walls, N{"wall near", "wall twin"},
         glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0))},
        {"layer set after filing is seen", {-10, 1, 10}, glm::vec3(0.5f), walls, N{"moved to the walls"}},
        {"and gone from its old layer", {-10, 1, 10}, glm::vec3(0.5f), LayerMask::Of(kBricks), N{}},
        {"moved off the walls", {0, 1, 5}, glm::vec3(0.5f), walls, N{}},
        {"switched off", {0, 1, 7}, glm::vec3(0.2f), walls, N{}},
        {"frozen body", {0, 1, 40}, glm::vec3(0.5f), walls, N{}},
        {"flying body", flyer->transform().Position(), glm::vec3(1), walls, N{}},
        {"the rider", {1, 0, -2}, glm::vec3(0.5f), riders, N{"tank"}},
        {"riders and walls", {0, 1, 8}, {1, 1, 8}, riders | walls, N{"wall near", "wall twin", "tank"}},
        {"an empty layer", {0, 1, 10}, glm::vec3(50), LayerMask::Of(kEmpty), N{}},
        {"bricks: too many, the walk answers", {0.5f, 2.5f, 20}, {0.2f, 0.2f, 0.2f}, LayerMask::Of(kBricks), N{"brick"}},
    };
    for (const BoxCase& c : cases) EXPECT_EQ(Both(c), c.expected) << c.name;
}

TEST_F(LayerQueryTest, RaysOnFewCollidersMatchTheBroadphaseWalk) {
    const LayerMask walls = LayerMask::Of(kWalls);
    // From z 0 the near face is 9.5 away, so a reach of 9.5 hits and 9.49 does not. A ray starting
    // at z 10 is inside both near walls and passes them by. The brick ray at x 0, y 3 runs along
    // the seam where four bricks meet, so both ways must also settle on the same one.
    const RayCase cases[] = {
        {"nearest wall; its twin at the same distance loses the tie", {0, 1, 0}, {0, 0, 1}, 100, walls, "wall near"},
        {"reach ends just short of it", {0, 1, 0}, {0, 0, 1}, 9.49f, walls, ""},
        {"reach ends on its face", {0, 1, 0}, {0, 0, 1}, 9.5f, walls, "wall near"},
        {"from inside the near walls, the far one", {0, 1, 10}, {0, 0, 1}, 100, walls, "wall far"},
        {"backwards, nothing", {0, 1, 0}, {0, 0, -1}, 100, walls, ""},
        {"slanted onto the turned wall", {10, 1, 0}, {0.05f, 0, 1}, 100, walls, "wall turned"},
        {"past the frozen body to nothing", {0, 1, 35}, {0, 0, 1}, 100, walls, ""},
        {"down through the flying body", {0, -1, 10}, {0, -1, 0}, 100, walls, ""},
        {"the moved collider on its new layer", {-10, 1, 0}, {0, 0, 1}, 100, walls, "moved to the walls"},
        {"not the one moved away", {0, 1, 3}, {0, 0, 1}, 100, walls, "wall near"},
        {"riders only", {0, 0.5f, -10}, {0, 0, 1}, 100, LayerMask::Of(kRiders), "tank"},
        {"bricks: the walk answers", {0, 3, 0}, {0, 0, 1}, 100, LayerMask::Of(kBricks), "brick"},
        {"every layer", {0, 0.5f, -5}, {0, 0, 1}, 100, LayerMask::Everything(), "tank"},
    };
    for (const RayCase& c : cases) EXPECT_EQ(Both(c), c.expected) << c.name;
}

}  // namespace
