// The small builders every screen's layout uses.
#include "views/UiBuilders.h"

#include <utility>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "views/UiSkin.h"

namespace Drovane {

using platform::GameObject;
using platform::UiImage;
using platform::UiLabel;
using platform::UiRect;

// An element under `parent` anchored at one point of it, with its pivot at the same point.
UiRect* AddRect(platform::Engine& engine, GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size) {
    GameObject* o = engine.CreateObject(std::move(name), parent);
    return o->AddComponent<UiRect>([&](UiRect& r) {
        r.anchorMin = anchor;
        r.anchorMax = anchor;
        r.pivot = anchor;
        r.anchoredPosition = position;
        r.sizeDelta = size;
    });
}

// An element spanning its whole parent.
UiRect* AddStretched(platform::Engine& engine, GameObject* parent, std::string name) {
    GameObject* o = engine.CreateObject(std::move(name), parent);
    return o->AddComponent<UiRect>([](UiRect& r) {
        r.anchorMin = {0.0f, 0.0f};
        r.anchorMax = {1.0f, 1.0f};
        r.sizeDelta = {0.0f, 0.0f};
    });
}

UiImage* AddImage(UiRect* rect, glm::vec4 color, bool catchesPresses, std::shared_ptr<platform::Texture> sprite) {
    return rect->Owner().AddComponent<UiImage>([&](UiImage& i) {
        i.color = color;
        i.raycastTarget = catchesPresses;
        i.sprite = std::move(sprite);
    });
}

// An image skinned at its rect's own size (a rect anchored at one point, whose size is its sizeDelta),
// so resizing a rect never leaves a sprite painted for another size.
UiImage* AddSkinned(UiRect* rect, glm::vec4 color, SkinPainter paint, bool catchesPresses) {
    return AddImage(rect, color, catchesPresses, paint(rect->sizeDelta));
}

// A decoration that never catches presses, so the controls keep exactly the hit areas they had.
UiImage* AddDecoration(platform::Engine& engine, GameObject* parent, std::string name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, glm::vec4 color, SkinPainter paint) {
    return AddSkinned(AddRect(engine, parent, std::move(name), anchor, position, size), color, paint);
}

// A gauge spanning the whole of its rounded `track`, painted at the track's size.
UiImage* AddGauge(platform::Engine& engine, UiRect* track, std::string name, glm::vec4 color) {
    UiRect* fill = AddStretched(engine, &track->Owner(), std::move(name));
    return fill->Owner().AddComponent<UiImage>([&](UiImage& i) {
        i.sprite = UiSkin::GaugeFill(track->sizeDelta);
        i.color = color;
        i.raycastTarget = false;
        i.type = platform::UiImageType::Filled;
        i.fillMethod = platform::UiFillMethod::Horizontal;
    });
}

UiLabel* AddLabel(UiRect* rect, std::string_view text, float fontSize) {
    return rect->Owner().AddComponent<UiLabel>([&](UiLabel& l) {
        l.color = kWhite;
        l.fontSize = fontSize;
        l.SetText(text);
    });
}

// A screen's root: its own canvas spanning the whole screen.
GameObject* AddScreenRoot(platform::Engine& engine, std::string name, int sortOrder) {
    GameObject* root = engine.CreateTemplate(std::move(name));
    root->AddComponent<platform::UiCanvas>([&](platform::UiCanvas& c) { c.sortOrder = sortOrder; });
    root->AddComponent<UiRect>([](UiRect& r) {
        r.anchorMin = {0.0f, 0.0f};
        r.anchorMax = {1.0f, 1.0f};
        r.sizeDelta = {0.0f, 0.0f};
    });
    return root;
}

platform::UiButton* AddButton(platform::Engine& engine, GameObject* parent, std::string name, glm::vec2 position,
                              glm::vec2 size, glm::vec4 color, std::string_view text, float fontSize,
                              UiRect** rectOut) {
    UiRect* rect = AddRect(engine, parent, std::move(name), {0.5f, 0.5f}, position, size);
    UiImage* image = AddSkinned(rect, color, UiSkin::Button, true);
    auto* button = rect->Owner().AddComponent<platform::UiButton>([&](platform::UiButton& b) {
        b.targetImage = platform::Ref<UiImage>(image);
        // Greyed but opaque: a see-through face over a coloured panel reads as a different colour.
        b.disabledColor = kDisabledGrey;
    });
    AddLabel(AddStretched(engine, &rect->Owner(), "Text"), text, fontSize);
    if (rectOut) *rectOut = rect;
    return button;
}

// The coin balance: gold digits on a dark pill with a coin at its left end.
UiImage* AddBand(UiRect* bar, glm::vec4 top, glm::vec4 bottom) {
    // Wide screens would otherwise show the bar stopping mid-screen; its contents keep their anchors.
    bar->anchorMin.x = 0.0f;
    bar->anchorMax.x = 1.0f;
    bar->sizeDelta.x = 0.0f;
    return AddImage(bar, kWhite, false, UiSkin::Gradient(top, bottom));
}

UiLabel* AddCoinCount(platform::Engine& engine, UiRect* rect, glm::vec4 face, float fontSize, std::string iconName,
                      float iconSize) {
    AddSkinned(rect, face, UiSkin::Pill);
    UiLabel* count = AddLabel(rect, "0", fontSize);
    count->color = kCoinGold;
    AddDecoration(engine, &rect->Owner(), std::move(iconName), {0.0f, 0.5f}, {6.0f, 0.0f}, {iconSize, iconSize},
                  kWhite, UiSkin::Coin);
    return count;
}

UiLabel* AddBalance(platform::Engine& engine, GameObject* parent, glm::vec2 anchor, glm::vec2 position) {
    UiRect* rect = AddRect(engine, parent, "TotalCoinsText", anchor, position, {400.0f, 100.0f});
    return AddCoinCount(engine, rect, kBadge, 64.0f, "TotalCoinsIcon", 88.0f);
}

}  // namespace Drovane
