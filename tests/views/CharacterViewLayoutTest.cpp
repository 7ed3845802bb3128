// The shop screen on every portrait shape from 9:16 to 9:21: nothing leaves the window or overlaps,
// every button is the one a press on it reaches and sits low, and the middle is left to the carousel.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UiButton.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSystem.h"
#include "tests/views/LayoutChecks.h"
#include "tests/views/ViewTestSupport.h"
#include "views/CharacterViewController.h"

namespace {

using kxtest::Inside;
using kxtest::Overlap;
using kxtest::RectOf;
using platform::UiBox;

class CharacterViewLayout : public ::testing::TestWithParam<kxtest::Shape> {};

TEST_P(CharacterViewLayout, FitsTheWindowKeepsTheButtonsLowAndTheMiddleFree) {
    const kxtest::Shape& shape = GetParam();
    kxtest::ViewScene scene;
    scene.engine.SetScreenSize(shape.width, shape.height);
    Drovane::ViewManager* views = scene.BuildViews();
    views->OnShowView(Drovane::CHARACTER_VIEW);
    scene.Tick(64);
    Drovane::CharacterViewController* view = views->CharacterViewController();
    ASSERT_NE(view, nullptr);
    const UiBox window{{0.0f, 0.0f}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};

    kxtest::NamedBoxes blocks;
    const auto add = [&](const std::string& name, const platform::UiRect* rect) {
        ASSERT_NE(rect, nullptr) << name;
        blocks.emplace_back(name, rect->ScreenRect());
    };
    add("title", kxtest::FindRect(view->Owner(), "TitleRibbon"));
    add("balance", RectOf(*view->totalCoinsText));
    add("swipe hint", kxtest::FindRect(view->Owner(), "SwipeHint"));
    add("name", RectOf(*view->charNameText));
    add("select or unlock", RectOf(*view->selectButton));
    add("back", RectOf(*view->closeButton));
    ASSERT_FALSE(HasFatalFailure());
    kxtest::ExpectInsideAndApart(blocks, window);

    // Unlock takes select's place, its caption and price inside its face.
    const UiBox unlock = RectOf(*view->unlockButton)->ScreenRect();
    EXPECT_EQ(unlock.min, RectOf(*view->selectButton)->ScreenRect().min);
    EXPECT_EQ(unlock.max, RectOf(*view->selectButton)->ScreenRect().max);
    EXPECT_TRUE(Inside(kxtest::FindRect(view->Owner(), "UnlockCaption")->ScreenRect(), unlock));
    EXPECT_TRUE(Inside(RectOf(*view->charPriceText)->ScreenRect(), unlock));
    EXPECT_FALSE(Overlap(kxtest::FindRect(view->Owner(), "UnlockCaption")->ScreenRect(),
                         RectOf(*view->charPriceText)->ScreenRect()));

    // Both looks of the main button and the back button take presses, low on the screen.
    for (const bool locked : {false, true}) {
        view->selectButton->Owner().SetActive(!locked);
        view->unlockButton->Owner().SetActive(locked);
        for (const platform::Ref<platform::UiButton>& button :
             {locked ? view->unlockButton : view->selectButton, view->closeButton}) {
            const glm::vec2 centre = RectOf(*button)->ScreenRect().Center();
            EXPECT_EQ(platform::UiSystem::Get().ControlAt(centre), button.Get()) << button->Owner().Name();
            EXPECT_LT(centre.y, 0.4f * window.max.y) << button->Owner().Name() << " is out of thumb reach";
        }
    }

    // Between the bars nothing catches a press: the carousel there takes every one.
    const float bottom = RectOf(*view->charNameText)->ScreenRect().max.y;
    const float top = kxtest::FindRect(view->Owner(), "TitleRibbon")->ScreenRect().min.y;
    EXPECT_GT(top - bottom, 0.4f * window.max.y) << "the carousel keeps most of the screen";
    for (float x : {0.1f, 0.5f, 0.9f})
        for (float y : {0.3f, 0.5f, 0.7f}) {
            const glm::vec2 p{x * window.max.x, bottom + y * (top - bottom)};
            EXPECT_EQ(platform::UiSystem::Get().RaycastTop(p), nullptr) << "at " << p.x << ", " << p.y;
        }
}

INSTANTIATE_TEST_SUITE_P(Portrait, CharacterViewLayout, ::testing::ValuesIn(kxtest::kPortraitShapes),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
