// The shop screen's authored layout: bars at the top and bottom edges, the carousel free between them.
#include <glm/glm.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "views/CharacterViewController.h"
#include "views/UiBuilders.h"
#include "views/UiSkin.h"
#include "views/ViewFactory.h"

namespace Drovane {

namespace {

// The shop is its scene's only screen; the loading screen still covers it while scenes swap.
constexpr int kCharacterSortOrder = 10;
// The select and unlock buttons share one place and one size: only one of them shows at a time.
constexpr glm::vec2 kMainButtonPosition{0.0f, 300.0f};
constexpr glm::vec2 kMainButtonSize{620.0f, 210.0f};

}  // namespace

CharacterViewController* ViewFactory::BuildCharacterViewTemplate(platform::Engine& engine) {
    using platform::UiLabel;
    using platform::UiRect;
    platform::GameObject* root = AddScreenRoot(engine, "CharacterView", kCharacterSortOrder);
    auto* group = root->AddComponent<platform::UiGroup>([](platform::UiGroup& g) { g.alpha = 0.0f; });

    // No shade: the carousel in the middle of the screen is the point of the screen, and a press
    // there must reach it. Laid out for 9:16; taller screens only add room around the carousel.
    UiRect* top = AddRect(engine, root, "TopPanel", {0.5f, 1.0f}, {0.0f, CharacterViewController::kTopPanelHiddenY},
                          {1080.0f, 200.0f});
    AddBand(top, kBandSolid, kBandClear);
    UiRect* title = AddRect(engine, &top->Owner(), "TitleRibbon", {0.0f, 0.5f}, {40.0f, 0.0f}, {520.0f, 130.0f});
    AddSkinned(title, kTitleRibbon, UiSkin::Button);
    AddLabel(title, "Characters", 72.0f);
    UiLabel* total = AddBalance(engine, &top->Owner(), {1.0f, 0.5f}, {-40.0f, 0.0f});

    // The bottom bar holds every button, where a thumb rests: select or unlock above, back below.
    UiRect* bottom = AddRect(engine, root, "BottomPanel", {0.5f, 0.0f},
                             {0.0f, CharacterViewController::kBottomPanelHiddenY}, {1080.0f, 620.0f});
    AddBand(bottom, kBandClear, kBandSolid);
    platform::GameObject* bar = &bottom->Owner();
    UiRect* nameRect = AddRect(engine, bar, "CharacterNameText", {0.5f, 0.0f}, {0.0f, 440.0f}, {640.0f, 96.0f});
    AddSkinned(nameRect, kBadge, UiSkin::Pill);
    UiLabel* name = AddLabel(nameRect, "", 64.0f);
    AddLabel(AddRect(engine, bar, "SwipeHint", {0.5f, 0.0f}, {0.0f, 548.0f}, {640.0f, 56.0f}), "Swipe to browse",
             40.0f);

    UiRect* selectRect = nullptr;
    platform::UiButton* select = AddButton(engine, bar, "SelectButton", kMainButtonPosition, kMainButtonSize, kGoGreen,
                                           "Select", 96.0f, &selectRect);
    selectRect->anchorMin = selectRect->anchorMax = {0.5f, 0.0f};
    UiRect* unlockRect = nullptr;
    platform::UiButton* unlock = AddButton(engine, bar, "UnlockButton", kMainButtonPosition, kMainButtonSize,
                                           kUpgradeOrange, "", 72.0f, &unlockRect);
    unlockRect->anchorMin = unlockRect->anchorMax = {0.5f, 0.0f};
    platform::GameObject* unlockFace = &unlockRect->Owner();
    AddLabel(AddRect(engine, unlockFace, "UnlockCaption", {0.5f, 1.0f}, {0.0f, -14.0f}, {560.0f, 86.0f}), "Unlock",
             76.0f);
    UiRect* priceRect = AddRect(engine, unlockFace, "PricePanel", {0.5f, 0.0f}, {0.0f, 18.0f}, {360.0f, 86.0f});
    UiLabel* price = AddCoinCount(engine, priceRect, kBadge, 64.0f, "PriceCoinIcon", 76.0f);
    unlockFace->SetActive(false);

    UiRect* closeRect = nullptr;
    platform::UiButton* close = AddButton(engine, bar, "CloseButton", {0.0f, 100.0f}, {380.0f, 130.0f}, kSecondaryBlue,
                                          "Back", 64.0f, &closeRect);
    closeRect->anchorMin = closeRect->anchorMax = {0.5f, 0.0f};

    return root->AddComponent<CharacterViewController>([&](CharacterViewController& v) {
        v.viewType = CHARACTER_VIEW;
        v.canvasGroup = platform::Ref<platform::UiGroup>(group);
        v.topPanelTrans = platform::Ref<UiRect>(top);
        v.bottomPanelTrans = platform::Ref<UiRect>(bottom);
        v.selectButton = platform::Ref<platform::UiButton>(select);
        v.unlockButton = platform::Ref<platform::UiButton>(unlock);
        v.closeButton = platform::Ref<platform::UiButton>(close);
        v.totalCoinsText = platform::Ref<UiLabel>(total);
        v.charPriceText = platform::Ref<UiLabel>(price);
        v.charNameText = platform::Ref<UiLabel>(name);
    });
}

}  // namespace Drovane
