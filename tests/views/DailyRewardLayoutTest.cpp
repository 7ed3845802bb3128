// The daily reward screen on every portrait shape from 9:16 to 9:21: nothing leaves the window, the
// blocks never overlap, every button is the one a press on it reaches, and all of them sit low.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UiFrame.h"
#include "platform/ui/UiSystem.h"
#include "tests/views/DailyRewardScreenFixture.h"
#include "tests/views/LayoutChecks.h"

namespace {

using kxtest::Inside;
using kxtest::RectOf;
using platform::UiBox;

using kxtest::Shape;

class DailyRewardLayout : public kxtest::DailyRewardScreen, public ::testing::WithParamInterface<Shape> {
protected:
    platform::UiRect* Named(const std::string& name) const { return kxtest::FindRect(view->Owner(), name); }
};

TEST_P(DailyRewardLayout, FitsTheWindowWithoutOverlapsAndKeepsTheButtonsInThumbReach) {
    const Shape& shape = GetParam();
    Start(false, {shape.width, shape.height});
    const UiBox window{{0.0f, 0.0f}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};

    kxtest::NamedBoxes blocks;
    const auto add = [&](const std::string& name, const platform::UiRect* rect) {
        ASSERT_NE(rect, nullptr) << name;
        blocks.emplace_back(name, rect->ScreenRect());
    };
    add("balance", RectOf(*view->totalCoinsText));
    add("title", Named("TitleRibbon"));
    for (size_t i = 0; i < view->listDailyRewardItemController.size(); ++i)
        add("day " + std::to_string(i + 1), RectOf(*view->listDailyRewardItemController[i]));
    add("reward panel", Named("RewardPanel"));
    add("free coins", RectOf(*view->freeCoinsButton));
    add("close", RectOf(*view->closeButton));
    ASSERT_FALSE(HasFatalFailure());

    kxtest::ExpectInsideAndApart(blocks, window);
    const UiBox card = Named("Card")->ScreenRect();
    for (const auto& [name, box] : blocks) {
        if (name.rfind("day ", 0) == 0 || name == "reward panel") {
            EXPECT_TRUE(Inside(box, card)) << name << " leaves the card";
        }
    }
    const UiBox reward = Named("RewardPanel")->ScreenRect();
    EXPECT_TRUE(Inside(view->claimButtonTrans->ScreenRect(), reward));
    EXPECT_TRUE(Inside(view->countingPanelTrans->ScreenRect(), reward));

    // A press on each button reaches it, and the buttons lie in the lower part a thumb covers.
    for (const platform::Ref<platform::UiButton>& button :
         {view->claimButton, view->freeCoinsButton, view->closeButton}) {
        const glm::vec2 centre = RectOf(*button)->ScreenRect().Center();
        EXPECT_EQ(platform::UiSystem::Get().ControlAt(centre), button.Get()) << button->Owner().Name();
        EXPECT_LT(centre.y, 0.4f * window.max.y) << button->Owner().Name() << " is out of thumb reach";
    }
}

INSTANTIATE_TEST_SUITE_P(Portrait, DailyRewardLayout, ::testing::ValuesIn(kxtest::kPortraitShapes),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
