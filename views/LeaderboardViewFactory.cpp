// The leaderboard screen's layout: a card holding the name panel, the list or the unavailable notice.
#include <glm/glm.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiMask.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollRect.h"
#include "platform/ui/UiTextField.h"
#include "views/LeaderboardItemController.h"
#include "views/LeaderboardViewController.h"
#include "views/UiBuilders.h"
#include "views/UiSkin.h"
#include "views/ViewFactory.h"

namespace Drovane {

using platform::GameObject;
using platform::UiLabel;
using platform::UiRect;

namespace {

const glm::vec2 kCentre{0.5f, 0.5f};
const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec4 kRowPale{0.9f, 0.92f, 1.0f, 1.0f};
const glm::vec4 kRowText{0.1f, 0.12f, 0.36f, 1.0f};
// The list: rows as wide as the card's inside, nine of them in view on the shortest screen.
constexpr glm::vec2 kRowSize{900.0f, LeaderboardViewController::kRowPitch - 14.0f};
constexpr glm::vec2 kListSize{kRowSize.x, 9.0f * LeaderboardViewController::kRowPitch};

// A label on a new rect under `parent`, anchored at one point of it.
UiLabel* AddText(platform::Engine& engine, GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, std::string_view text, float fontSize) {
    return AddLabel(AddRect(engine, parent, std::move(name), anchor, position, size), text, fontSize);
}

// One row, kept switched off below the view: rank and name at the left (cut with an ellipsis when
// long), the level at the right.
LeaderboardItemController* AddLeaderboardItemTemplate(platform::Engine& engine, GameObject* parent) {
    UiRect* rect = AddRect(engine, parent, "LeaderboardItem", kTop, {0.0f, 0.0f}, kRowSize);
    // A pale row with dark text: the five rank colours (pure red, yellow, blue, green, magenta) all
    // stand out on it, where a dark row would swallow the blue.
    AddSkinned(rect, kRowPale, UiSkin::Inset);
    GameObject* row = &rect->Owner();
    UiLabel* name = AddText(engine, row, "UsernameText", {0.0f, 0.5f}, {36.0f, 0.0f}, {530.0f, 90.0f}, "", 52.0f);
    name->alignment = platform::TextAlignment::MiddleLeft;
    name->overflow = platform::TextOverflow::Ellipsis;
    name->color = kRowText;
    UiLabel* level = AddText(engine, row, "LevelText", {1.0f, 0.5f}, {-36.0f, 0.0f}, {300.0f, 90.0f}, "", 48.0f);
    level->alignment = platform::TextAlignment::MiddleRight;
    level->color = kRowText;
    row->SetActive(false);
    return row->AddComponent<LeaderboardItemController>([&](LeaderboardItemController& c) {
        c.usernameText = platform::Ref<UiLabel>(name);
        c.levelText = platform::Ref<UiLabel>(level);
    });
}

}  // namespace

LeaderboardViewController* ViewFactory::BuildLeaderboardViewTemplate(platform::Engine& engine) {
    GameObject* root = AddScreenRoot(engine, "LeaderboardView", kLeaderboardSortOrder);
    auto* group = root->AddComponent<platform::UiGroup>([](platform::UiGroup& g) { g.alpha = 0.0f; });
    // The shade catches presses, so the home screen's scene under it cannot be touched.
    AddImage(AddStretched(engine, root, "Shade"), kDim, true);

    // Laid out for the shortest portrait screen (9:16, 1920 units tall) round the centre: the title
    // above the card, the close button below it, where a thumb rests; taller screens only add space.
    AddDecoration(engine, root, "Card", kCentre, {0.0f, 40.0f}, {980.0f, 1460.0f}, kCard, UiSkin::Panel);
    UiRect* title = AddRect(engine, root, "TitleRibbon", kCentre, {0.0f, 770.0f}, {760.0f, 140.0f});
    AddSkinned(title, kTitleRibbon, UiSkin::Button);
    AddLabel(title, "Leaderboard", 80.0f);

    // The list: the player's own rank above the rows.
    UiRect* list = AddRect(engine, root, "LeaderboardPanel", kCentre, {0.0f, 40.0f}, {980.0f, 1460.0f});
    UiRect* ownRect = AddRect(engine, &list->Owner(), "LocalUsernameText", kTop, {0.0f, -60.0f}, {900.0f, 110.0f});
    AddSkinned(ownRect, kRowInset, UiSkin::Pill);
    UiLabel* own = AddLabel(ownRect, "", 56.0f);
    own->color = kChosen;
    own->overflow = platform::TextOverflow::Ellipsis;
    UiRect* rows = AddRect(engine, &list->Owner(), "ListViewport", kTop, {0.0f, -210.0f}, kListSize);
    UiRect* content = AddRect(engine, &rows->Owner(), "Content", kTop, {0.0f, 0.0f}, {kListSize.x, 0.0f});
    // A hundred rows do not fit: the finger drags them through the viewport, which hides the rest.
    rows->Owner().AddComponent<platform::UiMask>();
    rows->Owner().AddComponent<platform::UiScrollRect>(
        [&](platform::UiScrollRect& s) { s.content = platform::Ref<UiRect>(content); });
    LeaderboardItemController* itemTemplate = AddLeaderboardItemTemplate(engine, root);

    // Choosing a name: the field at the middle, the confirm button low enough for a thumb.
    UiRect* namePanel = AddRect(engine, root, "SetUsernamePanel", kCentre, {0.0f, 40.0f}, {980.0f, 1460.0f});
    GameObject* name = &namePanel->Owner();
    AddText(engine, name, "NameCaption", kCentre, {0.0f, 360.0f}, {900.0f, 100.0f}, "Choose Your Name", 68.0f);
    AddText(engine, name, "NameHint", kCentre, {0.0f, 270.0f}, {900.0f, 70.0f}, "Letters, spaces and dots, 2 to 20",
            44.0f);
    UiRect* fieldRect = AddRect(engine, name, "UsernameInputField", kCentre, {0.0f, 80.0f}, {860.0f, 150.0f});
    AddSkinned(fieldRect, kBadge, UiSkin::Inset, true);
    UiRect* typedRect = AddRect(engine, &fieldRect->Owner(), "Text", kCentre, {0.0f, 0.0f}, {780.0f, 110.0f});
    UiLabel* typed = AddLabel(typedRect, "", 64.0f);
    // Twenty of the widest letters would outgrow the field: they are cut rather than spill over its edge.
    typed->overflow = platform::TextOverflow::Ellipsis;
    UiLabel* placeholder =
        AddLabel(AddRect(engine, &fieldRect->Owner(), "Placeholder", kCentre, {0.0f, 0.0f}, {780.0f, 110.0f}),
                 "Your name", 64.0f);
    placeholder->color = kSwitchedOff;
    auto* field = fieldRect->Owner().AddComponent<platform::UiTextField>([&](platform::UiTextField& f) {
        f.placeholder = "Your name";
        f.characterLimit = 20;
        f.textLabel = platform::Ref<UiLabel>(typed);
        f.placeholderLabel = platform::Ref<UiLabel>(placeholder);
    });
    UiLabel* error = AddText(engine, name, "UsernameErrorText", kCentre, {0.0f, -70.0f}, {900.0f, 80.0f}, "", 46.0f);
    error->color = kWarningRed;
    error->Owner().SetActive(false);
    platform::UiButton* confirm = AddButton(engine, name, "ConfirmButton", {0.0f, -330.0f}, {480.0f, 160.0f}, kGoGreen,
                                            "Confirm", 72.0f, nullptr);

    // The service out of reach.
    UiRect* unavailable = AddRect(engine, root, "ServicesUnavailablePanel", kCentre, {0.0f, 40.0f}, {980.0f, 1460.0f});
    AddText(engine, &unavailable->Owner(), "UnavailableCaption", kCentre, {0.0f, 120.0f}, {900.0f, 110.0f},
            "Leaderboard Unavailable", 64.0f);
    AddText(engine, &unavailable->Owner(), "UnavailableDetail", kCentre, {0.0f, -10.0f}, {900.0f, 140.0f},
            "Check your connection and open it again.", 46.0f);

    platform::UiButton* close = AddButton(engine, root, "CloseButton", {0.0f, -830.0f}, {440.0f, 160.0f},
                                          kSecondaryBlue, "Close", 64.0f, nullptr);

    return root->AddComponent<LeaderboardViewController>([&](LeaderboardViewController& v) {
        v.viewType = LEADERBOARD_VIEW;
        v.canvasGroup = platform::Ref<platform::UiGroup>(group);
        v.servicesUnavailablePanelTrans = platform::Ref<UiRect>(unavailable);
        v.setUsernamePanelTrans = platform::Ref<UiRect>(namePanel);
        v.leaderboardPanelTrans = platform::Ref<UiRect>(list);
        v.contentTrans = platform::Ref<UiRect>(content);
        v.usernameInputField = platform::Ref<platform::UiTextField>(field);
        v.localUsernameText = platform::Ref<UiLabel>(own);
        v.usernameErrorText = platform::Ref<UiLabel>(error);
        v.confirmButton = platform::Ref<platform::UiButton>(confirm);
        v.closeButton = platform::Ref<platform::UiButton>(close);
        v.leaderboardItemTemplate = platform::Ref<LeaderboardItemController>(itemTemplate);
    });
}

}  // namespace Drovane
