// The play scene as content: what the level designer would set up in the editor, written as code.
#include "content/IngameScene.h"

#include "content/LabelLooks.h"
#include "content/Layers.h"
#include "content/LookBounds.h"
#include "content/ProceduralMeshes.h"
#include "content/ProceduralTextures.h"
#include "content/SynthesizedSounds.h"
#include "content/TankContent.h"
#include "content/TemplateLooks.h"
#include "core/IngameManager.h"
#include "core/SavedProgress.h"
#include "course/FireObstacleController.h"
#include "course/IceObstacleController.h"
#include "course/PoolManager.h"
#include "course/SawObstacleController.h"
#include "course/SpikeObstacleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiWorldCanvas.h"
#include "player/PlayerController.h"
#include "presentation/BackgroundController.h"
#include "presentation/CameraController.h"
#include "presentation/EffectManager.h"
#include "presentation/SquareFadeController.h"
#include "tank/TankController.h"
#include "tank/TankPoolManager.h"

namespace Drovane {

using platform::BoxCollider;
using platform::Engine;
using platform::GameObject;
using platform::Material;
using platform::MeshRenderer;
using platform::ParticleEffect;

namespace {

// Builds the play scene in one pass, with BuildIngameScene calling the helpers above it in a fixed
// order. The camera comes first because the character needs its controller and the backdrop hangs
// on it; scenery and finish follow, then the effect and pool managers with their templates, and
// last the in-game manager. Later steps take pointers to objects made earlier, so a step cannot
// move ahead of what it uses. CreateObject makes parts of the scene itself, while CreateTemplate
// makes the models stored in the managers. LevelRecordFor finds the record about to be played,
// which decides the music that gets made.
std::shared_ptr<Material> Lit(const glm::vec4& color) {
    return std::make_shared<Material>(platform::ShaderKind::Lit, color);
}

// Looks the mesh up by name and moves the material into the renderer. The setup lambda captures
// locals by reference, here and in the other helpers, so it relies on running before AddComponent
// returns. Renderers share a material only when the caller passes the same pointer twice, as the
// scenery does.
MeshRenderer* AddRenderer(GameObject* o, const char* mesh, std::shared_ptr<Material> material) {
    return o->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = ProceduralMeshes::Get(mesh);
        r.SetSharedMaterial(std::move(material));
    });
}

std::shared_ptr<Material> Unlit(const glm::vec4& color) {
    return std::make_shared<Material>(platform::ShaderKind::Unlit, color);
}

// A collider of a fixed gameplay box; the drawn mesh may be any shape around it.
BoxCollider* AddGameplayCollider(GameObject* o, int layer, const platform::Bounds& box) {
    // The box is taken as its min and max corners, so a box that is not centred on the object
    // keeps its offset. Changing a mesh therefore leaves the collision as it was until the
    // matching LookBounds box changes too.
    return o->AddComponent<BoxCollider>([&](BoxCollider& c) {
        c.layer = layer;
        c.SetFromBounds(box.min, box.max);
    });
}

// The label lies on a plate of its kind's colour, drawn first so the text sits on it whatever the ground.
platform::UiLabel* AddWorldLabel(Engine& engine, GameObject* parent, const LabelLook& look) {
    GameObject* text = engine.CreateObject("Text", parent);
    // The 0.05 above the tile's top keeps the flat label from lying in the same plane as the
    // surface.
    text->transform().SetLocalPosition({0.0f, kTileTop + 0.05f, 0.0f});
    text->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // lies flat on the tile, readable from behind
    text->AddComponent<platform::UiWorldCanvas>();
    text->AddComponent<platform::UiImage>([&](platform::UiImage& i) {
        i.sprite = ProceduralTextures::Get("tex_label_plate");
        i.color = look.plate;
    });
    // The label sits on the "Text" child, so Owner() on the returned pointer gives that child and
    // not the parent passed in. The size 72 is only a starting value: the point, booster and trap
    // templates set 84, 54 and 42.
    return text->AddComponent<platform::UiLabel>([&](platform::UiLabel& l) {
        l.color = look.text;
        l.fontSize = 72.0f;
    });
}

