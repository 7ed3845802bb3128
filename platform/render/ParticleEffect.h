// A one-burst particle effect simulated on the CPU, drawn as quads or as copies of a mesh.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSlot.h"
#include "platform/scene/Component.h"

namespace platform {

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};
    float spinSpeed = 0.0f;  // degrees per second about spinAxis
    float startSize = 1.0f;
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
    glm::vec4 color{1.0f};
};

// Emits burstCount particles at Play from the object's world position and lets them fly under
// gravity until their lifetime ends; the effect stops playing by itself when the last one died.
// Draws come from the effect's own generator (seed, reseeded at every Play), never from the game's,
// so effects do not shift the random sequence the game logic depends on.
class ParticleEffect final : public Behaviour<ParticleEffect> {
public:
    // Directions particles leave in, in the object's space.
    enum class Shape { Sphere, Hemisphere };

    // Particles emitted at each Play.
    int burstCount = 12;
    // Seconds a particle lives.
    float lifetime = 1.0f;
    // Initial speed in world units per second.
    float startSpeed = 5.0f;
    // Initial size (quad side, or mesh scale) in world units.
    float startSize = 0.25f;
    // Size multiplier reached at the end of a particle's life.
    float endSizeScale = 1.0f;
    // 0..1: each particle's lifetime, speed and size are cut by up to this fraction at random.
    float randomness = 0.5f;
    // Colour at birth.
    glm::vec4 startColor{1.0f};
    // Alpha falls linearly to 0 over each particle's life.
    bool fadeOut = true;
    // Acceleration in world units per second squared.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Largest tumbling speed in degrees per second (random axis per particle).
    float maxSpin = 0.0f;
    // Hemisphere emits around the object's up.
    Shape shape = Shape::Sphere;
    // Each particle drawn as a copy of this mesh; none draws camera-facing quads.
    std::shared_ptr<Mesh> particleMesh;
    // Material the particles are drawn with (none: an unlit default).
    std::shared_ptr<Material> material;
    // Starts playing each time the effect is switched on.
    bool playOnEnable = false;
    // Seed of the effect's own generator.
    uint64_t seed = 1;

    // Restarts from the beginning: clears live particles and emits a fresh burst. No-op while switched off.
    void Play();
    // Stops at once and clears every particle.
    void Stop();
    // True from Play until the last particle died or Stop.
    bool IsPlaying() const { return run_.playing; }
    // The live particles, for drawing.
    const std::vector<Particle>& Particles() const { return run_.particles; }
    // Number of Play calls that emitted so far.
    uint32_t PlayCount() const { return run_.plays; }

    // Advances the simulation by `dt` seconds (the per-frame call uses the frame time).
    void Simulate(float dt);

    // Joins the render world (and plays when playOnEnable); switching off stops; updates simulate.
    // Makes room for a burst when the effect is made (a pooled clone, say), not at its first play.
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    friend class RenderWorld;
    void Emit();

    // Live state; a clone of a playing effect starts idle.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        std::vector<Particle> particles;
        SeededRandom rng;
        uint32_t plays = 0;
        bool playing = false;
    };
    Runtime run_;
    RenderSlot slot_;
};

}  // namespace platform
