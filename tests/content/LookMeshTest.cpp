// The procedural meshes are well-formed, and art never moves the boxes the rules play with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/LookBounds.h"
#include "content/ProceduralMeshes.h"
#include "content/ProceduralTextures.h"
#include "course/ObstacleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tank/ItemController.h"
#include "tank/TankController.h"
#include "tank/TankPoolManager.h"
#include "tank/WallController.h"
#include "tests/play/PlaySceneFixture.h"

namespace {

using Drovane::ProceduralMeshes;
using Drovane::ProceduralTextures;

// Flat quads drawn from one side, the road, which is only seen from above (RoadShowsNoGap checks
// it from there), and the coin, whose stars leave out their feet inside the disc; every other mesh is a
// union of closed solids.
bool IsOpen(std::string_view name) {
    return name == "square" || name == "backdrop" || name == "road" || name == "brick_standing" ||
           name == "scenery_block" || name == "finish_platform" || name == "coin";
}

// The nearest triangle along a ray: `facing` +1 when it faces the ray (drawn), −1 when it faces away
// (culled, so whatever lies behind shows through), 0 when nothing is hit; `t` how far along.
struct Hit {
    int facing = 0;
    float t = 0.0f;
};

Hit NearestHit(const platform::Mesh& mesh, const glm::vec3& origin, const glm::vec3& dir) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    float nearest = 1e30f;
    int facing = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-12f) continue;
        const glm::vec3 s = origin - a;
        const float u = glm::dot(s, p) / det;
        const glm::vec3 q = glm::cross(s, e1);
        const float w = glm::dot(dir, q) / det;
        if (u < 0.0f || w < 0.0f || u + w > 1.0f) continue;
        const float t = glm::dot(e2, q) / det;
        if (t <= 0.0f || t >= nearest) continue;
        nearest = t;
        facing = glm::dot(glm::cross(e1, e2), dir) < 0.0f ? 1 : -1;
    }
    return {facing, facing != 0 ? nearest : 0.0f};
}

int NearestHitFacing(const platform::Mesh& mesh, const glm::vec3& origin, const glm::vec3& dir) {
    return NearestHit(mesh, origin, dir).facing;
}

TEST(LookMeshes, EveryMeshIsAWellFormedTriangleList) {
    for (std::string_view name : ProceduralMeshes::Names()) {
        SCOPED_TRACE(std::string(name));
        const auto mesh = ProceduralMeshes::Get(name);
        ASSERT_TRUE(mesh);
        const size_t n = mesh->VertexCount();
        ASSERT_GT(mesh->TriangleCount(), 0u);
        EXPECT_EQ(mesh->Indices().size() % 3, 0u);
        for (uint32_t i : mesh->Indices()) ASSERT_LT(i, n);
        for (size_t count : {mesh->Normals().size(), mesh->Colors().size(), mesh->UVs().size()})
            EXPECT_TRUE(count == 0 || count == n) << count << " of " << n;
        for (const glm::vec3& p : mesh->Vertices())
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        for (const glm::vec4& c : mesh->Colors()) ASSERT_TRUE(c.r >= 0.0f && c.g >= 0.0f && c.b >= 0.0f && c.a > 0.0f);
    }
}

TEST(LookMeshes, ClosedMeshesWindOutward) {
    // Outward winding (cross(b − a, c − a) pointing out) gives a positive enclosed volume; a solid
    // built inside out gives a negative one and would be culled away by the renderer.
    for (std::string_view name : ProceduralMeshes::Names()) {
        if (IsOpen(name)) continue;
        SCOPED_TRACE(std::string(name));
        const auto mesh = ProceduralMeshes::Get(name);
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        auto volumeAbout = [&](const glm::vec3& o) {
            double volume = 0.0;
            for (size_t i = 0; i + 2 < idx.size(); i += 3)
                volume += glm::dot(v[idx[i]] - o, glm::cross(v[idx[i + 1]] - o, v[idx[i + 2]] - o)) / 6.0;
            return volume;
        };
        const glm::vec3 size = mesh->LocalBounds().Size();
        const double volume = volumeAbout(mesh->LocalBounds().Center());
        EXPECT_GT(volume, 0.002 * size.x * size.y * size.z);
        // Only a closed, consistently wound surface encloses the same volume seen from anywhere.
        EXPECT_NEAR(volumeAbout(mesh->LocalBounds().max + size), volume, 1e-3 * std::max(1.0, volume));
    }
}

