// The 3D frame: gradient backdrop, instanced batches of meshes, blob shadows, sprites, particles, then the UI.
#include "platform/gl/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/gl/GlHandle.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaderSources.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include "platform/gl/GlUiRenderer.h"

namespace platform {

namespace {

// Per-instance data as the vertex shader reads it: model matrix columns, then colour.
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
};
static_assert(sizeof(Instance) == 80, "instance attributes assume a packed 80-byte stride");

// One queued draw before batching.
struct Item {
    const GlMesh* mesh;
    GLuint texture;
    GlShadeMode mode;
    int order;
    float depth;  // view depth, for back-to-front passes
    Instance instance;
};

// One instanced draw call: a run of instances sharing mesh, texture and shading.
struct Batch {
    const GlMesh* mesh;
    GLuint texture;
    GlShadeMode mode;
    size_t first;
    GLsizei count;
};

// Warm afternoon light: the sun above, in front and to the left of the course.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.6f));
const glm::vec3 kSunColor{0.52f, 0.47f, 0.40f};
const glm::vec3 kAmbient{0.56f, 0.56f, 0.60f};
// Distance fog towards the backdrop: start, end (world units) and the most it hides.
const glm::vec3 kFog{45.0f, 190.0f, 0.6f};
constexpr float kShadowAlpha = 0.42f;
constexpr uint64_t kSweepEveryFrames = 300;
constexpr uint64_t kKeepUnusedFrames = 600;
constexpr size_t kInstanceSlots = 3;
// The longest a present waits for the frame before it (a hung driver must not hang the game).
constexpr GLuint64 kFrameWaitNs = 1'000'000'000;

void SetPassState(bool blend, bool depthTest, bool depthWrite, bool cull) {
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    if (cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

std::shared_ptr<Mesh> GroundQuad() {
    auto mesh = std::make_shared<Mesh>("blob_shadow");
    mesh->SetVertices({{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}});
    mesh->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

// Where a mesh program takes its uniforms (−1 for those it has none of).
struct MeshUniforms {
    GLint viewProjection, texture, mode, textured, sunDirection, sunColor, ambient, cameraPosition, fog, fogTop,
        fogBottom, viewportHeight;
};

// `program`'s uniform locations, its constant light and fog set (the program is left in use).
MeshUniforms SetUpMeshProgram(const GlProgram& m) {
    const MeshUniforms u{m.Uniform("uViewProjection"), m.Uniform("uTexture"),   m.Uniform("uMode"),
                         m.Uniform("uTextured"),       m.Uniform("uSunDirection"), m.Uniform("uSunColor"),
                         m.Uniform("uAmbient"),        m.Uniform("uCameraPosition"), m.Uniform("uFog"),
                         m.Uniform("uFogTop"),         m.Uniform("uFogBottom"), m.Uniform("uViewportHeight")};
    glUseProgram(m.Id());
    glUniform1i(u.texture, 0);
    glUniform3fv(u.sunDirection, 1, &kSunDirection[0]);
    glUniform3fv(u.sunColor, 1, &kSunColor[0]);
    glUniform3fv(u.ambient, 1, &kAmbient[0]);
    glUniform3fv(u.fog, 1, &kFog[0]);
    return u;
}

}  // namespace

struct GlRenderBackend::State {
    std::function<void()> swap;
    bool ok = false;
    std::filesystem::path binaryDir;  // where programs keep their driver binaries
    std::unique_ptr<GlProgram> meshProgram;
    MeshUniforms mesh{};
    // Opaque untextured meshes (nearly all of them) through a program without the sample and the blob
    // shadow, which every pixel of the general one pays for. Built after the first frame is shown, so
    // start-up compiles nothing more; until then (or if it fails) the general program draws them.
    std::unique_ptr<GlProgram> flatProgram;
    MeshUniforms flat{};
    bool flatTried = false;
    // The gradient has a program of its own: through the mesh program every backdrop pixel paid for
    // the lighting and fog it never shows.
    std::unique_ptr<GlProgram> backdropProgram;
    struct {
        GLint top, bottom, viewportHeight;
    } backdrop{};
    GlHandle backdropVertexArray{GlHandle::Kind::VertexArray};  // empty: the triangle comes from gl_VertexID
    // The last presented frame's fence: the next present waits for it, so at most one frame is queued
    // behind the one being drawn (a software driver otherwise keeps every queued frame's memory).
    GLsync lastFrameDone = nullptr;
    // Instances stream through one buffer in three slots taken in turn, so writing this frame's never
    // waits on the GPU still reading the last one's. Where draws can start at an instance, every mesh's
    // vertex array reads from the buffer's start for good: a vertex array re-pointed at each draw turns
    // into a "dynamic" one in Mesa after a few frames, and its new layout costs a vertex shader compile.
    GlHandle instanceBuffer{GlHandle::Kind::Buffer};
    size_t instanceSlotBytes = 0;  // a whole number of instances
    size_t slotFirst = 0;          // this frame's slot's first instance
    bool baseInstance = false;     // draws can start at an instance
    GlMeshCache meshes;
    GlTextureCache textures;
    std::shared_ptr<Mesh> particleQuad = Mesh::Quad(glm::vec2(1.0f));
    std::shared_ptr<Mesh> shadowQuad = GroundQuad();

    // Frame lists, cleared every frame and reused (their capacity stays).
    std::vector<Item> opaque, transparent, sprites;
    struct Caster {
        Bounds bounds;
        const MeshRenderer* renderer;
    };
    std::vector<Caster> casters;
    std::vector<Bounds> grounds;
    // Each caster's feet height this frame and the last (a handful of entries, rebuilt every frame).
    std::vector<std::pair<const MeshRenderer*, float>> casterHeights, lastCasterHeights;
    std::vector<Instance> instances;
    std::vector<Batch> opaqueBatches, shadowBatches, spriteBatches, particleBatches, transparentBatches;
    std::vector<uint8_t> readback;

    uint64_t frame = 0;
    int drawCalls = 0;
    int width = 0;
    int height = 0;
    bool drawn = false;
    std::unique_ptr<GlUiRenderer> ui;

    ~State() {
        if (lastFrameDone) glDeleteSync(lastFrameDone);
    }
    bool Init(const std::filesystem::path& programDir);
    void DrawBackdrop(const glm::vec4& top, const glm::vec4& bottom);
    void Draw3D(Engine& engine, const RenderWorld& world, const Camera& camera);
    void Collect(const RenderWorld& world, const glm::mat4& view, const Frustum& frustum,
                 const glm::mat4& cameraRotation, bool& haveBackdrop, glm::vec4& top, glm::vec4& bottom);
    void CollectShadows();
    void AppendBatches(std::vector<Item>& items, std::vector<Batch>& out);
    void UploadInstances();
    void BuildFlatProgram();
    // `opaquePass`: the batches are the opaque pass's, which the flat program may draw.
    void DrawBatches(const std::vector<Batch>& batches, bool opaquePass = false);
};

bool GlRenderBackend::State::Init(const std::filesystem::path& programDir) {
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        std::fprintf(stderr, "kombrix: the renderer needs OpenGL 3.3 or OpenGL ES 3.0 (this context has %d.%d)\n",
                     version / 10, version % 10);
        return false;
    }
    meshProgram = std::make_unique<GlProgram>("mesh", GlShaderSources::kMeshVertex, GlShaderSources::kMeshFragment,
                                              programDir);
    if (!meshProgram->Ok()) return false;
    mesh = SetUpMeshProgram(*meshProgram);
#ifndef __EMSCRIPTEN__
    baseInstance = desktop && (version >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance"));
#endif
    backdropProgram =
        std::make_unique<GlProgram>("backdrop", GlShaderSources::kBackdropVertex, GlShaderSources::kBackdropFragment,
                                    programDir);
    if (!backdropProgram->Ok()) return false;
    backdrop = {backdropProgram->Uniform("uTop"), backdropProgram->Uniform("uBottom"),
                backdropProgram->Uniform("uViewportHeight")};
    glUseProgram(0);
    return true;
}

void GlRenderBackend::State::BuildFlatProgram() {
    flatTried = true;
    flatProgram =
        std::make_unique<GlProgram>("mesh_flat", GlShaderSources::FlatMeshVertex(), GlShaderSources::FlatMeshFragment(),
                                    binaryDir);
    if (!flatProgram->Ok()) {
        flatProgram.reset();  // the general program keeps drawing them
        return;
    }
    flat = SetUpMeshProgram(*flatProgram);
    glUseProgram(0);
}

void GlRenderBackend::State::Collect(const RenderWorld& world, const glm::mat4& view, const Frustum& frustum,
                                     const glm::mat4& cameraRotation, bool& haveBackdrop, glm::vec4& top,
                                     glm::vec4& bottom) {
    opaque.clear();
    transparent.clear();
    sprites.clear();
    casters.clear();
    grounds.clear();
    instances.clear();
    particleBatches.clear();

    for (const MeshRenderer* r : world.MeshRenderers()) {
        const Material* material = r->DrawnMaterial();
        if (!material || !r->mesh) continue;
        if (material->shader == ShaderKind::GradientBackdrop) {
            // The backdrop is a screen-filling gradient, whatever mesh carries it.
            if (!haveBackdrop) {
                haveBackdrop = true;
                top = material->GetColor("_TopColor");
                bottom = material->GetColor("_BottomColor");
            }
            continue;
        }
        const GlMesh* gpu = meshes.Get(r->mesh, frame);
        if (!gpu) continue;
        const glm::mat4& model = r->transform().LocalToWorld();
        const bool blended = material->transparent || material->shader == ShaderKind::Sprite;
        const bool lit = material->shader == ShaderKind::Lit;
        const GlShadeMode mode = material->outlined ? (lit ? GlShadeMode::LitOutlined : GlShadeMode::UnlitOutlined)
                                 : lit              ? GlShadeMode::Lit
                                                    : GlShadeMode::Unlit;
        const Bounds bounds = r->mesh->LocalBounds().Transformed(model);
        const float depth = (view * glm::vec4(bounds.Center(), 1.0f)).z;
        Item item{gpu, textures.Get(material->mainTexture, frame), mode, 0, depth, {model, material->color}};
        // Rows already passed and the course beyond the far plane cost the driver their every vertex,
        // though GL would clip all of them; they still count as ground and casters for the shadows.
        if (frustum.MayShow(bounds)) (blended ? transparent : opaque).push_back(item);
        if (r->castsBlobShadow)
            casters.push_back({bounds, r});
        else if (!blended)
            grounds.push_back(bounds);
    }

    if (const GlMesh* quad = meshes.Get(particleQuad, frame)) {
        for (const SpriteRenderer* s : world.SpriteRenderers()) {
            if (s->color.a <= 0.0f) continue;
            const glm::mat4 model =
                s->transform().LocalToWorld() * glm::scale(glm::mat4(1.0f), glm::vec3(s->size, 1.0f));
            const float depth = (view * glm::vec4(s->transform().Position(), 1.0f)).z;
            sprites.push_back(
                {quad, textures.Get(s->sprite, frame), GlShadeMode::Unlit, s->sortingOrder, depth, {model, s->color}});
        }
    }

    // Batches take their instances in pass order; the instance array is uploaded once for the frame.
    // Within a batch nearer instances come first, so the depth test spares the pixels they hide.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        if (a.mode != b.mode) return a.mode < b.mode;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    });
    AppendBatches(opaque, opaqueBatches);
    CollectShadows();
    std::sort(sprites.begin(), sprites.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    AppendBatches(sprites, spriteBatches);

    for (const ParticleEffect* e : world.ParticleEffects()) {
        const std::vector<Particle>& particles = e->Particles();
        if (particles.empty()) continue;
        const bool asMesh = e->particleMesh != nullptr;
        const GlMesh* gpu = meshes.Get(asMesh ? e->particleMesh : particleQuad, frame);
        if (!gpu) continue;
        const Material* material = e->material.get();
        const glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
        const GlShadeMode mode =
            asMesh && material && material->shader == ShaderKind::Lit ? GlShadeMode::Lit : GlShadeMode::Unlit;
        const size_t first = instances.size();
        for (const Particle& p : particles) {
            const glm::mat4 turn = asMesh ? glm::mat4_cast(p.rotation) : cameraRotation;
            const glm::mat4 model =
                glm::translate(glm::mat4(1.0f), p.position) * turn * glm::scale(glm::mat4(1.0f), glm::vec3(p.size));
            instances.push_back({model, p.color * tint});
        }
        particleBatches.push_back({gpu, textures.Get(material ? material->mainTexture : nullptr, frame), mode, first,
                                   static_cast<GLsizei>(particles.size())});
    }

    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    AppendBatches(transparent, transparentBatches);
}

void GlRenderBackend::State::CollectShadows() {
    shadowBatches.clear();
    const GlMesh* quad = meshes.Get(shadowQuad, frame);
    if (!quad) return;
    const size_t first = instances.size();
    lastCasterHeights.swap(casterHeights);
    casterHeights.clear();
    for (const Caster& caster : casters) {
        const Bounds& c = caster.bounds;
        // The ground is the highest opaque top under the caster's centre that is not above its feet.
        const glm::vec3 centre = c.Center();
        bool found = false;
        float groundY = 0.0f;
        for (const Bounds& g : grounds) {
            if (centre.x < g.min.x || centre.x > g.max.x || centre.z < g.min.z || centre.z > g.max.z) continue;
            if (g.max.y > c.min.y + 0.3f) continue;
            if (!found || g.max.y > groundY) groundY = g.max.y;
            found = true;
        }

        // Nothing drawn below: a caster holding its height stands on unseen ground, one in flight has no shadow.
        const float feet = c.min.y;
        casterHeights.push_back({caster.renderer, feet});
        if (!found) {
            bool resting = false;
            for (const auto& [who, y] : lastCasterHeights)
                resting = resting || (who == caster.renderer && std::fabs(y - feet) < 1e-4f);
            if (!resting) continue;
            groundY = feet;
        }
        const float lift = std::max(c.min.y - groundY, 0.0f);
        const float shrink = std::clamp(1.0f - lift * 0.05f, 0.55f, 1.0f);
        const glm::vec3 size =
            glm::vec3(c.Size().x * 1.35f, 1.0f, c.Size().z * 1.25f) * glm::vec3(shrink, 1.0f, shrink);
        const float alpha = kShadowAlpha * std::clamp(1.0f - lift / 10.0f, 0.25f, 1.0f);
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(centre.x, groundY + 0.02f, centre.z)) *
                                glm::scale(glm::mat4(1.0f), size);
        instances.push_back({model, glm::vec4(0.08f, 0.06f, 0.14f, alpha)});
    }
    if (instances.size() > first)
        shadowBatches.push_back({quad, textures.Get(nullptr, frame), GlShadeMode::BlobShadow, first,
                                 static_cast<GLsizei>(instances.size() - first)});
}

void GlRenderBackend::State::AppendBatches(std::vector<Item>& items, std::vector<Batch>& out) {
    out.clear();
    for (const Item& item : items) {
        Batch* last = out.empty() ? nullptr : &out.back();
        if (!last || last->mesh != item.mesh || last->texture != item.texture || last->mode != item.mode)
            out.push_back({item.mesh, item.texture, item.mode, instances.size(), 0});
        out.back().count += 1;
        instances.push_back(item.instance);
    }
}

void GlRenderBackend::State::UploadInstances() {
    const size_t bytes = instances.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Id());
    if (bytes > instanceSlotBytes) {
        // Grows with headroom, so a steady level stops reallocating after its first frames. Frames still
        // in flight keep the storage they read.
        const size_t want = std::max<size_t>(bytes + bytes / 2, 64 * 1024);
        instanceSlotBytes = (want + sizeof(Instance) - 1) / sizeof(Instance) * sizeof(Instance);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceSlotBytes * kInstanceSlots), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    const size_t slot = frame % kInstanceSlots;
    slotFirst = slot * (instanceSlotBytes / sizeof(Instance));
    if (bytes == 0) return;
    const auto offset = static_cast<GLintptr>(slot * instanceSlotBytes);
#ifndef __EMSCRIPTEN__
    // The slot was last read three frames ago, and a present waits for the frame before it, so it is free:
    // writing it needs no wait, which a plain sub-data into a buffer that a queued frame reads would get.
    if (void* to = glMapBufferRange(GL_ARRAY_BUFFER, offset, static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT)) {
        std::memcpy(to, instances.data(), bytes);
        if (glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE) return;
    }
#endif
    glBufferSubData(GL_ARRAY_BUFFER, offset, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlRenderBackend::State::DrawBatches(const std::vector<Batch>& batches, bool opaquePass) {
    if (batches.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    const GLuint white = textures.Get(nullptr, frame);
    const MeshUniforms* in = nullptr;  // the program in use
    int mode = -1, textured = -1;
    GLuint bound = 0;
    for (const Batch& b : batches) {
        const bool useFlat = opaquePass && flatProgram && b.texture == white && b.mode != GlShadeMode::BlobShadow;
        const MeshUniforms* want = useFlat ? &flat : &this->mesh;
        if (want != in) {
            glUseProgram(useFlat ? flatProgram->Id() : meshProgram->Id());
            in = want;
            mode = textured = -1;
        }
        if (static_cast<int>(b.mode) != mode) {
            mode = static_cast<int>(b.mode);
            glUniform1i(in->mode, mode);
        }
        if (!useFlat && static_cast<int>(b.texture != white) != textured) {
            textured = static_cast<int>(b.texture != white);
            glUniform1i(in->textured, textured);
        }
        if (b.texture != bound) glBindTexture(GL_TEXTURE_2D, bound = b.texture);
        glBindVertexArray(b.mesh->vertexArray.Id());
        const size_t first = slotFirst + b.first;
        // With a base instance the attributes point at the buffer's start once; without, at each batch.
        if (!baseInstance || b.mesh->instanceStream != instanceBuffer.Id()) {
            b.mesh->instanceStream = instanceBuffer.Id();
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Id());
            const size_t base = baseInstance ? 0 : first * sizeof(Instance);
            const GLsizei stride = sizeof(Instance);
            for (unsigned i = 0; i < 4; ++i)
                glVertexAttribPointer(GlAttrib::kModel0 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
            glVertexAttribPointer(GlAttrib::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + sizeof(glm::mat4)));
        }
#ifndef __EMSCRIPTEN__
        if (baseInstance)
            glDrawElementsInstancedBaseInstance(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, b.count,
                                                static_cast<GLuint>(first));
        else
#endif
            glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, b.count);
        ++drawCalls;
    }
    glBindVertexArray(0);
}

void GlRenderBackend::State::DrawBackdrop(const glm::vec4& top, const glm::vec4& bottom) {
    glUseProgram(backdropProgram->Id());
    glUniform3fv(backdrop.top, 1, &top[0]);
    glUniform3fv(backdrop.bottom, 1, &bottom[0]);
    glUniform1f(backdrop.viewportHeight, static_cast<float>(height));
    glBindVertexArray(backdropVertexArray.Id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++drawCalls;
}

void GlRenderBackend::State::Draw3D(Engine& engine, const RenderWorld& world, const Camera& camera) {
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * view;
    const glm::vec3 cameraPosition = camera.transform().Position();
    const glm::mat4 cameraRotation = glm::mat4_cast(camera.transform().Rotation());

    bool haveBackdrop = false;
    glm::vec4 top = camera.backgroundColor;
    glm::vec4 bottom = camera.backgroundColor;
    Collect(world, view, Frustum::FromViewProjection(viewProjection), cameraRotation, haveBackdrop, top, bottom);
    UploadInstances();

    for (const auto& [program, u] : {std::pair{meshProgram.get(), &mesh}, std::pair{flatProgram.get(), &flat}}) {
        if (!program) continue;
        glUseProgram(program->Id());
        glUniformMatrix4fv(u->viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3fv(u->cameraPosition, 1, &cameraPosition[0]);
        glUniform3fv(u->fogTop, 1, &top[0]);
        glUniform3fv(u->fogBottom, 1, &bottom[0]);
        glUniform1f(u->viewportHeight, static_cast<float>(height));
    }

    // The backdrop at the far plane comes after the opaque meshes: it passes the depth test only where
    // they left the clear, so no pixel is shaded twice; it writes no depth (the clear's is the same).
    SetPassState(false, true, true, true);
    DrawBatches(opaqueBatches, true);
    if (haveBackdrop) {
        glDepthMask(GL_FALSE);
        DrawBackdrop(top, bottom);
    }

    // The shadows' depth bias is in the vertex shader: a polygon offset would make the software
    // rasteriser build (every start, uncached) one more triangle set-up routine than the opaque pass's.
    SetPassState(true, true, false, false);
    DrawBatches(shadowBatches);

    if (ui) ui->DrawWorld(engine, viewProjection, cameraPosition);

    SetPassState(true, true, false, false);
    DrawBatches(spriteBatches);
    DrawBatches(particleBatches);
    SetPassState(true, true, false, true);
    DrawBatches(transparentBatches);
}

GlRenderBackend::GlRenderBackend(std::function<void()> swapBuffers, const std::filesystem::path& programDir)
    : state_(std::make_unique<State>()) {
    state_->swap = std::move(swapBuffers);
    state_->binaryDir = programDir;
    state_->ok = state_->Init(programDir);
    if (state_->ok) {
        state_->ui = std::make_unique<GlUiRenderer>();
        if (!state_->ui->Init(programDir)) state_->ui.reset();
    }
}

GlRenderBackend::~GlRenderBackend() = default;

bool GlRenderBackend::Ok() const { return state_->ok; }

void GlRenderBackend::RenderFrame(Engine& engine, const RenderWorld& world) {
    State& s = *state_;
    s.frame += 1;
    s.drawCalls = 0;
    s.width = engine.ScreenWidth();
    s.height = engine.ScreenHeight();
    s.drawn = false;
    if (s.width <= 0 || s.height <= 0) return;
    if (s.ui) s.ui->ResetCounters();
    if (s.ok && !s.flatTried && s.frame > 1) s.BuildFlatProgram();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    glDisable(GL_SCISSOR_TEST);
    const Camera* camera = s.ok ? Camera::Main() : nullptr;
    const glm::vec4 clear = camera ? camera->backgroundColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    if (epoxy_is_desktop_gl())
        glClearDepth(1.0);
    else
        glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Clip depth stays GL's default −1..1: the 0..1 projection only spends half the depth range.
    if (camera) s.Draw3D(engine, world, *camera);

    if (s.ui) {
        s.ui->DrawScreen(engine, s.width, s.height);
        s.drawCalls += s.ui->DrawCalls();
    }

    if (s.frame % kSweepEveryFrames == 0 && s.frame > kKeepUnusedFrames) {
        s.meshes.Sweep(s.frame - kKeepUnusedFrames);
        s.textures.Sweep(s.frame - kKeepUnusedFrames);
    }
    s.drawn = true;
}

void GlRenderBackend::Present() {
    State& s = *state_;
    // A pbuffer's swap (the offscreen driver's surface) flushes nothing, and a software driver then bins
    // frame after frame into one scene until it fills (tens of MB); a flush per frame bounds it to one.
    glFlush();
    if (s.lastFrameDone) {
        glClientWaitSync(s.lastFrameDone, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        glDeleteSync(s.lastFrameDone);
        s.lastFrameDone = nullptr;
    }
    if (s.swap) s.swap();
    s.lastFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool GlRenderBackend::ReadFrame(FrameImage& out) {
    State& s = *state_;
    if (!s.drawn || s.width <= 0 || s.height <= 0) return false;
    const size_t w = static_cast<size_t>(s.width);
    const size_t h = static_cast<size_t>(s.height);
    s.readback.resize(w * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, s.readback.data());
    out.width = s.width;
    out.height = s.height;
    out.rgb.resize(w * h * 3);
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* src = &s.readback[(h - 1 - y) * w * 4];
        uint8_t* dst = &out.rgb[y * w * 3];
        for (size_t x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}

int GlRenderBackend::DrawCallsLastFrame() const { return state_->drawCalls; }

}  // namespace platform
