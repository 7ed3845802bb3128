// Screen UI through the GL renderer: images land on their window pixels, fills, group alpha, text, batching.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "platform/gl/GlUiRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiMask.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiWorldCanvas.h"
#include "tests/gl/GlUiTestSupport.h"

namespace {

using kxgl::MaxDiff;
using kxgl::PixelAtWindow;
using platform::UiFillMethod;
using platform::UiImage;

const glm::ivec3 kBlack{0, 0, 0};
const glm::ivec3 kRed{255, 0, 0};

class GlUiScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!world.gl.Ok()) GTEST_SKIP() << "no GL context: " << world.gl.Error();
        canvas = kxgl::AddScreenCanvas(*world.engine);
    }
    // A flat image whose rectangle covers window pixels [100, 300) × [200, 300).
    UiImage* AddRedImage() {
        platform::GameObject* o = kxgl::AddRectObject(*world.engine, canvas, {200, 400}, {400, 200});
        return o->AddComponent<UiImage>([](UiImage& i) { i.color = {1, 0, 0, 1}; });
    }
    kxgl::GlTestWorld world;
    platform::GameObject* canvas = nullptr;
};

TEST_F(GlUiScreen, ImageCoversItsWindowRectangleOnly) {
    AddRedImage();
    const platform::FrameImage image = world.Draw();
    kxgl::MaybeSave(image, "image");
    ASSERT_EQ(image.width, 540);
    for (const glm::ivec2 p : {glm::ivec2(101, 201), glm::ivec2(298, 298), glm::ivec2(200, 250)})
        EXPECT_LE(MaxDiff(PixelAtWindow(image, p.x, p.y), kRed), 2) << p.x << "," << p.y;
    for (const glm::ivec2 p : {glm::ivec2(98, 250), glm::ivec2(302, 250), glm::ivec2(200, 198), glm::ivec2(200, 302)})
        EXPECT_LE(MaxDiff(PixelAtWindow(image, p.x, p.y), kBlack), 2) << p.x << "," << p.y;
}

// The screen UI shares the world's depth test, so it must still win over geometry right at the camera.
TEST_F(GlUiScreen, ImageCoversAMeshJustInFrontOfTheCamera) {
    platform::GameObject* wall = world.engine->CreateObject("Wall");
    wall->transform().SetPosition({0.0f, 0.0f, -9.4f});  // its face just past the near plane, filling the window
    wall->AddComponent<platform::MeshRenderer>([](platform::MeshRenderer& r) {
        r.mesh = platform::Mesh::Box(glm::vec3(20.0f, 20.0f, 0.5f));
        r.SetSharedMaterial(std::make_shared<platform::Material>(platform::ShaderKind::Unlit, glm::vec4(0, 0, 1, 1)));
    });
    AddRedImage();
    const platform::FrameImage image = world.Draw();
    EXPECT_LE(MaxDiff(PixelAtWindow(image, 200, 250), kRed), 2);
    EXPECT_GT(PixelAtWindow(image, 400, 600).z, 200);  // the wall itself is drawn around the image
}

