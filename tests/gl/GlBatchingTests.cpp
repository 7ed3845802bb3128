// Boxes that share a mesh and shader batch into one instanced draw, each keeping its own colour.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "tests/gl/GlTestWorld.h"

namespace {

using kxgl::GlTestContext;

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
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class GlBatching : public ::testing::TestWithParam<BatchCase> {};

TEST_P(GlBatching, SharedMeshBoxesDrawInOneCallEachInItsOwnColour) {
    const auto [name, api, count] = GetParam();
    kxgl::GlTestWorld w(api);
    if (!w.gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL context of this kind: " << w.gl.Error();
    ASSERT_TRUE(w.backend->Ok());
    ASSERT_EQ(epoxy_is_desktop_gl(), api == GlTestContext::Api::Core33) << "the context is of the asked kind";
    w.camera->transform().SetPosition({0.0f, 0.0f, -20.0f});

    auto box = platform::Mesh::Box(glm::vec3(1.4f));
    auto shared = std::make_shared<platform::Material>(platform::ShaderKind::Unlit);
    std::vector<glm::vec3> positions;
    for (int i = 0; i < count; ++i) {
        platform::GameObject* o = w.engine->CreateObject("Box");
        const glm::vec3 p{2.2f * static_cast<float>(i % 5 - 2), 2.2f * static_cast<float>(i / 5) - 8.0f, 0.0f};
        o->transform().SetPosition(p);
        auto* r = o->AddComponent<platform::MeshRenderer>([&](platform::MeshRenderer& m) {
            m.mesh = box;
            m.SetSharedMaterial(shared);
        });
        r->Material().color = glm::vec4(BoxColor(i), 1.0f);
        positions.push_back(p);
    }

    std::vector<platform::MeshRenderer*> renderers;
    for (platform::MeshRenderer* r : platform::RenderWorld::Get().MeshRenderers()) renderers.push_back(r);
    for (platform::MeshRenderer* r : renderers) r->SetEnabled(false);
    w.Draw();
    const int withoutBoxes = w.backend->DrawCallsLastFrame();
    for (platform::MeshRenderer* r : renderers) r->SetEnabled(true);

    const platform::FrameImage image = w.Draw();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    EXPECT_EQ(w.backend->DrawCallsLastFrame() - withoutBoxes, 1) << "boxes with their own colours must share one draw";
    for (int i = 0; i < count; ++i)
        EXPECT_LE(kxgl::MaxDiff(w.PixelAt(image, positions[static_cast<size_t>(i)]), kxgl::Bytes(BoxColor(i))), 3)
            << "box " << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, GlBatching,
                         ::testing::Values(BatchCase{"Core3Boxes", GlTestContext::Api::Core33, 3},
                                           BatchCase{"Core40Boxes", GlTestContext::Api::Core33, 40},
                                           BatchCase{"Es40Boxes", GlTestContext::Api::Es30, 40}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
