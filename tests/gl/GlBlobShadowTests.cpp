// Blob shadows darken the ground under a floating caster, near and far, without a polygon offset.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <ostream>

#include "platform/render/MeshRenderer.h"
#include "tests/gl/GlTestWorld.h"

namespace {

using platform::GameObject;
using platform::Material;
using platform::ShaderKind;

// Draws made while polygon offset was on: the software rasteriser builds a triangle set-up routine per
// offset (again at every start), so the shadows take their depth bias from the vertex shader instead.
int g_offsetDraws = 0;
int g_draws = 0;
decltype(epoxy_glDrawElementsInstanced) g_realDraw = nullptr;
decltype(epoxy_glDrawElementsInstancedBaseInstance) g_realBaseDraw = nullptr;

void CountDraw() {
    ++g_draws;
    if (glIsEnabled(GL_POLYGON_OFFSET_FILL)) ++g_offsetDraws;
}

void GLAPIENTRY WatchedDraw(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances) {
    CountDraw();
    g_realDraw(mode, count, type, indices, instances);
}

// Desktop GL draws each batch from its first instance.
void GLAPIENTRY WatchedBaseDraw(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances,
                                GLuint baseInstance) {
    CountDraw();
    g_realBaseDraw(mode, count, type, indices, instances, baseInstance);
}

struct ShadowCase {
    const char* name;
    float distance;  // of the caster from the camera, along the view
};

void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

class GlBlobShadow : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(GlBlobShadow, DarkensTheGroundUnderItsCaster) {
    kxgl::GlTestWorld w;
    if (!w.gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << w.gl.Error();
    const float d = GetParam().distance;
    const float size = d / 15.0f;  // the caster keeps its size on screen
    // A wide ground whose top is at y = 0 and a box floating 4 above it, seen from above and behind.
    GameObject* ground = w.engine->CreateObject("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, d});
    ground->transform().SetLocalScale({60.0f, 1.0f, 2.0f * d + 40.0f});
    ground->AddComponent<platform::MeshRenderer>([](platform::MeshRenderer& r) {
        r.mesh = platform::Mesh::Box(glm::vec3(1.0f));
        r.SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(0.9f, 0.85f, 0.7f, 1.0f)));
    });
    GameObject* caster = w.engine->CreateObject("Caster");
    caster->transform().SetPosition({0.0f, 4.0f + size / 2.0f, d});
    caster->AddComponent<platform::MeshRenderer>([size](platform::MeshRenderer& r) {
        r.mesh = platform::Mesh::Box(glm::vec3(size));
        r.SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(0.2f, 0.4f, 0.9f, 1.0f)));
        r.castsBlobShadow = true;
    });
    w.camera->transform().SetPosition({0.0f, 0.6f * d, -0.4f * d});
    w.camera->transform().LookAt({0.0f, 0.0f, d});
    w.camera->backgroundColor = {0.9f, 0.85f, 0.7f, 1.0f};  // fog of the ground's colour hides nothing

    w.Draw();  // resolves GL's entry points, so the watch below stays in place for the whole frame
    g_draws = g_offsetDraws = 0;
    g_realDraw = epoxy_glDrawElementsInstanced;
    g_realBaseDraw = epoxy_glDrawElementsInstancedBaseInstance;
    epoxy_glDrawElementsInstanced = WatchedDraw;
    epoxy_glDrawElementsInstancedBaseInstance = WatchedBaseDraw;
    const platform::FrameImage frame = w.Draw();
    epoxy_glDrawElementsInstanced = g_realDraw;
    epoxy_glDrawElementsInstancedBaseInstance = g_realBaseDraw;

    EXPECT_EQ(g_draws, 3) << "ground, caster and one shadow batch";
    EXPECT_EQ(g_offsetDraws, 0) << "draws with polygon offset on";
    // Under the caster's centre (seen past its front edge) and well beside it, at about the same distance.
    const glm::ivec3 shaded = w.PixelAt(frame, {0.0f, 0.0f, d - 0.1f * size});
    const glm::ivec3 bare = w.PixelAt(frame, {1.5f * size, 0.0f, d - 0.1f * size});
    ASSERT_NE(shaded, glm::ivec3(-1));
    ASSERT_NE(bare, glm::ivec3(-1));
    EXPECT_LT(shaded.x, bare.x - 25) << "the shadow on the ground; bare ground " << bare.x;
}

const ShadowCase kCases[] = {{"Near", 12.0f}, {"Far", 150.0f}};

INSTANTIATE_TEST_SUITE_P(Distances, GlBlobShadow, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
