// The landing square: its eased growth and fade, its half second on the tile, and its return to rest.
#include "presentation/SquareFadeController.h"

#include <gtest/gtest.h>

#include "presentation/EffectManager.h"
#include "tests/presentation/PresentationTestSupport.h"

namespace {

using Drovane::EffectManager;
using Drovane::SquareFadeController;

class SquareFadeControllerTest : public ::testing::Test {
protected:
    kxtest::PresentationScene scene;  // 1/64 s frames: the fade is 16 frames, the linger 16 more
    // The alpha is deliberately not 1: a fade that ignored the sprite's own alpha would miss the
    // expected values, which scale from 0.6.
    const glm::vec4 restColor{0.9f, 0.8f, 0.2f, 0.6f};
    EffectManager* effects = nullptr;
    platform::GameObject* tile = nullptr;

    // Builds the chain from the inside out, because each later component is configured with a
    // pointer to an earlier one: the sprite goes into the fade, and the fade into the effect
    // manager as its template.
    void SetUp() override {
        platform::Engine& e = scene.engine;
        platform::GameObject* square = e.CreateTemplate("Square");
        platform::GameObject* quad = e.CreateTemplate("Quad", square);
        // The sprite sits on the child quad while the fade sits on the parent square, so the fade
        // reaches it through a reference and not on its own object.
        auto* sprite =
            quad->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& s) { s.color = restColor; });
        auto* fade =
            square->AddComponent<SquareFadeController>([&](SquareFadeController& s) { s.spriteRenderr = sprite; });
        effects = e.CreateObject("Effects")->AddComponent<EffectManager>(
            [&](EffectManager& m) { m.squareFadeControllerTemplate = fade; });
        tile = e.CreateObject("Tile");
        tile->transform().SetPosition({2, -1, 30});
        // This frame passes before any effect is requested, so it does not count towards the fade
        // steps in the tests.
        scene.Tick();
    }
};

TEST_F(SquareFadeControllerTest, GrowsAndFadesOnTheEaseOutQuadCurveThenLingersAndReturnsToRest) {
    effects->CreateSquarefadeEffect(tile->transform().Position(), &tile->transform());
    // at() throws if the request added no entry, which ends the test before a missing square is
    // used.
    SquareFadeController* sq = effects->listSquareFadeController.at(0).Get();
    platform::SpriteRenderer* sprite = sq->spriteRenderr.Get();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sq->transform().Parent(), &tile->transform());
    EXPECT_NEAR(sq->transform().Position().y, -0.99f, 1e-6f) << "raised 0.01 above the tile";

    // Step k of the fade (the first is taken at the request) has progress u = k/16 and eases to u(2 − u).
    for (int k = 1; k <= 16; ++k) {
        SCOPED_TRACE(k);
        // The request has already taken step 1, so only steps 2 to 16 need a frame, 15 ticks in
        // all.
        if (k > 1) scene.Tick();
        // At k = 8, u = 0.5 and e = 0.75, so alpha is 0.6 · 0.25 = 0.15 and the width 1 + 2.5 ·
        // 0.75 = 2.875. At k = 16, e = 1: alpha 0 and width 3.5.
        const float u = static_cast<float>(k) / 16.0f, e = u * (2.0f - u);
        EXPECT_NEAR(sprite->color.a, restColor.a * (1.0f - e), 1e-6f);
        EXPECT_FLOAT_EQ(sprite->color.r, restColor.r);
        const glm::vec3 s = sq->transform().LocalScale();
        EXPECT_NEAR(s.x, 1.0f + 2.5f * e, 1e-5f);
        EXPECT_NEAR(s.z, 1.0f + 2.5f * e, 1e-5f);
        EXPECT_FLOAT_EQ(s.y, 1.0f) << "the height never grows";
    }
    // Transparent after 0.25 s, still on the tile for 0.25 s more.
    for (int f = 0; f < 16; ++f) {
        scene.Tick();
        ASSERT_TRUE(sq->Owner().ActiveSelf()) << "linger frame " << f;
        ASSERT_EQ(sq->transform().Parent(), &tile->transform());
        // An exact comparison works here because the eased value ends at exactly 1, leaving no
        // remainder of alpha.
        ASSERT_EQ(sprite->color.a, 0.0f);
    }
    // The 32nd tick since the request, after 15 in the fade and 16 in the linger: 32/64 = 0.5 s.
    // The square must go inactive on this frame and not one earlier.
    scene.Tick();
    EXPECT_FALSE(sq->Owner().ActiveSelf());
    EXPECT_EQ(sq->transform().Parent(), nullptr);
    EXPECT_EQ(sq->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(sprite->color, restColor);
    // Losing the parent must keep the world position; keeping the local one instead would move the
    // square to y = 0.01.
    EXPECT_NEAR(sq->transform().Position().y, -0.99f, 1e-6f) << "detached where it was";
}

TEST_F(SquareFadeControllerTest, RidesWithItsTileWhileTheTileBounces) {
    effects->CreateSquarefadeEffect(tile->transform().Position(), &tile->transform());
    SquareFadeController* sq = effects->listSquareFadeController.at(0).Get();
    // Eight frames are half of the fade, so the square is still attached throughout. The tile
    // sinks from -1.05 to -1.4 and the square must stay 0.01 above it, even while its own scale
    // grows.
    for (int f = 1; f <= 8; ++f) {
        tile->transform().SetPosition({2, -1.0f - 0.05f * static_cast<float>(f), 30});
        scene.Tick();
        ASSERT_NEAR(sq->transform().Position().y, tile->transform().Position().y + 0.01f, 1e-5f) << "frame " << f;
        ASSERT_NEAR(sq->transform().Position().x, 2.0f, 1e-6f);
    }
}

TEST_F(SquareFadeControllerTest, ASquareUsedDirectlyRestartsFromRestOnEveryCall) {
    // The home scene keeps one square of its own and calls it at every landing, after the last fade ended.
    platform::GameObject* platformObj = scene.engine.CreateObject("Platform");
    platformObj->transform().SetPosition({0, 0, 0});
    platform::GameObject* own = scene.engine.Instantiate(effects->squareFadeControllerTemplate->Owner());
    auto* sq = own->GetComponent<SquareFadeController>();
    // If the clone still pointed at the template's sprite, fading it would change the template's
    // colour and leave the clone's own quad untouched.
    ASSERT_NE(sq->spriteRenderr.Get(), effects->squareFadeControllerTemplate->spriteRenderr.Get())
        << "the clone fades its own sprite";
    for (int hop = 0; hop < 3; ++hop) {
        SCOPED_TRACE(hop);
        // The previous run ended by deactivating the square, so it has to be switched on again
        // before it can fade.
        own->SetActive(true);
        sq->ScaleAndFadeOut(&platformObj->transform());
        // Detaching keeps the height already gained, and the next call adds another 0.01: 0.01,
        // 0.02, then 0.03 over the three hops. The platform stays at the origin, so local and
        // world heights agree.
        EXPECT_NEAR(sq->transform().LocalPosition().y, 0.01f * static_cast<float>(hop + 1), 1e-6f)
            << "lifted again at every call";
        // 40 frames are 0.625 s, longer than the half second of fade and linger, so each hop
        // starts after the last one has fully ended.
        scene.Tick(40);
        EXPECT_FALSE(own->ActiveSelf());
        // Colour and scale must be back at rest here, or the next hop would start out transparent
        // and already grown.
        EXPECT_EQ(sq->spriteRenderr->color, restColor);
        EXPECT_EQ(sq->transform().LocalScale(), glm::vec3(1.0f));
    }
}

}  // namespace
