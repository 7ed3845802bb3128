// Particle effects: burst emission and the per-frame simulation.
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {
// Simulates burst particle effects on the CPU. A play clears the old particles, reseeds the
// generator and emits one whole burst at the object's pose; updates then age and move the
// particles until none is left, which ends the play. Particles hold world positions, so moving the
// object later does not drag them along. Disabling drops them at once.
glm::vec3 RandomDirection(SeededRandom& rng) {
    // Rejection from the cube keeps the distribution uniform; a near-zero point gives a fixed axis.
    const glm::vec3 p = rng.InsideUnitSphere();
    const float len = glm::length(p);
    return len > 1e-4f ? p / len : glm::vec3(0.0f, 1.0f, 0.0f);
}
}  // namespace

void ParticleEffect::OnCreated() { run_.particles.reserve(static_cast<size_t>(std::max(0, burstCount))); }

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) return;
    run_.particles.clear();
    // Reseed per play from the effect's seed and play number: repeatable, yet two plays differ.
    run_.rng.Seed(seed * 0x9E3779B97F4A7C15ull + run_.plays);
    ++run_.plays;
    run_.playing = true;
    Emit();
}

void ParticleEffect::Stop() {
    run_.playing = false;
    run_.particles.clear();
}

void ParticleEffect::Emit() {
    const glm::vec3 origin = transform().Position();
    const glm::quat orientation = transform().Rotation();
    const float cut = std::clamp(randomness, 0.0f, 1.0f);
    const int n = std::max(0, burstCount);
    run_.particles.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Particle p;
        glm::vec3 dir = RandomDirection(run_.rng);
        // Folded before the orientation is applied, so the hemisphere opens along the object's own
        // up axis.
        if (shape == Shape::Hemisphere) dir.y = std::abs(dir.y);
        p.position = origin;
        // With randomness 0.4 and a draw of 0.5 the speed is scaled by 0.8. Adding or reordering
        // draws changes how a given seed looks.
        p.velocity = orientation * dir * startSpeed * (1.0f - cut * run_.rng.Value());
        // The floor keeps age / lifetime finite when the lifetime is zero or randomness cuts it to
        // nothing.
        p.lifetime = std::max(1e-3f, lifetime * (1.0f - cut * run_.rng.Value()));
        p.startSize = p.size = startSize * (1.0f - cut * run_.rng.Value());
        p.color = startColor;
        if (maxSpin > 0.0f) {
            p.spinAxis = RandomDirection(run_.rng);
            p.spinSpeed = maxSpin * run_.rng.Value();
        }
        run_.particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    if (!run_.playing) return;
    auto& ps = run_.particles;
    for (size_t i = 0; i < ps.size();) {
        Particle& p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order of particles carries no meaning: swap-remove keeps this O(1).
            ps[i] = ps.back();
            ps.pop_back();
            // Leaves i where it is, since the particle just moved into this slot still needs its
            // own step.
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (p.spinSpeed != 0.0f) p.rotation = glm::angleAxis(glm::radians(p.spinSpeed * dt), p.spinAxis) * p.rotation;
        const float life = p.age / p.lifetime;
        // Blends linearly over life: with endSizeScale 0 and a quarter of the life gone, the size
        // is 0.75 of the start.
        p.size = p.startSize * (1.0f + (endSizeScale - 1.0f) * life);
        p.color = startColor;
        if (fadeOut) p.color.a = startColor.a * (1.0f - life);
        ++i;
    }
    if (ps.empty()) run_.playing = false;
}

void ParticleEffect::OnEnabled() {
    RenderWorld::Get().Add(this);
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisabled() {
    Stop();
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

void ParticleEffect::OnUpdate() { Simulate(Time::DeltaTime()); }

}  // namespace platform
