// Turned screen UI through the GL renderer: images turn about their pivot, children with their parents.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/scene/Transform.h"
#include "tests/gl/GlUiTestSupport.h"

namespace {

using kxgl::MaxDiff;
using kxgl::PixelAtWindow;

const glm::ivec3 kBlack{0, 0, 0};
const glm::ivec3 kRed{255, 0, 0};

// A parent rectangle centred on the 540 × 960 window (window pixel (270, 480)) holds a red bar of
// 400 × 40 canvas units (200 × 20 pixels) placed at its centre plus `offset`.
struct TurnCase {
    const char* name;
    float parentTurn;  // degrees about the depth axis (positive takes right towards up)
    float barTurn;
    glm::vec2 barPivot;
    glm::vec2 offset;                 // canvas units, in the parent's (turned) space
    std::vector<glm::ivec2> covered;  // window pixels
    std::vector<glm::ivec2> empty;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class GlUiTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(GlUiTurn, BarCoversTheTurnedPixelsOnly) {
    const TurnCase& c = GetParam();
    kxgl::GlTestWorld world;
    if (!world.gl.Ok()) GTEST_SKIP() << "no GL context: " << world.gl.Error();
    platform::Engine& engine = *world.engine;
    platform::GameObject* canvas = kxgl::AddScreenCanvas(engine);
    platform::GameObject* parent = engine.CreateObject("Parent", canvas);
    parent->AddComponent<platform::UiRect>([](platform::UiRect& r) { r.sizeDelta = {100.0f, 100.0f}; });
    parent->transform().SetLocalEulerAngles({0.0f, 0.0f, c.parentTurn});
    platform::GameObject* bar = engine.CreateObject("Bar", parent);
    bar->AddComponent<platform::UiRect>([&](platform::UiRect& r) {
        r.pivot = c.barPivot;
        r.anchoredPosition = c.offset;
        r.sizeDelta = {400.0f, 40.0f};
    });
    bar->AddComponent<platform::UiImage>([](platform::UiImage& i) { i.color = {1, 0, 0, 1}; });
    bar->transform().SetLocalEulerAngles({0.0f, 0.0f, c.barTurn});

    const platform::FrameImage image = world.Draw();
    kxgl::MaybeSave(image, std::string("turn_") + c.name);
    for (const glm::ivec2 p : c.covered)
        EXPECT_LE(MaxDiff(PixelAtWindow(image, p.x, p.y), kRed), 2) << "covered " << p.x << "," << p.y;
    for (const glm::ivec2 p : c.empty)
        EXPECT_LE(MaxDiff(PixelAtWindow(image, p.x, p.y), kBlack), 2) << "empty " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Turns, GlUiTurn,
    ::testing::Values(
        TurnCase{"Unturned", 0, 0, {0.5f, 0.5f}, {0, 0}, {{350, 480}, {190, 480}}, {{270, 560}, {270, 400}}},
        // The bar stands upright over the pixels a vertical bar would take, and leaves the horizontal ones.
        TurnCase{"QuarterTurnIsVertical",
                 0,
                 90,
                 {0.5f, 0.5f},
                 {0, 0},
                 {{270, 560}, {270, 400}, {262, 570}},
                 {{350, 480}, {190, 480}, {284, 560}}},
        TurnCase{"EighthTurnRunsUpToTheRight",
                 0,
                 45,
                 {0.5f, 0.5f},
                 {0, 0},
                 {{326, 536}, {214, 424}},
                 {{326, 424}, {214, 536}, {350, 480}}},
        // Turned about its left end, the bar rises from the centre instead of crossing it.
        TurnCase{"TurnsAboutItsPivot",
                 0,
                 90,
                 {0.0f, 0.5f},
                 {0, 0},
                 {{270, 630}, {270, 500}},
                 {{270, 330}, {420, 480}, {350, 480}}},
        // Placed 200 units along the turned parent's x, which now points up: centre at (270, 580).
        TurnCase{
            "FollowsItsParentsTurn", 90, 0, {0.5f, 0.5f}, {200, 0}, {{270, 660}, {270, 510}}, {{370, 480}, {350, 580}}},
        TurnCase{"TurnsAddUp", 45, 45, {0.5f, 0.5f}, {0, 0}, {{270, 560}, {270, 400}}, {{350, 480}, {326, 536}}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
