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

// A halo round a label plate, on the label's object just below the plate (the label lies flat, its local z
// pointing down), so it swells with the plate; sprites of one order and texture share one draw.
platform::SpriteRenderer* AddHalo(Engine& engine, GameObject& label, const glm::vec4& color) {
    GameObject* halo = engine.CreateTemplate("Halo", &label);
    halo->transform().SetLocalPosition({0.0f, 0.0f, 0.02f});
    return halo->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& s) {
        s.sprite = ProceduralTextures::Get("tex_glow_ring");
        s.size = glm::vec2(TemplateLooks::kPlateWidth / kGlowClearShare);
        s.color = color;
        s.sortingOrder = -1;  // under the landing marks, and all halos in one batch
    });
}

// The label and its halo breathe together: the halo's alpha from `alphaLow` to `alphaHigh`, the size by `swell`.
void Breathe(GameObject& label, platform::SpriteRenderer* halo, float period, float alphaLow, float alphaHigh,
             float swell) {
    label.AddComponent<LookMotion>([&](LookMotion& m) {
        m.period = period;
        m.scaleSwing = {swell, swell, 0.0f};
        m.swingsColor = true;
        m.colorLow = {halo->color.r, halo->color.g, halo->color.b, alphaLow};
        m.colorHigh = {halo->color.r, halo->color.g, halo->color.b, alphaHigh};
        m.sprite = halo;
    });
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
        r->Material();  // its own colour from the start: clones copy it, so a lick never allocates while it plays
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

void TemplateLooks::DressBooster(Engine& engine, GameObject& label) {
    // Near white, so it still lifts off the yellow ground; the plate swells with it.
    Breathe(label, AddHalo(engine, label, {1.0f, 1.0f, 0.85f, 1.0f}), 0.9f, 0.6f, 1.0f, 0.06f);
}

void TemplateLooks::DressTrap(Engine& engine, GameObject& label) {
    // Dark, so it reads as a shadow throbbing under the plate on every ground; the plate barely moves.
    Breathe(label, AddHalo(engine, label, {0.25f, 0.02f, 0.4f, 1.0f}), 1.7f, 0.3f, 0.75f, 0.02f);
}

}  // namespace Drovane
