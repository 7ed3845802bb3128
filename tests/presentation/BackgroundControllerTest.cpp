// Backdrop pieces and the left-behind rule.
#include "presentation/BackgroundController.h"

#include <gtest/gtest.h>

#include "tests/presentation/PresentationTestSupport.h"

namespace {

using Drovane::BackgroundController;
using Drovane::PlayerState;

TEST(BackgroundControllerTest, SwitchesOffOnceMoreThanFifteenBehindTheLivingCharacterAndStaysOff) {
    kxtest::PresentationScene scene;
    Drovane::PlayerController* player = scene.SpawnPlayer({0, 0, 0}, 15);
    auto piece = [&](float z) {
        platform::GameObject* o = scene.engine.CreateObject("Backdrop");
        o->transform().SetPosition({0, 0, z});
        o->AddComponent<BackgroundController>();
        return o;
    };
    platform::GameObject* farBehind = piece(-40.0f);
    platform::GameObject* passedByHop = piece(-6.0f);  // behind once the character reaches z 10
    platform::GameObject* borderline = piece(-5.0f);   // exactly 15 behind z 10: not less, stays
    platform::GameObject* ahead = piece(30.0f);

    // Not living yet: the rule does nothing, however far behind.
    scene.Tick(5);
    EXPECT_TRUE(farBehind->ActiveSelf());

    scene.StartPlaying();
    scene.Tick();
    EXPECT_FALSE(farBehind->ActiveSelf());
    EXPECT_TRUE(passedByHop->ActiveSelf());

    while (player->GetPlayerState() == PlayerState::Player_Living) scene.Tick();
    EXPECT_FLOAT_EQ(player->transform().Position().z, 10.0f);
    EXPECT_FALSE(passedByHop->ActiveSelf());
    EXPECT_TRUE(borderline->ActiveSelf());
    EXPECT_TRUE(ahead->ActiveSelf());

    // Dead now: a piece placed far behind is left alone, and nothing switches the others on again.
    platform::GameObject* late = piece(-100.0f);
    scene.Tick(10);
    EXPECT_TRUE(late->ActiveSelf());
    EXPECT_FALSE(farBehind->ActiveSelf());
    EXPECT_FALSE(passedByHop->ActiveSelf());
}

}  // namespace
