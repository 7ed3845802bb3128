// Effect lists: the oldest switched-off instance is reused, clones only when none is free, 2 s per burst.
#include "presentation/EffectManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/render/SpriteRenderer.h"
#include "tests/presentation/PresentationTestSupport.h"

namespace {

using Drovane::EffectManager;
using Drovane::SquareFadeController;
using platform::ParticleEffect;
using platform::Ref;

// Checks how the effect manager hands out instances from a separate list for each kind of effect.
// The fixture builds the templates, gives them to the manager and ticks once; the tests then
// create effects, step time by counted frames and look at the lists. An instance that has switched
// itself off is taken again and moved to the new place, while a busy one makes the list grow. List
// size, active flag and play count together tell reuse from cloning. The last test uses no fixture
// and covers replacing the manager itself.
class EffectManagerTest : public ::testing::Test {
protected:
    kxtest::PresentationScene scene;  // 1/64 s frames: 2 s is exactly 128 frames
    EffectManager* effects = nullptr;

    void SetUp() override {
        platform::Engine& e = scene.engine;
        auto particles = [&](const char* name) {
            return Ref<ParticleEffect>(e.CreateTemplate(name)->AddComponent<ParticleEffect>([](ParticleEffect& p) {
                p.burstCount = 4;
                p.lifetime = 0.5f;  // shorter than the 2 s the manager keeps it on
            }));
        };
        // The fade is given its sprite on the template, so a cloned square needs its own sprite
        // and fade together on one object.
        platform::GameObject* square = e.CreateTemplate("Square");
        auto* sprite = square->AddComponent<platform::SpriteRenderer>();
        auto* fade =
            square->AddComponent<SquareFadeController>([&](SquareFadeController& s) { s.spriteRenderr = sprite; });
        effects = e.CreateObject("Effects")->AddComponent<EffectManager>([&](EffectManager& m) {
            m.collectCoinItemEffectTemplate = particles("Coin Effect");
            m.collectMagnetItemEffectTemplate = particles("Magnet Effect");
            m.bulletExplodeEffectTemplate = particles("Bullet Effect");
            m.tankExplodeEffectTemplate = particles("Tank Effect");
            m.playerExplodeEffectTemplate = particles("Player Effect");
            m.squareFadeControllerTemplate = fade;
        });
        scene.Tick();
    }
};

TEST_F(EffectManagerTest, EachParticleKindPlaysFromItsOwnListForTwoSeconds) {
    auto mesh = platform::Mesh::Box();
    struct Case {
        const char* name;
        std::function<void(const glm::vec3&)> create;
        // A pointer to member lets one loop check the list that belongs to each create call and
        // also add up the sizes of the others.
        std::vector<Ref<ParticleEffect>> EffectManager::*list;
    };
    const Case cases[] = {
        {"coin", [&](const glm::vec3& p) { effects->CreateCollectCoinItemEffect(p); },
         &EffectManager::listCollectCoinItemEffect},
        {"magnet", [&](const glm::vec3& p) { effects->CreateCollectMagnetItemEffect(p); },
         &EffectManager::listCollectMagnetItemEffect},
        {"bullet", [&](const glm::vec3& p) { effects->CreateBulletExplodeEffect(p); },
         &EffectManager::listBulletExplodeEffect},
        {"tank", [&](const glm::vec3& p) { effects->CreateTankExplodeEffect(p, glm::quat(1, 0, 0, 0)); },
         &EffectManager::listTankExplodeEffect},
        {"player", [&](const glm::vec3& p) { effects->CreatePlayerObjectExplodeEffect(p, mesh); },
         &EffectManager::listPlayerExplodeEffect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 pos(3, 1, 40);
        c.create(pos);
        int total = 0;
        for (const Case& other : cases) total += static_cast<int>(((*effects).*other.list).size());
        const auto& list = (*effects).*c.list;
        ASSERT_EQ(list.size(), 1u);
        // Cases run in order and earlier lists keep their single instance, so the total must be
        // the case's index plus one. For the bullet, index 2, that is 3.
        ASSERT_EQ(total, &c - cases + 1) << "another kind's list grew";
        ParticleEffect* fx = list[0].Get();
        ASSERT_NE(fx, nullptr);
        EXPECT_TRUE(fx->Owner().ActiveSelf());
        EXPECT_TRUE(fx->IsPlaying());
        EXPECT_EQ(fx->transform().Position(), pos);
        EXPECT_FALSE(fx->Owner().IsTemplate());
        // 127 frames of 1/64 s are just short of 2 s, so the effect is still on; the next tick
        // makes 128 and must switch it off.
        scene.Tick(127);
        EXPECT_TRUE(fx->Owner().ActiveSelf()) << "its own particles died long ago, the manager keeps it on";
        scene.Tick();
        EXPECT_FALSE(fx->Owner().ActiveSelf());
    }
}

TEST_F(EffectManagerTest, OverlappingHitsGetTheirOwnInstancesAndALaterHitReusesTheOldestFreeOne) {
    effects->CreateBulletExplodeEffect({0, 0, 0});
    scene.Tick(64);  // 1 s
    effects->CreateBulletExplodeEffect({1, 0, 0});
    ASSERT_EQ(effects->listBulletExplodeEffect.size(), 2u);
    ParticleEffect* first = effects->listBulletExplodeEffect[0].Get();
    ParticleEffect* second = effects->listBulletExplodeEffect[1].Get();
    EXPECT_NE(first, second);
    const uint32_t firstPlays = first->PlayCount();

    // The first hit is now 64 + 96 = 160 frames old, past its 128, while the second is only 96
    // frames old.
    scene.Tick(96);  // 2.5 s after the first hit: the first is off, the second still on
    ASSERT_FALSE(first->Owner().ActiveSelf());
    ASSERT_TRUE(second->Owner().ActiveSelf());
    effects->CreateBulletExplodeEffect({2, 0, 5});
    EXPECT_EQ(effects->listBulletExplodeEffect.size(), 2u);
    EXPECT_TRUE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->transform().Position(), glm::vec3(2, 0, 5));
    // The count is compared with the value taken before reuse, because switching the object on
    // again and moving it would not prove that the burst restarted.
    EXPECT_EQ(first->PlayCount(), firstPlays + 1) << "played again from its start";
}

TEST_F(EffectManagerTest, AReusedTankExplosionKeepsItsFirstRotation) {
    const glm::quat first = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    const glm::quat later = glm::angleAxis(glm::radians(-75.0f), glm::vec3(0, 1, 0));
    effects->CreateTankExplodeEffect({0, 0, 100}, first);
    ParticleEffect* fx = effects->listTankExplodeEffect.at(0).Get();
    // 130 frames is a little over the 128 an effect stays on, so the next call finds it free.
    scene.Tick(130);
    ASSERT_FALSE(fx->Owner().ActiveSelf());
    effects->CreateTankExplodeEffect({4, 0, 120}, later);
    ASSERT_EQ(effects->listTankExplodeEffect.size(), 1u);
    EXPECT_EQ(fx->transform().Position(), glm::vec3(4, 0, 120));
    // A quaternion and its negative are the same rotation, hence the absolute value: a dot product
    // of 1 or -1 both mean equal. The position moves to the second hit but the rotation passed
    // with it is ignored.
    EXPECT_NEAR(std::fabs(glm::dot(fx->transform().Rotation(), first)), 1.0f, 1e-6f);
}

TEST_F(EffectManagerTest, ThePlayerBurstDrawsTheMeshAndColourItIsGivenEachTime) {
    auto cube = platform::Mesh::Box();
    auto ball = platform::Mesh::Sphere();
    // The colour goes in with alpha 0.5 and is expected back with alpha 1, so only its red, green
    // and blue are taken over.
    effects->CreatePlayerObjectExplodeEffect({0, 2, 10}, cube, {1.0f, 0.8f, 0.1f, 0.5f});
    ParticleEffect* fx = effects->listPlayerExplodeEffect.at(0).Get();
    EXPECT_EQ(fx->particleMesh, cube);
    EXPECT_EQ(fx->startColor, glm::vec4(1.0f, 0.8f, 0.1f, 1.0f)) << "the look's colour, drawn opaque";
    EXPECT_EQ(fx->transform().Position(), glm::vec3(0, 2, 10));
    scene.Tick(130);
    // This call reuses the first instance, so mesh and colour have to be set on every call and not
    // just when cloning; otherwise the ball burst would still draw yellow cubes.
    effects->CreatePlayerObjectExplodeEffect({1, 2, 30}, ball, {0.2f, 0.4f, 1.0f, 1.0f});
    ASSERT_EQ(effects->listPlayerExplodeEffect.size(), 1u);
    EXPECT_EQ(fx->particleMesh, ball);
    EXPECT_EQ(fx->startColor, glm::vec4(0.2f, 0.4f, 1.0f, 1.0f));
    EXPECT_EQ(fx->transform().Position(), glm::vec3(1, 2, 30));
}

TEST_F(EffectManagerTest, SquaresAreReusedOnlyOnceTheirFadeHasFinished) {
    platform::GameObject* tileA = scene.engine.CreateObject("TileA");
    platform::GameObject* tileB = scene.engine.CreateObject("TileB");
    tileB->transform().SetPosition({0, 0, 10});
    effects->CreateSquarefadeEffect(tileA->transform().Position(), &tileA->transform());
    scene.Tick(20);  // still fading (0.5 s is 32 frames)
    effects->CreateSquarefadeEffect(tileB->transform().Position(), &tileB->transform());
    ASSERT_EQ(effects->listSquareFadeController.size(), 2u);
    SquareFadeController* a = effects->listSquareFadeController[0].Get();
    SquareFadeController* b = effects->listSquareFadeController[1].Get();
    EXPECT_EQ(b->transform().Parent(), &tileB->transform());

    // 20 + 12 = 32 frames completes the first square's 0.5 s fade. The second is only 12 frames in
    // and stays busy, so the next call can take just the first.
    scene.Tick(12);  // a has finished
    ASSERT_FALSE(a->Owner().ActiveSelf());
    effects->CreateSquarefadeEffect(tileB->transform().Position(), &tileB->transform());
    EXPECT_EQ(effects->listSquareFadeController.size(), 2u);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    // A reused square must leave its old tile for the new one, or it would follow and switch off
    // with the wrong tile.
    EXPECT_EQ(a->transform().Parent(), &tileB->transform());
}

TEST_F(EffectManagerTest, ASquareOnATileThatRetiredMidFadeIsNotHandedOut) {
    // The tile's switch-off stops the square's fade with the square's own flag still on: it is not free.
    platform::GameObject* tile = scene.engine.CreateObject("Tile");
    effects->CreateSquarefadeEffect(tile->transform().Position(), &tile->transform());
    scene.Tick(4);
    tile->SetActive(false);
    // 40 frames is longer than a whole 32-frame fade, so the square would have finished by now if
    // its fade were still running.
    scene.Tick(40);
    SquareFadeController* stranded = effects->listSquareFadeController.at(0).Get();
    ASSERT_TRUE(stranded->Owner().ActiveSelf());
    // With the only square still flagged as on, the manager has to clone a second one, here
    // without a parent.
    effects->CreateSquarefadeEffect({0, 0, 10}, nullptr);
    ASSERT_EQ(effects->listSquareFadeController.size(), 2u);
    EXPECT_NE(effects->listSquareFadeController[1].Get(), stranded);
}

TEST(EffectManagerSingletonTest, ANewerManagerReplacesTheOlderOne) {
    kxtest::PresentationScene scene;
    platform::GameObject* older = scene.engine.CreateObject("Effects");
    older->AddComponent<EffectManager>();
    // Taken before the newer manager exists, because the older object is destroyed when that one
    // is added and a raw pointer could not be tested afterwards.
    platform::ObjectRef olderRef(older);
    EffectManager* newer = scene.engine.CreateObject("Effects 2")->AddComponent<EffectManager>();
    EXPECT_FALSE(olderRef.IsValid());
    EXPECT_EQ(EffectManager::Instance(), newer);
    // Destroying the current manager must also clear the instance, so later callers get null and
    // not a dangling pointer.
    scene.engine.Destroy(&newer->Owner());
    EXPECT_EQ(EffectManager::Instance(), nullptr);
}

}  // namespace
