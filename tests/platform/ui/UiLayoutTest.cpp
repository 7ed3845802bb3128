// UI layout: canvas scaling, anchored rectangles with pivots and scales, fill clamping, group alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/scene/Engine.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScaler.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// Compares corner by corner with a small tolerance for float rounding; the label tells which case
// of a table failed.
void ExpectBox(const UiBox& b, glm::vec2 min, glm::vec2 max, const char* what) {
    EXPECT_NEAR(b.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(b.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(b.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(b.max.y, max.y, 1e-3f) << what;
}

// The scale is the smaller of width / 1080 and height / 1920, and the canvas is the screen size
// divided by it. For 1280 x 720 the ratios are about 1.185 and 0.375, so 0.375 wins and the canvas
// becomes about 3413 x 1920. A screen of zero size would give a scale of 0, so it falls back to 1
// and the reference size.
TEST(UiScalerTest, TheWholeReferenceAlwaysFitsAndTheSpareDirectionGrows) {
    struct Case {
        int w, h;
        float scale;
        glm::vec2 canvas;
    };
    const Case cases[] = {
        {540, 960, 0.5f, {1080, 1920}},              // the headless screen: exactly the reference
        {1080, 2340, 1.0f, {1080, 2340}},            // taller phone: width matches, extra height
        {1280, 720, 0.375f, {1280 / 0.375f, 1920}},  // landscape window: height matches, extra width
        {0, 0, 1.0f, {1080, 1920}},                  // minimised: still a usable mapping
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(UiScaler::Scale(c.w, c.h), c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(UiScaler::CanvasSize(c.w, c.h).x, c.canvas.x, 1e-2f) << c.w << "x" << c.h;
        EXPECT_NEAR(UiScaler::CanvasSize(c.w, c.h).y, c.canvas.y, 1e-2f) << c.w << "x" << c.h;
    }
}

class UiLayoutTest : public ::testing::Test {
protected:
    Engine engine;  // 540 × 960: half a pixel per canvas unit
    GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = engine.CreateObject("canvas");
        canvas->AddComponent<UiCanvas>();
    }
    // Copies just the layout values into a component that belongs to a real object. The source is
    // a loose UiRect attached to nothing, so it serves only as a carrier of values.
    UiRect* Element(GameObject* parent, const UiRect& layout) {
        return engine.CreateObject("element", parent)->AddComponent<UiRect>([&](UiRect& r) {
            r.anchorMin = layout.anchorMin;
            r.anchorMax = layout.anchorMax;
            r.pivot = layout.pivot;
            r.anchoredPosition = layout.anchoredPosition;
            r.sizeDelta = layout.sizeDelta;
            r.localScale = layout.localScale;
        });
    }
    // Builds a UiRect that belongs to no object, which lets the case tables below hold layouts
    // before any element exists.
    static UiRect Layout(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size,
                         glm::vec3 scale = {1, 1, 1}) {
        UiRect r;
        r.anchorMin = aMin;
        r.anchorMax = aMax;
        r.pivot = pivot;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        r.localScale = scale;
        return r;
    }
};

// Size is the anchor span times the parent size, plus sizeDelta. The pivot point lies at the
// pivot's share of the anchor span, plus anchoredPosition, and the scaled size spreads around it.
// In the margins case the width is 1080 - 100 = 980 and the pivot point is x = 540, so the
// rectangle runs from 50 to 1030. With a negative scale the box is still given with its smaller
// corner as min.
TEST_F(UiLayoutTest, AnchorsPivotPositionSizeAndScaleGiveTheRectangle) {
    struct Case {
        const char* name;
        UiRect layout;
        glm::vec2 min, max;  // canvas units
    };
    const Case cases[] = {
        {"centred", Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}), {440, 910}, {640, 1010}},
        {"bottom-left corner", Layout({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}), {10, 20}, {110, 70}},
        {"top-right corner", Layout({1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}), {970, 1850}, {1070, 1900}},
        {"stretched across with margins",
         Layout({0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {-100, 80}),
         {50, 920},
         {1030, 1000}},
        {"full stretch", Layout({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}), {0, 0}, {1080, 1920}},
        {"off-centre pivot moves the rectangle, not the anchor point",
         Layout({.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {100, 100}),
         {440, 960},
         {540, 1060}},
        {"scale works about the pivot and ignores depth",
         Layout({.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}, {2, .5f, 0}),
         {540, 960},
         {740, 1010}},
        {"scale about a right pivot grows leftwards",
         Layout({.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {100, 100}, {2, 2, 1}),
         {340, 960},
         {540, 1160}},
        {"negative scale mirrors",
         Layout({.5f, .5f}, {.5f, .5f}, {0, .5f}, {0, 0}, {100, 100}, {-1, 1, 1}),
         {440, 910},
         {540, 1010}},
    };
    for (const Case& c : cases) {
        UiRect* r = Element(canvas, c.layout);
        ExpectBox(r->CanvasRect(), c.min, c.max, c.name);
        // The fixture's screen shows half a pixel per canvas unit, so every screen corner is half
        // its canvas corner.
        ExpectBox(r->ScreenRect(), c.min * 0.5f, c.max * 0.5f, c.name);
        // The middle of the box is half of min + max, and halving again turns canvas units into
        // pixels, hence 0.25.
        const glm::vec2 centrePixel = 0.25f * (c.min + c.max);
        EXPECT_TRUE(r->ContainsScreenPoint(centrePixel)) << c.name;
        // A quarter pixel inside the upper corner must hit, and a quarter pixel outside the lower
        // corner must miss. Points exactly on an edge are not tested.
        EXPECT_TRUE(r->ContainsScreenPoint(0.5f * c.max - glm::vec2(0.25f))) << c.name;
        EXPECT_FALSE(r->ContainsScreenPoint(0.5f * c.min - glm::vec2(0.25f))) << c.name;
        engine.Destroy(&r->Owner());
    }
}

// A child is laid out in the parent's unscaled 400 x 200 rectangle, and the parent's scale is then
// applied to the result.
TEST_F(UiLayoutTest, ChildrenLayOutInTheirParentRectangleAndInheritItsScale) {
    UiRect* panel = Element(canvas, Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 0}, {400, 200}, {2, 2, 1}));
    // Panel: pivot at (640, 960), rect ±(400, 200) after scaling: (240, 760)..(1040, 1160).
    ExpectBox(panel->CanvasRect(), {240, 760}, {1040, 1160}, "panel");
    // Its pivot sits on the panel's top-right corner (1040, 1160). The offset of -10 doubles to
    // -20, giving x = 1020, and the size of 50 x 20 doubles to 100 x 40, so the box starts at
    // (920, 1120).
    UiRect* badge = Element(&panel->Owner(), Layout({1, 1}, {1, 1}, {1, 1}, {-10, 0}, {50, 20}));
    ExpectBox(badge->CanvasRect(), {920, 1120}, {1020, 1160}, "a child's offset and size scale with its parent");
    // Half of the panel's width is 200 units, doubled to 400, so the box runs from x = 240 to 640
    // over the full height.
    UiRect* fill = Element(&panel->Owner(), Layout({0, 0}, {.5f, 1}, {0, 0}, {0, 0}, {0, 0}));
    ExpectBox(fill->CanvasRect(), {240, 760}, {640, 1160}, "a stretched child spans its share of the parent");

    // A plain object in between passes its parent's rectangle through.
    GameObject* plain = engine.CreateObject("plain", &panel->Owner());
    UiRect* deep = Element(plain, Layout({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}));
    ExpectBox(deep->CanvasRect(), {240, 760}, {1040, 1160}, "through a plain object");

    // Moving the parent moves the children with it (no stale cache).
    panel->anchoredPosition = {0, 0};
    ExpectBox(badge->CanvasRect(), {820, 1120}, {920, 1160}, "after the parent moved");
}

// A new image starts out full. Infinity clamps like any value that is too large. NaN compares
// false with everything, so a plain clamp could let it through; it has to come out as 0.
TEST_F(UiLayoutTest, FillAmountClampsToZeroOne) {
    auto* img = engine.CreateObject("img", canvas)->AddComponent<UiImage>();
    EXPECT_EQ(img->FillAmount(), 1.0f);
    const std::pair<float, float> cases[] = {{0.25f, 0.25f},
                                             {1.5f, 1.0f},
                                             {-0.1f, 0.0f},
                                             {0.0f, 0.0f},
                                             {1.0f, 1.0f},
                                             {std::numeric_limits<float>::infinity(), 1.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [in, out] : cases) {
        img->SetFillAmount(in);
        EXPECT_EQ(img->FillAmount(), out) << in;
    }
}

// The effective alpha is the group's own alpha times that of each enabled group above it, with
// every factor limited to 1. With all three groups on, the innermost gets 0.8 * 0.4 * 0.5 = 0.16.
TEST_F(UiLayoutTest, GroupAlphaMultipliesEnabledGroupsUpTheTreeAndReachesTheDrawList) {
    GameObject* outer = engine.CreateObject("outer", canvas);
    auto* gOuter = outer->AddComponent<UiGroup>([](UiGroup& g) { g.alpha = 0.5f; });
    GameObject* middle = engine.CreateObject("middle", outer);
    auto* gMiddle = middle->AddComponent<UiGroup>([](UiGroup& g) { g.alpha = 0.4f; });
    GameObject* inner = engine.CreateObject("inner", middle);
    auto* gInner = inner->AddComponent<UiGroup>([](UiGroup& g) { g.alpha = 0.8f; });
    // Only the innermost object gets an image, which is why the draw list below must hold exactly
    // one item.
    inner->AddComponent<UiRect>();
    inner->AddComponent<UiImage>();

    EXPECT_FLOAT_EQ(gOuter->EffectiveAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(gInner->EffectiveAlpha(), 0.8f * 0.4f * 0.5f);
    gMiddle->SetEnabled(false);
    EXPECT_FLOAT_EQ(gInner->EffectiveAlpha(), 0.8f * 0.5f) << "a switched-off group does not count";
    // Being switched off removes a group from its descendants' product only. Asked directly, it
    // still counts its own alpha: 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(gMiddle->EffectiveAlpha(), 0.4f * 0.5f);
    // Without the limit the product would be 0.8 * 3 = 2.4. The middle group is still off, so
    // nothing else lowers the result.
    gOuter->alpha = 3.0f;
    EXPECT_FLOAT_EQ(gInner->EffectiveAlpha(), 0.8f) << "alphas above 1 count as 1";

    const auto& items = engine.GetSubsystem<UiSystem>().BuildDrawList();
    // Stops the test here if the count is wrong, because the checks below read the first item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].alpha, 0.8f);
    EXPECT_TRUE(items[0].raycastTarget) << "group alpha affects drawing only";
}

}  // namespace
}  // namespace platform
