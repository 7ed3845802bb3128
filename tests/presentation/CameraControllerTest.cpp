// The play camera: its follow of the living character and its death shake.
#include "presentation/CameraController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Random.h"
#include "platform/render/Camera.h"
#include "tests/presentation/PresentationTestSupport.h"

namespace {

using Drovane::CameraController;
using Drovane::PlayerController;
using Drovane::PlayerState;

class CameraControllerTest : public ::testing::Test {
protected:
    kxtest::PresentationScene scene;

    CameraController* MakeCamera(const glm::vec3& pos) {
        platform::GameObject* o = scene.engine.CreateObject("Main Camera");
        o->transform().SetPosition(pos);
        o->AddComponent<platform::Camera>();
        return o->AddComponent<CameraController>();
    }
};

TEST_F(CameraControllerTest, FollowsTheLivingCharacterAtItsOwnHeightCarryingItsVelocity) {
    // 6 above and 8 behind; the character hops 15 high over 61 frames, then falls (still living) for 0.5 s.
    PlayerController* player = scene.SpawnPlayer({1, 0, 0}, 60);
    CameraController* cam = MakeCamera({1, 6, -8});
    scene.Tick();
    EXPECT_TRUE(cam->Owner().GetComponent<platform::Camera>()->DepthTextureEnabled());
    EXPECT_EQ(cam->offset, glm::vec3(0, 6, -8));

    scene.StartPlaying();
    ASSERT_EQ(player->GetPlayerState(), PlayerState::Player_Living);

    // Each frame the camera's update sees the character where the previous frame's routines left it.
    glm::vec3 expected = cam->transform().Position();
    glm::vec3 expectedVelocity(0.0f);
    float highest = 0.0f;
    int frames = 0;
    while (player->GetPlayerState() == PlayerState::Player_Living) {
        ASSERT_LT(++frames, 200);
        const glm::vec3 seen = player->transform().Position();
        highest = std::max(highest, seen.y);
        const glm::vec3 target(seen.x + 0.0f, 6.0f, seen.z - 8.0f);
        expected = CameraController::SmoothDamp(expected, target, expectedVelocity, 0.25f, INFINITY, scene.Dt());
        scene.Tick();
        if (player->GetPlayerState() != PlayerState::Player_Living) break;  // died in this frame's routines
        const glm::vec3 p = cam->transform().Position();
        ASSERT_FLOAT_EQ(p.y, 6.0f) << "frame " << frames;
        ASSERT_NEAR(p.x, expected.x, 1e-4f) << "frame " << frames;
        ASSERT_NEAR(p.z, expected.z, 1e-4f) << "frame " << frames;
        ASSERT_NEAR(cam->velocity.z, expectedVelocity.z, 1e-3f) << "frame " << frames;
    }
    EXPECT_GT(highest, 7.0f);
    // By the end of the fall the camera has nearly caught up: 8 behind the landing point, at its own height.
    const glm::vec3 rest = cam->transform().Position();
    EXPECT_NEAR(rest.z, player->transform().Position().z - 8.0f, 0.2f);
    EXPECT_GT(std::fabs(cam->velocity.z), 1e-4f) << "still closing in when the character died";

    // Dead: the follow stops at once and the camera stays put.
    scene.Tick(30);
    EXPECT_EQ(cam->transform().Position(), rest);
}

TEST_F(CameraControllerTest, ShakeWaitsThenJittersInXAndYUntilTheBudgetIsSpentAndReturnsToRest) {
    // No character: nothing is followed, so the shake alone moves the camera.
    CameraController* cam = MakeCamera({2, 6, -8});
    scene.Tick();
    platform::ScriptedRandom script;
    // Budget 0.5 spent at 1.5 × 1/64 a frame: 22 frames of shaking (0.5 / 0.0234375 = 21.3).
    const int shakeFrames = 22;
    std::vector<glm::vec3> draws;
    for (int i = 0; i < shakeFrames; ++i) {
        const float f = static_cast<float>(i);
        const glm::vec3 s(std::sin(1.0f + f) * 0.9f, std::cos(2.0f + f) * 0.9f, 0.3f);
        draws.push_back(s);
        script.ExpectSphere(s);
    }
    scene.engine.SetRandomSource(&script);

    cam->Shake();
    // 0.15 s of stillness: the first frame at or past it is the 10th (9.6 frames).
    for (int f = 1; f < 10; ++f) {
        scene.Tick();
        ASSERT_EQ(cam->transform().LocalPosition(), glm::vec3(2, 6, -8)) << "frame " << f;
    }
    EXPECT_EQ(script.DrawCount(), 0u);
    for (int i = 0; i < shakeFrames; ++i) {
        scene.Tick();
        const glm::vec3 p = cam->transform().LocalPosition();
        ASSERT_FLOAT_EQ(p.x, 2.0f + draws[static_cast<size_t>(i)].x * 0.25f) << "shake frame " << i;
        ASSERT_FLOAT_EQ(p.y, 6.0f + draws[static_cast<size_t>(i)].y * 0.25f) << "shake frame " << i;
        ASSERT_FLOAT_EQ(p.z, -8.0f) << "depth never shakes";
    }
    scene.Tick();
    EXPECT_EQ(cam->transform().LocalPosition(), glm::vec3(2, 6, -8));
    EXPECT_EQ(cam->RoutineCount(), 0);
    scene.Tick(10);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.DrawCount(), static_cast<size_t>(shakeFrames));
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    scene.engine.SetRandomSource(nullptr);
}

}  // namespace