// How one kind of burst looks: the piece it throws, how far and how it falls.
struct BurstLook {
    // These defaults are a complete look of their own: the player's explosion uses them unchanged,
    // and the other looks override only what differs. Changing one here changes each burst that
    // leaves it alone.
    const char* mesh = "fx_debris";
    float size = 0.3f;
    // Goes to endSizeScale, so it is a factor on the starting size and not a size itself.
    float endSize = 0.4f;
    float speed = 6.0f;
    float lifetime = 0.9f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float spin = 540.0f;
    bool glows = false;
};

// With a parent the burst becomes a live child in the scene, as for the player's death effects and
// the confetti; with null it becomes a template for the effect manager. The look is copied field
// by field, so a new BurstLook field has no effect until it is also assigned here.
ParticleEffect* AddBurst(Engine& engine, GameObject* parent, const char* name, const glm::vec4& color, int count,
                         const BurstLook& look = {}) {
    GameObject* o = parent ? engine.CreateObject(name, parent) : engine.CreateTemplate(name);
    return o->AddComponent<ParticleEffect>([&](ParticleEffect& e) {
        e.startColor = color;
        e.burstCount = count;
        e.lifetime = look.lifetime;
        e.startSpeed = look.speed;
        e.startSize = look.size;
        e.endSizeScale = look.endSize;
        e.gravity = look.gravity;
        e.maxSpin = look.spin;
        e.particleMesh = ProceduralMeshes::Get(look.mesh);
        // A new material for each burst, so the transparent flag set next reaches no other
        // renderer.
        auto material = look.glows ? Unlit({1, 1, 1, 1}) : Lit({1, 1, 1, 1});
        material->transparent = true;  // pieces fade out
        e.material = std::move(material);
    });
}