// From above and from the play camera's kinds of place (high behind, low behind, off to a side), every
// ray at a point just under the top of `mesh` (`inset` in from its sides, past any bevel) meets a drawn
// face first.
void ExpectNoGapFromAbove(const platform::Mesh& mesh, float top, float inset) {
    const platform::Bounds box = mesh.LocalBounds();
    for (float x = box.min.x + inset + 0.013f; x < box.max.x - inset; x += 0.093f)
        for (float z = box.min.z + inset + 0.017f; z < box.max.z - inset; z += 0.11f) {
            SCOPED_TRACE("x " + std::to_string(x) + " z " + std::to_string(z));
            const glm::vec3 target{x, top - 0.01f, z};
            for (const glm::vec3& eye : {target + glm::vec3(0, 10, 0), glm::vec3(0, 9, box.min.z - 12),
                                         glm::vec3(0, 1.5f, box.min.z - 6), glm::vec3(-9, 4, z - 8)})
                ASSERT_EQ(NearestHitFacing(mesh, eye, glm::normalize(target - eye)), 1);
        }
}

TEST(LookMeshes, RoadShowsNoGapFromAboveOrFromBehindTheTank) {
    // The road leaves out the faces nobody sees; from every view the game has of it (above, and from
    // behind towards its far end) each ray must still meet a drawn face first.
    const auto road = ProceduralMeshes::Get("road");
    const platform::Bounds box = road->LocalBounds();
    const float top = Drovane::kTileTop - 0.02f;
    ExpectNoGapFromAbove(*road, top, 0.0f);
    // The near end of the first stretch faces the tank as the drive begins.
    for (float x = box.min.x + 0.013f; x < box.max.x; x += 0.093f)
        for (float y = box.min.y + 0.007f; y < box.max.y; y += 0.029f) {
            const int hit = NearestHitFacing(*road, {x, y, box.min.z - 5}, {0, 0, 1});
            const bool kerb = std::fabs(x) > 6.5f;
            if (y < top || kerb) {
                EXPECT_EQ(hit, 1) << "x " << x << " y " << y;
            }
        }
}

TEST(LookMeshes, FinishLineShowsNoGapFromAbove) {
    // Aimed just under the platform's top, so the rays cross the chequered line where it lies.
    const auto finish = ProceduralMeshes::Get("finish_platform");
    ExpectNoGapFromAbove(*finish, Drovane::LookBounds::FinishPlatform().max.y, 0.45f);
}

TEST(LookMeshes, SceneryShowsNoGapFromAboveItsFoot) {
    // The pillars stand with their foot at −12, stretched 6 to 15 high: every camera of the game (the
    // lowest, the character screen's, at 1.9) sees them from above the foot, from any side.
    const auto block = ProceduralMeshes::Get("scenery_block");
    // Aimed at points inside the pillar (the band overhangs it), so every ray has something to meet.
    const platform::Bounds box{{-0.4f, 0.07f, -0.4f}, {0.4f, 1.0f, 0.4f}};
    for (float height : {0.05f, 0.5f, 0.95f, 1.5f, 4.0f})
        for (int around = 0; around < 16; ++around) {
            const float a = 6.2831853f * (static_cast<float>(around) + 0.3f) / 16.0f;
            for (float distance : {1.0f, 3.0f, 12.0f}) {
                const glm::vec3 eye{distance * std::cos(a), height, distance * std::sin(a)};
                for (int i = 0; i < 6; ++i)
                    for (int j = 0; j < 6; ++j)
                        for (int k = 0; k < 6; ++k) {
                            const glm::vec3 f = glm::vec3(i, j, k) / 5.0f * 0.96f + 0.02f;
                            const glm::vec3 target = box.min + f * box.Size();
                            ASSERT_EQ(NearestHitFacing(*block, eye, glm::normalize(target - eye)), 1)
                                << "eye " << eye.x << "," << eye.y << "," << eye.z;
                        }
            }
        }
}

TEST(LookMeshes, StandingBrickLooksLikeTheWholeOneFromWhereverTheCameraCanBe) {
    // A wall's bricks are seen from the tank's side and from above: the play camera stays well above them
    // (its height never changes) and in front of a standing wall (both framings; the nearest is the tank
    // against the wall), to either side as far as the course reaches. From every
    // such place the standing brick must show exactly what the whole one shows.
    const auto whole = ProceduralMeshes::Get("brick"), standing = ProceduralMeshes::Get("brick_standing");
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(standing->LocalBounds().min[a], whole->LocalBounds().min[a]) << "axis " << a;
        EXPECT_EQ(standing->LocalBounds().max[a], whole->LocalBounds().max[a]) << "axis " << a;
    }
    EXPECT_LT(standing->TriangleCount(), whole->TriangleCount());
    const platform::Bounds box = whole->LocalBounds();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            // Where the wall template puts the brick, and camera places relative to the wall.
            const glm::vec3 at{-6.0f + 2.0f * static_cast<float>(col), Drovane::kTileTop + 0.75f + 1.5f * static_cast<float>(row), 0.0f};
            for (float x : {-12.0f, -5.4f, 0.0f, 5.4f, 12.0f})
                for (float y : {8.0f, 16.0f})
                    for (float z : {-9.0f, -14.0f, -60.0f}) {
                        const glm::vec3 eye = glm::vec3(x, y, z) - at;
                        for (int i = 0; i < 5; ++i)
                            for (int j = 0; j < 5; ++j)
                                for (int k = 0; k < 5; ++k) {
                                    const glm::vec3 f = glm::vec3(i, j, k) / 4.0f * 0.98f + 0.01f;
                                    const glm::vec3 target = box.min + f * box.Size();
                                    const glm::vec3 dir = glm::normalize(target - eye);
                                    const Hit want = NearestHit(*whole, eye, dir), got = NearestHit(*standing, eye, dir);
                                    ASSERT_EQ(got.facing, want.facing) << "brick " << row << "," << col << " eye " << x
                                                                       << "," << y << "," << z;
                                    ASSERT_NEAR(got.t, want.t, 1e-4f);
                                }
                    }
        }
}

