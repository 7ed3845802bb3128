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
#include "tank/UpgradePanelController.h"
#include "views/CharacterViewController.h"
#include "views/DailyRewardItemController.h"
#include "views/DailyRewardViewController.h"
#include "views/EndGameViewController.h"
#include "views/HomeViewController.h"
#include "views/IngameViewController.h"
#include "views/LeaderboardViewController.h"
#include "views/LoadingManager.h"
#include "views/LoadingViewController.h"
#include "views/ReviveViewController.h"
#include "views/UiBuilders.h"
#include "views/UiSkin.h"
#include "views/ViewManager.h"

namespace Drovane {

namespace {

using platform::GameObject;
using platform::UiImage;
using platform::UiLabel;
using platform::UiRect;

// One upgrade row of the panel: its gauge, level text, price text, blinking arrow and buy button.
struct UpgradeRow {
    // These pointers only carry what AddUpgradeRow made to BuildUpgradePanel, which turns each one
    // into a platform::Ref on the controller. They own nothing, and they stay null until the row
    // is built.
    UiImage* gauge = nullptr;
    // The three labels of a row hold different things: the title is not kept because it does not
    // change after building, while the level and price texts are handed on so the controller can
    // rewrite them.
    UiLabel* levelText = nullptr;
    UiLabel* priceText = nullptr;
    // This is the arrow standing beside the buy button, not the up arrow painted on the button's
    // face. The face's arrow is plain decoration and is not kept.
    UiImage* arrow = nullptr;
    platform::UiButton* button = nullptr;
};

// A caption for players from an element's name: "FireRate" reads "Fire rate".
std::string Caption(std::string_view name) {
    // The caption grows one character at a time, and its being empty is what marks the first
    // character, so a leading capital is kept as it is.
    std::string caption;
    for (const char c : name) {
        // The test covers ASCII capitals alone, and each one after the first starts a new
        // lower-case word: "SingleShot" gives "Single shot". A run of capitals would be split
        // letter by letter, and digits pass through without a space. An empty name gives an empty
        // caption.
        if (c >= 'A' && c <= 'Z' && !caption.empty()) {
            caption += ' ';
            // Arithmetic on char is done in int, so the result is cast back. The offset from 'A'
            // is carried over to 'a': 'R' becomes 'r'.
            caption += static_cast<char>(c - 'A' + 'a');
        } else {
            caption += c;
        }
    }
    return caption;
}

// Builds one row around the height y, measured from the panel's centre with up as positive. For y
// = 220 the title is centred at 270, the level text at 210 and the gauge at 150, all on a card
// spanning 120 to 310. The name prefixes the elements' names, so rows stay distinguishable, and it
// also supplies the title through Caption.
UpgradeRow AddUpgradeRow(platform::Engine& engine, GameObject* parent, const std::string& name, float y) {
    UpgradeRow row;
    // Anchoring at the parent's centre makes the positions below offsets from the middle of the
    // panel, to the middle of each element.
    const glm::vec2 centre{0.5f, 0.5f};
    // Each row sits on its own sunken card; the left column keeps clear of the card's rounded edge.
    AddDecoration(engine, parent, name + "RowBackground", centre, {0.0f, y - 5.0f}, {930.0f, 190.0f}, kRowInset,
                  UiSkin::Inset);
    // The labels are 300 wide, so with their centre at -300 they start at -450. The card is 930
    // wide and starts at -465, which leaves 15 units for its rounded corner. Widening a label
    // means moving this column too.
    const float column = -300.0f;
    AddLabel(AddRect(engine, parent, name + "Title", centre, {column, y + 50.0f}, {300.0f, 60.0f}), Caption(name),
             44.0f);
    // The text set here is a starting value. The label is returned in the row because the
    // controller gets a reference to it.
    row.levelText = AddLabel(AddRect(engine, parent, name + "LevelText", centre, {column, y - 10.0f}, {300.0f, 56.0f}),
                             "Level: 1", 40.0f);
    // The track is the empty bar and the gauge made on it is the fill. Only the fill goes into the
    // row, since the track's look does not depend on the level.
    UiRect* track = AddRect(engine, parent, name + "LevelTrack", centre, {column, y - 70.0f}, {270.0f, 30.0f});
    AddSkinned(track, kBarTrack, UiSkin::Pill);
    row.gauge = AddGauge(engine, track, name + "LevelSlider", kBarFill);
    // AddButton reports the button's rect through its last argument. That rect becomes the parent
    // of the icon and the price below, so both move and hide together with the button.
    UiRect* buttonRect = nullptr;
    row.button = AddButton(engine, parent, "Upgrade" + name + "Button", {170.0f, y}, {360.0f, 150.0f}, kUpgradeOrange,
                           "", 40.0f, &buttonRect);
    // The face's upper half is free (the price sits low): an up arrow says what the press does.
    AddDecoration(engine, &buttonRect->Owner(), name + "UpgradeIcon", {0.5f, 1.0f}, {0.0f, -14.0f}, {56.0f, 64.0f},
                  kWhite, UiSkin::Arrow);
    // The face is 150 high. The icon above takes 14 to 78 measured down from its top, and this
    // text, 56 high and 10 up from the bottom, takes 84 to 140. That leaves 6 units between them,
    // so a taller icon or text would make them touch. The button's own caption is empty for the
    // same reason.
    row.priceText = AddLabel(
        AddRect(engine, &buttonRect->Owner(), name + "PointText", {0.5f, 0.0f}, {0.0f, 10.0f}, {340.0f, 56.0f}),
        "0 Points", 40.0f);
    // The button's right edge lies at 170 + 180 = 350. The arrow, 70 wide around 400, runs from
    // 365 to 435 and so stays between the button and the card's edge at 465.
    row.arrow = AddDecoration(engine, parent, name + "ArrowImage", centre, {400.0f, y}, {70.0f, 90.0f}, kArrowGreen,
                              UiSkin::Arrow);
    return row;
}

// One shot-count choice: a button carrying its price and, behind it, the marker of the choice.
platform::UiButton* AddShotChoice(platform::Engine& engine, GameObject* parent, const std::string& name, float x,
                                  UiRect** markerOut, UiLabel** priceOut) {
    // Marker and button share the same centre, {x, 470}. The marker is 30 units larger each way,
    // so a rim of 15 shows on every side of the button when it is switched on.
    const glm::vec2 centre{0.5f, 0.5f};
    // The marker's top meets the points line's bottom, and the name leaves a margin in the button.
    UiRect* marker = AddRect(engine, parent, name + "SelectedPanel", centre, {x, 470.0f}, {280.0f, 220.0f});
    // The marker is created before the button, which keeps it behind. Swapping the two would let
    // the marker cover the face.
    AddSkinned(marker, kChosen, UiSkin::Panel);
    // Every choice starts unmarked. Which one is lit is left to the controller, which receives all
    // three markers.
    marker->Owner().SetActive(false);
    UiRect* buttonRect = nullptr;
    // The name serves twice: "DoubleShot" names the object "DoubleShotPanelButton" and, through
    // Caption, reads "Double shot" on the face. The price is a child of the button's rect but
    // hangs just under its lower edge, because it is 50 high and set 50 below it. Both out
    // pointers are written without a check, so callers must pass valid ones.
    platform::UiButton* button = AddButton(engine, parent, name + "PanelButton", {x, 470.0f}, {250.0f, 190.0f},
                                           kSecondaryBlue, Caption(name), 38.0f, &buttonRect);
    *priceOut = AddLabel(
        AddRect(engine, &buttonRect->Owner(), name + "PointText", {0.5f, 0.0f}, {0.0f, -50.0f}, {260.0f, 50.0f}),
        "0 Points", 38.0f);
    *markerOut = marker;
    // The button is the return value, while the marker and the price come back through the out
    // parameters, so one call gives the panel all it needs to wire a choice.
    return button;
}

}  // namespace

// Builds the tank's upgrade panel under the given parent in three bands from top to bottom: the
// points line, the shot-count choices and the upgrade rows, with the closing button beneath. The
// helpers return raw pointers, which are gathered in locals and handed to the controller in one
// step at the end. The panel comes back switched off, so whoever shows it has to activate its
// object.
UpgradePanelController* ViewFactory::BuildUpgradePanel(platform::Engine& engine, GameObject* parent) {
    UiRect* panelRect = AddRect(engine, parent, "UpgradePanel", {0.5f, 0.5f}, {0.0f, -80.0f}, {980.0f, 1340.0f});
    AddSkinned(panelRect, kCard, UiSkin::Panel, true);
    GameObject* panel = &panelRect->Owner();

    // The line is centred at 615 and 70 high, so it spans 580 to 650. The panel's top edge is at
    // 670, and the shot markers reach up to exactly 580. Moving or enlarging any of these affects
    // the others.
    UiLabel* points = AddLabel(
        AddRect(engine, panel, "CurrentPointsText", {0.5f, 0.5f}, {0.0f, 615.0f}, {800.0f, 70.0f}), "Points: 0", 64.0f);
    points->color = kPointsYellow;

    // These six start as null and are filled by the three calls below. They must outlive the
    // lambda at the end, which reads them by reference.
    UiRect* singleMarker = nullptr;
    UiRect* doubleMarker = nullptr;
    UiRect* tripleMarker = nullptr;
    UiLabel* singlePrice = nullptr;
    UiLabel* doublePrice = nullptr;
    UiLabel* triplePrice = nullptr;
    // The choices are 310 apart and their markers 280 wide, which leaves 30 units between
    // neighbours even with the markers shown. The outer markers reach 450 to each side, inside the
    // panel's half width of 490.
    platform::UiButton* single = AddShotChoice(engine, panel, "SingleShot", -310.0f, &singleMarker, &singlePrice);
    platform::UiButton* twin = AddShotChoice(engine, panel, "DoubleShot", 0.0f, &doubleMarker, &doublePrice);
    platform::UiButton* triple = AddShotChoice(engine, panel, "TripleShot", 310.0f, &tripleMarker, &triplePrice);

    // The rows are 240 apart and their cards 190 high, so 50 units stay free between them. The
    // first card's top is at 310, under the shot prices, which end at 325. The strings are both
    // object-name prefixes and the source of the visible titles, so renaming one changes what the
    // player reads.
    const UpgradeRow rate = AddUpgradeRow(engine, panel, "FireRate", 220.0f);
    const UpgradeRow power = AddUpgradeRow(engine, panel, "FirePower", -20.0f);
    const UpgradeRow distance = AddUpgradeRow(engine, panel, "FireDistance", -260.0f);

    // The last row's card ends at -360. This button, 150 high around -540, spans -465 to -615,
    // clear of that card and 55 above the panel's lower edge at -670. No rect is asked for, since
    // nothing is attached to its face.
    platform::UiButton* close =
        AddButton(engine, panel, "CloseButton", {0.0f, -540.0f}, {520.0f, 150.0f}, kGoGreen, "Go!", 80.0f, nullptr);
    // The panel goes off before its controller is attached, so the controller joins an inactive
    // object.
    panel->SetActive(false);

    // The initializer captures the locals by reference, so it is valid only while this function is
    // running and must not be kept for later. Each field has to be paired with the element of the
    // same upgrade: the types match across rows, so a swap of, say, two price labels would compile
    // and go unnoticed until the panel is used.
    return panel->AddComponent<UpgradePanelController>([&](UpgradePanelController& u) {
        u.singleShotSelectedPanel = platform::Ref<UiRect>(singleMarker);
        u.doubleShotSelectedPanel = platform::Ref<UiRect>(doubleMarker);
        u.tripleShotSelectedPanel = platform::Ref<UiRect>(tripleMarker);
        u.singleShotPanelButton = platform::Ref<platform::UiButton>(single);
        u.doubleShotPanelButton = platform::Ref<platform::UiButton>(twin);
        u.tripleShotPanelButton = platform::Ref<platform::UiButton>(triple);
        u.upgradeFireRateButton = platform::Ref<platform::UiButton>(rate.button);
        u.upgradeFirePowerButton = platform::Ref<platform::UiButton>(power.button);
        u.upgradeFireDistanceButton = platform::Ref<platform::UiButton>(distance.button);
        u.fireRateLevelSlider = platform::Ref<UiImage>(rate.gauge);
        u.firePowerLevelSlider = platform::Ref<UiImage>(power.gauge);
        u.fireDistanceLevelSlider = platform::Ref<UiImage>(distance.gauge);
        u.fireRateArrowImage = platform::Ref<UiImage>(rate.arrow);
        u.firePowerArrowImage = platform::Ref<UiImage>(power.arrow);
        u.fireDistanceArrowImage = platform::Ref<UiImage>(distance.arrow);
        u.currentPointsText = platform::Ref<UiLabel>(points);
        u.singleShotPointText = platform::Ref<UiLabel>(singlePrice);
        u.doubleShotPointText = platform::Ref<UiLabel>(doublePrice);
        u.tripleShotPointText = platform::Ref<UiLabel>(triplePrice);
        u.fireRatePointText = platform::Ref<UiLabel>(rate.priceText);
        u.firePowerPointText = platform::Ref<UiLabel>(power.priceText);
        u.fireDistancePointText = platform::Ref<UiLabel>(distance.priceText);
        u.fireRateLevelText = platform::Ref<UiLabel>(rate.levelText);
        u.firePowerLevelText = platform::Ref<UiLabel>(power.levelText);
        u.fireDistanceLevelText = platform::Ref<UiLabel>(distance.levelText);
        u.closeButton = platform::Ref<platform::UiButton>(close);
    });
}

namespace {

// The settings column's buttons: narrow enough that a 200-unit slide takes them off screen past
// the margin they keep from the edge while shown.
const glm::vec2 kColumnButtonSize{170.0f, 150.0f};
// Together with the button width this must stay below the 200-unit slide: 170 + 24 = 194, so a
// hidden button ends 6 units outside the screen. A wider margin or button leaves a strip visible
// unless the slide grows as well.
constexpr float kColumnMargin = 24.0f;

// One button of the folding settings column: a child of its side's column, anchored on the side's
// edge so that x = 0 shows it and x = -200 / +200 puts it just past the screen's edge.
UiRect* AddColumnButton(platform::Engine& engine, GameObject* column, std::string name, float side, float y,
                        glm::vec4 color, std::string_view text, platform::UiButton** buttonOut) {
    // The holder and the button inside it take the same size, so the button covers the holder
    // exactly and moving the holder moves everything.
    const glm::vec2 size = kColumnButtonSize;
    // The sign of side picks the edge: -1 gives the anchor x = 0 and an offset of -200, +1 gives x
    // = 1 and an offset of +200. Both start outside, hidden by position and not by being inactive.
    const glm::vec2 edge{side < 0.0f ? 0.0f : 1.0f, 0.5f};
    UiRect* rect = AddRect(engine, column, std::move(name), edge, {side * 200.0f, y}, size);
    // A null buttonOut asks for the holder alone. The colour and text are then ignored, as with
    // the sound and music entries, whose looks AddSwitchLook adds afterwards.
    if (buttonOut) {
        UiRect* face = nullptr;
        *buttonOut = AddButton(engine, &rect->Owner(), "Button", {0.0f, 0.0f}, size, color, text, 38.0f, &face);
    }
    // The holder is returned, not the inner button's rect, because the holder carries the offset
    // that slides the entry in and out.
    return rect;
}

// A switch look filling its holder: one button, shown or hidden by the view.
UiRect* AddSwitchLook(platform::Engine& engine, GameObject* holder, std::string name, glm::vec4 color,
                      std::string_view text, platform::UiButton** buttonOut) {
    // Unlike AddColumnButton, this writes through buttonOut without checking it, so a valid
    // pointer is required.
    UiRect* rect = nullptr;
    *buttonOut = AddButton(engine, holder, std::move(name), {0.0f, 0.0f}, kColumnButtonSize, color, text, 34.0f, &rect);
    // The rect is what the view needs to show or hide this look, while the button delivered
    // through buttonOut is what it needs to hear presses.
    return rect;
}

}  // namespace

// Builds the home screen in its closed state: the two bars wait at their hidden heights, the name
// and play button have zero scale, and the settings column stands outside both edges. The view
// therefore has to bring each part in before it can be seen. Elements are made first and then
// wired to the controller, with a rect for whatever moves and a button for whatever is pressed.
HomeViewController* ViewFactory::BuildHomeViewTemplate(platform::Engine& engine) {
    GameObject* root = AddScreenRoot(engine, "HomeView", kHomeSortOrder);
    const glm::vec2 centre{0.5f, 0.5f};

    // Top bar: the level on the left, the balance on the right; it waits above the screen while closed.
    UiRect* top = AddRect(engine, root, "TopPanel", {0.5f, 1.0f}, {0.0f, HomeViewController::kTopPanelHiddenY},
                          {1080.0f, 200.0f});
    // The two colours are given in the opposite order for the bottom bar, so that each bar is
    // solid at its screen edge and fades towards the middle.
    AddBand(top, kBandSolid, kBandClear);
    // The level badge hangs on the bar's left end and the balance on its right, each 40 units in.
    // On the 1080-wide bar they cover 40 to 500 and 640 to 1040, which leaves 140 units for longer
    // texts before they would meet.
    UiRect* levelRect =
        AddRect(engine, &top->Owner(), "CurrentLevelText", {0.0f, 0.5f}, {40.0f, 0.0f}, {460.0f, 100.0f});
    AddSkinned(levelRect, kBadge, UiSkin::Pill);
    UiLabel* level = AddLabel(levelRect, "LEVEL: 1", 60.0f);
    UiRect* totalRect =
        AddRect(engine, &top->Owner(), "TotalCoinsText", {1.0f, 0.5f}, {-40.0f, 0.0f}, {400.0f, 100.0f});
    AddSkinned(totalRect, kBadge, UiSkin::Pill);
    UiLabel* total = AddLabel(totalRect, "0", 64.0f);
    // The balance takes its colour after the label is made, to match the coin icon at its left
    // end.
    total->color = kCoinGold;
    AddDecoration(engine, &totalRect->Owner(), "TotalCoinsIcon", {0.0f, 0.5f}, {6.0f, 0.0f}, {88.0f, 88.0f}, kWhite,
                  UiSkin::Coin);

    // The name hangs under the top bar and play sits over the bottom bar, each kept to its edge so
    // that the hopping character has the middle of the screen on every portrait aspect.
    UiRect* gameName = AddRect(engine, root, "GameName", {0.5f, 1.0f}, {0.0f, -330.0f}, {860.0f, 240.0f});
    // With a centred pivot, -330 is the height of the ribbon's middle. It is 240 high, so it runs
    // from 210 to 450 below the top edge, just under the 200-high bar. Growing from zero scale
    // also keeps that middle in place.
    gameName->pivot = centre;
    AddSkinned(gameName, kTitleRibbon, UiSkin::Button);
    AddLabel(gameName, "KOMBRIX", 160.0f);
    // Zero scale hides the ribbon without switching it off. The play button below starts the same
    // way.
    gameName->localScale = glm::vec3(0.0f);
    UiRect* playRect = nullptr;
    platform::UiButton* play =
        AddButton(engine, root, "PlayButton", {0.0f, 380.0f}, {560.0f, 200.0f}, kGoGreen, "PLAY", 100.0f, &playRect);
    // The button is moved from the centre anchor to the bottom edge, so its y of 380 counts up
    // from there on any screen height. It spans 280 to 480 and, being 560 wide, keeps 66 units
    // from the settings buttons on a 1080-wide screen.
    playRect->anchorMin = playRect->anchorMax = {0.5f, 0.0f};
    playRect->localScale = glm::vec3(0.0f);

    // Bottom bar, in thumb reach: character shop, daily reward (with its warning sign), settings.
    UiRect* bottom = AddRect(engine, root, "BottomPanel", {0.5f, 0.0f}, {0.0f, HomeViewController::kBottomPanelHiddenY},
                             {1080.0f, 240.0f});
    // The three buttons on this bar are 300 wide and 340 apart, so there are 40 units between them
    // and 50 to the screen's edges.
    AddBand(bottom, kBandClear, kBandSolid);
    platform::UiButton* character = AddButton(engine, &bottom->Owner(), "CharacterButton", {-340.0f, 0.0f},
                                              {300.0f, 160.0f}, kSecondaryBlue, "Character", 50.0f, nullptr);
    UiRect* rewardRect = nullptr;
    platform::UiButton* reward = AddButton(engine, &bottom->Owner(), "RewardButton", {0.0f, 0.0f}, {300.0f, 160.0f},
                                           kUpgradeOrange, "Daily", 56.0f, &rewardRect);
    // The sign is a child of the reward button, hung on its top right corner and pushed 18 units
    // out both ways, so it follows the button as the bar slides.
    UiRect* warning =
        AddRect(engine, &rewardRect->Owner(), "WarningSign", {1.0f, 1.0f}, {18.0f, 18.0f}, {76.0f, 76.0f});
    AddSkinned(warning, kWarningRed, UiSkin::Disc);
    AddLabel(warning, "!", 60.0f);
    platform::UiButton* setting = AddButton(engine, &bottom->Owner(), "SettingButton", {340.0f, 0.0f}, {300.0f, 160.0f},
                                            kSecondaryBlue, "Settings", 50.0f, nullptr);

    // The settings column rises above the bottom bar on both sides, its first pair lowest.
    const float pairY[3] = {350.0f, 530.0f, 710.0f};
    // Each column has no height and sits on the bottom edge. Its children are anchored at half its
    // height, which is that same edge, so their y values count straight up from the bottom of the
    // screen. The margin belongs to the column, which leaves x = 0 as the shown position of every
    // button.
    UiRect* left =
        AddRect(engine, root, "LeftColumn", {0.0f, 0.0f}, {kColumnMargin, 0.0f}, {kColumnButtonSize.x, 0.0f});
    UiRect* right =
        AddRect(engine, root, "RightColumn", {1.0f, 0.0f}, {-kColumnMargin, 0.0f}, {kColumnButtonSize.x, 0.0f});
    platform::UiButton* share = nullptr;
    platform::UiButton* leaderboard = nullptr;
    platform::UiButton* rateApp = nullptr;
    platform::UiButton* removeAds = nullptr;
    UiRect* shareRect =
        AddColumnButton(engine, &left->Owner(), "ShareButton", -1.0f, pairY[0], kSecondaryBlue, "Share", &share);
    // Sound and music pass null for the button because each needs two faces. The white colour and
    // empty text are mere fillers here.
    UiRect* soundRect = AddColumnButton(engine, &left->Owner(), "SoundButtons", -1.0f, pairY[1], kWhite, "", nullptr);
    UiRect* musicRect = AddColumnButton(engine, &left->Owner(), "MusicButtons", -1.0f, pairY[2], kWhite, "", nullptr);
    UiRect* leaderboardRect = AddColumnButton(engine, &right->Owner(), "LeaderboardButton", 1.0f, pairY[0],
                                              kSecondaryBlue, "Ranks", &leaderboard);
    UiRect* rateRect =
        AddColumnButton(engine, &right->Owner(), "RateAppButton", 1.0f, pairY[1], kSecondaryBlue, "Rate", &rateApp);
    UiRect* removeAdsRect = AddColumnButton(engine, &right->Owner(), "RemoveAdsButton", 1.0f, pairY[2], kSecondaryBlue,
                                            "No Ads", &removeAds);
    // The on and off looks of a switch lie on the same spot in one holder, and both are left
    // active here. The view must hide one of each pair, or the off look, made later, covers the on
    // look.
    platform::UiButton* soundOn = nullptr;
    platform::UiButton* soundOff = nullptr;
    platform::UiButton* musicOn = nullptr;
    platform::UiButton* musicOff = nullptr;
    UiRect* soundOnRect = AddSwitchLook(engine, &soundRect->Owner(), "SoundOnButton", kGoGreen, "Sound", &soundOn);
    UiRect* soundOffRect =
        AddSwitchLook(engine, &soundRect->Owner(), "SoundOffButton", kSwitchedOff, "Sound Off", &soundOff);
    UiRect* musicOnRect = AddSwitchLook(engine, &musicRect->Owner(), "MusicOnButton", kGoGreen, "Music", &musicOn);
    UiRect* musicOffRect =
        AddSwitchLook(engine, &musicRect->Owner(), "MusicOffButton", kSwitchedOff, "Music Off", &musicOff);

    // Fields ending in Trans take rects and the others take labels or buttons. For the column
    // entries the rect is the sliding holder. The sound and music looks have rects of their own as
    // well, so a switch can change its look while its holder stays in place.
    return root->AddComponent<HomeViewController>([&](HomeViewController& v) {
        v.viewType = HOME_VIEW;
        v.topPanelTrans = platform::Ref<UiRect>(top);
        v.bottomPanelTrans = platform::Ref<UiRect>(bottom);
        v.gameNameTrans = platform::Ref<UiRect>(gameName);
        v.playButtonTrans = platform::Ref<UiRect>(playRect);
        v.shareButtonTrans = platform::Ref<UiRect>(shareRect);
        v.soundButtonsTrans = platform::Ref<UiRect>(soundRect);
        v.musicButtonsTrans = platform::Ref<UiRect>(musicRect);
        v.leaderboardButtonTrans = platform::Ref<UiRect>(leaderboardRect);
        v.rateAppButtonTrans = platform::Ref<UiRect>(rateRect);
        v.removeAdsButtonTrans = platform::Ref<UiRect>(removeAdsRect);
        v.soundOnButtonTrans = platform::Ref<UiRect>(soundOnRect);
        v.soundOffButtonTrans = platform::Ref<UiRect>(soundOffRect);
        v.musicOnButtonTrans = platform::Ref<UiRect>(musicOnRect);
        v.musicOffButtonTrans = platform::Ref<UiRect>(musicOffRect);
        v.warningSignTrans = platform::Ref<UiRect>(warning);
        v.currentLevelText = platform::Ref<UiLabel>(level);
        v.totalCoinsText = platform::Ref<UiLabel>(total);
        v.playButton = platform::Ref<platform::UiButton>(play);
        v.rewardButton = platform::Ref<platform::UiButton>(reward);
        v.characterButton = platform::Ref<platform::UiButton>(character);
        v.settingButton = platform::Ref<platform::UiButton>(setting);
        v.shareButton = platform::Ref<platform::UiButton>(share);
        v.soundOnButton = platform::Ref<platform::UiButton>(soundOn);
        v.soundOffButton = platform::Ref<platform::UiButton>(soundOff);
        v.musicOnButton = platform::Ref<platform::UiButton>(musicOn);
        v.musicOffButton = platform::Ref<platform::UiButton>(musicOff);
        v.leaderboardButton = platform::Ref<platform::UiButton>(leaderboard);
        v.rateAppButton = platform::Ref<platform::UiButton>(rateApp);
        v.removeAdsButton = platform::Ref<platform::UiButton>(removeAds);
    });
}

// Builds the loading screen as a stack around the centre: caption, progress bar, percentage.
// Nothing in it starts hidden by alpha, scale or position, and the controller receives only the
// two parts that change with progress, the fill and the percentage.
LoadingViewController* ViewFactory::BuildLoadingViewTemplate(platform::Engine& engine) {
    GameObject* root = AddScreenRoot(engine, "LoadingView", kLoadingSortOrder);
    // The backdrop catches presses: nothing of the scene being left can be touched while loading.
    AddImage(AddStretched(engine, root, "Backdrop"), kWhite, true, UiSkin::Gradient(kBackdropTop, kBackdropBottom));
    const glm::vec2 centre{0.5f, 0.5f};
    AddLabel(AddRect(engine, root, "LoadingText", centre, {0.0f, 160.0f}, {800.0f, 120.0f}), "Loading", 88.0f);
    // The track takes its size from the constant that the revive countdown also uses, so changing
    // that constant resizes both bars.
    UiRect* track = AddRect(engine, root, "LoadingSliderTrack", centre, {0.0f, 0.0f}, kProgressTrackSize);
    AddSkinned(track, kBarTrack, UiSkin::Pill);
    UiImage* bar = AddGauge(engine, track, "LoadingSlider", kBarFill);
    UiLabel* percent =
        AddLabel(AddRect(engine, root, "LoadingPercentText", centre, {0.0f, -110.0f}, {400.0f, 90.0f}), "0%", 64.0f);
    return root->AddComponent<LoadingViewController>([&](LoadingViewController& v) {
        v.viewType = LOADING_VIEW;
        v.loadingPercentText = platform::Ref<UiLabel>(percent);
        v.loadingSliderImage = platform::Ref<UiImage>(bar);
    });
}

// Builds the end screen with the parts for both outcomes present at once: the completed and failed
// ribbons share one place, as do the next-level and replay buttons. None of them is switched off
// here, so the view has to choose before showing the screen.
EndGameViewController* ViewFactory::BuildEndGameViewTemplate(platform::Engine& engine) {
    GameObject* root = AddScreenRoot(engine, "EndGameView", kEndGameSortOrder);
    // Sizes several elements share, so look-alikes stay alike.
    const glm::vec2 coinIconSize{88.0f, 88.0f};
    const glm::vec2 ribbonSize{880.0f, 160.0f};
    const glm::vec2 coinButtonSize{340.0f, 130.0f};
    const glm::vec2 playButtonSize{600.0f, 200.0f};
    const glm::vec2 barButtonSize{300.0f, 160.0f};  // as wide as home's, so "Character" keeps a margin
    // Zero alpha keeps the whole screen invisible until the view fades it in. The coins panel has
    // a second group of its own, so it can be faded separately.
    auto* mainGroup = root->AddComponent<platform::UiGroup>([](platform::UiGroup& g) { g.alpha = 0.0f; });
    AddImage(AddStretched(engine, root, "Shade"), kDim, true);

    // The panels are authored at their closed rest positions; OnShow slides them to 0.
    UiRect* top = AddRect(engine, root, "TopPanel", {0.5f, 1.0f}, {0.0f, EndGameViewController::kTopPanelHiddenY},
                          {1080.0f, 180.0f});
    AddBand(top, kBandSolid, kBandClear);
    UiRect* levelRect =
        AddRect(engine, &top->Owner(), "CurrentLevelText", {0.0f, 0.5f}, {40.0f, 0.0f}, {500.0f, 100.0f});
    AddSkinned(levelRect, kBadge, UiSkin::Pill);
    UiLabel* level = AddLabel(levelRect, "Level: 1", 64.0f);
    UiLabel* total = AddBalance(engine, &top->Owner(), {1.0f, 0.5f}, {-40.0f, 0.0f});

    // The x comes from the controller's own constant, so the authored closed position and the one
    // the controller works with cannot drift apart.
    UiRect* result = AddRect(engine, root, "ResultPanel", {0.5f, 0.5f},
                             {EndGameViewController::kResultPanelHiddenX, 420.0f}, {900.0f, 520.0f});
    // The rays are made before the ribbons so that they stay behind them. At 700 high they exceed
    // the 520-high panel and reach down to 420 - 350 = 70 on the screen, behind the coins card,
    // whose top is at 170 and which is made later.
    UiRect* sunburst = AddRect(engine, &result->Owner(), "SunbrustImage", {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 700.0f});
    AddSkinned(sunburst, kSunburst, UiSkin::Sunburst);
    UiRect* completed = AddRect(engine, &result->Owner(), "LevelCompletedText", {0.5f, 0.5f}, {0.0f, 0.0f}, ribbonSize);
    AddSkinned(completed, kCompletedRibbon, UiSkin::Button);
    AddLabel(completed, "Level Completed", 88.0f);
    UiRect* failed = AddRect(engine, &result->Owner(), "LevelFailedText", {0.5f, 0.5f}, {0.0f, 0.0f}, ribbonSize);
    AddSkinned(failed, kFailedRibbon, UiSkin::Button);
    AddLabel(failed, "Level Failed", 88.0f);

    // The card spans -130 to 170 around the screen's centre. Inside it, the count ends 30 above
    // the card's middle and the buttons begin 5 above it, so the two lines keep 25 units apart.
    UiRect* coinsRect = AddRect(engine, root, "CollectedCoinsPanel", {0.5f, 0.5f}, {0.0f, 20.0f}, {820.0f, 300.0f});
    AddSkinned(coinsRect, kCard, UiSkin::Panel);
    auto* coinsGroup = coinsRect->Owner().AddComponent<platform::UiGroup>([](platform::UiGroup& g) { g.alpha = 0.0f; });
    UiLabel* collected = AddLabel(
        AddRect(engine, &coinsRect->Owner(), "CollectedCoinsText", {0.5f, 1.0f}, {0.0f, -20.0f}, {600.0f, 100.0f}), "0",
        80.0f);
    collected->color = kCoinGold;
    AddDecoration(engine, &coinsRect->Owner(), "CollectedCoinsIcon", {0.5f, 1.0f}, {-170.0f, -26.0f}, coinIconSize,
                  kWhite, UiSkin::Coin);
    // Claim's x is a controller constant because it is a position relative to the double button.
    // Moving the double button from x = 200 calls for a look at that constant too.
    platform::UiButton* claim = AddButton(engine, &coinsRect->Owner(), "ClaimButton",
                                          {EndGameViewController::kClaimBesideDoubleX, -60.0f}, coinButtonSize,
                                          kGoGreen, "Claim", 60.0f, nullptr);
    UiRect* doubleRect = nullptr;
    platform::UiButton* doubleCoins = AddButton(engine, &coinsRect->Owner(), "DoubleCoinButton", {200.0f, -60.0f},
                                                coinButtonSize, kUpgradeOrange, "x2 Coins", 60.0f, &doubleRect);
    // The badge is 72 wide and pushed out by 34, so its middle lies 2 units from the button's top
    // left corner and it covers little of the face.
    AddDecoration(engine, &doubleRect->Owner(), "DoubleCoinVideoIcon", {0.0f, 1.0f}, {-34.0f, 34.0f}, {72.0f, 72.0f},
                  kWhite, UiSkin::VideoBadge);

    UiRect* mainButtons = AddRect(engine, root, "MainButtonsPanel", {0.5f, 0.5f}, {0.0f, -330.0f}, {900.0f, 260.0f});
    // Scaling this one parent shows or hides whichever of the two buttons is in use, so neither
    // needs a scale of its own.
    mainButtons->localScale = glm::vec3(0.0f);
    UiRect* nextRect = nullptr;
    platform::UiButton* next = AddButton(engine, &mainButtons->Owner(), "NextLevelButton", {0.0f, 0.0f}, playButtonSize,
                                         kGoGreen, "Next Level", 80.0f, &nextRect);
    UiRect* replayRect = nullptr;
    platform::UiButton* replay = AddButton(engine, &mainButtons->Owner(), "ReplayLevelButton", {0.0f, 0.0f},
                                           playButtonSize, kUpgradeOrange, "Replay", 80.0f, &replayRect);

    UiRect* bottom = AddRect(engine, root, "BottonPanel", {0.5f, 0.0f},
                             {0.0f, EndGameViewController::kBottomPanelHiddenY}, {1080.0f, 220.0f});
    AddBand(bottom, kBandClear, kBandSolid);
    // The buttons are 300 wide and 330 apart, which leaves 30 units between them and 60 to each
    // screen edge.
    platform::UiButton* home = AddButton(engine, &bottom->Owner(), "HomeButton", {-330.0f, 0.0f}, barButtonSize,
                                         kSecondaryBlue, "Home", 52.0f, nullptr);
    platform::UiButton* character = AddButton(engine, &bottom->Owner(), "CharacterButton", {0.0f, 0.0f}, barButtonSize,
                                              kSecondaryBlue, "Character", 52.0f, nullptr);
    platform::UiButton* share = AddButton(engine, &bottom->Owner(), "ShareButton", {330.0f, 0.0f}, barButtonSize,
                                          kSecondaryBlue, "Share", 52.0f, nullptr);

    // The outcome elements are wired as separate rects so the view can pick between them, and the
    // next and replay buttons are handed over twice, as a rect and as a button. All locals are
    // read by reference, so the wiring has to finish before this function returns.
    return root->AddComponent<EndGameViewController>([&](EndGameViewController& v) {
        v.viewType = ENDGAME_VIEW;
        v.mainCanvasGroup = platform::Ref<platform::UiGroup>(mainGroup);
        v.collectedCoinsCanvasGroup = platform::Ref<platform::UiGroup>(coinsGroup);
        v.topPanelTrans = platform::Ref<UiRect>(top);
        v.resultPanelTrans = platform::Ref<UiRect>(result);
        v.mainButtonsPanelTrans = platform::Ref<UiRect>(mainButtons);
        v.bottonPanelTrans = platform::Ref<UiRect>(bottom);
        v.levelCompletedTextTrans = platform::Ref<UiRect>(completed);
        v.levelFailedTextTrans = platform::Ref<UiRect>(failed);
        v.nextLevelButtonTrans = platform::Ref<UiRect>(nextRect);
        v.replayLevelButtonTrans = platform::Ref<UiRect>(replayRect);
        v.doubleCoinButtonTrans = platform::Ref<UiRect>(doubleRect);
        v.sunbrustImageTrans = platform::Ref<UiRect>(sunburst);
        v.currentLevelText = platform::Ref<UiLabel>(level);
        v.totalCoinsText = platform::Ref<UiLabel>(total);
        v.collectedCoinsText = platform::Ref<UiLabel>(collected);
        v.claimButton = platform::Ref<platform::UiButton>(claim);
        v.doubleCoinButton = platform::Ref<platform::UiButton>(doubleCoins);
        v.nextLevelButton = platform::Ref<platform::UiButton>(next);
        v.replayLevelButton = platform::Ref<platform::UiButton>(replay);
        v.shareButton = platform::Ref<platform::UiButton>(share);
        v.homeButton = platform::Ref<platform::UiButton>(home);
        v.characterButton = platform::Ref<platform::UiButton>(character);
    });
}

namespace {

// One day of the reward cycle, kept switched off below the screen: the screen copies it once per day.
DailyRewardItemController* AddDailyRewardItemTemplate(platform::Engine& engine, GameObject* parent) {
    // The size comes from the view's constant, which also sets the grid's spacing, so a change
    // there keeps the cards and the grid in step.
    const glm::vec2 size = DailyRewardViewController::kItemSize;
    UiRect* rect = AddRect(engine, parent, "DailyRewardItem", {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    AddImage(rect, kDayCard, false, UiSkin::Panel(size));
    GameObject* item = &rect->Owner();
    UiLabel* day =
        AddLabel(AddRect(engine, item, "RewardDayText", {0.5f, 1.0f}, {0.0f, -22.0f}, {250.0f, 64.0f}), "DAY 1", 52.0f);
    AddDecoration(engine, item, "RewardCoinIcon", {0.5f, 0.5f}, {0.0f, 4.0f}, {96.0f, 96.0f}, kWhite, UiSkin::Coin);
    UiLabel* coins =
        AddLabel(AddRect(engine, item, "RewardedCoinText", {0.5f, 0.0f}, {0.0f, 24.0f}, {250.0f, 64.0f}), "0", 56.0f);
    coins->color = kCoinGold;
    // The mark lies over the whole day: the day stays readable under the shade and the tick.
    UiRect* claimed = AddStretched(engine, item, "ClaimedPanel");
    AddImage(claimed, kClaimedShade, false, UiSkin::Panel(size));
    AddDecoration(engine, &claimed->Owner(), "ClaimedIcon", {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f}, kArrowGreen,
                  UiSkin::Check);
    // Off by default, so a fresh copy of the template shows an unclaimed day until its controller
    // says otherwise.
    claimed->Owner().SetActive(false);
    item->SetActive(false);
    return item->AddComponent<DailyRewardItemController>([&](DailyRewardItemController& c) {
        c.rewardDayTxt = platform::Ref<UiLabel>(day);
        c.rewardedCoinTxt = platform::Ref<UiLabel>(coins);
        // The object itself is stored here, not its rect, since what changes is whether the panel
        // is switched on, which is a property of the object.
        c.claimedPanel = platform::ObjectRef(&claimed->Owner());
    });
}

}  // namespace

// Builds the daily reward screen: a grid area for the days, a reward panel under it, and a row of
// buttons at the bottom. The grid is left empty and only a switched-off item is supplied as a
// pattern. The claim button and the countdown share one place in the reward panel, so the view has
// to show one or the other.
DailyRewardViewController* ViewFactory::BuildDailyRewardViewTemplate(platform::Engine& engine) {
    GameObject* root = AddScreenRoot(engine, "DailyRewardView", kDailyRewardSortOrder);
    auto* group = root->AddComponent<platform::UiGroup>([](platform::UiGroup& g) { g.alpha = 0.0f; });
    // The shade catches presses, so the home screen's scene under it cannot be touched.
    AddImage(AddStretched(engine, root, "Shade"), kDim, true);
    const glm::vec2 centre{0.5f, 0.5f};

    // Laid out for the shortest portrait screen (9:16, 1920 units tall): the card in the middle, the
    // balance at the top edge and the buttons along the bottom one, so taller screens only add space.
    UiLabel* total = AddBalance(engine, root, {1.0f, 1.0f}, {-40.0f, -40.0f});
    // The card spans -690 to 650 around the centre. The ribbon below is centred at 650, so it
    // straddles the card's top edge and must be made after it to lie in front.
    AddDecoration(engine, root, "Card", centre, {0.0f, -20.0f}, {980.0f, 1340.0f}, kCard, UiSkin::Panel);
    UiRect* title = AddRect(engine, root, "TitleRibbon", centre, {0.0f, 650.0f}, {700.0f, 140.0f});
    AddSkinned(title, kCompletedRibbon, UiSkin::Button);
    AddLabel(title, "Daily Reward", 80.0f);

    // Pitch is the distance from one day's start to the next, one item plus one gap, worked out
    // for both axes at once.
    const glm::vec2 pitch = DailyRewardViewController::kItemSize + glm::vec2(DailyRewardViewController::kItemGap);
    // Room for the longest cycle, nine days in three rows.
    const glm::vec2 cells{static_cast<float>(DailyRewardViewController::kItemColumns),
                          9.0f / static_cast<float>(DailyRewardViewController::kItemColumns)};
    // A line of n items has only n - 1 gaps, so one gap is taken off: three columns measure 3 ×
    // (width + gap) - gap, which is three widths and two gaps.
    const glm::vec2 gridSize = cells * pitch - glm::vec2(DailyRewardViewController::kItemGap);
    UiRect* items = AddRect(engine, root, "DailyRewardItemsPanel", centre, {0.0f, 115.0f}, gridSize);
    // The pattern is a child of the root and not of the grid, so the grid starts without children
    // and the pattern takes up no cell.
    DailyRewardItemController* itemTemplate = AddDailyRewardItemTemplate(engine, root);

    UiRect* reward = AddRect(engine, root, "RewardPanel", centre, {0.0f, -495.0f}, {900.0f, 310.0f});
    AddSkinned(reward, kRowInset, UiSkin::Inset);
    GameObject* rewardPanel = &reward->Owner();
    UiLabel* rewardCoins = AddLabel(
        AddRect(engine, rewardPanel, "RewardCoinText", {0.5f, 1.0f}, {30.0f, -20.0f}, {400.0f, 100.0f}), "0", 80.0f);
    rewardCoins->color = kCoinGold;
    AddDecoration(engine, rewardPanel, "RewardCoinIcon", {0.5f, 1.0f}, {-160.0f, -26.0f}, {88.0f, 88.0f}, kWhite,
                  UiSkin::Coin);
    UiRect* claimRect = nullptr;
    platform::UiButton* claim = AddButton(engine, rewardPanel, "ClaimButton", {0.0f, -60.0f}, {480.0f, 150.0f},
                                          kGoGreen, "Claim", 72.0f, &claimRect);
    // This panel has the claim button's centre and height and starts switched off, leaving the
    // button as the initial choice. Showing both would put the countdown over the button, because
    // it is made later.
    UiRect* counting = AddRect(engine, rewardPanel, "CountingPanel", centre, {0.0f, -60.0f}, {640.0f, 150.0f});
    AddSkinned(counting, kBadge, UiSkin::Pill);
    AddLabel(AddRect(engine, &counting->Owner(), "NextRewardCaption", {0.5f, 1.0f}, {0.0f, -10.0f}, {560.0f, 56.0f}),
             "Next reward in", 44.0f);
    UiLabel* nextTime = AddLabel(
        AddRect(engine, &counting->Owner(), "NextRewardTimeText", {0.5f, 0.0f}, {0.0f, 10.0f}, {560.0f, 80.0f}),
        "0:0:0", 68.0f);
    counting->Owner().SetActive(false);

    // Both buttons sit along the bottom edge, where a thumb rests.
    UiRect* bottom = AddRect(engine, root, "BottomPanel", {0.5f, 0.0f}, {0.0f, 50.0f}, {1080.0f, 180.0f});
    UiRect* freeRect = nullptr;
    platform::UiButton* freeCoins = AddButton(engine, &bottom->Owner(), "FreeCoinsButton", {-245.0f, 0.0f},
                                              {440.0f, 160.0f}, kUpgradeOrange, "Free Coins", 64.0f, &freeRect);
    AddDecoration(engine, &freeRect->Owner(), "FreeCoinsVideoIcon", {0.0f, 1.0f}, {-26.0f, 26.0f}, {80.0f, 80.0f},
                  kWhite, UiSkin::VideoBadge);
    platform::UiButton* close = AddButton(engine, &bottom->Owner(), "CloseButton", {245.0f, 0.0f}, {440.0f, 160.0f},
                                          kSecondaryBlue, "Close", 64.0f, nullptr);

    // The item pattern is handed over as its controller, not as a bare object, so a copy's labels
    // and claimed panel can be reached through that type.
    return root->AddComponent<DailyRewardViewController>([&](DailyRewardViewController& v) {
        v.viewType = DAILY_REWARD_VIEW;
        v.canvasGroup = platform::Ref<platform::UiGroup>(group);
        v.dailyrewardItemsPanelTrans = platform::Ref<UiRect>(items);
        v.countingPanelTrans = platform::Ref<UiRect>(counting);
        v.claimButtonTrans = platform::Ref<UiRect>(claimRect);
        v.claimButton = platform::Ref<platform::UiButton>(claim);
        v.freeCoinsButton = platform::Ref<platform::UiButton>(freeCoins);
        v.closeButton = platform::Ref<platform::UiButton>(close);
        v.totalCoinsText = platform::Ref<UiLabel>(total);
        v.rewardCoinText = platform::Ref<UiLabel>(rewardCoins);
        v.nextRewardTimeText = platform::Ref<UiLabel>(nextTime);
        v.dailyRewardItemTemplate = platform::Ref<DailyRewardItemController>(itemTemplate);
    });
}

// Creates a parentless object carrying the manager. There is no initializer because nothing
// authored has to be wired to it.
LoadingManager* ViewFactory::BuildLoadingSceneObjects(platform::Engine& engine) {
    return engine.CreateObject("LoadingManager")->AddComponent<LoadingManager>();
}

// Builds the in-game screen, which serves both driving and upgrading. The points pill is in place
// from the start, the level pill waits above the edge, and the wall health, coins, magnet and
// upgrade panels are switched off, so each has to be activated when its moment comes.
IngameViewController* ViewFactory::BuildIngameViewTemplate(platform::Engine& engine) {
    GameObject* root = AddScreenRoot(engine, "IngameView", kIngameSortOrder);
    const glm::vec2 top{0.5f, 1.0f};

    // A slim top bar: the level on the left and the points on the right, each on a dark pill so it reads over
    // any sky, and both above the rows ahead. The level rests just under the top edge while shown and waits
    // above it while closed.
    UiRect* levelRect = AddRect(engine, root, "LevelText", top, {-250.0f, IngameViewController::kLevelTextHiddenY},
                                {440.0f, 100.0f});
    AddSkinned(levelRect, kBarTrack, UiSkin::Pill);
    UiLabel* level = AddLabel(levelRect, "Level: 1", 60.0f);

    // The two pills are 440 wide around -250 and 250, so they cover -470 to -30 and 30 to 470.
    // Unlike the level, the points are authored at their shown height, 10 below the top edge.
    UiRect* pointsRect = AddRect(engine, root, "PointsText", top, {250.0f, -10.0f}, {440.0f, 100.0f});
    AddSkinned(pointsRect, kBarTrack, UiSkin::Pill);
    UiLabel* points = AddLabel(pointsRect, "Points: 0", 60.0f);

    // While the tank drives, the next wall's health spans the width just under the top bar, where no framing
    // of the road or window shape can push it off the screen or under the pills.
    UiRect* wallHealthPanel = AddRect(engine, root, "WallHealthPanel", top, {0.0f, -126.0f}, {940.0f, 40.0f});
    AddSkinned(wallHealthPanel, kWallHealthTrack, UiSkin::Pill);
    UiImage* wallHealth = AddGauge(engine, wallHealthPanel, "WallHealthSlider", kWallHealthFill);
    // Switching off the track's object also hides the gauge, which was made as its child. The
    // magnet panel further down relies on the same thing for its fill and caption.
    wallHealthPanel->Owner().SetActive(false);

    // The level's coins while the tank phase runs, gold digits with a coin at the left. They sit low, under
    // the tank where the coins are picked up: the top belongs to the wall's health.
    UiRect* coinsRect = AddRect(engine, root, "CoinsText", {0.5f, 0.0f}, {0.0f, 130.0f}, {300.0f, 96.0f});
    UiLabel* coins = AddCoinCount(engine, coinsRect, kBarTrack, 56.0f, "CoinsIcon", 78.0f);
    coinsRect->Owner().SetActive(false);

    // The magnet's countdown sits just above the coins it pulls in, its caption over it, clear of the walls.
    UiRect* magnetPanel = AddRect(engine, root, "MagnetModePanel", {0.5f, 0.0f}, {0.0f, 250.0f}, {620.0f, 64.0f});
    AddSkinned(magnetPanel, kBarTrack, UiSkin::Pill);
    UiImage* fill = AddGauge(engine, magnetPanel, "MagnetModeSlider", kMagnetFill);
    // The caption is a child of the bar but lies outside it: its top is 60 above the bar's top and
    // it is 56 high, so it ends 4 units above the bar.
    AddLabel(AddRect(engine, &magnetPanel->Owner(), "MagnetLabel", {0.5f, 1.0f}, {0.0f, 60.0f}, {620.0f, 56.0f}),
             "Magnet", 44.0f);
    magnetPanel->Owner().SetActive(false);

    // The panel is built last under this root, so it lies over the pills and bars made before it.
    // It arrives switched off and already wired, and only its controller is passed on.
    UpgradePanelController* panel = BuildUpgradePanel(engine, root);

    // The wall health and magnet bars are each handed over as a pair, the panel's rect to show or
    // hide the whole and the gauge image to set its fill. Mixing up the two gauges would compile,
    // as both are UiImage.
    return root->AddComponent<IngameViewController>([&](IngameViewController& v) {
        v.viewType = INGAME_VIEW;
        v.levelTextTrans = platform::Ref<UiRect>(levelRect);
        v.magnetModePanelTrans = platform::Ref<UiRect>(magnetPanel);
        v.magnetModeSlider = platform::Ref<UiImage>(fill);
        v.levelText = platform::Ref<UiLabel>(level);
        v.pointsText = platform::Ref<UiLabel>(points);
        v.coinsTextTrans = platform::Ref<UiRect>(coinsRect);
        v.coinsText = platform::Ref<UiLabel>(coins);
        v.wallHealthPanelTrans = platform::Ref<UiRect>(wallHealthPanel);
        v.wallHealthSlider = platform::Ref<UiImage>(wallHealth);
        v.upgradePanelController = platform::Ref<UpgradePanelController>(panel);
    });
}

// Builds the revive offer from top to bottom: the count, the time bar, the offer and the refusal.
// It starts at zero alpha, and the count and the bar are two displays that the controller has to
// keep in agreement.
ReviveViewController* ViewFactory::BuildReviveViewTemplate(platform::Engine& engine) {
    GameObject* root = AddScreenRoot(engine, "ReviveView", kReviveSortOrder);
    auto* group = root->AddComponent<platform::UiGroup>([](platform::UiGroup& g) { g.alpha = 0.0f; });

    // The shade catches presses so nothing under the offer can be touched while it waits.
    AddImage(AddStretched(engine, root, "Shade"), kDim, true);

    const glm::vec2 centre{0.5f, 0.5f};
    // The disc and the number use one rect, so the label stays centred on the disc wherever it is
    // moved. It spans 350 to 590, above the bar at 260.
    UiRect* countRect = AddRect(engine, root, "CountDownText", centre, {0.0f, 470.0f}, {360.0f, 240.0f});
    AddSkinned(countRect, kCountDisc, UiSkin::Disc);
    UiLabel* countDown = AddLabel(countRect, "5", 150.0f);

    UiRect* track = AddRect(engine, root, "ReviveSliderTrack", centre, {0.0f, 260.0f}, kProgressTrackSize);
    AddSkinned(track, kBarTrack, UiSkin::Pill);
    UiImage* slider = AddGauge(engine, track, "ReviveSlider", kBarFill);

    UiRect* reviveRect = nullptr;
    // The button is centred at -60 and 210 high, so it ends at -165. The refusal begins at -360,
    // which leaves 195 units between them and makes pressing the wrong one unlikely.
    platform::UiButton* revive = AddButton(engine, root, "ReviveButton", {0.0f, -60.0f}, {600.0f, 210.0f}, kGoGreen,
                                           "Revive", 88.0f, &reviveRect);
    // The offer is paid by a video, and says so at its corner.
    AddDecoration(engine, &reviveRect->Owner(), "ReviveVideoIcon", {0.0f, 1.0f}, {10.0f, -10.0f}, {96.0f, 96.0f},
                  kWhite, UiSkin::VideoBadge);
    platform::UiButton* close = AddButton(engine, root, "CloseButton", {0.0f, -420.0f}, {420.0f, 120.0f}, kDeclineBlue,
                                          "No Thanks", 56.0f, nullptr);

    // The offer's rect is wired along with its button so that the view can move or scale the
    // button apart from listening to it. The refusal is wired as a button alone.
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

// Builds every screen and the manager that holds them, or returns null when a manager already
// exists, so callers must allow for null. The check has to come first: each builder below creates
// real objects in the engine, and a later exit would leave a second set behind.
ViewManager* ViewFactory::BuildViewManager(platform::Engine& engine) {
    // A later scene's manager would only remove itself again, so its screens are not even drawn up.
    if (ViewManager::Instance()) return nullptr;
    // The screens are independent of one another, and each is given its own sort order where its
    // root is made, so their stacking does not rest on the order of these calls. What matters is
    // that all of them exist before the manager is wired.
    HomeViewController* home = BuildHomeViewTemplate(engine);
    LeaderboardViewController* leaderboard = BuildLeaderboardViewTemplate(engine);
    DailyRewardViewController* dailyReward = BuildDailyRewardViewTemplate(engine);
    LoadingViewController* loading = BuildLoadingViewTemplate(engine);
    IngameViewController* ingame = BuildIngameViewTemplate(engine);
    ReviveViewController* revive = BuildReviveViewTemplate(engine);
    EndGameViewController* endGame = BuildEndGameViewTemplate(engine);
    CharacterViewController* character = BuildCharacterViewTemplate(engine);
    GameObject* managerObject = engine.CreateObject("ViewManager");
    // The manager's one authored child; the screens are built beside it.
    engine.CreateObject("ViewsAnchor", managerObject);
    // A new screen needs both a builder call above and a line here, since the manager learns of a
    // screen only through its template field. The pointers are captured by reference and turned
    // into Refs before this function returns.
    return managerObject->AddComponent<ViewManager>([&](ViewManager& m) {
        m.homeViewTemplate = platform::Ref<HomeViewController>(home);
        m.leaderboardViewTemplate = platform::Ref<LeaderboardViewController>(leaderboard);
        m.dailyRewardViewTemplate = platform::Ref<DailyRewardViewController>(dailyReward);
        m.loadingViewTemplate = platform::Ref<LoadingViewController>(loading);
        m.ingameViewTemplate = platform::Ref<IngameViewController>(ingame);
        m.reviveViewTemplate = platform::Ref<ReviveViewController>(revive);
        m.endGameViewTemplate = platform::Ref<EndGameViewController>(endGame);
        m.characterViewTemplate = platform::Ref<CharacterViewController>(character);
    });
}

}  // namespace Drovane
