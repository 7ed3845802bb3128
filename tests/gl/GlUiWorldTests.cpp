// World-space UI through the GL renderer: the canvas plane keeps its left, right, up and down as the camera sees it.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/UiWorldCanvas.h"
#include "tests/gl/GlUiTestSupport.h"

namespace {

using kxgl::MaxDiff;

struct WorldCase {
    const char* name;
    glm::vec3 canvasEuler;
    bool faceCamera;
    glm::vec3 cameraPosition;
    glm::vec3 lowerLeft;   // world point of the canvas's lower-left quarter as it should be seen
    glm::vec3 upperRight;  // and of its upper-right quarter
};

void PrintTo(const WorldCase& c, std::ostream* os) { *os << c.name; }

class GlUiWorld : public ::testing::TestWithParam<WorldCase> {};

// A 4 × 4 world-unit canvas at the origin whose lower-left quarter is red, with a label on top.
TEST_P(GlUiWorld, LowerLeftQuarterShowsLowerLeft) {
    const WorldCase& c = GetParam();
    kxgl::GlTestWorld world;
    if (!world.gl.Ok()) GTEST_SKIP() << "no GL context: " << world.gl.Error();
    world.camera->backgroundColor = {0.8f, 0.85f, 0.9f, 1.0f};
    world.camera->transform().SetPosition(c.cameraPosition);
    world.camera->transform().LookAt({0, 0, 0});
    platform::Engine& engine = *world.engine;
    platform::GameObject* canvas = engine.CreateObject("WorldCanvas");
    canvas->transform().SetLocalEulerAngles(c.canvasEuler);
    canvas->AddComponent<platform::UiWorldCanvas>([&](platform::UiWorldCanvas& w) { w.faceCamera = c.faceCamera; });
    platform::GameObject* quarter = engine.CreateObject("Quarter", canvas);
    quarter->AddComponent<platform::UiRect>([](platform::UiRect& r) {
        r.anchorMin = {0.0f, 0.0f};
        r.anchorMax = {0.5f, 0.5f};
        r.sizeDelta = {0.0f, 0.0f};
    });
    quarter->AddComponent<platform::UiImage>([](platform::UiImage& i) { i.color = {1, 0, 0, 1}; });
    engine.CreateObject("Text", canvas)->AddComponent<platform::UiLabel>([](platform::UiLabel& l) {
        l.SetText("+5 Jump");
        l.fontSize = 48.0f;
    });

    const platform::FrameImage image = world.Draw();
    kxgl::MaybeSave(image, std::string("world_") + c.name);
    EXPECT_LE(MaxDiff(world.PixelAt(image, c.lowerLeft), {255, 0, 0}), 8);
    EXPECT_LE(MaxDiff(world.PixelAt(image, c.upperRight), kxgl::Bytes({0.8f, 0.85f, 0.9f})), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Views, GlUiWorld,
    ::testing::Values(
        // Lying flat like a tile label, seen from behind and above: near and left is lower-left.
        WorldCase{"FlatSeenFromBehindAbove", {90, 0, 0}, false, {0, 6, -6}, {-1.5f, 0, -1.5f}, {1.5f, 0, 1.5f}},
        // Upright, turned towards a camera off to the side that would otherwise see it edge-on.
        WorldCase{"FacingCameraFromTheSide", {0, 0, 0}, true, {-10, 0, 0}, {0, -1.5f, 1.5f}, {0, 1.5f, -1.5f}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
