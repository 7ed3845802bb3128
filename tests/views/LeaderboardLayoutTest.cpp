// The leaderboard screen's three panels on every portrait shape from 9:16 to 9:21: nothing leaves the
// window or the card, the blocks never overlap, and the buttons are reached by a press and sit low.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UiSystem.h"
#include "tests/views/LayoutChecks.h"
#include "tests/views/LeaderboardScreenFixture.h"

namespace {

using kxtest::Inside;
using kxtest::RectOf;
using kxtest::Shape;
using platform::UiBox;

// Each test starts the screen at its parameter's size, brings up one panel and hands that panel's
// blocks to ExpectLaidOut, which adds the checks common to all three panels.
class LeaderboardLayout : public kxtest::LeaderboardScreen, public ::testing::WithParamInterface<Shape> {
protected:
    platform::UiRect* Named(const std::string& name) const { return kxtest::FindRect(view->Owner(), name); }
    // Every block inside the window, the card's blocks inside the card, no two blocks overlapping.
    void ExpectLaidOut(const std::vector<std::pair<std::string, const platform::UiRect*>>& cardBlocks) {
        // The window box is built from the test parameter, so Start must have been given the same
        // size.
        const Shape& shape = GetParam();
        const UiBox window{{0.0f, 0.0f}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};
        const platform::UiRect* card = Named("Card");
        ASSERT_NE(card, nullptr);
        // The title ribbon sits on the card's top edge on purpose, so the card itself is only kept in the window.
        EXPECT_TRUE(Inside(card->ScreenRect(), window)) << "the card is cut off";
        // These two are held to the window and kept apart from each other, but are not compared
        // with the card's blocks.
        kxtest::ExpectInsideAndApart(
            {{"title", Named("TitleRibbon")->ScreenRect()}, {"close", RectOf(*view->closeButton)->ScreenRect()}},
            window);
        kxtest::NamedBoxes inCard;
        for (const auto& [name, rect] : cardBlocks) {
            // A block missing from the screen stops the check with its name instead of being
            // dereferenced.
            ASSERT_NE(rect, nullptr) << name;
            inCard.emplace_back(name + " (in the card)", rect->ScreenRect());
        }
        kxtest::ExpectInsideAndApart(inCard, card->ScreenRect());
        for (const platform::Ref<platform::UiButton>& button : {view->confirmButton, view->closeButton}) {
            // A button that the current panel hides has no press to receive.
            if (!button->Owner().ActiveInHierarchy()) continue;
            const glm::vec2 centre = RectOf(*button)->ScreenRect().Center();
            // The hit test must return this very button, so another control lying over its centre
            // fails here.
            EXPECT_EQ(platform::UiSystem::Get().ControlAt(centre), button.Get()) << button->Owner().Name();
            // Window y grows upwards: on a 960 pixel high screen the centre must be below 384.
            EXPECT_LT(centre.y, 0.4f * window.max.y) << button->Owner().Name() << " is out of thumb reach";
        }
    }
};

TEST_P(LeaderboardLayout, TheNamePanelFits) {
    Start("", {GetParam().width, GetParam().height});
    // The one-letter name is refused, which brings up the error line so that it is measured with
    // the rest.
    TypeName("A");
    Confirm();
    ASSERT_EQ(Error(), "Please Choose A Different Username !");
    ExpectLaidOut({{"caption", Named("NameCaption")},
                   {"hint", Named("NameHint")},
                   {"field", RectOf(*view->usernameInputField)},
                   {"error", RectOf(*view->usernameErrorText)},
                   {"confirm", RectOf(*view->confirmButton)}});
}

TEST_P(LeaderboardLayout, TheListFitsAndShowsNineRowsAtLeast) {
    board.clear();
    // Scores fall from 500 to 461. The board must be filled before Start, which copies it into the
    // scripted client.
    for (int i = 0; i < 40; ++i) board += "player" + std::to_string(i) + "|" + std::to_string(500 - i) + "\n";
    Start("player3", {GetParam().width, GetParam().height});
    // At a row every 5 frames, 40 rows need about 200 frames, so 300 leaves room to spare.
    Tick(300);
    ASSERT_EQ(Rows().size(), 40u);
    const platform::UiRect* viewport = Named("ListViewport");
    ExpectLaidOut({{"own rank", RectOf(*view->localUsernameText)}, {"list", viewport}});
    int whole = 0;
    // Only rows wholly inside the viewport count, so one cut by its edge adds nothing.
    for (const auto& row : view->listLeaderboardItemController)
        whole += Inside(RectOf(*row)->ScreenRect(), viewport->ScreenRect()) ? 1 : 0;
    EXPECT_GE(whole, 9);
}

TEST_P(LeaderboardLayout, TheUnavailablePanelFits) {
    // Must come before Start, which then scripts the board to fail.
    reachable = false;
    Start("ann", {GetParam().width, GetParam().height});
    Tick(10);
    // Panels joins the names of all active panels, so this also proves the other two are hidden.
    ASSERT_EQ(Panels(), "unavailable");
    ExpectLaidOut({{"caption", Named("UnavailableCaption")}, {"detail", Named("UnavailableDetail")}});
}

// Runs the three tests once per shape. GoogleTest accepts only letters, digits and underscores in
// these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Portrait, LeaderboardLayout, ::testing::ValuesIn(kxtest::kPortraitShapes),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