TEST(LookMeshes, CoinShowsNoHoleFromAnySide) {
    // A coin spins and flies about, so it is seen from every side: wherever a ray enters it, the first
    // face met must be a drawn one (a culled face first would be a hole onto the stars' open feet).
    const auto coin = ProceduralMeshes::Get("coin");
    const platform::Bounds box = coin->LocalBounds();
    int entered = 0;
    for (int around = 0; around < 24; ++around)
        for (int up = -5; up <= 5; ++up) {
            const float a = 6.2831853f * (static_cast<float>(around) + 0.37f) / 24.0f;
            const float e = 1.5707963f * (static_cast<float>(up) + 0.21f) / 5.6f;
            const glm::vec3 eye = box.Center() + 3.0f * glm::vec3(std::cos(e) * std::cos(a), std::sin(e),
                                                                  std::cos(e) * std::sin(a));
            for (int i = 0; i < 9; ++i)
                for (int j = 0; j < 9; ++j)
                    for (int k = 0; k < 5; ++k) {
                        // Off the coin's mirror planes, where rays would run along shared edges.
                        const glm::vec3 f = (glm::vec3(static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)) +
                                             glm::vec3(0.31f, 0.43f, 0.27f)) /
                                            glm::vec3(9.0f, 9.0f, 5.0f);
                        const int hit = NearestHitFacing(*coin, eye, glm::normalize(box.min + f * box.Size() - eye));
                        ASSERT_NE(hit, -1) << "eye " << eye.x << "," << eye.y << "," << eye.z;
                        entered += hit;
                    }
        }
    EXPECT_GT(entered, 0);
}

TEST(LookMeshes, UnknownNamesFallBackAndTankPaintsExist) {
    EXPECT_GT(ProceduralMeshes::Get("no_such_mesh")->TriangleCount(), 0u);
    for (const char* name :
         {"tex_tank_green", "tex_tank_desert", "tex_tank_navy", "tex_tank_crimson", "tex_landing_square"}) {
        const auto t = ProceduralTextures::Get(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->Pixels().size(), static_cast<size_t>(t->Width() * t->Height() * 4)) << name;
    }
    EXPECT_FALSE(ProceduralTextures::Get("tex_missing"));
    // The landing mark is solid in the middle and fades to nothing at its corners.
    const auto square = ProceduralTextures::Get("tex_landing_square");
    EXPECT_GT(square->GetPixel(square->Width() / 2, square->Height() / 2).a, 0.4f);
    EXPECT_EQ(square->GetPixel(0, 0).a, 0.0f);
}

struct Box {
    glm::vec3 min, max;
};

void ExpectBox(const platform::Bounds& got, const Box& want, const std::string& what) {
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(got.min[a], want.min[a], 1e-6f) << what << " min axis " << a;
        EXPECT_NEAR(got.max[a], want.max[a], 1e-6f) << what << " max axis " << a;
    }
}

void ExpectCollider(const platform::BoxCollider* c, const Box& want, const std::string& what) {
    ASSERT_NE(c, nullptr) << what;
    ExpectBox({c->Center() - 0.5f * c->Size(), c->Center() + 0.5f * c->Size()}, want, what);
}

