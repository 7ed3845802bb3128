// The screens' authored layout on the 1080 × 1920 portrait reference, built as template objects.
#include "views/ViewFactory.h"

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "views/IngameViewController.h"
#include "views/ReviveViewController.h"
#include "views/ViewManager.h"

namespace Drovane {

namespace {

using platform::GameObject;
using platform::UiImage;
using platform::UiLabel;
using platform::UiRect;

// Draw order of the screens: the revive offer sits over the heads-up display of the same scene.
constexpr int kIngameSortOrder = 10;
constexpr int kReviveSortOrder = 20;

const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kPanelShade{0.08f, 0.09f, 0.16f, 0.55f};
const glm::vec4 kMagnetFill{1.0f, 0.33f, 0.28f, 1.0f};
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.65f};
const glm::vec4 kBarTrack{1.0f, 1.0f, 1.0f, 0.18f};
const glm::vec4 kBarFill{1.0f, 0.78f, 0.18f, 1.0f};
const glm::vec4 kReviveGreen{0.22f, 0.8f, 0.38f, 1.0f};
const glm::vec4 kCloseGrey{0.55f, 0.57f, 0.62f, 1.0f};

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

UiImage* AddImage(UiRect* rect, glm::vec4 color, bool catchesPresses) {
    return rect->Owner().AddComponent<UiImage>([&](UiImage& i) {
        i.color = color;
        i.raycastTarget = catchesPresses;
    });
}

UiImage* AddFill(UiRect* rect, glm::vec4 color) {
    return rect->Owner().AddComponent<UiImage>([&](UiImage& i) {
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
    UiImage* image = AddImage(rect, color, true);
    auto* button = rect->Owner().AddComponent<platform::UiButton>(
        [&](platform::UiButton& b) { b.targetImage = platform::Ref<UiImage>(image); });
    AddLabel(AddStretched(engine, &rect->Owner(), "Text"), text, fontSize);
    if (rectOut) *rectOut = rect;
    return button;
}

}  // namespace

IngameViewController* ViewFactory::BuildIngameViewTemplate(platform::Engine& engine) {
    GameObject* root = AddScreenRoot(engine, "IngameView", kIngameSortOrder);
    const glm::vec2 top{0.5f, 1.0f};

    // The level label rests just under the top edge while shown and waits above it while closed.
    UiRect* levelRect = AddRect(engine, root, "LevelText", top, {0.0f, IngameViewController::kLevelTextHiddenY},
                                {760.0f, 130.0f});
    UiLabel* level = AddLabel(levelRect, "Level: 1", 84.0f);

    UiRect* pointsRect = AddRect(engine, root, "PointsText", top, {0.0f, -170.0f}, {860.0f, 120.0f});
    UiLabel* points = AddLabel(pointsRect, "Points: 0", 76.0f);

    UiRect* magnetPanel = AddRect(engine, root, "MagnetModePanel", top, {0.0f, -320.0f}, {620.0f, 64.0f});
    AddImage(magnetPanel, kPanelShade, false);
    UiRect* fillRect = AddStretched(engine, &magnetPanel->Owner(), "MagnetModeSlider");
    UiImage* fill = AddFill(fillRect, kMagnetFill);
    AddLabel(AddRect(engine, &magnetPanel->Owner(), "MagnetLabel", {0.5f, 0.0f}, {0.0f, -58.0f}, {620.0f, 56.0f}),
             "Magnet", 44.0f);
    magnetPanel->Owner().SetActive(false);

    return root->AddComponent<IngameViewController>([&](IngameViewController& v) {
        v.viewType = INGAME_VIEW;
        v.levelTextTrans = platform::Ref<UiRect>(levelRect);
        v.magnetModePanelTrans = platform::Ref<UiRect>(magnetPanel);
        v.magnetModeSlider = platform::Ref<UiImage>(fill);
        v.levelText = platform::Ref<UiLabel>(level);
        v.pointsText = platform::Ref<UiLabel>(points);
    });
}

ReviveViewController* ViewFactory::BuildReviveViewTemplate(platform::Engine& engine) {
    GameObject* root = AddScreenRoot(engine, "ReviveView", kReviveSortOrder);
    auto* group = root->AddComponent<platform::UiGroup>([](platform::UiGroup& g) { g.alpha = 0.0f; });

    // The shade catches presses so nothing under the offer can be touched while it waits.
    AddImage(AddStretched(engine, root, "Shade"), kDim, true);

    const glm::vec2 centre{0.5f, 0.5f};
    UiRect* countRect = AddRect(engine, root, "CountDownText", centre, {0.0f, 470.0f}, {360.0f, 240.0f});
    UiLabel* countDown = AddLabel(countRect, "5", 180.0f);

    UiRect* track = AddRect(engine, root, "ReviveSliderTrack", centre, {0.0f, 260.0f}, {820.0f, 56.0f});
    AddImage(track, kBarTrack, false);
    UiImage* slider = AddFill(AddStretched(engine, &track->Owner(), "ReviveSlider"), kBarFill);

    UiRect* reviveRect = nullptr;
    platform::UiButton* revive = AddButton(engine, root, "ReviveButton", {0.0f, -60.0f}, {600.0f, 210.0f},
                                           kReviveGreen, "Revive", 88.0f, &reviveRect);
    platform::UiButton* close = AddButton(engine, root, "CloseButton", {0.0f, -420.0f}, {420.0f, 120.0f},
                                          kCloseGrey, "No Thanks", 56.0f, nullptr);

    return root->AddComponent<ReviveViewController>([&](ReviveViewController& v) {
        v.viewType = REVIVE_VIEW;
        v.canvasGroup = platform::Ref<platform::UiGroup>(group);
        v.reviveButtonTrans = platform::Ref<UiRect>(reviveRect);
        v.reviveSlider = platform::Ref<UiImage>(slider);
        v.countDownText = platform::Ref<UiLabel>(countDown);
        v.reviveButton = platform::Ref<platform::UiButton>(revive);
        v.closeButton = platform::Ref<platform::UiButton>(close);
    });
}

ViewManager* ViewFactory::BuildViewManager(platform::Engine& engine) {
    // A later scene's manager would only remove itself again, so its screens are not even drawn up.
    if (ViewManager::Instance()) return nullptr;
    IngameViewController* ingame = BuildIngameViewTemplate(engine);
    ReviveViewController* revive = BuildReviveViewTemplate(engine);
    GameObject* managerObject = engine.CreateObject("ViewManager");
    // The manager's one authored child; the screens are built beside it.
    engine.CreateObject("ViewsAnchor", managerObject);
    return managerObject->AddComponent<ViewManager>([&](ViewManager& m) {
        m.ingameViewTemplate = platform::Ref<IngameViewController>(ingame);
        m.reviveViewTemplate = platform::Ref<ReviveViewController>(revive);
    });
}

}  // namespace Drovane
