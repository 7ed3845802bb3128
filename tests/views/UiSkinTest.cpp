// The screens' skin: every button wears a rounded face painted for its own size, and the sprites that
// take a tint are grey so the tint alone decides their colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "views/DailyRewardViewController.h"
#include "views/EndGameViewController.h"
#include "views/HomeViewController.h"
#include "views/IngameViewController.h"
#include "views/LoadingViewController.h"
#include "views/ReviveViewController.h"
#include "views/UiSkin.h"
#include "views/ViewFactory.h"

namespace {

using platform::GameObject;
using platform::Texture;

// Every component T on `object` and below it, in hierarchy order.
template <class T>
void Collect(GameObject& object, std::vector<const T*>& out) {
    if (const T* c = object.GetComponent<T>()) out.push_back(c);
    for (platform::Transform* child : object.transform().Children()) Collect(child->Owner(), out);
}

// Every component T of every screen the view manager draws up.
template <class T>
std::vector<const T*> OnEveryScreen(platform::Engine& engine) {
    std::vector<const T*> found;
    Collect(Drovane::ViewFactory::BuildLoadingViewTemplate(engine)->Owner(), found);
    Collect(Drovane::ViewFactory::BuildIngameViewTemplate(engine)->Owner(), found);
    Collect(Drovane::ViewFactory::BuildReviveViewTemplate(engine)->Owner(), found);
    Collect(Drovane::ViewFactory::BuildEndGameViewTemplate(engine)->Owner(), found);
    Collect(Drovane::ViewFactory::BuildHomeViewTemplate(engine)->Owner(), found);
    Collect(Drovane::ViewFactory::BuildDailyRewardViewTemplate(engine)->Owner(), found);
    return found;
}

TEST(UiSkinTest, EveryButtonOfEveryScreenWearsARoundedFaceSizedForIt) {
    platform::Engine engine;
    const std::vector<const platform::UiButton*> buttons = OnEveryScreen<platform::UiButton>(engine);
    ASSERT_GE(buttons.size(), 18u);
    for (const platform::UiButton* button : buttons) {
        const std::string& name = button->Owner().Name();
        const platform::UiImage* face = button->targetImage.Get();
        ASSERT_NE(face, nullptr) << name;
        const std::shared_ptr<Texture>& sprite = face->sprite;
        ASSERT_NE(sprite, nullptr) << name << " is a flat rectangle";
        // A face painted for another size would stretch its corners.
        const glm::vec2 size = button->Owner().GetComponent<platform::UiRect>()->sizeDelta;
        const float rectAspect = size.x / size.y;
        const float spriteAspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        EXPECT_NEAR(spriteAspect, rectAspect, 0.05f * rectAspect) << name;
        EXPECT_GT(sprite->GetPixel(sprite->Width() / 2, sprite->Height() / 2).a, 0.95f) << name;
        EXPECT_LT(sprite->GetPixel(0, sprite->Height() - 1).a, 0.05f) << name << "'s corners are not rounded";
        EXPECT_GT(face->DrawColor().a, 0.95f) << name;
    }
}

TEST(UiSkinTest, TintedSpritesAreOpaqueGreyInsideAndClearAtTheCorners) {
    struct Case {
        const char* name;
        std::shared_ptr<Texture> sprite;
    };
    const Case cases[] = {
        {"button", Drovane::UiSkin::Button({360.0f, 150.0f})},  {"panel", Drovane::UiSkin::Panel({980.0f, 1340.0f})},
        {"inset", Drovane::UiSkin::Inset({920.0f, 190.0f})},    {"pill", Drovane::UiSkin::Pill({820.0f, 56.0f})},
        {"gauge", Drovane::UiSkin::GaugeFill({300.0f, 30.0f})}, {"disc", Drovane::UiSkin::Disc({360.0f, 240.0f})},
        {"check", Drovane::UiSkin::Check({150.0f, 150.0f})},
    };
    for (const Case& c : cases) {
        const Texture& t = *c.sprite;
        EXPECT_GT(t.GetPixel(t.Width() / 2, t.Height() / 2).a, 0.95f) << c.name;
        for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(t.Width() - 1, t.Height() - 1)})
            EXPECT_LT(t.GetPixel(corner.x, corner.y).a, 0.05f) << c.name;
        for (int y = 0; y < t.Height(); y += 3)
            for (int x = 0; x < t.Width(); x += 3) {
                const glm::vec4 p = t.GetPixel(x, y);
                if (p.a < 0.02f) continue;
                ASSERT_LT(std::fabs(p.r - p.g) + std::fabs(p.g - p.b), 0.02f) << c.name << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(Drovane::UiSkin::Button({360.0f, 150.0f}), cases[0].sprite) << "one texture per size, shared";
}

// The size a rect is laid out at: its own size when anchored at one point, its parent's when it spans it.
glm::vec2 LaidOutSize(const GameObject& object) {
    const auto* rect = object.GetComponent<platform::UiRect>();
    if (rect->anchorMin == rect->anchorMax) return rect->sizeDelta;
    return LaidOutSize(object.transform().Parent()->Owner()) + rect->sizeDelta;
}

// Texels along a painted side: half the reference units, at least 4, a power of two pushed one on.
int PaintedSide(float units) {
    const int side = std::max(4, static_cast<int>(std::lround(units * 0.5f)));
    return (side & (side - 1)) == 0 ? side + 1 : side;
}

bool PowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

// Every sprite but the gradients (drawn stretched on purpose) is painted at half the rect's size in
// reference units, so a resized rect whose sprite still had the old size shows here. No side is a
// power of two: the driver would build the UI a shader variant of its own for such a shape.
TEST(UiSkinTest, EverySkinnedImageOfEveryScreenIsPaintedForItsOwnRect) {
    platform::Engine engine;
    int skinned = 0;
    for (const platform::UiImage* image : OnEveryScreen<platform::UiImage>(engine)) {
        if (!image->sprite) continue;
        ++skinned;
        const Texture& sprite = *image->sprite;
        if (sprite.Name().rfind("ui_gradient_", 0) == 0) continue;
        const glm::vec2 size = LaidOutSize(image->Owner());
        SCOPED_TRACE(image->Owner().Name() + " (" + sprite.Name() + ")");
        EXPECT_EQ(sprite.Width(), PaintedSide(size.x));
        EXPECT_EQ(sprite.Height(), PaintedSide(size.y));
        EXPECT_FALSE(PowerOfTwo(sprite.Width()) || PowerOfTwo(sprite.Height()));
    }
    EXPECT_GE(skinned, 40);
}

// The screens' gradient bands (top and bottom bars, backdrops) reach both side edges on portrait and
// landscape screens alike, so no bar stops mid-screen.
TEST(UiSkinTest, EveryBandSpansTheWholeScreenWidth) {
    platform::Engine engine;
    const std::vector<const platform::UiImage*> images = OnEveryScreen<platform::UiImage>(engine);
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(1600, 900),
                                    glm::ivec2(2400, 1080)}) {
        engine.SetScreenSize(screen.x, screen.y);
        int bands = 0;
        for (const platform::UiImage* image : images) {
            if (!image->sprite || image->sprite->Name().rfind("ui_gradient_", 0) != 0) continue;
            ++bands;
            const platform::UiBox box = image->Owner().GetComponent<platform::UiRect>()->ScreenRect();
            SCOPED_TRACE(image->Owner().Name() + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            EXPECT_NEAR(box.min.x, 0.0f, 0.5f);
            EXPECT_NEAR(box.max.x, static_cast<float>(screen.x), 0.5f);
        }
        EXPECT_GE(bands, 5);
    }
}

}  // namespace