TEST(LookMeshes, MeshBoxesTheRulesReadStayPut) {
    // The character's collider and obstacle test, the tank's road clamp and nothing else follow these.
    const Box ball{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, boxy{{-0.45f, -0.45f, -0.45f}, {0.45f, 0.45f, 0.45f}};
    const Box tank{{-1.6f, -0.45f, -2.3f}, {1.6f, 1.35f, 2.3f}};
    const struct {
        const char* mesh;
        Box box;
    } table[] = {{"character_ball", ball},
                 {"character_cube", boxy},
                 {"character_flame", ball},
                 {"character_snowball", ball},
                 {"character_blob", ball},
                 {"character_star", ball},
                 {"character_crown", boxy},
                 {"character_ninja", ball},
                 {"tank_basic", tank},
                 {"tank_heavy", tank},
                 {"tank_armored", tank},
                 {"tank_titan", tank},
                 {"magnet", {{-0.45f, -0.45f, -0.15f}, {0.45f, 0.45f, 0.15f}}},
                 {"coin_pickup", ball}};
    for (const auto& row : table) ExpectBox(ProceduralMeshes::Get(row.mesh)->LocalBounds(), row.box, row.mesh);
}

class LookColliders : public kxplay::PlayScene {};

TEST_F(LookColliders, TemplatesKeepTheGameplayBoxes) {
    Load();
    Drovane::PoolManager* pool = Drovane::PoolManager::Instance();
    ASSERT_NE(pool, nullptr);

    ExpectCollider(pool->groundControllerTemplate->Owner().GetComponent<platform::BoxCollider>(),
                   {{-1.8f, -1.05f, -1.8f}, {1.8f, -0.45f, 1.8f}}, "tile");

    const struct {
        Drovane::ObstacleType type;
        Box box;
    } obstacles[] = {{Drovane::ObstacleType::SPIKE_OBSTACLE, {{-1.2f, -0.45f, -1.2f}, {1.2f, 0.35f, 1.2f}}},
                     {Drovane::ObstacleType::FIRE_OBSTACLE, {{-1.1f, -0.45f, -1.1f}, {1.1f, 0.45f, 1.1f}}},
                     {Drovane::ObstacleType::ICE_OBSTACLE, {{-1.2f, -0.45f, -1.2f}, {1.2f, 0.55f, 1.2f}}},
                     {Drovane::ObstacleType::SAW_OBSTACLE, {{-0.6f, -0.6f, -0.1f}, {0.6f, 0.6f, 0.1f}}}};
    ASSERT_EQ(pool->obstacleControllerTemplates.size(), std::size(obstacles));
    for (const auto& row : obstacles) {
        bool found = false;
        for (const auto& o : pool->obstacleControllerTemplates)
            if (o->GetObstacleType() == row.type) {
                found = true;
                ExpectCollider(o->Owner().GetComponentInChildren<platform::BoxCollider>(true), row.box,
                               "obstacle " + std::to_string(static_cast<int>(row.type)));
            }
        EXPECT_TRUE(found);
    }

    Drovane::TankController* tank = Drovane::TankController::Instance();
    ASSERT_NE(tank, nullptr);
    ExpectCollider(tank->meshCollider.Get(), {{-1.6f, -0.45f, -2.3f}, {1.6f, 1.35f, 2.3f}}, "tank");

    Drovane::TankPoolManager* tankPool = Drovane::TankPoolManager::Instance();
    ASSERT_NE(tankPool, nullptr);
    Drovane::WallController* wall = tankPool->wallControllerTemplate.Get();
    ASSERT_NE(wall, nullptr);
    ExpectCollider(wall->wallCollider.Get(), {{-7.0f, -0.45f, -0.5f}, {7.0f, 5.55f, 0.5f}}, "wall");
    ASSERT_FALSE(wall->brickRigidbodies.empty());
    for (const auto& brick : wall->brickRigidbodies)
        ExpectCollider(brick->Owner().GetComponent<platform::BoxCollider>(),
                       {{-0.975f, -0.725f, -0.475f}, {0.975f, 0.725f, 0.475f}}, "brick");

    // Burst bricks land on the road's own surface: its collider is the drawn road, kerbs aside.
    const platform::MeshRenderer* road = nullptr;
    std::vector<platform::MeshRenderer*> renderers;
    wall->Owner().GetComponentsInChildren<platform::MeshRenderer>(renderers, true);
    for (const auto* r : renderers)
        if (r->Owner().Name() == "Road") road = r;
    ASSERT_NE(road, nullptr);
    const platform::Bounds drawn = road->LocalBounds();
    ExpectCollider(road->Owner().GetComponent<platform::BoxCollider>(),
                   {{drawn.min.x, drawn.min.y, drawn.min.z}, {drawn.max.x, Drovane::kTileTop - 0.02f, drawn.max.z}},
                   "road");

    // Items are picked up where their renderer's box touches the rider.
    ASSERT_EQ(tankPool->itemControllerTemplates.size(), 2u);
    for (const auto& item : tankPool->itemControllerTemplates) {
        const bool coin = item->itemType == Drovane::ItemType::COIN;
        ExpectBox(item->meshRenderer->LocalBounds(),
                  coin ? Box{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}
                       : Box{{-0.45f, -0.45f, -0.15f}, {0.45f, 0.45f, 0.15f}},
                  coin ? "coin" : "magnet");
    }
}

}  // namespace
