// The engine's lists of what is to be drawn this frame, kept up to date as components switch on and off.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/IRenderBackend.h"
#include "platform/scene/Engine.h"

namespace platform {

class Camera;
class MeshRenderer;
class ParticleEffect;
class SpriteRenderer;

// Every active and enabled renderer, camera and particle effect of the engine. Components join when
// enabled and leave when disabled, so the renderer never walks the scene. Renderer and effect lists
// are unordered (O(1) leave); cameras stay in creation order.
class RenderWorld final : public EngineSubsystem {
public:
    // Made by the engine on first use, with the null renderer installed.
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;

    // The render world of the current engine, made on first use.
    static RenderWorld& Get();
    // The render world of the current engine when it exists (never makes one).
    static RenderWorld* Find();

    // The engine this world belongs to.
    Engine& OwnerEngine() const { return engine_; }

    const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_; }
    const std::vector<SpriteRenderer*>& SpriteRenderers() const { return spriteRenderers_; }
    const std::vector<ParticleEffect*>& ParticleEffects() const { return particleEffects_; }
    // Active cameras in creation order.
    const std::vector<Camera*>& Cameras() const { return cameras_; }

    // Joining and leaving (called by the components themselves; repeated calls are harmless).
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(SpriteRenderer* r);
    void Remove(SpriteRenderer* r);
    void Add(ParticleEffect* e);
    void Remove(ParticleEffect* e);
    void Add(Camera* c);
    void Remove(Camera* c);
    // A rising number that orders cameras by creation.
    uint64_t NextCreationNumber() { return ++creationCounter_; }

    // Installs the drawing backend; nullptr returns to the headless null renderer.
    void SetBackend(std::unique_ptr<IRenderBackend> backend);
    // True when the current engine's backend makes no picture, so drawing-only work may skip itself.
    // Meant to be settled before a scene is built: work skipped meanwhile is not caught up when it changes.
    static bool LooksSkipped() {
        const RenderWorld* world = Find();
        return world && world->looksSkipped_;
    }
    // The installed backend.
    IRenderBackend& Backend() const { return *backend_; }
    // Frames rendered through this world so far.
    long long FramesRendered() const { return framesRendered_; }

    // Hands the frame to the backend, then presents it.
    void OnRender() override;
    void OnPresent() override;

private:
    Engine& engine_;
    std::unique_ptr<IRenderBackend> backend_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<ParticleEffect*> particleEffects_;
    std::vector<Camera*> cameras_;
    uint64_t creationCounter_ = 0;
    long long framesRendered_ = 0;
    bool looksSkipped_ = false;  // the backend's SkipsLooks(), read once when it is installed
};

}  // namespace platform
