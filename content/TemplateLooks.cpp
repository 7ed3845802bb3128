// Drawing-only parts for the hazard and pickup templates, made once per scene and cloned with them.
#include "content/TemplateLooks.h"

#include "content/ProceduralMeshes.h"
#include "content/ProceduralTextures.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "presentation/LookMotion.h"

namespace Drovane {

using platform::Engine;
using platform::GameObject;
using platform::Material;
using platform::MeshRenderer;

namespace {

// A part below `parent` drawing a shared mesh; it carries no collider.
MeshRenderer* AddMeshPart(Engine& engine, GameObject& parent, const char* name, const char* mesh,
                          std::shared_ptr<Material> material, const glm::vec3& position) {
    GameObject* part = engine.CreateTemplate(name, &parent);
    part->transform().SetLocalPosition(position);
    return part->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = ProceduralMeshes::Get(mesh);
        r.SetSharedMaterial(std::move(material));
    });
}

// A halo lying flat round a label plate; sprites of one order and texture share one draw.
GameObject* AddGlow(Engine& engine, GameObject& parent, const glm::vec4& color, float period, float alphaLow,
                    float alphaHigh, float swell) {
    GameObject* glow = engine.CreateTemplate("Glow", &parent);
    glow->transform().SetLocalPosition({0.0f, kTileTop + 0.03f, 0.0f});
    glow->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* sprite = glow->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& s) {
        s.sprite = ProceduralTextures::Get("tex_glow_ring");
        s.size = glm::vec2(TemplateLooks::kPlateWidth / kGlowClearShare);
        s.color = color;
        s.sortingOrder = -1;  // under the landing marks, and all glows in one batch
    });
    glow->AddComponent<LookMotion>([&](LookMotion& m) {
        m.period = period;
        m.scaleSwing = {swell, swell, 0.0f};
        m.swingsColor = true;
        m.colorLow = {color.r, color.g, color.b, alphaLow};
        m.colorHigh = {color.r, color.g, color.b, alphaHigh};
        m.sprite = sprite;
    });
    return glow;
}

}  // namespace

void TemplateLooks::DressFire(Engine& engine, GameObject& fire) {
    auto flame = std::make_shared<Material>(platform::ShaderKind::Unlit);  // flames glow
    flame->outlined = true;  // their edges darken, so a flame keeps its shape on an orange or yellow ground
    const struct {
        glm::vec2 spot;
        float height, width, period, phase;
    } licks[] = {{{0.0f, 0.05f}, 2.1f, 1.15f, 0.53f, 0.0f},
                 {{-0.5f, 0.3f}, 1.55f, 0.95f, 0.47f, 0.35f},
                 {{0.48f, -0.32f}, 1.7f, 0.95f, 0.61f, 0.7f}};
    for (const auto& lick : licks) {
        MeshRenderer* r =
            AddMeshPart(engine, fire, "Flame", "fire_tongue", flame, {lick.spot.x, kTileTop + 0.1f, lick.spot.y});
        r->Owner().AddComponent<LookMotion>([&](LookMotion& m) {
            m.period = lick.period;
            m.phase = lick.phase;
            m.restScale = {lick.width, lick.height, lick.width};
            m.scaleSwing = {0.1f, 0.2f, 0.1f};
            m.swingsColor = true;  // deep orange as it sinks, white-hot as it leaps
            m.colorLow = {1.0f, 0.62f, 0.35f, 1.0f};
            m.colorHigh = {1.0f, 1.0f, 1.0f, 1.0f};
            m.mesh = r;
        });
    }
}

void TemplateLooks::DressIce(Engine& engine, GameObject& ice) {
    // A sparkle just before the tip of the middle crystal (about two units over the plate in both frames).
    MeshRenderer* r =
        AddMeshPart(engine, ice, "Glint", "ice_glint", std::make_shared<Material>(platform::ShaderKind::Unlit),
                    {0.02f, kTileTop + 2.1f, -0.1f});
    r->Owner().AddComponent<LookMotion>([](LookMotion& m) {
        m.period = 1.4f;
        m.restScale = glm::vec3(0.55f);
        m.scaleSwing = glm::vec3(1.0f);  // from nothing to twice its rest size
    });
}

void TemplateLooks::DressSawBlade(Engine& engine, GameObject& blade) {
    auto steel = std::make_shared<Material>(platform::ShaderKind::Lit, glm::vec4(0.92f, 0.94f, 1.0f, 1.0f));
    MeshRenderer* look = AddMeshPart(engine, blade, "BladeLook", "saw_blade", std::move(steel), glm::vec3(0.0f));
    look->Owner().AddComponent<LookMotion>([](LookMotion& m) { m.spinFollow = 4.0f; });
}

void TemplateLooks::DressBooster(Engine& engine, GameObject& booster, GameObject& label) {
    // Near white, so it still lifts off the yellow ground.
    AddGlow(engine, booster, {1.0f, 1.0f, 0.85f, 1.0f}, 0.9f, 0.6f, 1.0f, 0.05f);
    // The plate and its text breathe with the glow.
    label.AddComponent<LookMotion>([](LookMotion& m) {
        m.period = 0.9f;
        m.scaleSwing = {0.06f, 0.06f, 0.0f};
    });
}

void TemplateLooks::DressTrap(Engine& engine, GameObject& trap) {
    // Dark, so it reads as a shadow throbbing under the plate on every ground.
    AddGlow(engine, trap, {0.25f, 0.02f, 0.4f, 1.0f}, 1.7f, 0.3f, 0.75f, 0.03f);
}

}  // namespace Drovane
