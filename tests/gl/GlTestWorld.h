// A GL context with an engine drawing through the GL renderer and one camera looking along +z at the origin.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/gl/GlRenderBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "tests/gl/GlTestContext.h"

namespace kxgl {

// The context outlives the engine, so the renderer frees its GL objects while the context is alive.
class GlTestWorld {
public:
    explicit GlTestWorld(GlTestContext::Api api = GlTestContext::Api::Core33) : gl(540, 960, api) {
        if (!gl.Ok()) return;
        engine = std::make_unique<platform::Engine>();
        engine->SetScreenSize(540, 960);
        auto owned = std::make_unique<platform::GlRenderBackend>([this] { gl.Swap(); });
        backend = owned.get();
        platform::RenderWorld::Get().SetBackend(std::move(owned));
        platform::GameObject* cam = engine->CreateObject("Camera");
        cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = cam->AddComponent<platform::Camera>([](platform::Camera& c) { c.mainCamera = true; });
    }
    ~GlTestWorld() {
        if (!engine) return;
        platform::RenderWorld::Get().SetBackend(nullptr);
        engine.reset();
    }
    GlTestWorld(const GlTestWorld&) = delete;
    GlTestWorld& operator=(const GlTestWorld&) = delete;

    // Draws the world as it is and reads the frame back (empty image when nothing could be read).
    platform::FrameImage Draw() {
        platform::FrameImage image;
        backend->RenderFrame(*engine, platform::RenderWorld::Get());
        backend->ReadFrame(image);
        return image;
    }
    // The pixel (0..255 per channel) a world point lands on; (-1,-1,-1) off screen.
    glm::ivec3 PixelAt(const platform::FrameImage& image, const glm::vec3& world, glm::vec2 offset = {0, 0}) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x + offset.x);
        const int y = image.height - 1 - static_cast<int>(s.y + offset.y);
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return glm::ivec3(-1);
        const uint8_t* p =
            &image.rgb[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3];
        return {p[0], p[1], p[2]};
    }

    GlTestContext gl;
    std::unique_ptr<platform::Engine> engine;
    platform::GlRenderBackend* backend = nullptr;
    platform::Camera* camera = nullptr;
};

// The 0..255 channels of a 0..1 colour.
inline glm::ivec3 Bytes(const glm::vec3& c) { return glm::ivec3(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// Largest channel difference.
inline int MaxDiff(const glm::ivec3& a, const glm::ivec3& b) {
    const glm::ivec3 d = glm::abs(a - b);
    return glm::max(d.x, glm::max(d.y, d.z));
}

}  // namespace kxgl