// Fills the pool's template fields and places nothing on the course. Each kind follows the same
// steps: make the template, add what is drawn and what collides, then add the controller last,
// because its setup needs pointers to those parts.
void BuildCourseTemplates(Engine& engine, PoolManager& pool) {
    GameObject* platformTemplate = engine.CreateTemplate("Platform");
    pool.platformControllerTemplate = platformTemplate->AddComponent<PlatformController>();

    GameObject* tile = engine.CreateTemplate("Ground");
    MeshRenderer* tileRenderer = AddRenderer(tile, "tile", Lit({1, 1, 1, 1}));
    // The layer has to stay the one that BuildCharacter puts in the player's groundLayerMask.
    AddGameplayCollider(tile, Layers::kGround, LookBounds::Tile());
    pool.groundControllerTemplate =
        tile->AddComponent<GroundController>([&](GroundController& g) { g.meshRenderer = tileRenderer; });

    GameObject* point = engine.CreateTemplate("Point");
    platform::UiLabel* pointText = AddWorldLabel(engine, point, LabelLooks::Point());
    pointText->fontSize = 84.0f;
    pool.pointControllerTemplate =
        point->AddComponent<PointController>([&](PointController& p) { p.pointText = pointText; });

    GameObject* booster = engine.CreateTemplate("Booster");
    platform::UiLabel* boosterText = AddWorldLabel(engine, booster, LabelLooks::Booster());
    boosterText->fontSize = 54.0f;
    // Owner() is the "Text" child, so the dressing goes to the label's object and not to the
    // Booster root.
    TemplateLooks::DressBooster(engine, boosterText->Owner());
    pool.boosterControllerTemplate =
        booster->AddComponent<BoosterController>([&](BoosterController& b) { b.boosterText = boosterText; });

    GameObject* trap = engine.CreateTemplate("Trap");
    // The size lets "Reverse" fit the plate on a line of its own, its other word below it.
    platform::UiLabel* trapText = AddWorldLabel(engine, trap, LabelLooks::Trap());
    trapText->fontSize = 42.0f;
    TemplateLooks::DressTrap(engine, trapText->Owner());
    pool.trapControllerTemplate =
        trap->AddComponent<TrapController>([&](TrapController& t) { t.trapTypeText = trapText; });

    // Obstacles are root objects whose colliders sit on the obstacle layer.
    GameObject* spike = engine.CreateTemplate("Spike");
    AddRenderer(spike, "spike", Lit({0.86f, 0.9f, 0.98f, 1}));
    // This layer is the one behind the player's obstacleLayerMask; an obstacle's collider on
    // another layer would fall outside that mask.
    AddGameplayCollider(spike, Layers::kObstacle, LookBounds::Spike());
    pool.obstacleControllerTemplates.push_back(spike->AddComponent<SpikeObstacleController>(
        [](SpikeObstacleController& o) { o.obstacleType = ObstacleType::SPIKE_OBSTACLE; }));

    GameObject* fire = engine.CreateTemplate("Fire");
    auto flames = Unlit({1, 1, 1, 1});  // flames glow
    flames->outlined = true;            // and their edges darken, so they keep their shape on a warm ground
    // The outline has to be set before this line, since the move leaves `flames` empty.
    MeshRenderer* fireRenderer = AddRenderer(fire, "fire_0", std::move(flames));
    AddGameplayCollider(fire, Layers::kObstacle, LookBounds::Fire());
    TemplateLooks::DressFire(engine, *fire);
    pool.obstacleControllerTemplates.push_back(
        fire->AddComponent<FireObstacleController>([&](FireObstacleController& o) {
            o.obstacleType = ObstacleType::FIRE_OBSTACLE;
            // The controller gets the renderer itself and the list of meshes for it. "fire_0" is
            // both the mesh the renderer starts with and the first in the list, so the two have to
            // change together; the ice below follows the same rule with "ice_0".
            o.meshFilter = fireRenderer;
            o.fireMeshes = {ProceduralMeshes::Get("fire_0"), ProceduralMeshes::Get("fire_1"),
                            ProceduralMeshes::Get("fire_2")};
        }));

    GameObject* ice = engine.CreateTemplate("Ice");
    MeshRenderer* iceRenderer = AddRenderer(ice, "ice_0", Lit({1, 1, 1, 1}));
    AddGameplayCollider(ice, Layers::kObstacle, LookBounds::Ice());
    TemplateLooks::DressIce(engine, *ice);
    pool.obstacleControllerTemplates.push_back(ice->AddComponent<IceObstacleController>([&](IceObstacleController& o) {
        o.obstacleType = ObstacleType::ICE_OBSTACLE;
        o.meshFilter = iceRenderer;
        o.iceMeshes = {ProceduralMeshes::Get("ice_0"), ProceduralMeshes::Get("ice_1")};
    }));

    GameObject* saw = engine.CreateTemplate("Saw");
    AddRenderer(saw, "saw_base", Lit({1, 1, 1, 1}));
    // The saw is split in two: the root draws the base and holds the controller, while this child
    // carries the obstacle collider. No collider is added to the base here, unlike the other
    // obstacles, whose collider sits on the root.
    GameObject* blade = engine.CreateTemplate("Blade", saw);
    blade->transform().SetLocalPosition({0.0f, kTileTop + 0.6f, 0.0f});
    TemplateLooks::DressSawBlade(engine, *blade);
    blade->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.layer = Layers::kObstacle;
        // Only a size is given, with no offset, so the height of the box comes from the blade's
        // own position.
        c.SetSize(LookBounds::SawBladeSize());
    });
    pool.obstacleControllerTemplates.push_back(saw->AddComponent<SawObstacleController>([&](SawObstacleController& o) {
        o.obstacleType = ObstacleType::SAW_OBSTACLE;
        // The controller lives on the root, so it needs this pointer to reach the blade.
        o.sawObjectTrans = blade;
    }));
}

