// The small builders every screen's layout uses, and the palette and draw order the screens share.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace platform {
class Engine;
class GameObject;
class Texture;
class UiButton;
class UiImage;
class UiLabel;
class UiRect;
}  // namespace platform

namespace Drovane {

// Draw order of the screens: the revive offer sits over the heads-up display of the same scene, the
// result screen over both, and the loading screen over everything while a scene is being swapped.
inline constexpr int kHomeSortOrder = 10;
inline constexpr int kDailyRewardSortOrder = 5;
inline constexpr int kLeaderboardSortOrder = 5;
inline constexpr int kIngameSortOrder = 10;
inline constexpr int kReviveSortOrder = 20;
inline constexpr int kEndGameSortOrder = 30;
inline constexpr int kLoadingSortOrder = 40;

// Bright and saturated: green goes on, orange buys, blue is the quieter choice. The skin's sprites are
// white where they take these tints.
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 kBandSolid{0.1f, 0.12f, 0.36f, 0.85f};
inline const glm::vec4 kBandClear{0.1f, 0.12f, 0.36f, 0.05f};
inline const glm::vec4 kBadge{0.06f, 0.08f, 0.24f, 0.55f};
inline const glm::vec4 kMagnetFill{1.0f, 0.36f, 0.3f, 1.0f};
// The same green as the health bar above each wall, so the two read as one value.
inline const glm::vec4 kWallHealthFill{0.2f, 0.9f, 0.3f, 1.0f};
// Its track is darker than the others', so the emptied part reads apart from the fill over a white sky.
inline const glm::vec4 kWallHealthTrack{0.04f, 0.05f, 0.18f, 0.8f};
inline const glm::vec4 kDim{0.03f, 0.04f, 0.14f, 0.68f};
inline const glm::vec4 kBarTrack{0.04f, 0.05f, 0.18f, 0.6f};
inline const glm::vec4 kBarFill{1.0f, 0.8f, 0.16f, 1.0f};
inline const glm::vec4 kGoGreen{0.36f, 0.86f, 0.24f, 1.0f};
inline const glm::vec4 kUpgradeOrange{1.0f, 0.6f, 0.1f, 1.0f};
inline const glm::vec4 kSecondaryBlue{0.2f, 0.6f, 1.0f, 1.0f};
inline const glm::vec4 kDisabledGrey{0.6f, 0.62f, 0.7f, 1.0f};
inline const glm::vec4 kDeclineBlue{0.5f, 0.58f, 0.76f, 1.0f};
inline const glm::vec4 kBackdropTop{0.36f, 0.26f, 0.78f, 1.0f};
inline const glm::vec4 kBackdropBottom{0.12f, 0.5f, 0.95f, 1.0f};
inline const glm::vec4 kCard{0.44f, 0.52f, 1.0f, 0.97f};
inline const glm::vec4 kRowInset{0.12f, 0.16f, 0.5f, 0.4f};
inline const glm::vec4 kChosen{1.0f, 0.84f, 0.2f, 1.0f};
inline const glm::vec4 kArrowGreen{0.4f, 1.0f, 0.35f, 1.0f};
inline const glm::vec4 kSunburst{1.0f, 0.9f, 0.5f, 0.55f};
// The rays behind a failed level: cool and dim, so a loss never wears a win's gold.
inline const glm::vec4 kSunburstFailed{0.42f, 0.52f, 0.78f, 0.3f};
inline const glm::vec4 kCoinGold{1.0f, 0.86f, 0.22f, 1.0f};
inline const glm::vec4 kPointsYellow{1.0f, 0.93f, 0.45f, 1.0f};
inline const glm::vec4 kCompletedRibbon{1.0f, 0.62f, 0.12f, 1.0f};
inline const glm::vec4 kFailedRibbon{0.92f, 0.25f, 0.3f, 1.0f};
inline const glm::vec4 kCountDisc{1.0f, 0.55f, 0.12f, 1.0f};
inline const glm::vec4 kWarningRed{1.0f, 0.22f, 0.28f, 1.0f};
inline const glm::vec4 kSwitchedOff{0.46f, 0.5f, 0.64f, 1.0f};
inline const glm::vec4 kTitleRibbon{1.0f, 0.5f, 0.16f, 1.0f};

// The loading bar and the revive countdown bar: one wide track under the screen's big text.
inline const glm::vec2 kProgressTrackSize{820.0f, 56.0f};
inline const glm::vec4 kDayCard{0.27f, 0.36f, 0.92f, 1.0f};
inline const glm::vec4 kClaimedShade{0.04f, 0.06f, 0.2f, 0.62f};

// An element under `parent` anchored at one point of it, with its pivot at the same point.
platform::UiRect* AddRect(platform::Engine& engine, platform::GameObject* parent, std::string name, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size);

// An element spanning its whole parent.
platform::UiRect* AddStretched(platform::Engine& engine, platform::GameObject* parent, std::string name);

// An image on `rect`'s object, catching presses when asked, showing `sprite` or a plain fill.
platform::UiImage* AddImage(platform::UiRect* rect, glm::vec4 color, bool catchesPresses,
                            std::shared_ptr<platform::Texture> sprite = nullptr);

// One of the skin's sprites, painted for a rect of the given size.
using SkinPainter = std::shared_ptr<platform::Texture> (*)(glm::vec2 size);

// An image skinned at its rect's own size (a rect anchored at one point, whose size is its sizeDelta),
// so resizing a rect never leaves a sprite painted for another size.
platform::UiImage* AddSkinned(platform::UiRect* rect, glm::vec4 color, SkinPainter paint, bool catchesPresses = false);

// A decoration that never catches presses, so the controls keep exactly the hit areas they had.
platform::UiImage* AddDecoration(platform::Engine& engine, platform::GameObject* parent, std::string name,
                                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                                 SkinPainter paint);

// A gauge spanning the whole of its rounded `track`, painted at the track's size.
platform::UiImage* AddGauge(platform::Engine& engine, platform::UiRect* track, std::string name, glm::vec4 color);

// A white label of the given size on `rect`'s object.
platform::UiLabel* AddLabel(platform::UiRect* rect, std::string_view text, float fontSize);

// A screen's root: its own canvas spanning the whole screen.
platform::GameObject* AddScreenRoot(platform::Engine& engine, std::string name, int sortOrder);

// A skinned button centred at `position` with its caption as a child label; its rect goes to `rectOut`
// when asked.
platform::UiButton* AddButton(platform::Engine& engine, platform::GameObject* parent, std::string name,
                              glm::vec2 position, glm::vec2 size, glm::vec4 color, std::string_view text,
                              float fontSize, platform::UiRect** rectOut);

// Spans a screen's top or bottom bar across the whole width (its height and slide stay) and backs it with
// a vertical gradient from `top` to `bottom`.
platform::UiImage* AddBand(platform::UiRect* bar, glm::vec4 top, glm::vec4 bottom);

// Makes `rect` a coin count: a pill of `face` with gold digits ("0") and a coin icon at its left end.
platform::UiLabel* AddCoinCount(platform::Engine& engine, platform::UiRect* rect, glm::vec4 face, float fontSize,
                                std::string iconName, float iconSize);

// The coin balance: gold digits on a dark pill with a coin at its left end.
platform::UiLabel* AddBalance(platform::Engine& engine, platform::GameObject* parent, glm::vec2 anchor,
                              glm::vec2 position);

}  // namespace Drovane
