// Bullet flight: a full-range ray from wherever the bullet is, the flight to the hit point, the range limit.
#include "tank/BulletController.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/tank/TankTestSupport.h"

namespace {

constexpr float kWallZ = 40.0f;
constexpr float kFaceZ = kWallZ - 0.5f;  // the near face of the wall's solid part

struct FlightCase {
    const char* name;
    float gap;  // from the muzzle to the wall's face
    int range;
    bool seenAtOnce;  // the very first ray reaches the wall
    bool hits;
};

void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

class BulletFlightTest : public ::testing::TestWithParam<FlightCase> {};

// Range 13: a wall 12 away is seen at launch; one 20 or 25 away once the bullet is within 13 of it
// (each ray has the full range from where the bullet is); one 27 away is never reached.
TEST_P(BulletFlightTest, EachFrameCastsTheFullRangeFromWhereTheBulletIs) {
    const FlightCase c = GetParam();
    tanktest::TankScene scene;
    Drovane::WallController* wall = scene.PlaceWall({0.0f, 0.0f, kWallZ}, 5);
    const glm::vec3 muzzle{0.0f, 0.0f, kFaceZ - c.gap};
    Drovane::BulletController* bullet = scene.Fire(muzzle, 2, c.range);
    EXPECT_EQ(bullet->movementSpeed, 100);
    EXPECT_EQ(bullet->raycastHit.collider != nullptr, c.seenAtOnce);

    const float step = 100.0f * scene.Dt();
    float flownAtSight = bullet->raycastHit.collider ? 0.0f : -1.0f;
    int frames = 0;
    while (bullet->Owner().ActiveSelf() && frames < 200) {
        // A frame's ray leaves from where the previous frame's move put the bullet.
        const float castFrom = bullet->transform().Position().z;
        scene.Tick();
        ++frames;
        if (flownAtSight < 0.0f && bullet->raycastHit.collider) flownAtSight = castFrom - muzzle.z;
    }
    ASSERT_FALSE(bullet->Owner().ActiveSelf());
    EXPECT_EQ(wall->currentHealth, c.hits ? 3 : 5);
    if (c.hits) {
        // Seen in the first frame that brought the face within range, and stopped exactly at the face.
        EXPECT_GE(flownAtSight, c.gap - static_cast<float>(c.range));
        EXPECT_LT(flownAtSight, c.gap - static_cast<float>(c.range) + step + 1e-4f);
        EXPECT_NEAR(bullet->transform().Position().z, kFaceZ, 1e-4f);
    } else {
        // Out of range: switched off in the first frame it had flown the range, never seeing the wall.
        const float flown = bullet->transform().Position().z - muzzle.z;
        EXPECT_GE(flown, static_cast<float>(c.range));
        EXPECT_LT(flown, static_cast<float>(c.range) + step);
        EXPECT_LT(flownAtSight, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, BulletFlightTest,
                         ::testing::Values(FlightCase{"wall12AwaySeenAtLaunch", 12.0f, 13, true, true},
                                           FlightCase{"wall20AwaySeenOnTheWay", 20.0f, 13, false, true},
                                           FlightCase{"wall25AwaySeenOnTheWay", 25.0f, 13, false, true},
                                           FlightCase{"wall27AwayOutOfRange", 27.0f, 13, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BulletControllerTest, AWallDestroyedDuringTheFlightIsNotDamagedAgainAndDestroyedWallsAreNotSeen) {
    tanktest::TankScene scene;
    Drovane::WallController* wall = scene.PlaceWall({0.0f, 0.0f, kWallZ}, 3);
    Drovane::BulletController* late = scene.Fire({0.0f, 0.0f, kFaceZ - 12.0f}, 1, 13);
    ASSERT_NE(late->raycastHit.collider, nullptr);
    wall->TakeDamage(3);  // destroyed by others while this one is on its way
    ASSERT_EQ(wall->currentHealth, 0);
    scene.Tick(12);
    // It still flew to the recorded point and switched off there; health stays at zero.
    EXPECT_FALSE(late->Owner().ActiveSelf());
    EXPECT_NEAR(late->transform().Position().z, kFaceZ, 1e-4f);
    EXPECT_EQ(wall->currentHealth, 0);

    // A bullet fired now sees nothing and flies its full range through where the wall stood.
    Drovane::BulletController* next = scene.Fire({0.0f, 0.0f, kFaceZ - 5.0f}, 1, 13);
    EXPECT_EQ(next->raycastHit.collider, nullptr);
    scene.Tick(12);
    EXPECT_FALSE(next->Owner().ActiveSelf());
    EXPECT_GT(next->transform().Position().z, kWallZ + 7.0f);
}

}  // namespace
