// The daily reward screen drawn by the GL renderer on short and tall portrait windows: the claim's face,
// the dimmed free-coins face, the days' coins and ticks and the countdown's digits land where their elements are.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "tests/gl/GlScreenRig.h"
#include "tests/gl/GlTestWorld.h"
#include "tests/gl/GlUiTestSupport.h"
#include "tests/views/DailyRewardScreenFixture.h"

namespace {

using kxgl::PixelAtWindow;
using platform::FrameImage;

struct ScreenState {
    const char* name;
    int width, height;
    int claimedDays;  // 0: the first reward is due; else claimed, the latest an hour ago
};

void PrintTo(const ScreenState& s, std::ostream* os) { *os << s.name; }

class GlDailyRewardView : public kxtest::DailyRewardScreen, public ::testing::WithParamInterface<ScreenState> {
protected:
    // Shows the screen in the case's state on a GL context of its size, faded in fully; false without GL.
    bool ShowOnGl(const ScreenState& s) {
        if (!gl_.Open(s.width, s.height)) return false;
        if (s.claimedDays > 0) {
            platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX,
                                          s.claimedDays);
            platform::PlayerPrefs::SetString(Drovane::PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD,
                                             "2026:3:7:8:5:12");
        }
        Start(false, {s.width, s.height});
        if (!gl_.Attach()) return false;
        Tick(48);  // the 0.75 s fade
        return true;
    }
    FrameImage Draw() { return gl_.Draw(engine); }
    // Pixels inside the element's window rectangle brighter than `level` in every channel.
    static int BrightPixels(const FrameImage& image, const platform::UiRect& rect, int level) {
        const platform::UiBox box = rect.ScreenRect();
        int bright = 0;
        for (int y = static_cast<int>(box.min.y) + 1; y < static_cast<int>(box.max.y) - 1; ++y)
            for (int x = static_cast<int>(box.min.x) + 1; x < static_cast<int>(box.max.x) - 1; ++x) {
                const glm::ivec3 p = PixelAtWindow(image, x, y);
                bright += p.x > level && p.y > level && p.z > level ? 1 : 0;
            }
        return bright;
    }
    // A point of the element at fractions `f` of its window rectangle.
    static glm::ivec2 At(const platform::UiRect& rect, glm::vec2 f) {
        const platform::UiBox box = rect.ScreenRect();
        return glm::ivec2(box.min + f * (box.max - box.min));
    }

    kxgl::GlScreenRig gl_;
};

TEST_P(GlDailyRewardView, FacesAndTextsLandOnTheirElements) {
    const ScreenState& s = GetParam();
    if (!ShowOnGl(s)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context";
    const FrameImage image = Draw();
    ASSERT_EQ(image.width, s.width);
    ASSERT_EQ(image.height, s.height);
    kxgl::MaybeSave(image, std::string("daily_reward_") + s.name);

    const auto rectOf = [](const platform::Component& c) -> const platform::UiRect& {
        return *c.Owner().GetComponent<platform::UiRect>();
    };
    // The free-coins face is dimmed (no video with the placeholder network), the close face is not.
    const glm::ivec2 freePoint = At(rectOf(*view->freeCoinsButton), {0.12f, 0.55f});
    const glm::ivec2 closePoint = At(rectOf(*view->closeButton), {0.12f, 0.55f});
    const glm::ivec3 freeFace = PixelAtWindow(image, freePoint.x, freePoint.y);
    const glm::ivec3 closeFace = PixelAtWindow(image, closePoint.x, closePoint.y);
    EXPECT_LT(std::max({freeFace.x, freeFace.y, freeFace.z}), 170) << "the free-coins button looks usable";
    EXPECT_GT(std::max({closeFace.x, closeFace.y, closeFace.z}), 200) << "the close button looks unusable";
    // A claimed day carries a green tick over its coin, the others show the gold coin.
    for (size_t i = 0; i < view->listDailyRewardItemController.size(); ++i) {
        const auto& item = view->listDailyRewardItemController[i];
        const bool claimed = static_cast<int>(i) < s.claimedDays;
        // The middle of the tick's long stroke lies just right of the item's centre.
        const glm::ivec2 p = At(rectOf(*item), claimed ? glm::vec2(0.56f, 0.51f) : glm::vec2(0.5f, 0.51f));
        const glm::ivec3 centre = PixelAtWindow(image, p.x, p.y);
        if (claimed) {
            EXPECT_GT(centre.y, centre.x + 60) << item->rewardDayTxt->Text() << " has no tick";
        } else {
            EXPECT_GT(centre.x, centre.z + 60) << item->rewardDayTxt->Text() << " has no coin at its centre";
        }
    }
    if (s.claimedDays == 0) {
        const glm::ivec2 p = At(*view->claimButtonTrans, {0.08f, 0.6f});
        const glm::ivec3 claim = PixelAtWindow(image, p.x, p.y);
        EXPECT_GT(claim.y, claim.x + 40) << "the claim button's face is green";
        EXPECT_GT(claim.y, claim.z + 40);
    } else {
        EXPECT_GT(BrightPixels(image, rectOf(*view->nextRewardTimeText), 200), 150) << "the countdown's digits";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GlDailyRewardView,
                         ::testing::Values(ScreenState{"Due9x16", 540, 960, 0},
                                           ScreenState{"Counting9x16", 540, 960, 3},
                                           ScreenState{"Due9x21", 540, 1260, 0},
                                           ScreenState{"Counting9x21", 540, 1260, 6},
                                           ScreenState{"Counting9x19_5", 540, 1170, 7}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
