// The tank phase as content: sizes here are gameplay sizes (the road is 14 units wide).
#include "content/TankContent.h"

#include "content/Layers.h"
#include "content/ProceduralMeshes.h"
#include "course/PoolManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "tank/BulletController.h"
#include "tank/ItemController.h"
#include "tank/TankController.h"
#include "tank/WallController.h"

namespace Drovane {

using platform::BoxCollider;
using platform::GameObject;
using platform::LayerMask;
using platform::MeshRenderer;

namespace {

std::shared_ptr<platform::Material> Lit(const glm::vec4& c) {
    return std::make_shared<platform::Material>(platform::ShaderKind::Lit, c);
}

MeshRenderer* AddRenderer(GameObject* o, const char* mesh, std::shared_ptr<platform::Material> m) {
    return o->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = ProceduralMeshes::Get(mesh);
        r.SetSharedMaterial(std::move(m));
    });
}

BoxCollider* AddBox(GameObject* o, int layer, const glm::vec3& center, const glm::vec3& size) {
    return o->AddComponent<BoxCollider>([&](BoxCollider& c) {
        c.layer = layer;
        c.SetCenter(center);
        c.SetSize(size);
    });
}

const LayerMask kRiders = LayerMask::Of(Layers::kTank) | LayerMask::Of(Layers::kPlayer);

void BuildWallTemplate(platform::Engine& engine, PoolManager& pool) {
    GameObject* wall = engine.CreateTemplate("Wall");
    GameObject* colliderObject = engine.CreateTemplate("WallCollider", wall);
    BoxCollider* wallCollider = AddBox(colliderObject, Layers::kWall, {0.0f, 2.55f, 0.0f}, {14.0f, 6.0f, 1.0f});

    // Seven columns by four rows of bricks; they fall apart through the physics engine.
    std::vector<platform::Ref<platform::Rigidbody>> bricks;
    std::vector<platform::ObjectRef> bottom;
    auto brickMaterial = Lit({0.85f, 0.35f, 0.25f, 1.0f});
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            GameObject* brick = engine.CreateTemplate("Brick", wall);
            brick->transform().SetLocalPosition({-6.0f + 2.0f * static_cast<float>(col), kTileTop + 0.75f + 1.5f * static_cast<float>(row), 0.0f});
            AddRenderer(brick, "brick", brickMaterial);
            AddBox(brick, Layers::kBrick, {0.0f, 0.0f, 0.0f}, {1.95f, 1.45f, 0.95f});
            bricks.push_back(brick->AddComponent<platform::Rigidbody>([](platform::Rigidbody& b) {
                b.SetMass(1.0f);
                b.SetKinematic(true);
            }));
            if (row == 0) bottom.push_back(brick);
        }

    // Items wait on points just behind the wall.
    std::vector<platform::ObjectRef> itemPoints;
    for (int i = 0; i < 5; ++i) {
        GameObject* p = engine.CreateTemplate("ItemPoint", wall);
        p->transform().SetLocalPosition({-5.0f + 2.5f * static_cast<float>(i), 0.5f, 3.0f});
        itemPoints.push_back(p);
    }

    // The health bar floats above the wall.
    GameObject* canvas = engine.CreateTemplate("HealthBar", wall);
    canvas->transform().SetLocalPosition({0.0f, 7.0f, 0.0f});
    canvas->AddComponent<platform::UiRect>([](platform::UiRect& r) { r.sizeDelta = {600.0f, 60.0f}; });
    auto* bar = canvas->AddComponent<platform::UiImage>([](platform::UiImage& i) {
        i.color = {0.2f, 0.9f, 0.3f, 1.0f};
        i.type = platform::UiImageType::Filled;
    });

    pool.wallControllerTemplate = wall->AddComponent<WallController>([&](WallController& w) {
        w.canvasTrans = canvas;
        w.healthSlider = bar;
        w.wallCollider = wallCollider;
        w.playerLayerMask = kRiders;
        w.brickRigidbodies = bricks;
        w.bottomBrickTrans = bottom;
        w.itemPointTrans = itemPoints;
    });
}

void BuildItemTemplates(platform::Engine& engine, PoolManager& pool) {
    struct Look {
        ItemType type;
        const char* name;
        const char* mesh;
        glm::vec4 color;
    };
    for (const Look& look : {Look{ItemType::COIN, "Coin", "coin", {1.0f, 0.82f, 0.2f, 1.0f}},
                             Look{ItemType::MAGNET, "Magnet", "magnet", {0.9f, 0.15f, 0.2f, 1.0f}}}) {
        GameObject* item = engine.CreateTemplate(look.name);
        MeshRenderer* r = AddRenderer(item, look.mesh, Lit(look.color));
        pool.itemControllerTemplates.push_back(item->AddComponent<ItemController>([&](ItemController& c) {
            c.itemType = look.type;
            c.meshRenderer = r;
            c.playerLayerMask = kRiders;
        }));
    }
}

}  // namespace

TankController* BuildTankPhase(platform::Engine& engine, PoolManager& pool) {
    GameObject* bullet = engine.CreateTemplate("Bullet");
    AddRenderer(bullet, "bullet", Lit({1.0f, 0.9f, 0.4f, 1.0f}));
    pool.bulletControllerTemplate =
        bullet->AddComponent<BulletController>([](BulletController& b) { b.wallLayerMask = LayerMask::Of(Layers::kWall); });
    BuildWallTemplate(engine, pool);
    BuildItemTemplates(engine, pool);

    GameObject* tank = engine.CreateObject("Tank");
    GameObject* model = engine.CreateObject("Model", tank);
    MeshRenderer* renderer = AddRenderer(model, "tank_basic", Lit({0.35f, 0.6f, 0.3f, 1.0f}));
    renderer->castsBlobShadow = true;
    BoxCollider* collider = AddBox(model, Layers::kTank, {0.0f, 0.45f, 0.0f}, {3.2f, 1.8f, 4.6f});
    GameObject* seat = engine.CreateObject("PlayerPoint", tank);
    seat->transform().SetLocalPosition({0.0f, 2.0f, -0.6f});
    GameObject* muzzle = engine.CreateObject("Muzzle", tank);
    muzzle->transform().SetLocalPosition({0.0f, 1.2f, 2.6f});
    auto* flash = muzzle->AddComponent<platform::ParticleEffect>([](platform::ParticleEffect& e) {
        e.burstCount = 4;
        e.lifetime = 0.15f;
        e.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
    });
    return tank->AddComponent<TankController>([&](TankController& t) {
        t.playerPoint = seat;
        t.meshRenderer = renderer;
        t.meshCollider = collider;
        t.muzzleFlashEffect = flash;
        t.wallLayerMask = LayerMask::Of(Layers::kWall);
        t.finishLayerMask = LayerMask::Of(Layers::kFinish);
    });
}

void AddFinishLine(platform::Engine& engine, GameObject& finishPlatform) {
    GameObject* line = engine.CreateObject("FinishLine", &finishPlatform);
    line->transform().SetLocalPosition({0.0f, 0.0f, -2.0f});
    AddBox(line, Layers::kFinish, {0.0f, 0.5f, 0.0f}, {14.0f, 2.0f, 1.0f});
}

}  // namespace Drovane
