// The leaderboard screen's three panels on every portrait shape from 9:16 to 9:21: nothing leaves the
// window or the card, the blocks never overlap, and the buttons are reached by a press and sit low.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Transform.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiSystem.h"
#include "tests/views/LayoutChecks.h"
#include "tests/views/LeaderboardScreenFixture.h"

namespace {

using kxtest::Inside;
using kxtest::Overlap;
using kxtest::RectOf;
using kxtest::Shape;
using platform::UiBox;

class LeaderboardLayout : public kxtest::LeaderboardScreen, public ::testing::WithParamInterface<Shape> {
protected:
    platform::UiRect* Named(const std::string& name) const { return kxtest::FindRect(view->Owner(), name); }
    // Every block inside the window, the card's blocks inside the card, no two blocks overlapping.
    void ExpectLaidOut(const std::vector<std::pair<std::string, const platform::UiRect*>>& cardBlocks) {
        const Shape& shape = GetParam();
        const UiBox window{{0.0f, 0.0f}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};
        const platform::UiRect* card = Named("Card");
        ASSERT_NE(card, nullptr);
        // The title ribbon sits on the card's top edge on purpose, so the card itself is only kept in the window.
        EXPECT_TRUE(Inside(card->ScreenRect(), window)) << "the card is cut off";
        std::vector<std::pair<std::string, UiBox>> blocks{{"title", Named("TitleRibbon")->ScreenRect()},
                                                          {"close", RectOf(*view->closeButton)->ScreenRect()}};
        for (const auto& [name, rect] : cardBlocks) {
            ASSERT_NE(rect, nullptr) << name;
            EXPECT_TRUE(Inside(rect->ScreenRect(), card->ScreenRect())) << name << " leaves the card";
            for (const auto& [other, otherRect] : cardBlocks) {
                if (name < other) {
                    EXPECT_FALSE(Overlap(rect->ScreenRect(), otherRect->ScreenRect())) << name << " overlaps " << other;
                }
            }
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_TRUE(Inside(blocks[i].second, window)) << blocks[i].first << " is cut off";
            for (size_t j = i + 1; j < blocks.size(); ++j)
                EXPECT_FALSE(Overlap(blocks[i].second, blocks[j].second))
                    << blocks[i].first << " overlaps " << blocks[j].first;
        }
        for (const platform::Ref<platform::UiButton>& button : {view->confirmButton, view->closeButton}) {
            if (!button->Owner().ActiveInHierarchy()) continue;
            const glm::vec2 centre = RectOf(*button)->ScreenRect().Center();
            EXPECT_EQ(platform::UiSystem::Get().ControlAt(centre), button.Get()) << button->Owner().Name();
            EXPECT_LT(centre.y, 0.4f * window.max.y) << button->Owner().Name() << " is out of thumb reach";
        }
    }
};

TEST_P(LeaderboardLayout, TheNamePanelFits) {
    Start("", {GetParam().width, GetParam().height});
    TypeName("A");
    Confirm();
    ASSERT_EQ(Error(), "Please Choose A Different Username !");
    ExpectLaidOut({{"caption", Named("Caption")},
                   {"hint", Named("Hint")},
                   {"field", RectOf(*view->usernameInputField)},
                   {"error", RectOf(*view->usernameErrorText)},
                   {"confirm", RectOf(*view->confirmButton)}});
}

TEST_P(LeaderboardLayout, TheListFitsAndShowsNineRowsAtLeast) {
    board.clear();
    for (int i = 0; i < 40; ++i) board += "player" + std::to_string(i) + "|" + std::to_string(500 - i) + "\n";
    Start("player3", {GetParam().width, GetParam().height});
    Tick(300);
    ASSERT_EQ(Rows().size(), 40u);
    const platform::UiRect* viewport = Named("ListViewport");
    ExpectLaidOut({{"own rank", RectOf(*view->localUsernameText)}, {"list", viewport}});
    int whole = 0;
    for (const auto& row : view->listLeaderboardItemController)
        whole += Inside(RectOf(*row)->ScreenRect(), viewport->ScreenRect()) ? 1 : 0;
    EXPECT_GE(whole, 9);
}

TEST_P(LeaderboardLayout, TheUnavailablePanelFits) {
    reachable = false;
    Start("ann", {GetParam().width, GetParam().height});
    Tick(10);
    ASSERT_EQ(Panels(), "unavailable");
    ExpectLaidOut({{"caption", Named("Caption")}, {"detail", Named("Detail")}});
}

INSTANTIATE_TEST_SUITE_P(Portrait, LeaderboardLayout,
                         ::testing::Values(Shape{"Default9x16", 540, 960}, Shape{"Phone9x18", 1080, 2160},
                                           Shape{"Phone9x21", 1080, 2520}, Shape{"Small9x21", 360, 840}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