// Defines three looks and makes the templates from them: sparkle serves both item bursts, flash
// the bullet and blast the tank. The player's explosion passes no look and gets the BurstLook
// defaults.
void BuildEffects(Engine& engine, EffectManager& effects) {
    BurstLook sparkle;
    sparkle.mesh = "fx_shard";
    sparkle.size = 0.25f;
    sparkle.endSize = 0.2f;
    sparkle.speed = 5.0f;
    sparkle.lifetime = 0.6f;
    sparkle.gravity = {0.0f, -4.0f, 0.0f};
    sparkle.glows = true;
    BurstLook blast;
    blast.mesh = "fx_debris";
    blast.size = 0.45f;
    blast.speed = 9.0f;
    blast.lifetime = 1.1f;
    // Starts as a copy of sparkle, so it keeps that look's speed of 5 and its glow, and a later
    // change to either reaches the bullet burst as well. The end size of 1.6 makes these puffs
    // grow, where sparkles shrink to 0.2.
    BurstLook flash = sparkle;
    flash.mesh = "fx_puff";
    flash.size = 0.35f;
    flash.endSize = 1.6f;
    flash.lifetime = 0.35f;
    flash.gravity = {0.0f, 2.0f, 0.0f};
    effects.playerExplodeEffectTemplate = AddBurst(engine, nullptr, "PlayerExplode", {1, 1, 1, 1}, 24);
    effects.collectCoinItemEffectTemplate = AddBurst(engine, nullptr, "CoinBurst", {1.0f, 0.85f, 0.2f, 1}, 12, sparkle);
    effects.collectMagnetItemEffectTemplate =
        AddBurst(engine, nullptr, "MagnetBurst", {1.0f, 0.3f, 0.35f, 1}, 12, sparkle);
    effects.bulletExplodeEffectTemplate = AddBurst(engine, nullptr, "BulletBurst", {1.0f, 0.7f, 0.25f, 1}, 8, flash);
    effects.tankExplodeEffectTemplate = AddBurst(engine, nullptr, "TankExplode", {1.0f, 0.5f, 0.15f, 1}, 40, blast);

    GameObject* square = engine.CreateTemplate("SquareFade");
    // A quarter turn about X lays the upright sprite flat, parallel to the tile.
    square->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* sprite = square->AddComponent<platform::SpriteRenderer>([](platform::SpriteRenderer& s) {
        s.color = {1.0f, 1.0f, 1.0f, 0.8f};
        s.size = {3.6f, 3.6f};
        s.sprite = ProceduralTextures::Get("tex_landing_square");
    });
    effects.squareFadeControllerTemplate =
        square->AddComponent<SquareFadeController>([&](SquareFadeController& f) { f.spriteRenderr = sprite; });

    // The change of points rises from the tile, standing up and turned to the camera.
    GameObject* score = engine.CreateTemplate("FloatingScore");
    score->AddComponent<platform::UiWorldCanvas>([](platform::UiWorldCanvas& c) {
        c.faceCamera = true;
        // At 0.01 per canvas unit the 400 by 120 canvas spans 4 by 1.2 in the world.
        c.unitSize = 0.01f;
        c.size = {400.0f, 120.0f};
    });
    platform::UiLabel* scoreText =
        score->AddComponent<platform::UiLabel>([](platform::UiLabel& l) { l.fontSize = 90.0f; });
    effects.floatingScoreTemplate =
        score->AddComponent<FloatingScoreController>([&](FloatingScoreController& f) { f.label = scoreText; });
}

// The root holds the collider, body and controller, and the mesh sits on the "Visual" child, so
// the drawn character can be posed without turning or scaling the collision box.
PlayerController* BuildCharacter(Engine& engine, CameraController* camera) {
    GameObject* player = engine.CreateObject("Player");
    GameObject* visual = engine.CreateObject("Visual", player);
    MeshRenderer* visualRenderer = AddRenderer(visual, "character_ball", Lit({1, 1, 1, 1}));
    visualRenderer->castsBlobShadow = true;
    BoxCollider* collider = player->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.layer = Layers::kPlayer;
        c.isTrigger = true;
    });
    // Kinematic, so code moves the character and gravity and forces do not.
    auto* body = player->AddComponent<platform::Rigidbody>([](platform::Rigidbody& b) { b.SetKinematic(true); });
    BurstLook smoke;
    smoke.mesh = "fx_puff";
    smoke.size = 0.35f;
    smoke.endSize = 2.2f;
    smoke.speed = 2.5f;
    smoke.lifetime = 1.2f;
    smoke.gravity = {0.0f, 2.5f, 0.0f};  // smoke rises
    smoke.spin = 90.0f;
    BurstLook shards;
    shards.mesh = "fx_shard";
    shards.size = 0.35f;
    shards.endSize = 0.6f;
    shards.speed = 4.5f;
    // Both bursts are children of the player and so travel with it. The shards leave lifetime,
    // gravity and spin at the defaults, so they fall, while the smoke rises.
    ParticleEffect* burned = AddBurst(engine, player, "BurnedEffect", {0.28f, 0.26f, 0.3f, 1}, 20, smoke);
    ParticleEffect* freezed = AddBurst(engine, player, "FreezedEffect", {0.7f, 0.92f, 1.0f, 1}, 20, shards);
    // An ice death shows the character inside a block of ice: the block lives under the frost burst, so it
    // appears with it and goes with it at a revive (drawn only, no collider).
    GameObject* block = engine.CreateObject("IceBlock", &freezed->Owner());
    auto iceMaterial = Lit({0.72f, 0.9f, 1.0f, 0.55f});
    // The flag goes with the colour's alpha of 0.55, which lets the character show through the
    // ice.
    iceMaterial->transparent = true;
    iceMaterial->outlined = true;
    block->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = platform::Mesh::Box({1.45f, 1.45f, 1.45f});
        r.SetSharedMaterial(iceMaterial);
    });
    return player->AddComponent<PlayerController>([&](PlayerController& p) {
        p.meshRenderer = visualRenderer;
        p.meshCollider = collider;
        p.playerRigidbody = body;
        p.cameraController = camera;
        p.burnedEffect = burned;
        p.freezedEffect = freezed;
        // Each mask holds the bit of a single layer. They have to match the layers that
        // BuildCourseTemplates gives the tile and obstacle colliders.
        p.groundLayerMask = platform::LayerMask::Of(Layers::kGround).bits;
        p.obstacleLayerMask = platform::LayerMask::Of(Layers::kObstacle).bits;
    });
}

}  // namespace

