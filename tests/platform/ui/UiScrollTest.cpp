// Masks clip presses to their rectangle; a scroll rect drags its content through it, clamped at both ends.
#include <gtest/gtest.h>

#include "platform/ui/UiMask.h"
#include "platform/ui/UiScrollRect.h"
#include "tests/platform/ui/UiWorld.h"

namespace platform {
namespace {

using uitest::UiWorld;
using Clicks = std::vector<std::string>;

// A 400 × 400 viewport centred at (540, 960) whose content is 1000 units tall, anchored by its top.
struct ListWorld : UiWorld {
    GameObject* viewport = MakeElement("viewport", canvas, {540, 960}, {400, 400});
    UiRect* content = nullptr;
    UiScrollRect* scroll = nullptr;

    ListWorld() {
        content = engine.CreateObject("content", viewport)->AddComponent<UiRect>([](UiRect& r) {
            r.anchorMin = r.anchorMax = r.pivot = {0.5f, 1.0f};
            r.sizeDelta = {400, 1000};
        });
        viewport->AddComponent<UiMask>();
        scroll = viewport->AddComponent<UiScrollRect>([&](UiScrollRect& s) { s.content = content; });
    }
};

TEST(UiMaskTest, PressesOutsideTheMaskMissWhatLiesInside) {
    ListWorld w;
    // A button 200 units tall straddling the viewport's bottom edge (at y 760 on the canvas).
    w.MakeButton("row", &w.content->Owner(), {200, 100}, {400, 200});
    w.content->anchoredPosition.y = 500;  // content from y 660 to 1660: the row's centre sits at y 760
    w.TapAt({540, 800});
    w.TapAt({540, 720});
    EXPECT_EQ(w.clicks, (Clicks{"row"})) << "only the half inside the viewport takes presses";
}

TEST(UiScrollRectTest, ADragCarriesTheContentAndStopsAtBothEnds) {
    ListWorld w;
    EXPECT_FLOAT_EQ(w.scroll->MaxOffset(), 600.0f);
    w.PressAt({540, 900});
    w.MoveTo({540, 1000});
    EXPECT_FLOAT_EQ(w.content->anchoredPosition.y, 100.0f) << "a finger moving up brings later rows up";
    w.MoveTo({540, 1900});
    EXPECT_FLOAT_EQ(w.content->anchoredPosition.y, 600.0f) << "the last row stops at the bottom edge";
    w.MoveTo({540, 100});
    EXPECT_FLOAT_EQ(w.content->anchoredPosition.y, 0.0f) << "the first row stops at the top edge";
    w.ReleaseAt({540, 100});
    w.MoveTo({540, 1500});
    EXPECT_FLOAT_EQ(w.content->anchoredPosition.y, 0.0f) << "no drag after the release";
    w.content->sizeDelta.y = 300;
    EXPECT_FLOAT_EQ(w.scroll->MaxOffset(), 0.0f) << "content shorter than the viewport does not move";
}

}  // namespace
}  // namespace platform
