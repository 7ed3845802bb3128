// Particle effects: play, stop, die by themselves, stay deterministic and off the game's random draws.
#include "platform/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Steps particle effects through a headless engine, 1/64 s at a time, and reads their particles
// directly after each step. The effects start from one fixed set-up without randomness, so speeds
// and times of death can be worked out exactly; tests that need spread or another shape change it
// before playing. The step is a power of two, which a float holds exactly, so 32 steps add up to
// 0.5 s with no rounding and an effect's end can be pinned to a single frame.
constexpr float kDt = 1.0f / 64;

class ParticleEffectTest : public ::testing::Test {
protected:
    Engine engine;
    ParticleEffect* MakeEffect(GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject("effect", parent);
        return o->AddComponent<ParticleEffect>([](ParticleEffect& e) {
            e.burstCount = 8;
            e.lifetime = 0.5f;
            // With no randomness every particle starts at the full speed of 4 and they all die in
            // the same frame, which the first test counts on.
            e.randomness = 0.0f;
            e.startSpeed = 4.0f;
            e.gravity = {0, -10, 0};
        });
    }
};

TEST_F(ParticleEffectTest, PlaysABurstThatFliesUnderGravityAndEndsWhenTheLastParticleDies) {
    ParticleEffect* fx = MakeEffect();
    fx->transform().SetPosition({1, 2, 3});
    engine.Tick(kDt);
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    ASSERT_TRUE(fx->IsPlaying());
    ASSERT_EQ(fx->Particles().size(), 8u);
    for (const Particle& p : fx->Particles()) {
        EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
    }
    // A copy, not a reference, since the next tick changes the particles in place or moves them.
    const Particle before = fx->Particles()[0];
    engine.Tick(kDt);
    const Particle& after = fx->Particles()[0];
    EXPECT_NEAR(after.velocity.y, before.velocity.y - 10 * kDt, 1e-5f);
    // The position moves by the new velocity, not the old one: gravity is added first, here 10/64
    // = 0.156 downwards, and the step is taken afterwards.
    EXPECT_NEAR(glm::distance(after.position, before.position + after.velocity * kDt), 0.0f, 1e-5f);
    EXPECT_LT(after.color.a, 1.0f) << "fades over its life";

    // 0.5 s of life = 32 frames of 1/64 s; one is gone already.
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    // 31 steps have passed, so the particles are 31/64 ≈ 0.484 s old and still alive; the next
    // tick brings them to exactly 0.5 s, and that one ends the effect.
    EXPECT_TRUE(fx->IsPlaying());
    engine.Tick(kDt);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->Particles().empty());
    EXPECT_TRUE(fx->Owner().ActiveSelf()) << "ending does not switch the object off";
}

TEST_F(ParticleEffectTest, StopClearsAndSwitchingOffStopsAndPlayWhileOffDoesNothing) {
    ParticleEffect* fx = MakeEffect();
    fx->Play();
    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->Particles().empty());

    fx->Play();
    fx->Owner().SetActive(false);
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    EXPECT_FALSE(fx->IsPlaying());
    // Two plays took place while the object was on; the one asked for while it was off is not
    // counted.
    EXPECT_EQ(fx->PlayCount(), 2u);

    // Set while the object is still off, so that the switch-on below is what starts the burst.
    fx->playOnEnable = true;
    fx->Owner().SetActive(true);
    EXPECT_TRUE(fx->IsPlaying()) << "playOnEnable starts it on switch-on";
    EXPECT_EQ(fx->Particles().size(), 8u);
}

TEST_F(ParticleEffectTest, EmissionUsesItsOwnGeneratorAndIsRepeatable) {
    ScriptedRandom game;  // any draw from the game's source would be recorded here
    engine.SetRandomSource(&game);
    ParticleEffect* a = MakeEffect();
    ParticleEffect* b = MakeEffect();
    // Without randomness the two effects would match whatever numbers they drew, and the
    // comparison below would prove less.
    a->randomness = b->randomness = 0.8f;
    a->Play();
    b->Play();
    engine.Tick(kDt);
    EXPECT_EQ(game.DrawCount(), 0u);
    ASSERT_EQ(a->Particles().size(), b->Particles().size());
    for (size_t i = 0; i < a->Particles().size(); ++i) {
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
        EXPECT_EQ(a->Particles()[i].lifetime, b->Particles()[i].lifetime);
    }
    const glm::vec3 firstPlay = a->Particles()[0].velocity;
    a->Play();
    EXPECT_NE(a->Particles()[0].velocity, firstPlay) << "each play draws anew";
    // The scripted source dies at the end of this test body, before the fixture's engine does, so
    // the engine must let go of its pointer first.
    engine.SetRandomSource(nullptr);
}

TEST_F(ParticleEffectTest, EmitsAlongTheObjectRotationAndKeepsItsParticleMeshAndListing) {
    ParticleEffect* fx = MakeEffect();
    fx->shape = ParticleEffect::Shape::Hemisphere;
    fx->burstCount = 64;
    fx->transform().SetEulerAngles({180, 0, 0});  // upside down: the hemisphere opens downwards
    fx->particleMesh = Mesh::Box();
    fx->Play();
    // Half a turn about x sends +y to -y. The small allowance is for particles flying out level
    // with the rim, where the rotation's rounding may leave y a hair above zero.
    for (const Particle& p : fx->Particles()) EXPECT_LE(p.velocity.y, 1e-5f);

    RenderWorld& world = engine.GetSubsystem<RenderWorld>();
    ASSERT_EQ(world.ParticleEffects().size(), 1u);
    EXPECT_EQ(world.ParticleEffects()[0]->particleMesh, fx->particleMesh);

    GameObject* clone = engine.Instantiate(fx->Owner());
    auto* copy = clone->GetComponent<ParticleEffect>();
    EXPECT_FALSE(copy->IsPlaying()) << "a clone of a playing effect starts idle";
    EXPECT_TRUE(copy->Particles().empty());
    EXPECT_EQ(copy->particleMesh, fx->particleMesh);
    // The clone is idle and yet listed: being in the list depends on the effect, not on whether it
    // is playing.
    EXPECT_EQ(world.ParticleEffects().size(), 2u);
}

}  // namespace
}  // namespace platform