struct FillCase {
    const char* name;
    UiFillMethod method;
    float amount;
    glm::ivec2 filled;  // window pixels
    glm::ivec2 empty;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class GlUiFill : public GlUiScreen, public ::testing::WithParamInterface<FillCase> {};

TEST_P(GlUiFill, FilledImageCoversItsFraction) {
    const FillCase& c = GetParam();
    UiImage* img = AddRedImage();
    img->type = platform::UiImageType::Filled;
    img->fillMethod = c.method;
    img->SetFillAmount(c.amount);
    const platform::FrameImage image = world.Draw();
    EXPECT_LE(MaxDiff(PixelAtWindow(image, c.filled.x, c.filled.y), kRed), 2);
    EXPECT_LE(MaxDiff(PixelAtWindow(image, c.empty.x, c.empty.y), kBlack), 2);
}

// The rectangle is [100, 300) × [200, 300): centre (200, 250).
INSTANTIATE_TEST_SUITE_P(
    Methods, GlUiFill,
    ::testing::Values(FillCase{"HorizontalHalf", UiFillMethod::Horizontal, 0.5f, {195, 250}, {205, 250}},
                      FillCase{"VerticalHalf", UiFillMethod::Vertical, 0.5f, {200, 245}, {200, 255}},
                      FillCase{"RadialQuarterFromTopClockwise", UiFillMethod::Radial360, 0.25f, {250, 270}, {150, 270}},
                      FillCase{
                          "RadialThreeQuartersLeavesTopLeft", UiFillMethod::Radial360, 0.75f, {150, 230}, {150, 270}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(GlUiScreen, GroupAlphaBlendsHalfway) {
    canvas->AddComponent<platform::UiGroup>([](platform::UiGroup& g) { g.alpha = 0.5f; });
    AddRedImage();
    const platform::FrameImage image = world.Draw();
    EXPECT_LE(MaxDiff(PixelAtWindow(image, 200, 250), {128, 0, 0}), 3);
}

TEST_F(GlUiScreen, LabelDrawsInsideItsRectangleOnly) {
    // Window pixels [100, 250) × [300, 450): too narrow for the text on one line, so it must wrap.
    platform::GameObject* o = kxgl::AddRectObject(*world.engine, canvas, {200, 600}, {300, 300});
    o->AddComponent<platform::UiLabel>([](platform::UiLabel& l) {
        l.SetText("Level 12");
        l.fontSize = 80.0f;
    });
    const platform::FrameImage image = world.Draw();
    kxgl::MaybeSave(image, "label");
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (MaxDiff(PixelAtWindow(image, x, y), kBlack) <= 8) continue;
            (x >= 100 && x < 250 && y >= 300 && y < 450 ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
}

TEST_F(GlUiScreen, AWordWiderThanTheRectangleStillBreaksTheLineAfterIt) {
    // 300 canvas units are 150 window pixels: narrower than "Reverse" alone at this size.
    platform::GameObject* o = kxgl::AddRectObject(*world.engine, canvas, {200, 600}, {300, 500});
    auto* label = o->AddComponent<platform::UiLabel>([](platform::UiLabel& l) { l.fontSize = 80.0f; });
    const auto litRows = [&](const char* text) {
        label->SetText(text);
        const platform::FrameImage image = world.Draw();
        int rows = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (MaxDiff(PixelAtWindow(image, x, y), kBlack) > 8) {
                    ++rows;
                    break;
                }
        return rows;
    };
    const int oneWord = litRows("Reverse");
    const int twoWords = litRows("Reverse Point");
    ASSERT_GT(oneWord, 10);
    EXPECT_GT(twoWords, oneWord * 8 / 5);  // two lines, not one line running past the rectangle
}

TEST_F(GlUiScreen, AnEllipsisLabelStaysOneLineInsideItsRectangle) {
    // Window pixels [100, 250) × [300, 450), as above: the name would wrap onto three lines.
    platform::GameObject* o = kxgl::AddRectObject(*world.engine, canvas, {200, 600}, {300, 300});
    o->AddComponent<platform::UiLabel>([](platform::UiLabel& l) {
        l.SetText("Annabelle Longname Lee");
        l.fontSize = 80.0f;
        l.overflow = platform::TextOverflow::Ellipsis;
    });
    const platform::FrameImage image = world.Draw();
    kxgl::MaybeSave(image, "ellipsis");
    int outside = 0, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (MaxDiff(PixelAtWindow(image, x, y), kBlack) <= 8) continue;
            if (!(x >= 100 && x < 250 && y >= 300 && y < 450)) ++outside;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_EQ(outside, 0);
    ASSERT_GE(bottom, top);
    EXPECT_LT(bottom - top, 45) << "one line of 40-pixel text";
}

TEST_F(GlUiScreen, TheCaretIsABarRightAfterTheText) {
    // Window pixels [100, 350) × [300, 350), text at the left.
    platform::GameObject* o = kxgl::AddRectObject(*world.engine, canvas, {200, 600}, {500, 100});
    auto* label = o->AddComponent<platform::UiLabel>([](platform::UiLabel& l) {
        l.SetText("ii");
        l.fontSize = 60.0f;
        l.alignment = platform::TextAlignment::MiddleLeft;
    });
    // The rightmost lit column of the label's box.
    const auto rightEdge = [&] {
        const platform::FrameImage image = world.Draw();
        int right = -1;
        for (int y = 300; y < 350; ++y)
            for (int x = 100; x < 350; ++x)
                if (MaxDiff(PixelAtWindow(image, x, y), kBlack) > 100) right = std::max(right, x);
        return right;
    };
    const int text = rightEdge();
    label->SetCaretShown(true);
    const int caret = rightEdge();
    ASSERT_GT(text, 100);
    EXPECT_GT(caret, text);
    EXPECT_LT(caret, text + 12);
    label->SetText("");
    EXPECT_GE(rightEdge(), 100) << "an empty focused field still shows its caret";
}

TEST_F(GlUiScreen, AMaskClipsWhatLiesBelowItButNotItself) {
    // A mask over window pixels [100, 300) × [200, 300) with a grey face, and a red image below it
    // reaching 50 pixels out on every side.
    platform::GameObject* mask = kxgl::AddRectObject(*world.engine, canvas, {200, 400}, {400, 200});
    mask->AddComponent<UiImage>([](UiImage& i) { i.color = {0.2f, 0.2f, 0.2f, 1}; });
    mask->AddComponent<platform::UiMask>();
    kxgl::AddRectObject(*world.engine, mask, {-100, -100}, {600, 400})->AddComponent<UiImage>([](UiImage& i) {
        i.color = {1, 0, 0, 1};
    });
    const platform::FrameImage image = world.Draw();
    kxgl::MaybeSave(image, "mask");
    for (const glm::ivec2 p : {glm::ivec2(101, 201), glm::ivec2(298, 298)})
        EXPECT_LE(MaxDiff(PixelAtWindow(image, p.x, p.y), kRed), 2) << p.x << "," << p.y;
    for (const glm::ivec2 p : {glm::ivec2(80, 250), glm::ivec2(320, 250), glm::ivec2(200, 180), glm::ivec2(200, 320)})
        EXPECT_LE(MaxDiff(PixelAtWindow(image, p.x, p.y), kBlack), 2) << p.x << "," << p.y;
}

// On the first frame text reads only the atlas, so it never splits a run: a plate and the label on it
// are one draw, and only an image with another texture starts a new call. From the second frame on,
// text and images draw apart (each through its own program), and a batch joins an earlier run of its
// kind where it overlaps nothing drawn in between: the two labels (away from the images) share a call,
// the flat images before the green plate share one, the last one (over the plate) cannot join them.
TEST_F(GlUiScreen, BatchesJoinRunsOfTheirKindUnlessSomethingBetweenOverlaps) {
    const auto addLabel = [this](const char* text) {
        kxgl::AddRectObject(*world.engine, canvas, {0, 0}, {400, 100})
            ->AddComponent<platform::UiLabel>([&](platform::UiLabel& l) { l.SetText(text); });
    };
    AddRedImage();
    AddRedImage();
    addLabel("7");
    AddRedImage();
    AddRedImage()->sprite = platform::Texture::Solid("plate", 4, 4, {0.0f, 1.0f, 0.0f, 1.0f});
    addLabel("8");
    AddRedImage();
    platform::GlUiRenderer ui;
    ASSERT_TRUE(ui.Init());
    // flat ×3, both texts, the plate, flat; the third frame reuses what the second warmed up
    for (const int calls : {3, 4, 4}) {
        ui.ResetCounters();
        ui.DrawScreen(*world.engine, 540, 960);
        EXPECT_EQ(ui.DrawCalls(), calls);
    }
}

// A label drawn in the run of the plate before it must still read the atlas, not the plate's texture.
TEST_F(GlUiScreen, LabelOnAPlateDrawsItsGlyphs) {
    UiImage* plate = AddRedImage();
    plate->sprite = platform::Texture::Solid("plate", 4, 4, {0.0f, 0.0f, 1.0f, 1.0f});
    plate->color = {1, 1, 1, 1};
    kxgl::AddRectObject(*world.engine, canvas, {200, 400}, {400, 200})
        ->AddComponent<platform::UiLabel>([](platform::UiLabel& l) {
            l.SetText("88");
            l.fontSize = 150.0f;
            l.color = {1, 1, 1, 1};
        });
    const platform::FrameImage image = world.Draw();
    int white = 0, blue = 0;
    for (int y = 200; y < 300; ++y)
        for (int x = 100; x < 300; ++x) {
            const glm::ivec3 p = PixelAtWindow(image, x, y);
            white += MaxDiff(p, {255, 255, 255}) <= 8 ? 1 : 0;
            blue += MaxDiff(p, {0, 0, 255}) <= 8 ? 1 : 0;
        }
    EXPECT_GT(white, 300) << "the glyphs show in the text's colour";
    EXPECT_GT(blue, 3000) << "the plate shows round them";
}

// From the second frame on, text and images draw through programs of their own in runs of one kind;
// the picture must stay the first frame's: half-transparent plates and labels, a label on a plate, an
// image laid over a label after it (so the order must hold), on the screen and on a world canvas.
TEST(GlUiPrograms, LaterFramesDrawPlatesAndLabelsAsTheFirstDid) {
    kxgl::GlTestWorld world;
    if (!world.gl.Ok()) GTEST_SKIP() << "no GL context: " << world.gl.Error();
    world.camera->backgroundColor = {0.3f, 0.5f, 0.9f, 1.0f};
    platform::Engine& engine = *world.engine;
    platform::GameObject* onWorld = engine.CreateObject("WorldCanvas");
    onWorld->transform().SetPosition({0.0f, 2.0f, 0.0f});
    onWorld->AddComponent<platform::UiWorldCanvas>();
    onWorld->AddComponent<UiImage>([](UiImage& i) { i.color = {0.9f, 0.8f, 0.1f, 0.6f}; });
    engine.CreateObject("Text", onWorld)->AddComponent<platform::UiLabel>([](platform::UiLabel& l) {
        l.SetText("+5");
        l.fontSize = 60.0f;
    });

    platform::GameObject* canvas = kxgl::AddScreenCanvas(engine);
    const auto addLabel = [&](glm::vec2 min, const char* text, glm::vec4 colour) {
        kxgl::AddRectObject(engine, canvas, min, {500, 200})->AddComponent<platform::UiLabel>([&](platform::UiLabel& l) {
            l.SetText(text);
            l.fontSize = 120.0f;
            l.color = colour;
        });
    };
    kxgl::AddRectObject(engine, canvas, {100, 200}, {500, 200})->AddComponent<UiImage>([](UiImage& i) {
        i.sprite = platform::Texture::Solid("plate", 4, 4, {0.2f, 0.4f, 1.0f, 0.7f});
        i.color = {1.0f, 0.9f, 0.9f, 0.9f};
    });
    addLabel({100, 200}, "Shop", {1, 1, 1, 1});
    kxgl::AddRectObject(engine, canvas, {300, 250}, {100, 100})->AddComponent<UiImage>([](UiImage& i) {
        i.color = {1.0f, 0.0f, 0.0f, 0.5f};  // over the label's middle
    });
    kxgl::AddRectObject(engine, canvas, {100, 600}, {500, 200})->AddComponent<UiImage>([](UiImage& i) {
        i.color = {0.1f, 0.7f, 0.2f, 1.0f};
    });
    addLabel({100, 600}, "88", {1.0f, 0.9f, 0.3f, 0.6f});

    const platform::FrameImage first = world.Draw();
    const int firstCalls = world.backend->DrawCallsLastFrame();
    world.Draw();  // builds the programs after the first frame
    const platform::FrameImage later = world.Draw();
    kxgl::MaybeSave(first, "programs_first");
    kxgl::MaybeSave(later, "programs_later");
    ASSERT_GT(world.backend->DrawCallsLastFrame(), firstCalls) << "text and images drawn apart in later frames";
    ASSERT_EQ(first.rgb.size(), later.rgb.size());
    int differ = 0;
    for (size_t i = 0; i < first.rgb.size(); ++i) differ += first.rgb[i] != later.rgb[i] ? 1 : 0;
    EXPECT_EQ(differ, 0) << "channels differing";
    int white = 0, tinted = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 50; x < 300; ++x) {
            const glm::ivec3 p = PixelAtWindow(later, x, y);
            white += MaxDiff(p, {255, 255, 255}) <= 8 ? 1 : 0;
            tinted += p.x > 200 && p.y < 150 ? 1 : 0;
        }
    EXPECT_GT(white, 300) << "the label shows on its plate";
    EXPECT_GT(tinted, 300) << "the red square lies over the label";
}

TEST(GlUiScreenEs, ImageAndTextDrawThroughAnEsContext) {
    kxgl::GlTestWorld world(kxgl::GlTestContext::Api::Es30);
    if (!world.gl.Ok()) GTEST_SKIP() << "no GL ES context: " << world.gl.Error();
    platform::GameObject* canvas = kxgl::AddScreenCanvas(*world.engine);
    kxgl::AddRectObject(*world.engine, canvas, {200, 400}, {400, 200})->AddComponent<UiImage>([](UiImage& i) {
        i.color = {1, 0, 0, 1};
    });
    kxgl::AddRectObject(*world.engine, canvas, {200, 800}, {400, 200})
        ->AddComponent<platform::UiLabel>([](platform::UiLabel& l) {
            l.SetText("88");
            l.fontSize = 150.0f;
        });
    // The first frame through the general program (image and text one call), the third through the
    // image-only and text-only ones (a call each).
    int firstCalls = 0;
    for (int frame = 1; frame <= 3; ++frame) {
        const platform::FrameImage image = world.Draw();
        if (frame == 1) firstCalls = world.backend->DrawCallsLastFrame();
        if (frame == 2) continue;
        if (frame == 3) {
            EXPECT_EQ(world.backend->DrawCallsLastFrame(), firstCalls + 1);
        }
        EXPECT_LE(MaxDiff(PixelAtWindow(image, 200, 250), kRed), 2) << "frame " << frame;
        int lit = 0;
        for (int y = 400; y < 500; ++y)
            for (int x = 100; x < 300; ++x) lit += MaxDiff(PixelAtWindow(image, x, y), kBlack) > 100 ? 1 : 0;
        EXPECT_GT(lit, 300) << "frame " << frame;
    }
}

}  // namespace