// The data is only read: asset names are resolved on copies of its records, so the same GameData
// can build the scene again.
void BuildIngameScene(Engine& engine, const GameData& data, const CameraFraming& framing) {
    // Camera behind and above the start, looking down the course.
    GameObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->transform().SetPosition(framing.position);
    cameraObject->transform().SetEulerAngles(framing.eulerAngles);
    cameraObject->AddComponent<platform::Camera>([&](platform::Camera& c) {
        c.mainCamera = true;
        c.fieldOfView = framing.fieldOfView;
    });
    CameraController* camera = cameraObject->AddComponent<CameraController>();

    // The backdrop: a far gradient quad that the level colours.
    auto backdropMaterial = std::make_shared<Material>(platform::ShaderKind::GradientBackdrop);
    backdropMaterial->SetColor("_TopColor", {0.5f, 0.8f, 1.0f, 1.0f});
    backdropMaterial->SetColor("_BottomColor", {1.0f, 1.0f, 1.0f, 1.0f});
    // As a child of the camera the quad stays 300 units ahead of it, however far the camera
    // travels.
    GameObject* backdrop = engine.CreateObject("Backdrop", cameraObject);
    backdrop->transform().SetLocalPosition({0.0f, 0.0f, 300.0f});
    // The pointer is copied and not moved, because the in-game manager needs the same material
    // below to recolour the sky.
    AddRenderer(backdrop, "backdrop", backdropMaterial);

    PlayerController* player = BuildCharacter(engine, camera);

    // Scenery along both sides of the course; each piece retires once the character has passed it.
    const std::shared_ptr<Material> scenery[3] = {Lit({0.62f, 0.8f, 1.0f, 1.0f}), Lit({1.0f, 0.68f, 0.84f, 1.0f}),
                                                  Lit({0.66f, 0.96f, 0.78f, 1.0f})};
    // Even pieces go left and odd ones right, 20 units apart along the course from z 0 to 780. For
    // i = 5 the side is right, x is 26 + 2 * 6 = 38, z is 100 and the height scale is 6 + 1 * 3 =
    // 9.
    for (int i = 0; i < 40; ++i) {
        GameObject* piece = engine.CreateObject("Scenery");
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        piece->transform().SetPosition(
            {side * (26.0f + static_cast<float>(i % 3) * 6.0f), -12.0f, 20.0f * static_cast<float>(i)});
        piece->transform().SetLocalScale({4.0f, 6.0f + static_cast<float>(i % 4) * 3.0f, 4.0f});
        // Dividing by two gives a left piece and the right one after it the same colour: 0 and 1
        // take the first, 2 and 3 the second. The forty pieces share three materials.
        AddRenderer(piece, "scenery_block", scenery[(i / 2) % 3]);
        piece->AddComponent<BackgroundController>();
    }

    GameObject* finish = engine.CreateObject("FinishPlatform");
    AddRenderer(finish, "finish_platform", Lit({1.0f, 1.0f, 1.0f, 1.0f}));
    // On kDefault and not on kGround, the layer the player's groundLayerMask is made from.
    AddGameplayCollider(finish, Layers::kDefault, LookBounds::FinishPlatform());
    AddFinishLine(engine, *finish);

    GameObject* effectsObject = engine.CreateObject("EffectManager");
    // The manager component has to exist before BuildEffects, which writes the templates into its
    // fields.
    EffectManager* effects = effectsObject->AddComponent<EffectManager>();
    BuildEffects(engine, *effects);

    GameObject* poolObject = engine.CreateObject("PoolManager");
    PoolManager* pool = poolObject->AddComponent<PoolManager>();
    TankPoolManager* tankPool = poolObject->AddComponent<TankPoolManager>();
    BuildCourseTemplates(engine, *pool);
    // Fills the tank pool and also returns the tank's controller, which the in-game manager is
    // given below.
    TankController* tank = BuildTankPhase(engine, *tankPool);

    std::vector<platform::Ref<ParticleEffect>> confetti;
    BurstLook paper;
    paper.mesh = "fx_confetti";
    paper.size = 0.45f;
    paper.endSize = 1.0f;
    paper.speed = 11.0f;
    paper.lifetime = 2.2f;
    paper.gravity = {0.0f, -5.0f, 0.0f};  // paper drifts down slowly
    paper.spin = 720.0f;
    // The side takes the values -1 and 1, which puts one burst at x = -6 and one at x = 6,
    // measured from the finish platform.
    for (int side = -1; side <= 1; side += 2) {
        ParticleEffect* e = AddBurst(engine, finish, "Confetti", {1, 1, 1, 1}, 60, paper);
        e->transform().SetLocalPosition({6.0f * static_cast<float>(side), 0.0f, 0.0f});
        // BurstLook has no field for the shape, so it is set on the finished effect.
        e->shape = ParticleEffect::Shape::Hemisphere;
        confetti.push_back(e);
    }

    // A track is long: only the record of the level about to be played gets its music.
    const std::optional<size_t> playing = LevelRecordFor(data, SavedProgress::SavedLevel());
    GameObject* managerObject = engine.CreateObject("IngameManager");
    // Comes last because it gathers what the earlier steps made: backdrop material, finish, tank
    // and confetti.
    managerObject->AddComponent<IngameManager>([&](IngameManager& m) {
        m.listGroundColors = data.GroundColors();
        for (size_t i = 0; i < data.Levels().size(); ++i) {
            const GameData::Level& level = data.Levels()[i];
            LevelConfiguration configuration = level.configuration;
            // An empty `playing` equals no index, so without a chosen record no music is made. The
            // other records still go into the list, with their clip left empty.
            if (i == playing && !level.backgroundMusicName.empty())
                configuration.backgroundMusicClip = SynthesizedSounds::Music(level.backgroundMusicName);
            m.listLevelConfiguration.push_back(configuration);
        }
        // Tank models and their paint are named in the data and made here.
        for (const GameData::Tank& t : data.Tanks()) {
            TankParamsConfiguration c = t.configuration;
            // An empty name means none, so the lookup is skipped and the field keeps what the
            // record holds.
            if (!t.tankMeshName.empty()) c.tankMesh = ProceduralMeshes::Get(t.tankMeshName);
            if (!t.tankTextureName.empty()) c.tankTexture = ProceduralTextures::Get(t.tankTextureName);
            m.listTankParamsConfiguration.push_back(c);
        }
        m.backgroundMaterial = backdropMaterial;
        m.groundMaterial = Lit({1, 1, 1, 1});
        m.finishPlatformTrans = finish;
        m.tankController = tank;
        m.confettiEffects = confetti;
    });
    (void)player;
}

// Copies the level records in file order, lets the in-game manager's own chooser pick one, and
// turns the result into an index. Using the same chooser keeps the music on the record the manager
// will play.
std::optional<size_t> LevelRecordFor(const GameData& data, int level) {
    std::vector<LevelConfiguration> records;
    for (const GameData::Level& l : data.Levels()) records.push_back(l.configuration);
    const LevelConfiguration* chosen = IngameManager::ChooseLevelConfiguration(records, level);
    if (!chosen) return std::nullopt;
    // The chooser's pointer has to point into `records`, which must still be alive here. The
    // copies keep the order of data.Levels(), so the distance from the start is also the index
    // there: the third record gives 2.
    return static_cast<size_t>(chosen - records.data());
}

}  // namespace Drovane
