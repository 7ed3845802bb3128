// The tank phase as content: sizes here are gameplay sizes (the road is 14 units wide).
#include "content/TankContent.h"

#include <algorithm>
#include <cmath>

#include "content/Layers.h"
#include "content/LookBounds.h"
#include "content/ProceduralMeshes.h"
#include "content/ProceduralTextures.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiWorldCanvas.h"
#include "presentation/DebrisFade.h"
#include "presentation/DebrisFreeze.h"
#include "tank/BulletController.h"
#include "tank/ItemController.h"
#include "tank/TankController.h"
#include "tank/TankPoolManager.h"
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

// A white pill (half-round ends) for a 10:1 bar, edges anti-aliased. Neither side is a power of two,
// like the painted UI sprites': a software driver builds a shader variant per such texture shape, and
// the bar's first showing, as the tank section is placed, would stall play while it compiles one.
std::shared_ptr<platform::Texture> PillTexture() {
    static const std::shared_ptr<platform::Texture> pill = [] {
        const int w = 170, h = 17;
        auto t = std::make_shared<platform::Texture>("ui_pill", w, h);
        const float r = 0.5f * static_cast<float>(h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float cx = std::clamp(px, r, static_cast<float>(w) - r);
                const float d = std::hypot(px - cx, py - r);
                t->SetPixel(x, y, {1.0f, 1.0f, 1.0f, std::clamp(r - d + 0.5f, 0.0f, 1.0f)});
            }
        return t;
    }();
    return pill;
}

const LayerMask kRiders = LayerMask::Of(Layers::kTank) | LayerMask::Of(Layers::kPlayer);

