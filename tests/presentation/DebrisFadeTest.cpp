// Loose bricks fade out of the drawing near the camera and high on the screen while their bodies fly on.
#include "presentation/DebrisFade.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"
#include "tests/presentation/PresentationTestSupport.h"

namespace {

using Drovane::DebrisFade;

// A camera at the origin looking along +z on a 540 × 960 screen, and one loose brick put where a case asks.
class DebrisFadeTest : public ::testing::Test {
protected:
    DebrisFadeTest() {
        scene.engine.SetScreenSize(540, 960);
        scene.engine.CreateObject("Camera")->AddComponent<platform::Camera>(
            [](platform::Camera& c) { c.mainCamera = true; });
    }
    // Builds a brick with its renderer, collider and body first, because the fade added last is
    // handed pointers to the body and the renderer. A brick that isn't loose gets a kinematic
    // body, which gravity leaves in place.
    DebrisFade* Brick(const glm::vec3& at, bool loose) {
        platform::GameObject* o = scene.engine.CreateObject("Brick");
        o->transform().SetPosition(at);
        auto* drawn = o->AddComponent<platform::MeshRenderer>([&](platform::MeshRenderer& r) {
            r.mesh = std::make_shared<platform::Mesh>();
            r.SetSharedMaterial(shared);
        });
        o->AddComponent<platform::BoxCollider>();
        auto* body = o->AddComponent<platform::Rigidbody>([&](platform::Rigidbody& b) {
            b.SetMass(1.0f);
            b.SetKinematic(!loose);
        });
        return o->AddComponent<DebrisFade>([&](DebrisFade& f) {
            f.body = body;
            f.visual = drawn;
        });
    }

    kxtest::PresentationScene scene;
    // One material serves the bricks of a test, so a fade that wrote to it instead of to a brick's
    // own drawn material would show up in the alpha check on it.
    std::shared_ptr<platform::Material> shared = std::make_shared<platform::Material>(platform::ShaderKind::Lit);
};

TEST_F(DebrisFadeTest, HiddenThroughTheCameraAndOverTheTopWhileItsBodyKeepsFalling) {
    struct Case {
        std::string name;
        glm::vec3 at;
        bool loose;
        bool standsFirst;  // a frame in its wall before it is let go
        bool drawn;
        float alpha;  // of what is drawn
    };
    // With a 60 degree view the top edge at depth 30 is 30 × tan 30° = 17.3 high. A brick at y 40
    // is therefore well over it, while one at y 15 is inside but near the top, where only having
    // stood there first keeps it fully drawn.
    const Case cases[] = {
        {"loose and far, low on the screen", {0.0f, -2.0f, 30.0f}, true, false, true, 1.0f},
        {"loose at the camera", {0.0f, 0.0f, 2.0f}, true, false, false, 0.0f},
        {"loose behind the camera", {0.0f, 0.0f, -3.0f}, true, false, false, 0.0f},
        {"loose half-way through the fade depth", {0.0f, 0.0f, 6.5f}, true, false, true, 0.5f},
        {"thrown above the top of the view", {0.0f, 40.0f, 30.0f}, true, false, false, 0.0f},
        {"just let go high on the screen where it stood", {0.0f, 15.0f, 30.0f}, true, true, true, 1.0f},
        {"still in its wall at the camera", {0.0f, 0.0f, 2.0f}, false, false, true, 1.0f},
    };
    for (const Case& c : cases) {
        // A brick that stands first starts kinematic even though its case is loose, and is
        // released after one frame in place.
        DebrisFade* brick = Brick(c.at, c.loose && !c.standsFirst);
        if (c.standsFirst) {
            scene.Tick();
            brick->body->SetKinematic(false);
        }
        scene.Tick();
        const platform::MeshRenderer& drawn = *brick->visual;
        EXPECT_EQ(drawn.Enabled(), c.drawn) << c.name;
        // Alpha and transparency are checked only for a drawn brick. Half-way through the fade
        // depth expects alpha 0.5 and a transparent material; a fully visible brick must stay
        // opaque.
        if (c.drawn) {
            EXPECT_NEAR(drawn.DrawnMaterial()->color.a, c.alpha, 0.02f) << c.name;
            EXPECT_EQ(drawn.DrawnMaterial()->transparent, c.alpha < 1.0f) << c.name;
        }
        EXPECT_EQ(shared->color.a, 1.0f) << c.name << ": the wall's shared material stays opaque";
        // Drawing is all that changes: a loose body falls on, a standing one stays.
        const float y = brick->transform().Position().y;
        scene.Tick(8);
        if (c.loose)
            EXPECT_LT(brick->transform().Position().y, y) << c.name;
        else
            EXPECT_EQ(brick->transform().Position().y, y) << c.name;
        // Switched off before the next case, since two cases use the same spot at (0, 0, 2).
        brick->Owner().SetActive(false);
    }
}

TEST_F(DebrisFadeTest, DrawsTheStandingLookInItsWallAndTheWholeBrickOnceLoose) {
    const auto standing = std::make_shared<platform::Mesh>("standing"), whole = std::make_shared<platform::Mesh>("whole");
    DebrisFade* brick = Brick({0.0f, -2.0f, 30.0f}, false);
    brick->standingMesh = standing;
    brick->looseMesh = whole;
    // The mesh is chosen during a tick from the body's kinematic state, so each change of that
    // state needs a tick before the mesh is checked.
    scene.Tick();
    EXPECT_EQ(brick->visual->mesh, standing);
    brick->body->SetKinematic(false);
    scene.Tick();
    EXPECT_EQ(brick->visual->mesh, whole);
    // Put back in a wall (a wall taken from the pool again), it stands again.
    brick->body->SetKinematic(true);
    scene.Tick();
    EXPECT_EQ(brick->visual->mesh, standing);
}

TEST(DebrisFadeVisibility, TheNearerOfTheTwoEdgesDecides) {
    EXPECT_EQ(DebrisFade::Visibility(DebrisFade::kShownDepth, DebrisFade::kFadeFromHeight), 1.0f);
    EXPECT_EQ(DebrisFade::Visibility(DebrisFade::kHiddenDepth, 0.5f), 0.0f);
    EXPECT_EQ(DebrisFade::Visibility(50.0f, DebrisFade::kHiddenAtHeight), 0.0f);
    const float midDepth = 0.5f * (DebrisFade::kHiddenDepth + DebrisFade::kShownDepth);
    const float highShare = DebrisFade::kFadeFromHeight + 0.75f * (DebrisFade::kHiddenAtHeight - DebrisFade::kFadeFromHeight);
    // Half-way in depth alone gives 0.5, and three quarters of the way up the height fade gives
    // 0.25. The smaller one, 0.25, is the answer; multiplying them would give 0.125.
    EXPECT_NEAR(DebrisFade::Visibility(midDepth, highShare), 0.25f, 1e-5f);
}

}  // namespace
