// Hazard and pickup looks through the GL renderer: each hazard is drawn well above its tile, and all their parts
// together cost only a few draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/ProceduralMeshes.h"
#include "course/ObstacleController.h"
#include "platform/os/PngFile.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "presentation/CameraController.h"
#include "presentation/LookMotion.h"
#include "tests/content/HazardLevel.h"
#include "tests/gl/GlPlaySceneFixture.h"

namespace {

using Drovane::ObstacleType;
using platform::FrameImage;

class GlHazardLooks : public kxgl::GlPlayScene {
protected:
    // Every live object carrying a look motion (the parts only the drawing reads).
    std::vector<platform::GameObject*> LookParts() {
        std::vector<Drovane::LookMotion*> motions;
        engine.FindObjectsOfType(motions);
        std::vector<platform::GameObject*> parts;
        for (Drovane::LookMotion* m : motions) parts.push_back(&m->Owner());
        return parts;
    }
};

int Changed(const FrameImage& a, const FrameImage& b, int x, int yFromTop) {
    const size_t i = (static_cast<size_t>(yFromTop) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 3;
    return std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
           std::abs(a.rgb[i + 2] - b.rgb[i + 2]);
}

TEST_F(GlHazardLooks, EachHazardIsDrawnHighAboveItsTile) {
    Load([](Drovane::IngameManager& m) { m.listLevelConfiguration = {kxplay::PlainLevel(12)}; });
    Ticks(2);
    // A row of the four hazards on tiles of their own, off the course, seen from behind and above as in play.
    const ObstacleType kinds[] = {Drovane::SPIKE_OBSTACLE, Drovane::FIRE_OBSTACLE, Drovane::ICE_OBSTACLE,
                                  Drovane::SAW_OBSTACLE};
    const float z = 400.0f;
    std::vector<platform::GameObject*> hazards;
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 at{-6.0f + 4.0f * static_cast<float>(i), 0.0f, z};
        Drovane::GroundController* tile = Drovane::PoolManager::Instance()->GetGroundController();
        ASSERT_NE(tile, nullptr);
        tile->transform().SetPosition(at);
        tile->Owner().SetActive(true);
        Drovane::ObstacleController* o = Drovane::PoolManager::Instance()->GetObstacleController(kinds[i]);
        ASSERT_NE(o, nullptr);
        o->transform().SetPosition(at);
        o->Owner().SetActive(true);
        o->OnSetup();
        hazards.push_back(&o->Owner());
    }
    platform::Camera* camera = platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->Owner().GetComponent<Drovane::CameraController>()->SetEnabled(false);
    camera->transform().SetPosition({0.0f, 8.0f, z - 19.0f});
    camera->transform().SetEulerAngles({20.0f, 0.0f, 0.0f});
    Ticks(20);  // the fire's and the saw's routines start, every part takes its pose
    const FrameImage with = Redraw();
    Save(with, "hazard_row.png");
    for (platform::GameObject* h : hazards) h->SetActive(false);
    const FrameImage without = Redraw();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(static_cast<int>(kinds[i]));
        const float x = -6.0f + 4.0f * static_cast<float>(i);
        // Pixels the hazard covers above the point 1.3 units over its tile's top: none for a look that lies low on it.
        const glm::vec3 high = camera->WorldToScreenPoint({x, Drovane::kTileTop + 1.3f, z});
        const glm::vec3 left = camera->WorldToScreenPoint({x - 1.8f, 0.0f, z});
        const glm::vec3 right = camera->WorldToScreenPoint({x + 1.8f, 0.0f, z});
        const int rowLimit = with.height - 1 - static_cast<int>(high.y);
        int covered = 0;
        for (int y = 0; y < rowLimit && y < with.height; ++y)
            for (int px = std::max(0, static_cast<int>(left.x)); px < std::min(with.width, static_cast<int>(right.x));
                 ++px)
                if (Changed(with, without, px, y) > 40) ++covered;
        EXPECT_GE(covered, 60) << "rows above " << rowLimit;
    }
}

TEST_F(GlHazardLooks, TheirPartsCostAFewDrawsForAWholeCourse) {
    Load([](Drovane::IngameManager& m) { m.listLevelConfiguration = {kxplay::HazardLevel()}; });
    Ticks(30);
    const FrameImage with = Redraw();
    Save(with, "hazard_course.png");
    const int drawsWith = backend_->DrawCallsLastFrame();
    const std::vector<platform::GameObject*> parts = LookParts();
    ASSERT_GT(parts.size(), 12u) << "a course with many hazards and pickups in view";
    // The course as it was drawn before these looks: no flames, glints or halos, plates at rest. The blade
    // stays: it was drawn before, on the blade itself.
    for (platform::GameObject* p : parts) {
        const std::string& name = p->Name();
        if (name == "Flame" || name == "Glint") p->SetActive(false);
        if (name == "Text") {
            p->GetComponent<Drovane::LookMotion>()->SetEnabled(false);
            p->transform().SetLocalScale(glm::vec3(1.0f));
            for (platform::Transform* child : p->transform().Children())
                if (child->Owner().Name() == "Halo") child->Owner().SetActive(false);
        }
    }
    Redraw();
    const int drawsWithout = backend_->DrawCallsLastFrame();
    std::printf("draws per frame: %d with the look parts, %d without\n", drawsWith, drawsWithout);
    // Flames, glints and halos share their meshes and sprite: one draw per kind of part, however many are in view.
    EXPECT_LE(drawsWith - drawsWithout, 3);
}

}  // namespace