void BuildWallTemplate(platform::Engine& engine, TankPoolManager& pool) {
    GameObject* wall = engine.CreateTemplate("Wall");
    GameObject* colliderObject = engine.CreateTemplate("WallCollider", wall);
    BoxCollider* wallCollider =
        AddBox(colliderObject, Layers::kWall, LookBounds::WallColliderCenter(), LookBounds::WallColliderSize());

    // Seven columns by four rows of bricks; they fall apart through the physics engine.
    std::vector<platform::Ref<platform::Rigidbody>> bricks;
    std::vector<platform::ObjectRef> bottom;
    // Two warm tones laid in a pattern, so the wall reads as bricks rather than one slab.
    const std::shared_ptr<platform::Material> brickMaterials[2] = {Lit({0.95f, 0.45f, 0.3f, 1.0f}),
                                                                   Lit({0.86f, 0.36f, 0.26f, 1.0f})};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            GameObject* brick = engine.CreateTemplate("Brick", wall);
            brick->transform().SetLocalPosition(
                {-6.0f + 2.0f * static_cast<float>(col), kTileTop + 0.75f + 1.5f * static_cast<float>(row), 0.0f});
            MeshRenderer* drawn = AddRenderer(brick, "brick_standing", brickMaterials[(row + col) % 2]);
            AddBox(brick, Layers::kBrick, {0.0f, 0.0f, 0.0f}, LookBounds::BrickSize());
            auto* body = brick->AddComponent<platform::Rigidbody>([](platform::Rigidbody& b) {
                b.SetMass(1.0f);
                b.SetKinematic(true);
            });
            bricks.push_back(body);
            // Loose bricks fade out of the drawing before they cross the camera or the top bar.
            brick->AddComponent<DebrisFade>([&](DebrisFade& f) {
                f.body = body;
                f.visual = drawn;
                f.standingMesh = drawn->mesh;
                f.looseMesh = ProceduralMeshes::Get("brick");
            });
            // Bricks blown off the road fall for good; once out of view they are left where they are.
            brick->AddComponent<DebrisFreeze>([&](DebrisFreeze& f) { f.body = body; });
            if (row == 0) bottom.push_back(brick);
        }

    // The stretch of road this wall stands on. The tank drives on no collider; the road's own is there
    // so that burst bricks land and come to rest on it instead of falling through it for good.
    GameObject* road = engine.CreateTemplate("Road", wall);
    AddRenderer(road, "road", Lit({1.0f, 1.0f, 1.0f, 1.0f}));
    AddBox(road, Layers::kRoad, LookBounds::RoadColliderCenter(), LookBounds::RoadColliderSize());

    // Items wait on points just behind the wall.
    std::vector<platform::ObjectRef> itemPoints;
    for (int i = 0; i < 5; ++i) {
        GameObject* p = engine.CreateTemplate("ItemPoint", wall);
        p->transform().SetLocalPosition({-5.0f + 2.5f * static_cast<float>(i), 0.5f, 3.0f});
        itemPoints.push_back(p);
    }

    // The health bar floats above the wall, turned to the camera: a dark pill with the fill inset.
    GameObject* canvas = engine.CreateTemplate("HealthBar", wall);
    canvas->transform().SetLocalPosition({0.0f, 7.0f, 0.0f});
    canvas->AddComponent<platform::UiWorldCanvas>([](platform::UiWorldCanvas& c) {
        c.size = {600.0f, 60.0f};
        c.faceCamera = true;
    });
    canvas->AddComponent<platform::UiRect>([](platform::UiRect& r) { r.sizeDelta = {600.0f, 60.0f}; });
    const std::shared_ptr<platform::Texture> pill = PillTexture();
    canvas->AddComponent<platform::UiImage>([&](platform::UiImage& i) {
        i.sprite = pill;
        i.color = {0.08f, 0.08f, 0.12f, 0.85f};
    });
    GameObject* fill = engine.CreateTemplate("Fill", canvas);
    fill->AddComponent<platform::UiRect>([](platform::UiRect& r) {
        r.anchorMin = {0.0f, 0.0f};
        r.anchorMax = {1.0f, 1.0f};
        r.sizeDelta = {-16.0f, -16.0f};
    });
    auto* bar = fill->AddComponent<platform::UiImage>([&](platform::UiImage& i) {
        i.sprite = pill;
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

void BuildItemTemplates(platform::Engine& engine, TankPoolManager& pool) {
    // The item's own renderer gives its pickup box; where the drawn shape differs from that box it
    // sits on a child and the box renderer stays switched off.
    struct Look {
        ItemType type;
        const char* name;
        const char* pickupMesh;
        const char* shownMesh;
        glm::vec4 color;
    };
    for (const Look& look : {Look{ItemType::COIN, "Coin", "coin_pickup", "coin", {1.0f, 0.8f, 0.15f, 1.0f}},
                             Look{ItemType::MAGNET, "Magnet", "magnet", nullptr, {1.0f, 1.0f, 1.0f, 1.0f}}}) {
        GameObject* item = engine.CreateTemplate(look.name);
        MeshRenderer* r = AddRenderer(item, look.pickupMesh, Lit(look.color));
        if (look.shownMesh) {
            r->SetEnabled(false);
            GameObject* shown = engine.CreateTemplate("Model", item);
            AddRenderer(shown, look.shownMesh, Lit(look.color));
        }
        pool.itemControllerTemplates.push_back(item->AddComponent<ItemController>([&](ItemController& c) {
            c.itemType = look.type;
            c.meshRenderer = r;
            c.playerLayerMask = kRiders;
        }));
    }
}

}  // namespace

TankController* BuildTankPhase(platform::Engine& engine, TankPoolManager& pool) {
    GameObject* bullet = engine.CreateTemplate("Bullet");
    AddRenderer(bullet, "bullet",
                std::make_shared<platform::Material>(platform::ShaderKind::Unlit, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f)));
    pool.bulletControllerTemplate = bullet->AddComponent<BulletController>(
        [](BulletController& b) { b.wallLayerMask = LayerMask::Of(Layers::kWall); });
    BuildWallTemplate(engine, pool);
    BuildItemTemplates(engine, pool);

    GameObject* tank = engine.CreateObject("Tank");
    GameObject* model = engine.CreateObject("Model", tank);
    // White, so the band's paint texture shows its own colours.
    auto tankMaterial = Lit({1.0f, 1.0f, 1.0f, 1.0f});
    tankMaterial->mainTexture = ProceduralTextures::Get("tex_tank_green");
    MeshRenderer* renderer = AddRenderer(model, "tank_basic", tankMaterial);
    renderer->castsBlobShadow = true;
    BoxCollider* collider =
        AddBox(model, Layers::kTank, LookBounds::TankColliderCenter(), LookBounds::TankColliderSize());
    GameObject* seat = engine.CreateObject("PlayerPoint", tank);
    seat->transform().SetLocalPosition({0.0f, 2.0f, -0.6f});
    GameObject* muzzle = engine.CreateObject("Muzzle", tank);
    muzzle->transform().SetLocalPosition({0.0f, 1.2f, 2.6f});
    auto* flash = muzzle->AddComponent<platform::ParticleEffect>([](platform::ParticleEffect& e) {
        e.burstCount = 6;
        e.lifetime = 0.18f;
        e.startColor = {1.0f, 0.85f, 0.35f, 1.0f};
        e.startSpeed = 3.0f;
        e.startSize = 0.45f;
        e.endSizeScale = 2.2f;
        e.gravity = {0.0f, 0.0f, 0.0f};
        e.particleMesh = ProceduralMeshes::Get("fx_puff");
        auto glow = std::make_shared<platform::Material>(platform::ShaderKind::Unlit, glm::vec4(1.0f));
        glow->transparent = true;
        e.material = std::move(glow);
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
