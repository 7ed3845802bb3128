// Meshes and world-space UI wholly outside the camera's view cost no draw; anything reaching into it still draws.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiWorldCanvas.h"
#include "tests/gl/GlUiTestSupport.h"

namespace {

struct CullCase {
    const char* name;
    glm::vec3 position;  // of a 2-unit box, and of a 4 × 4 label canvas
    bool drawn;
};
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

// The test world's camera stands at z = −10 looking along +z, far plane 1000.
const CullCase kCases[] = {
    {"InView", {0, 0, 0}, true},
    {"BehindTheCamera", {0, 0, -16}, false},
    {"PastTheRightEdge", {40, 0, 0}, false},
    // Its centre is off screen, but its lower part reaches in.
    {"ReachingInOverTheTopEdge", {0, 5.8f, 0}, true},
    {"BeyondTheFarPlane", {0, 0, 1200}, false},
};

class GlCulling : public ::testing::TestWithParam<CullCase> {
protected:
    void SetUp() override {
        if (!world.gl.Ok()) GTEST_SKIP() << "no GL context: " << world.gl.Error();
        world.Draw();
        empty = world.backend->DrawCallsLastFrame();
    }
    kxgl::GlTestWorld world;
    int empty = 0;
};

TEST_P(GlCulling, MeshDrawsOnlyWhenItReachesTheView) {
    const CullCase& c = GetParam();
    platform::GameObject* o = world.engine->CreateObject("Box");
    o->transform().SetPosition(c.position);
    o->AddComponent<platform::MeshRenderer>([](platform::MeshRenderer& r) {
        r.mesh = platform::Mesh::Box(glm::vec3(2.0f));
        r.SetSharedMaterial(std::make_shared<platform::Material>(platform::ShaderKind::Unlit, glm::vec4(1, 0, 0, 1)));
    });
    const platform::FrameImage image = world.Draw();
    EXPECT_EQ(world.backend->DrawCallsLastFrame() - empty, c.drawn ? 1 : 0);
    if (c.drawn) {
        // What reaches into the view is really there: near the bottom of its front face, in view even when the top edge cuts it.
        const glm::vec3 seen = c.position + glm::vec3(0.0f, -0.9f, -1.0f);
        EXPECT_LE(kxgl::MaxDiff(world.PixelAt(image, seen), {255, 0, 0}), 3);
    }
}

TEST_P(GlCulling, WorldLabelDrawsOnlyWhenItReachesTheView) {
    const CullCase& c = GetParam();
    platform::GameObject* canvas = world.engine->CreateObject("Label");
    canvas->transform().SetPosition(c.position);
    canvas->AddComponent<platform::UiWorldCanvas>();
    canvas->AddComponent<platform::UiImage>([](platform::UiImage& i) {
        i.sprite = platform::Texture::Solid("plate", 4, 4, {1, 1, 1, 1});
        i.color = {0, 0, 1, 1};
    });
    canvas->AddComponent<platform::UiLabel>([](platform::UiLabel& l) {
        l.SetText("+5");
        l.fontSize = 72.0f;
    });
    const platform::FrameImage image = world.Draw();
    // The plate and its label: past the first frame text and images draw apart, a call each.
    EXPECT_EQ(world.backend->DrawCallsLastFrame() - empty, c.drawn ? 2 : 0);
    if (c.drawn) {
        EXPECT_LE(kxgl::MaxDiff(world.PixelAt(image, c.position + glm::vec3(-1.8f, -1.8f, 0)), {0, 0, 255}), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, GlCulling, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
