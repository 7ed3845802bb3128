// The hazards' tall looks and the pickups' glows are drawing only: the rules' boxes, deaths and replays stay as they
// were.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "content/LabelLooks.h"
#include "content/Layers.h"
#include "content/ProceduralMeshes.h"
#include "content/Scenes.h"
#include "course/ObstacleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "presentation/LookMotion.h"
#include "tests/content/HazardLevel.h"

namespace {

using Drovane::LookMotion;
using Drovane::ObstacleType;

platform::Bounds WorldBox(const platform::BoxCollider& c) {
    return platform::Bounds{c.Center() - 0.5f * c.Size(), c.Center() + 0.5f * c.Size()}.Transformed(
        c.transform().LocalToWorld());
}

struct HazardCase {
    const char* name;
    ObstacleType type;
};

class HazardLook : public kxplay::PlayScene, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(HazardLook, RisesHighWhileOnlyItsAuthoredBoxKills) {
    Load([](Drovane::IngameManager& m) { m.listLevelConfiguration = {kxplay::PlainLevel(12)}; });
    engine.Tick(kDt);
    const float z = 400.0f;  // far ahead of the character, clear of the course
    PlaceObstacle(GetParam().type, z);
    Ticks(20);  // the saw's blade is sliding by now
    std::vector<Drovane::ObstacleController*> live;
    engine.FindObjectsOfType(live);
    const platform::GameObject* hazard = nullptr;
    for (auto* o : live)
        if (o->GetObstacleType() == GetParam().type && o->transform().Position().z > z - 1.0f) hazard = &o->Owner();
    ASSERT_NE(hazard, nullptr);
    const float base = hazard->transform().Position().y;

    // One collider, the authored one; the tall parts carry none and nothing that moves them sits on it.
    std::vector<platform::BoxCollider*> colliders;
    hazard->GetComponentsInChildren(colliders, true);
    ASSERT_EQ(colliders.size(), 1u);
    const platform::Bounds box = WorldBox(*colliders.front());
    std::vector<LookMotion*> motions;
    hazard->GetComponentsInChildren(motions, true);
    for (const LookMotion* m : motions) {
        std::vector<platform::BoxCollider*> under;
        m->Owner().GetComponentsInChildren(under, true);
        EXPECT_TRUE(under.empty()) << m->Owner().Name() << " moves a collider";
    }

    // The look stands far above the tile, well over the box the rules read.
    float drawnTop = base + Drovane::kTileTop;
    std::vector<platform::MeshRenderer*> renderers;
    hazard->GetComponentsInChildren(renderers, true);
    for (const platform::MeshRenderer* r : renderers) drawnTop = std::max(drawnTop, r->WorldBounds().max.y);
    EXPECT_GE(drawnTop - (base + Drovane::kTileTop), 1.5f);

