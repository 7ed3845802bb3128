// The checks' view of a person's game: screens and their tappable buttons, the course ahead, the tank.
#include "web/PageProbe.h"

#include <cmath>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BotFinger.h"
#include "content/Scenes.h"
#include "core/GameEnums.h"
#include "core/IngameManager.h"
#include "course/PoolManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/web/WebCanvas.h"
#include "player/PlayerController.h"
#include "tank/TankController.h"
#include "tank/TankPoolManager.h"
#include "tank/UpgradePanelController.h"
#include "views/BaseViewController.h"
#include "views/CharacterViewController.h"
#include "views/DailyRewardViewController.h"
#include "views/EndGameViewController.h"
#include "views/HomeViewController.h"
#include "views/IngameViewController.h"
#include "views/LeaderboardViewController.h"
#include "views/ReviveViewController.h"
#include "views/ViewManager.h"

namespace kombrix {

namespace {

using namespace Drovane;
using Buttons = std::vector<std::pair<const char*, const platform::Ref<platform::UiButton>*>>;

// Tiles this far ahead of the character are listed: the next two rows and a little more.
constexpr float kTilesAhead = 25.0f;
// Items this far ahead of the tank are listed.
constexpr float kItemsAhead = 45.0f;

template <class T>
bool Shown(const platform::Ref<T>& element) {
    // An empty handle counts as hidden, and so does an element that is active itself but sits
    // under an inactive parent.
    const T* e = element.Get();
    return e && e->Owner().ActiveInHierarchy();
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// screen type added without a name.
const char* ScreenName(ViewType type) {
    switch (type) {
        case HOME_VIEW: return "home";
        case LEADERBOARD_VIEW: return "leaderboard";
        case DAILY_REWARD_VIEW: return "daily reward";
        case LOADING_VIEW: return "loading";
        case INGAME_VIEW: return "in-game";
        case REVIVE_VIEW: return "revive";
        case ENDGAME_VIEW: return "end";
        case CHARACTER_VIEW: return "shop";
    }
    // Reached by a type that has no case above.
    return "other";
}

const char* StateName(IngameState state) {
    switch (state) {
        case Ingame_Playing: return "playing";
        case Ingame_Revive: return "revive";
        case Ingame_GameOver: return "over";
        case Ingame_CompleteLevel: return "completed";
    }
    return "other";
}

// The buttons of the screen on top (and of the tank's panel while it is open), by the names the checks use.
Buttons ButtonsOf(const ViewManager& views, ViewType type) {
    // The pairs point at the handles inside the live controllers instead of copying them, so the
    // list must be used at once and not kept past the controllers' lifetime. A screen that isn't
    // built falls through to the empty list. Hidden buttons are listed too: Json drops those that
    // can't be tapped.
    switch (type) {
        case HOME_VIEW:
            if (const HomeViewController* v = views.HomeViewController())
                return {{"play", &v->playButton},
                        {"reward", &v->rewardButton},
                        {"character", &v->characterButton},
                        {"setting", &v->settingButton}};
            break;
        case DAILY_REWARD_VIEW:
            if (const DailyRewardViewController* v = views.DailyRewardViewController())
                return {{"claim", &v->claimButton}, {"close", &v->closeButton}};
            break;
        case INGAME_VIEW:
            // The in-game screen offers buttons only while the upgrade panel is open; with the
            // panel closed the list is empty.
            if (const IngameViewController* v = views.IngameViewController())
                if (const UpgradePanelController* p = v->upgradePanelController.Get();
                    p && p->Owner().ActiveInHierarchy())
                    return {{"single", &p->singleShotPanelButton},
                            {"double", &p->doubleShotPanelButton},
                            {"triple", &p->tripleShotPanelButton},
                            {"rate", &p->upgradeFireRateButton},
                            {"power", &p->upgradeFirePowerButton},
                            {"distance", &p->upgradeFireDistanceButton},
                            {"close", &p->closeButton}};
            break;
        case REVIVE_VIEW:
            if (const ReviveViewController* v = views.ReviveViewController())
                return {{"revive", &v->reviveButton}, {"close", &v->closeButton}};
            break;
        case ENDGAME_VIEW:
            if (const EndGameViewController* v = views.EndGameViewController())
                return {{"claim", &v->claimButton},
                        {"next", &v->nextLevelButton},
                        {"replay", &v->replayLevelButton},
                        {"home", &v->homeButton},
                        {"character", &v->characterButton}};
            break;
        case CHARACTER_VIEW:
            if (const CharacterViewController* v = views.CharacterViewController()) return {{"close", &v->closeButton}};
            break;
        case LEADERBOARD_VIEW:
            if (const LeaderboardViewController* v = views.LeaderboardViewController())
                return {{"close", &v->closeButton}};
            break;
        // The loading screen has nothing to tap.
        case LOADING_VIEW: break;
    }
    return {};
}

// What a player reads off a tile: its pickup, or that an obstacle stands on it.
std::pair<const char*, int> TileLook(const GroundController& g, const std::vector<glm::vec3>& obstacles) {
    const glm::vec3 p = g.transform().Position();
    // Obstacles are tested first, so a tile with both an obstacle and a pickup reads as blocked.
    // The match is a square on the ground that ignores height: for a tile at x 2, z 10, an
    // obstacle at x 2.5, z 10.5 blocks it, while one at x 3 does not, since a distance of exactly
    // 1 is outside.
    for (const glm::vec3& o : obstacles)
        if (std::fabs(o.x - p.x) < 1.0f && std::fabs(o.z - p.z) < 1.0f) return {"blocked", 0};
    // Asked before the pickup handles, so a tile marked empty reads as plain whatever they hold.
    if (g.IsEmptyGround()) return {"plain", 0};
    // The number beside the kind depends on it: the factor for a booster, the amount for points,
    // and 0 for the rest.
    if (const BoosterController* b = g.boosterController.Get())
        return {"booster", BoosterController::BoosterFactor(b->GetBoosterType())};
    if (g.trapController.Get()) return {"trap", 0};
    if (const PointController* pt = g.pointController.Get()) return {"points", pt->PointAmount()};
    // A tile that isn't marked empty but has no pickup also reads as plain.
    return {"plain", 0};
}

nlohmann::json CourseAhead(float fromZ) {
    nlohmann::json tiles = nlohmann::json::array();
    const PoolManager* pool = PoolManager::Instance();
    // Without a pool the result is an empty array, not null, so a reader can loop over it either
    // way.
    if (!pool) return tiles;
    // Fetched once and shared by all the tiles of this call.
    const std::vector<glm::vec3> obstacles = pool->ActiveObstaclePositions();
    for (const auto& ref : pool->listGroundController) {
        const GroundController* g = ref.Get();
        // The pool's list also holds tiles that are switched off; those are not part of the course
        // now.
        if (!g || !g->Owner().ActiveInHierarchy()) continue;
        const glm::vec3 p = g->transform().Position();
        // Both ends are included, and x plays no part, so tiles side by side in a row are listed
        // together.
        if (p.z < fromZ || p.z > fromZ + kTilesAhead) continue;
        const auto [kind, value] = TileLook(*g, obstacles);
        tiles.push_back({{"x", p.x}, {"z", p.z}, {"kind", kind}, {"value", value}, {"last", g->IsLastGround()}});
    }
    return tiles;
}

nlohmann::json Level() {
    // Each part below is added only when its singleton exists, so a missing key means that the
    // object isn't there. With none of them the result is an empty object.
    nlohmann::json level = nlohmann::json::object();
    if (const IngameManager* ingame = IngameManager::Instance()) level["state"] = StateName(ingame->GetIngameState());
    if (const PlayerController* player = PlayerController::Instance()) {
        const glm::vec3 p = player->transform().Position();
        // Steerable needs both a living player and control that hasn't been stopped.
        level["player"] = {{"x", p.x},
                           {"z", p.z},
                           {"points", player->CurrentPoint()},
                           {"steerable", player->GetPlayerState() == Player_Living && !player->IsStopControl()}};
        // The small step back keeps the row the character stands on from being lost to rounding:
        // at z 40 the window runs from 39.99 to 64.99.
        level["tiles"] = CourseAhead(p.z - 0.01f);
    }
    if (const TankController* tank = TankController::Instance()) {
        const glm::vec3 p = tank->transform().Position();
        // Only the ground components of the heading are reported, so they are shorter than a unit
        // vector when the tank is pitched.
        const glm::vec3 f = tank->transform().Forward();
        nlohmann::json items = nlohmann::json::array();
        if (const TankPoolManager* pool = TankPoolManager::Instance())
            for (const auto& ref : pool->listItemController)
                if (const ItemController* item = ref.Get(); item && item->Owner().ActiveInHierarchy()) {
                    const glm::vec3 q = item->transform().Position();
                    // Both ends are left out here: with the tank at z 10, an item counts when its
                    // z is above 10 and below 55. This measures along z whichever way the tank
                    // faces.
                    if (q.z > p.z && q.z < p.z + kItemsAhead) items.push_back({{"x", q.x}, {"z", q.z}});
                }
        level["tank"] = {{"x", p.x}, {"z", p.z}, {"fx", f.x}, {"fz", f.z}, {"moving", tank->IsMoving()}};
        // Written even when empty, so a tank always comes with an items array.
        level["items"] = std::move(items);
    }
    return level;
}

}  // namespace

std::string PageProbe::Json(platform::Engine& engine, const platform::WebCanvas& canvas, long long frames) {
    // The screen stays "none" when there is no view manager or it has shown nothing yet; the
    // buttons key is then absent too.
    nlohmann::json out = {{"frame", frames}, {"scene", engine.ActiveSceneName()}, {"screen", "none"}};
    const ViewManager* views = ViewManager::Instance();
    const BaseViewController* top = views ? views->CurrentViewController() : nullptr;
    if (top) {
        // The type comes from the controller on top, because the manager's ActiveViewType says
        // HOME_VIEW even before any screen was shown.
        out["screen"] = ScreenName(top->ViewType());
        // Only what a finger could tap now: shown, usable, faded in, on screen and on top at its centre.
        const BotFinger finger(engine);
        nlohmann::json buttons = nlohmann::json::object();
        for (const auto& [name, ref] : ButtonsOf(*views, top->ViewType())) {
            const platform::UiButton* button = ref->Get();
            const platform::UiRect* rect = button ? button->Owner().GetComponent<platform::UiRect>() : nullptr;
            // A button that can't be tapped is left out altogether, so finding its name in the
            // object is enough to know that it can be.
            if (!rect || !finger.Reachable(*button)) continue;
            // Converted from the game's screen position to the page's CSS pixels, the units in
            // which a browser places a click.
            const glm::dvec2 at = canvas.ToCss(rect->ScreenRect().Center());
            // Two numbers in braces become a JSON array, so each entry reads as [x, y].
            buttons[name] = {at.x, at.y};
        }
        out["buttons"] = std::move(buttons);
        // The key appears only with the home screen on top, although that screen stays built
        // behind the others.
        if (const HomeViewController* home = views->HomeViewController(); home && top->ViewType() == HOME_VIEW)
            out["rewardDue"] = Shown(home->warningSignTrans);
        // The completed text is tested first and wins if both are shown; with neither shown the
        // result is an empty string.
        if (const EndGameViewController* end = views->EndGameViewController(); end && top->ViewType() == ENDGAME_VIEW)
            out["result"] = Shown(end->levelCompletedTextTrans) ? "completed"
                            : Shown(end->levelFailedTextTrans)  ? "failed"
                                                                : "";
    }
    // This depends on the scene and not on the screen, so the level is still reported while the
    // revive or end screen is on top.
    if (engine.ActiveSceneName() == kPlayScene) out["level"] = Level();
    return out.dump();
}

}  // namespace kombrix
