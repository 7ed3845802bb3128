// Boxes that share a mesh and shader batch into one instanced draw, each keeping its own colour.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gl/GlShaderSources.h"
#include "platform/render/MeshRenderer.h"
#include "tests/gl/GlTestWorld.h"

namespace {

using kxgl::GlTestContext;

// The channels repeat every 10, 8 and 5 indices, so the triple as a whole first repeats at i = 40:
// boxes 0 to 39 all differ. Box 1, for example, gets (7/9, 3/7, 1/4).
glm::vec3 BoxColor(int i) {
    // Distinct, well-separated colours: three channels stepping at different rates.
    return {static_cast<float>((i * 7) % 10) / 9.0f, static_cast<float>((i * 3) % 8) / 7.0f,
            static_cast<float>(i % 5) / 4.0f};
}

struct BatchCase {
    const char* name;
    GlTestContext::Api api;
    int count;
};
// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class GlBatching : public ::testing::TestWithParam<BatchCase> {};

TEST_P(GlBatching, SharedMeshBoxesDrawInOneCallEachInItsOwnColour) {
    const auto [name, api, count] = GetParam();
    kxgl::GlTestWorld w(api);
    // A machine that can't give this kind of context skips the case; once there is a context, a
    // backend that isn't ready is a failure.
    if (!w.gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL context of this kind: " << w.gl.Error();
    ASSERT_TRUE(w.backend->Ok());
    // Without this check an ES case could pass on a desktop context and never exercise ES. The
    // epoxy query needs a current context, so it comes after the Ok() checks.
    ASSERT_EQ(epoxy_is_desktop_gl(), api == GlTestContext::Api::Core33) << "the context is of the asked kind";
    w.camera->transform().SetPosition({0.0f, 0.0f, -20.0f});

    auto box = platform::Mesh::Box(glm::vec3(1.4f));
    auto shared = std::make_shared<platform::Material>(platform::ShaderKind::Unlit);
    std::vector<glm::vec3> positions;
    for (int i = 0; i < count; ++i) {
        platform::GameObject* o = w.engine->CreateObject("Box");
        // Five columns, filled row by row: box 7 lands at x = 0, y = -5.8. The 2.2 spacing leaves
        // 0.8 between boxes 1.4 wide, so no box covers another's centre.
        const glm::vec3 p{2.2f * static_cast<float>(i % 5 - 2), 2.2f * static_cast<float>(i / 5) - 8.0f, 0.0f};
        o->transform().SetPosition(p);
        auto* r = o->AddComponent<platform::MeshRenderer>([&](platform::MeshRenderer& m) {
            m.mesh = box;
            m.SetSharedMaterial(shared);
        });
        // The colour goes through the renderer's Material(), not through `shared`, which could
        // hold only one colour for all the boxes.
        r->Material().color = glm::vec4(BoxColor(i), 1.0f);
        positions.push_back(p);
    }

    // The pointers are gathered first so that exactly the same renderers are switched off and on
    // again, whatever toggling does to the world's own collection.
    std::vector<platform::MeshRenderer*> renderers;
    for (platform::MeshRenderer* r : platform::RenderWorld::Get().MeshRenderers()) renderers.push_back(r);
    for (platform::MeshRenderer* r : renderers) r->SetEnabled(false);
    // This frame without boxes gives the baseline count, so the check below measures the boxes
    // alone and not whatever else the frame draws.
    w.Draw();
    const int withoutBoxes = w.backend->DrawCallsLastFrame();
    for (platform::MeshRenderer* r : renderers) r->SetEnabled(true);

    const platform::FrameImage image = w.Draw();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    EXPECT_EQ(w.backend->DrawCallsLastFrame() - withoutBoxes, 1) << "boxes with their own colours must share one draw";
    // Each box is sampled at its own centre, so instance data given to the wrong box shows up as a
    // wrong colour. The tolerance of 3 per channel leaves room for rounding.
    for (int i = 0; i < count; ++i)
        EXPECT_LE(kxgl::MaxDiff(w.PixelAt(image, positions[static_cast<size_t>(i)]), kxgl::Bytes(BoxColor(i))), 3)
            << "box " << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, GlBatching,
                         ::testing::Values(BatchCase{"Core3Boxes", GlTestContext::Api::Core33, 3},
                                           BatchCase{"Core40Boxes", GlTestContext::Api::Core33, 40},
                                           BatchCase{"Es40Boxes", GlTestContext::Api::Es30, 40}),
                         [](const auto& p) { return std::string(p.param.name); });

// Instances stream through three slots of one buffer, a slot a frame. Meshes of three shapes make three
// batches, so the later ones start past the slot's first instance: every frame must draw the same picture,
// and where draws can start at an instance no mesh's vertex array is re-pointed after its first frame
// (Mesa turns a vertex array re-pointed every frame into a "dynamic" one, whose new layout compiles anew).
struct StreamCase {
    const char* name;
    GlTestContext::Api api;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class GlInstanceStreams : public ::testing::TestWithParam<StreamCase> {};

// Each vertex array name in use with the buffer and offset its first per-instance attribute reads.
std::vector<std::array<GLint, 3>> InstanceSources() {
    std::vector<std::array<GLint, 3>> sources;
    // GL offers no call that lists vertex arrays, so low names are probed in turn; names from 256
    // up would go unseen. The ascending order lets two results be compared directly.
    for (GLuint name = 1; name < 256; ++name) {
        if (glIsVertexArray(name) != GL_TRUE) continue;
        // The attribute queries below read the bound vertex array, so each one has to be bound
        // first.
        glBindVertexArray(name);
        GLint buffer = 0;
        void* offset = nullptr;
        glGetVertexAttribiv(platform::GlAttrib::kModel0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        // With a buffer bound to the attribute, the "pointer" GL returns is a byte offset into
        // that buffer.
        glGetVertexAttribPointerv(platform::GlAttrib::kModel0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        sources.push_back({static_cast<GLint>(name), buffer, static_cast<GLint>(reinterpret_cast<intptr_t>(offset))});
    }
    // Leaves no vertex array bound; the binding from before the call is not restored.
    glBindVertexArray(0);
    return sources;
}

TEST_P(GlInstanceStreams, EveryFrameDrawsTheSameFromItsOwnSlot) {
    const auto [name, api] = GetParam();
    kxgl::GlTestWorld w(api);
    if (!w.gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL context of this kind: " << w.gl.Error();
    ASSERT_TRUE(w.backend->Ok());
    w.camera->transform().SetPosition({0.0f, 0.0f, -20.0f});
    // Three separate mesh objects taken in turn by i % 3 give four boxes to each, so a batch can't
    // take in all twelve.
    const std::shared_ptr<platform::Mesh> shapes[] = {platform::Mesh::Box(glm::vec3(1.4f)),
                                                      platform::Mesh::Box(glm::vec3(1.2f)),
                                                      platform::Mesh::Box(glm::vec3(1.0f))};
    auto shared = std::make_shared<platform::Material>(platform::ShaderKind::Unlit);
    std::vector<glm::vec3> positions;
    for (int i = 0; i < 12; ++i) {
        platform::GameObject* o = w.engine->CreateObject("Box");
        const glm::vec3 p{2.2f * static_cast<float>(i % 4) - 3.3f, 2.2f * static_cast<float>(i / 4) - 2.2f, 0.0f};
        o->transform().SetPosition(p);
        auto* r = o->AddComponent<platform::MeshRenderer>([&](platform::MeshRenderer& m) {
            m.mesh = shapes[i % 3];
            m.SetSharedMaterial(shared);
        });
        r->Material().color = glm::vec4(BoxColor(i), 1.0f);
        positions.push_back(p);
    }

    const platform::FrameImage first = w.Draw();
    // A second frame runs before the snapshot, so that set-up done after the first frame is not
    // mistaken for re-pointing.
    w.Draw();
    const auto settled = InstanceSources();
    // Base-instance draws are core from desktop GL 4.2, which epoxy reports as 42; a 3.3 context
    // (33) needs the extension. ES contexts are left out, and the re-pointing check is then
    // skipped.
    const bool baseInstance =
        epoxy_is_desktop_gl() && (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance"));
    // Six frames go round the three slots twice, so each slot is also seen when it is reused.
    for (int frame = 3; frame <= 8; ++frame) {
        const platform::FrameImage image = w.Draw();
        // The comparison is exact, byte for byte, because the scene does not change between
        // frames.
        ASSERT_EQ(image.rgb, first.rgb) << "frame " << frame << " differs from the first";
        if (baseInstance) {
            EXPECT_EQ(InstanceSources(), settled) << "a mesh's vertex array was re-pointed at frame " << frame;
        }
    }
    // Equal frames could all be equally wrong, so the first is also checked against the expected
    // colours; the later ones already match it.
    for (int i = 0; i < 12; ++i) {
        EXPECT_LE(kxgl::MaxDiff(w.PixelAt(first, positions[static_cast<size_t>(i)]), kxgl::Bytes(BoxColor(i))), 3)
            << "box " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Apis, GlInstanceStreams,
                         ::testing::Values(StreamCase{"Core33", GlTestContext::Api::Core33},
                                           StreamCase{"Es30", GlTestContext::Api::Es30}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