    // The character's death test (its visual box against the obstacle layer): a box resting on top of the
    // collider, inside the drawn flames, crystals or blade, is not hit; one at the landing height is.
    const glm::vec3 half(0.5f);
    const glm::vec3 above{box.Center().x, box.max.y + half.y + 0.01f, box.Center().z};
    ASSERT_GT(drawnTop, above.y - half.y + 0.25f) << "the probe must reach well into the drawn look";
    const platform::LayerMask mask = platform::LayerMask::Of(Drovane::Layers::kObstacle);
    std::vector<platform::BoxCollider*> hits;
    platform::Physics::OverlapBox(above, half, glm::quat(1, 0, 0, 0), mask, hits);
    EXPECT_TRUE(hits.empty());
    hits.clear();
    platform::Physics::OverlapBox({hazard->transform().Position().x, base, z}, half, glm::quat(1, 0, 0, 0), mask, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front(), colliders.front());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HazardLook,
                         ::testing::Values(HazardCase{"spike", Drovane::SPIKE_OBSTACLE},
                                           HazardCase{"fire", Drovane::FIRE_OBSTACLE},
                                           HazardCase{"ice", Drovane::ICE_OBSTACLE},
                                           HazardCase{"saw", Drovane::SAW_OBSTACLE}),
                         [](const auto& p) { return std::string(p.param.name); });

class LookMotions : public kxplay::PlayScene {};

TEST_F(LookMotions, PartsMoveWithGameTimeInTheCamerasReachAndNeighboursDoNotMoveAlike) {
    Load([](Drovane::IngameManager& m) { m.listLevelConfiguration = {kxplay::PlainLevel(12)}; });
    engine.Tick(kDt);
    // Two fires in view a row apart, and one far beyond the camera's reach.
    PlaceObstacle(Drovane::FIRE_OBSTACLE, 30.0f);
    PlaceObstacle(Drovane::FIRE_OBSTACLE, 40.0f);
    PlaceObstacle(Drovane::FIRE_OBSTACLE, 400.0f);
    engine.Tick(kDt);
    auto flames = [&](bool far) {
        std::vector<LookMotion*> motions;
        engine.FindObjectsOfType(motions);
        std::vector<glm::vec3> scales;
        for (LookMotion* m : motions)
            if (m->Owner().Name() == "Flame" && (m->transform().Position().z > 300.0f) == far)
                scales.push_back(m->transform().LocalScale());
        return scales;
    };
    const std::vector<glm::vec3> now = flames(false), farNow = flames(true);
    ASSERT_EQ(now.size(), 6u) << "three licks on each fire";
    EXPECT_NE(now[0], now[3]) << "the same lick of two fires must not sway in step";
    // Another pass at the same game time poses nothing new; a later one does.
    std::vector<LookMotion*> motions;
    engine.FindObjectsOfType(motions);
    for (LookMotion* m : motions) m->OnUpdate();
    EXPECT_EQ(flames(false), now);
    Ticks(6);
    const std::vector<glm::vec3> later = flames(false);
    for (size_t i = 0; i < now.size(); ++i) EXPECT_NE(later[i], now[i]) << i;
    // The far fire stands at rest, at the licks' authored sizes, until the camera comes near.
    ASSERT_EQ(farNow.size(), 3u);
    EXPECT_EQ(flames(true), farNow);
    for (LookMotion* m : motions) {
        if (m->Owner().Name() == "Flame" && m->transform().Position().z > 300.0f) {
            EXPECT_EQ(m->transform().LocalScale(), m->restScale);
        }
    }
}

// One hazard course at a fixed frame time, the look motions on or off: what the rules did, frame by frame.
std::string PlayHazardCourse(bool motions) {
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    std::ostringstream trace;
    {
        platform::Engine engine;
        auto data = std::make_shared<const Drovane::GameData>(Drovane::GameData::Load().Value());
        Drovane::RegisterGameScenes(engine, data);
        engine.LoadScene("Ingame");
        engine.SeedRandom(11);
        Drovane::IngameManager::Instance()->listLevelConfiguration = {kxplay::HazardLevel(40, 0.05f)};
        Drovane::PoolManager* pool = Drovane::PoolManager::Instance();
        std::vector<const platform::GameObject*> templates = {&pool->boosterControllerTemplate->Owner(),
                                                              &pool->trapControllerTemplate->Owner()};
        for (const auto& o : pool->obstacleControllerTemplates) templates.push_back(&o->Owner());
        int parts = 0;
        for (const platform::GameObject* t : templates) {
            std::vector<LookMotion*> found;
            t->GetComponentsInChildren(found, true);
            for (LookMotion* m : found) m->SetEnabled(motions);
            parts += static_cast<int>(found.size());
        }
        EXPECT_GT(parts, 0);
        int moving = 0;
        for (int frame = 0; frame < 1500; ++frame) {
            engine.Tick(1.0f / 60.0f);
            if (frame % 10 != 0) continue;
            const Drovane::PlayerController* p = Drovane::PlayerController::Instance();
            const glm::vec3 at = p->transform().Position();
            trace << frame << ':' << at.x << ',' << at.y << ',' << at.z << ' ' << p->CurrentPoint() << ' '
                  << static_cast<int>(p->GetPlayerState()) << ' '
                  << static_cast<int>(Drovane::IngameManager::Instance()->GetIngameState()) << '\n';
            std::vector<LookMotion*> live;
            engine.FindObjectsOfType(live);
            for (const LookMotion* m : live) moving += m->Enabled() ? 1 : 0;
        }
        EXPECT_EQ(moving > 0, motions) << "the run must show moving parts exactly when asked to";
        trace << "next draw " << platform::Random::Value() << '\n';
    }
    platform::PlayerPrefs::Install(nullptr);
    return trace.str();
}

TEST(LookMotionReplay, AFixedTimeRunIsTheSameWhetherThePartsMoveOrNot) {
    const std::string still = PlayHazardCourse(false);
    const std::string moving = PlayHazardCourse(true);
    EXPECT_EQ(moving, still);
}

TEST(PickupGlows, ShowOnEveryGroundColour) {
    // A halo at its strongest must stand off every ground of the data, or the pickup reads as a plain point.
    auto grounds = Drovane::GameData::LoadGroundColors();
    ASSERT_TRUE(grounds.Ok()) << grounds.Error();
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    {
        platform::Engine engine;
        auto data = std::make_shared<const Drovane::GameData>(Drovane::GameData::Load().Value());
        Drovane::RegisterGameScenes(engine, data);
        engine.LoadScene("Ingame");
        Drovane::PoolManager* pool = Drovane::PoolManager::Instance();
        for (const platform::GameObject* pickup :
             {&pool->boosterControllerTemplate->Owner(), &pool->trapControllerTemplate->Owner()}) {
            std::vector<LookMotion*> motions;
            pickup->GetComponentsInChildren(motions, true);
            const LookMotion* glow = nullptr;
            for (const LookMotion* m : motions)
                if (m->sprite.Get()) glow = m;
            ASSERT_NE(glow, nullptr) << pickup->Name();
            for (const glm::vec4& ground : grounds.Value())
                EXPECT_GE(
                    Drovane::LabelLooks::ContrastRatio(Drovane::LabelLooks::Over(glow->colorHigh, ground), ground),
                    1.3f)
                    << pickup->Name() << " on (" << ground.r << ", " << ground.g << ", " << ground.b << ")";
        }
    }
    platform::PlayerPrefs::Install(nullptr);
}

}  // namespace
