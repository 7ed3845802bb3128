// The leaderboard screen drawn by the GL renderer on short and tall portrait windows: the top ranks'
// colours, the name panel's error line and the unavailable notice land on their elements.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/gl/GlScreenRig.h"
#include "tests/gl/GlUiTestSupport.h"
#include "tests/views/LeaderboardScreenFixture.h"

namespace {

using kxgl::PixelAtWindow;
using platform::FrameImage;

enum class Panel { List, NameError, Unavailable };

struct ScreenState {
    const char* name;
    int width, height;
    Panel panel;
};

void PrintTo(const ScreenState& s, std::ostream* os) { *os << s.name; }

class GlLeaderboardView : public kxtest::LeaderboardScreen, public ::testing::WithParamInterface<ScreenState> {
protected:
    // Shows the case's panel on a GL context of its size, faded in fully; false without GL.
    bool ShowOnGl(const ScreenState& s) {
        if (!gl_.Open(s.width, s.height)) return false;
        board =
            "ann|31\nbob|27\nAnnabelle Longname-Smith|20\ncat|19\ndan|12\neve|9\nfay|7\ngus|5\nhal|3\nivy|2\n"
            "jon|2\nkim|1\n";
        reachable = s.panel != Panel::Unavailable;
        Start(s.panel == Panel::NameError ? "" : "dan", {s.width, s.height});
        if (s.panel == Panel::NameError) {
            TypeName("9lives");
            Confirm();
        }
        Tick(150);  // the 0.75 s fade, and every row, before any frame is drawn (drawing is slow here)
        return gl_.Attach();
    }
    // Pixels inside the label's window rectangle whose colour is near `rgb` (0–255).
    static int PixelsNear(const FrameImage& image, const platform::UiLabel& label, glm::ivec3 rgb) {
        const platform::UiBox box = label.Owner().GetComponent<platform::UiRect>()->ScreenRect();
        int n = 0;
        for (int y = static_cast<int>(box.min.y) + 1; y < static_cast<int>(box.max.y) - 1; ++y)
            for (int x = static_cast<int>(box.min.x) + 1; x < static_cast<int>(box.max.x) - 1; ++x)
                n += kxgl::MaxDiff(PixelAtWindow(image, x, y), rgb) < 40 ? 1 : 0;
        return n;
    }

    kxgl::GlScreenRig gl_;
};

TEST_P(GlLeaderboardView, TextsLandOnTheirElementsInTheirColours) {
    const ScreenState& s = GetParam();
    if (!ShowOnGl(s)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context";
    const FrameImage image = gl_.Draw(engine);
    ASSERT_EQ(image.width, s.width);
    kxgl::MaybeSave(image, std::string("leaderboard_") + s.name);
    const int minimum = s.width / 10;  // a few strokes' worth of pixels at this size
    switch (s.panel) {
        case Panel::List: {
            const glm::ivec3 expected[] = {{255, 0, 0}, {255, 235, 4}, {0, 0, 255}, {0, 255, 0}, {255, 0, 255}};
            for (size_t rank = 0; rank < 5; ++rank)
                EXPECT_GT(PixelsNear(image, *view->listLeaderboardItemController[rank]->usernameText, expected[rank]),
                          minimum)
                    << "rank " << rank + 1;
            EXPECT_EQ(Own(), "#5. dan");
            break;
        }
        case Panel::NameError: EXPECT_GT(PixelsNear(image, *view->usernameErrorText, {255, 56, 71}), minimum); break;
        case Panel::Unavailable: EXPECT_EQ(Panels(), "unavailable"); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GlLeaderboardView,
                         ::testing::Values(ScreenState{"List9x16", 540, 960, Panel::List},
                                           ScreenState{"List9x21", 1080, 2520, Panel::List},
                                           ScreenState{"Name9x16", 540, 960, Panel::NameError},
                                           ScreenState{"Name9x21", 1080, 2520, Panel::NameError},
                                           ScreenState{"Unavailable9x16", 540, 960, Panel::Unavailable},
                                           ScreenState{"Unavailable9x21", 1080, 2520, Panel::Unavailable}),
                         [](const auto& test) { return std::string(test.param.name); });

// Other players' names may carry letters beyond ASCII: the renderer bakes them into its font once
// met, so "José" ends up drawn with its last letter (more of rank one's red than on the first frame).
class GlLeaderboardNames : public kxtest::LeaderboardScreen {
protected:
    kxgl::GlScreenRig gl_;
};

TEST_F(GlLeaderboardNames, ALetterBeyondAsciiIsDrawnOnceTheFontHasIt) {
    if (!gl_.Open(540, 960)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context";
    board = "Jos\xC3\xA9|31\nbob|27\ndan|12\n";
    reachable = true;
    Start("dan", {540, 960});
    Tick(150);
    ASSERT_TRUE(gl_.Attach());
    const platform::UiLabel& name = *view->listLeaderboardItemController[0]->usernameText;
    const auto red = [&](const FrameImage& image) {
        const platform::UiBox box = name.Owner().GetComponent<platform::UiRect>()->ScreenRect();
        int n = 0;
        for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
            for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x)
                n += kxgl::MaxDiff(PixelAtWindow(image, x, y), {255, 0, 0}) < 40 ? 1 : 0;
        return n;
    };
    const int first = red(gl_.Draw(engine));
    ASSERT_GT(first, 0);
    // The wider font is baked beside the drawing; a bounded number of frames, not a clock, waits for it.
    int later = first;
    for (int frame = 0; frame < 400 && later <= first * 11 / 10; ++frame) {
        const FrameImage image = gl_.Draw(engine);
        later = red(image);
        kxgl::MaybeSave(image, "leaderboard_accented_name");
    }
    EXPECT_GT(later, first * 11 / 10) << "the accented letter never appeared";
}

}  // namespace
