// The bot's eyes and finger: course rows, a short look-ahead over pickups, the panel's taps and the tank's drags.
#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/UpgradePlanner.h"
#include "core/GameEnums.h"
#include "core/IngameManager.h"
#include "core/TankParamsConfiguration.h"
#include "core/Utilities.h"
#include "course/PoolManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScaler.h"
#include "player/PlayerController.h"
#include "tank/TankController.h"
#include "tank/TankPoolManager.h"
#include "tank/UpgradePanelController.h"
#include "views/IngameViewController.h"
#include "views/ViewManager.h"

namespace kombrix {

namespace {

using namespace Drovane;

// Turns the state of the running scene into at most a few pointer events per frame. BeforeTick
// picks one of three activities: buying on the upgrade panel, steering the tank or steering the
// character. For the character, CollectRows builds the rows ahead, ChooseTileX picks a tile by
// searching them, and DragCharacterTowards turns the distance into a drag. The activities share
// pointer_ and down_, which mirror the finger as last pushed to the engine, so pointer events have
// to go through Press, MoveTo and Release.
constexpr float kFrame = 1.0f / 60.0f;
// The thumb's places on the 540 x 960 screen the bot was tuned on; other windows scale them, so the bot
// plays a level the same way at every window size.
constexpr float kThumbY = 300.0f;  // where the thumb rests
// A drag that would end closer than this to the left or right edge is not made; the finger is
// lifted and put down afresh.
constexpr float kScreenMargin = 12.0f;
constexpr float kLeftGrip = 110.0f;   // where a drag to the right starts
constexpr float kRightGrip = 430.0f;  // where a drag to the left starts
// Bounds the recursive search in ChooseTileX, whose cost multiplies with the tiles of each further
// row.
constexpr int kLookAheadRows = 4;
constexpr float kDepth = 10.0f;  // the view depth the character projects the pointer at

// What Tile::value means depends on the kind: an amount to add for kPoints, a factor for kBooster,
// a TrapType for kTrap, and nothing for kPlain.
enum TileKind { kPoints = 0, kBooster = 1, kTrap = 2, kPlain = 3 };

// The panel's buttons in the order the planner's taps name them.
enum PanelButton { kSingle = 0, kDouble, kTriple, kRate, kPower, kDistance, kClose };

// Predicts the score after landing on a tile, using the game's own Utilities so that the forecast
// follows its arithmetic. A kind or trap type not listed leaves the points alone.
int Apply(int points, int kind, int value) {
    switch (kind) {
        // Added as unsigned, because signed overflow is undefined in C++ while unsigned addition
        // wraps.
        case kPoints: return static_cast<int>(static_cast<uint32_t>(points) + static_cast<uint32_t>(value));
        // A factor of 0 counts as no booster and keeps the points, instead of multiplying them.
        case kBooster: return value ? Utilities::MultiplyPoint(points, value) : points;
        case kTrap:
            switch (static_cast<TrapType>(value)) {
                case DEVIDE_POINT_BY_2: return Utilities::DevidePoint(points, 2);
                case DEVIDE_POINT_BY_3: return Utilities::DevidePoint(points, 3);
                case DEVIDE_POINT_BY_4: return Utilities::DevidePoint(points, 4);
                case DEVIDE_POINT_BY_5: return Utilities::DevidePoint(points, 5);
                case REVERSE_POINT: return Utilities::ReversePoint(points);
                default: return points;
            }
        default: return points;
    }
}

// Null when any link of the chain is missing and also when the panel exists but is inactive, so a
// non-null result means that it is open.
UpgradePanelController* OpenPanel() {
    ViewManager* views = ViewManager::Instance();
    IngameViewController* view = views ? views->IngameViewController() : nullptr;
    UpgradePanelController* panel = view ? view->upgradePanelController.Get() : nullptr;
    return panel && panel->Owner().ActiveInHierarchy() ? panel : nullptr;
}

// The table has to stay in the order of PanelButton, since the planned taps are stored as those
// indices. An index outside 0 to 6 gives null, which BuyUpgrades treats as nothing to press.
platform::UiButton* PanelButtonOf(UpgradePanelController& panel, int index) {
    const platform::Ref<platform::UiButton>* buttons[] = {&panel.singleShotPanelButton,
                                                          &panel.doubleShotPanelButton,
                                                          &panel.tripleShotPanelButton,
                                                          &panel.upgradeFireRateButton,
                                                          &panel.upgradeFirePowerButton,
                                                          &panel.upgradeFireDistanceButton,
                                                          &panel.closeButton};
    return index >= 0 && index < 7 ? buttons[index]->Get() : nullptr;
}

}  // namespace

// Horizontal distances scale with the width and the thumb's height with the screen height. A 1080
// x 1920 window gives Wide() 2, ThumbY() 600 and MaxSwipe() 72.
float AutoplayBot::Wide() const { return static_cast<float>(engine_.ScreenWidth()) / 540.0f; }
float AutoplayBot::ThumbY() const { return kThumbY * static_cast<float>(engine_.ScreenHeight()) / 960.0f; }
float AutoplayBot::MaxSwipe() const { return kMaxSwipePixels * Wide(); }

void AutoplayBot::Press(const glm::vec2& at) {
    pointer_ = at;
    down_ = true;
    engine_.PushPointerEvent({platform::PointerEvent::Type::Press, at});
}

void AutoplayBot::MoveTo(const glm::vec2& at) {
    pointer_ = at;
    engine_.PushPointerEvent({platform::PointerEvent::Type::Move, at});
}

// Lifts at the last pushed position, so a caller that wants the release elsewhere sets pointer_
// first, as BuyUpgrades does.
void AutoplayBot::Release() {
    down_ = false;
    engine_.PushPointerEvent({platform::PointerEvent::Type::Release, pointer_});
}

// The order of the checks is the priority: an open panel wins over a moving tank, and the tank
// over the character. Where no activity applies, a finger still down is lifted so that no drag is
// left hanging.
void AutoplayBot::BeforeTick() {
    IngameManager* ingame = IngameManager::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!ingame || !player || ingame->GetIngameState() != IngameState::Ingame_Playing) {
        if (down_) Release();
        return;
    }
    if (OpenPanel()) {
        BuyUpgrades();
        return;
    }
    if (TankController* tank = TankController::Instance(); tank && tank->IsMoving()) {
        SteerTank();
        return;
    }
    if (player->GetPlayerState() == PlayerState::Player_Living && !player->IsStopControl()) {
        SteerCharacter();
    } else if (down_) {
        Release();
    }
}

// Rebuilds rows_ from the active ground tiles at or beyond fromZ, nearest row first. Tiles under
// an obstacle are left out, so a row whose tiles are all blocked does not appear at all.
void AutoplayBot::CollectRows(float fromZ) {
    for (Row& r : rows_) r.tiles.clear();
    rows_.clear();
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return;
    const std::vector<glm::vec3> obstacles = pool->ActiveObstaclePositions();
    for (const auto& ref : pool->listGroundController) {
        const GroundController* g = ref.Get();
        if (!g || !g->Owner().ActiveInHierarchy()) continue;
        const glm::vec3 p = g->transform().Position();
        if (p.z < fromZ) continue;
        const bool blocked = std::any_of(obstacles.begin(), obstacles.end(), [&](const glm::vec3& o) {
            return std::fabs(o.x - p.x) < 1.0f && std::fabs(o.z - p.z) < 1.0f;
        });
        if (blocked) continue;
        Tile tile{p, kPlain, 0, g->IsLastGround()};
        // The first match decides: an empty ground is plain whatever controllers it holds, then
        // booster, trap and points are tried in that order.
        if (g->IsEmptyGround()) {
            tile.kind = kPlain;
        } else if (const BoosterController* b = g->boosterController.Get()) {
            tile.kind = kBooster;
            tile.value = BoosterController::BoosterFactor(b->GetBoosterType());
        } else if (const TrapController* t = g->trapController.Get()) {
            tile.kind = kTrap;
            // A divider reads "? Point" on screen, so the bot assumes the worst divisor, as a player would.
            const TrapType type = t->GetTrapType();
            tile.value = static_cast<int>(type == REVERSE_POINT ? REVERSE_POINT : DEVIDE_POINT_BY_5);
        } else if (const PointController* pt = g->pointController.Get()) {
            tile.kind = kPoints;
            tile.value = pt->PointAmount();
        }
        // Tiles less than 1 unit apart in z share a row, which takes the z of the first tile found
        // for it.
        auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return std::fabs(r.z - p.z) < 1.0f; });
        if (row == rows_.end()) {
            rows_.push_back(Row{p.z, {}});
            // push_back may have moved the storage, so the iterator is taken again.
            row = rows_.end() - 1;
        }
        row->tiles.push_back(tile);
    }
    // The pool's order need not be the course's order, while the callers take rows_.front() as the
    // next row to land on.
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.z < b.z; });
}

// Returns the x of the tile in the first row that starts the best path over the next few rows, or
// x itself when there are no rows. The two frame counts limit how far sideways each hop can go.
float AutoplayBot::ChooseTileX(float x, int points, float framesToFirst, float framesPerHop) {
    platform::Camera* camera = platform::Camera::Main();
    const PlayerController* player = PlayerController::Instance();
    float unitsPerPixel = 0.012f;
    if (camera) {
        const float a = camera->ScreenToWorldPoint({pointer_.x, ThumbY(), kDepth}).x;
        const float b = camera->ScreenToWorldPoint({pointer_.x + 1.0f, ThumbY(), kDepth}).x;
        // Only the size of a pixel matters for reach, so the sign is dropped; the floor keeps a
        // degenerate projection from shrinking the reach to nothing.
        unitsPerPixel = std::max(std::fabs(b - a), 1e-4f);
    }
    // Sideways units a frame of dragging moves the character, with room for re-grips and settling.
    const float perFrame = 0.6f * MaxSwipe() * unitsPerPixel * (player ? player->swipeSpeed : 30.0f) * kFrame;
    // Near the end of the course fewer rows than kLookAheadRows may be left.
    const size_t depth = std::min<size_t>(rows_.size(), kLookAheadRows);
    constexpr double kDead = -std::numeric_limits<double>::infinity();

    // Best final score from row `r` on, standing at `fromX` with `points` and `frames` to get there.
    auto search = [&](auto&& self, size_t r, float fromX, int pts, float frames, float* choice) -> double {
        // Past the last row looked at, the score itself is the value of the path.
        if (r >= depth) return static_cast<double>(pts);
        double best = kDead;
        float bestDx = 1e9f;
        for (const Tile& t : rows_[r].tiles) {
            const float dx = std::fabs(t.position.x - fromX);
            // Six frames are held back and 0.2 units allowed as slack. At 540 pixels wide, with
            // 0.012 units per pixel and a swipe speed of 30, perFrame is about 0.13, so 56 frames
            // reach roughly 6.7 units.
            if (dx > perFrame * std::max(frames - 6.0f, 0.0f) + 0.2f) continue;
            const int after = Apply(pts, t.kind, t.value);
            // The last tile ends the level's course, so its score is final and later rows are not
            // searched. Deeper calls get a null choice, because only the first row's x is wanted.
            const double value =
                t.last ? static_cast<double>(after) : self(self, r + 1, t.position.x, after, framesPerHop, nullptr);
            // Equal scores go to the shorter sideways move. A path that runs into a row with no
            // reachable tile is worth minus infinity and loses to any path that gets through.
            if (value > best || (value == best && dx < bestDx)) {
                best = value;
                bestDx = dx;
                if (choice) *choice = t.position.x;
            }
        }
        return best;
    };
    float choice = x;
    if (depth == 0) return x;
    // Minus infinity here means that no path survives all the rows searched, even if a first-row
    // tile is within reach.
    if (search(search, 0, x, points, framesToFirst, &choice) == kDead) {
        // Nothing safe looks reachable: head for the nearest tile and hope the drag is quick enough.
        float bestDx = 1e9f;
        for (const Tile& t : rows_[0].tiles)
            if (std::fabs(t.position.x - x) < bestDx) {
                bestDx = std::fabs(t.position.x - x);
                choice = t.position.x;
            }
    }
    return choice;
}

void AutoplayBot::SteerCharacter() {
    PlayerController* player = PlayerController::Instance();
    const glm::vec3 pos = player->transform().Position();
    // On the frame the arc reaches a row, the landing test is still to come (after the next drag).
    const bool justArrived = hasPrevZ_ && prevZ_ < pos.z - 0.01f;
    CollectRows(pos.z - 0.01f);
    if (!rows_.empty() && std::fabs(rows_.front().z - pos.z) < 0.01f && !justArrived) rows_.erase(rows_.begin());
    prevZ_ = pos.z;
    hasPrevZ_ = true;
    if (rows_.empty()) {
        if (down_) Release();
        return;
    }
    const PlayerParams* params = player->GetPlayerParams();
    const float n = static_cast<float>(params ? params->PlayerJumpingPoints() : 55);
    // Rows are taken as 10 units apart and a jump as n frames, plus one for the landing. With n =
    // 55 a row 10 units ahead is 56 frames away, and one 4 units ahead is 23.
    const float framesToFirst = (rows_.front().z - pos.z) / 10.0f * n + 1.0f;
    targetX_ = ChooseTileX(pos.x, player->CurrentPoint(), framesToFirst, n + 1.0f);
    DragCharacterTowards(targetX_, pos.x);
}

void AutoplayBot::DragCharacterTowards(float targetX, float currentX) {
    platform::Camera* camera = platform::Camera::Main();
    const PlayerController* player = PlayerController::Instance();
    const float error = targetX - currentX;
    if (!camera || !player || std::fabs(error) < 0.12f) {
        // On target: the finger comes off, so the camera's catching up moves nothing.
        if (down_) Release();
        return;
    }
    // The press takes this whole frame; moving starts with the next one, from the grip.
    if (!down_) {
        // Put the finger down on the side the drag starts from, to leave the most room for it.
        Press({(error > 0.0f ? kLeftGrip : kRightGrip) * Wide(), ThumbY()});
        return;
    }
    const float a = camera->ScreenToWorldPoint({pointer_.x, ThumbY(), kDepth}).x;
    const float b = camera->ScreenToWorldPoint({pointer_.x + 1.0f, ThumbY(), kDepth}).x;
    // The sign is kept here, so the drag goes the right way even if world x runs against screen x.
    const float unitsPerPixel = b - a;
    if (std::fabs(unitsPerPixel) < 1e-6f) return;
    const float perPointerUnit = player->swipeSpeed * kFrame;
    const float want = 0.6f * error;
    // Aims to close 60% of the error in one frame, which settles without overshooting much. With a
    // swipe speed of 30 and 0.012 units per pixel, an error of 0.3 gives 30 pixels, while 0.5
    // would give 50 and is cut to 36 on a 540-pixel screen.
    const float pixels = std::clamp(want / perPointerUnit / unitsPerPixel, -MaxSwipe(), MaxSwipe());
    const float nextX = pointer_.x + pixels;
    if (nextX < kScreenMargin * Wide() || nextX > static_cast<float>(engine_.ScreenWidth()) - kScreenMargin * Wide()) {
        Release();  // out of screen: lift the finger and put it down again next frame
        return;
    }
    MoveTo({nextX, ThumbY()});
}

// Works as a small state machine over frames: wait, plan once, then play the planned taps one by
// one. planned_ is not cleared again, so a bot makes a single plan in its life.
void AutoplayBot::BuyUpgrades() {
    UpgradePanelController* panel = OpenPanel();
    PlayerController* player = PlayerController::Instance();
    TankController* tank = TankController::Instance();
    if (!panel || !player) return;
    ++panelFrames_;
    if (!planned_) {
        if (panelFrames_ < kPanelReadFrames) return;
        planned_ = true;
        plannedTaps_.clear();
        const TankParamsConfiguration* config = panel->TankParamsConfig();
        if (config && tank) {
            UpgradePrices prices{config->PointToUpgradeSingleShot(), config->PointToUpgradeDoubleShot(),
                                 config->PointToUpgradeTripleShot(), config->PointToUpgradeFireRate(),
                                 config->PointToUpgradeFirePower(),  config->PointToUpgradeFireDistance()};
            TankRunway runway;
            runway.tankZ = tank->transform().Position().z;
            runway.movementSpeed = static_cast<float>(config->TankMovementSpeed());
            std::vector<std::pair<float, int>> walls;
            if (TankPoolManager* pool = TankPoolManager::Instance())
                for (const auto& ref : pool->listWallController)
                    if (const WallController* w = ref.Get(); w && w->Owner().ActiveInHierarchy() &&
                                                             w->currentHealth > 0 &&
                                                             w->transform().Position().z > runway.tankZ)
                        walls.emplace_back(w->transform().Position().z, w->currentHealth);
            // Pairs sort by z first, which puts the walls in the order the tank meets them; wallZ
            // and wallHealth then run in parallel.
            std::sort(walls.begin(), walls.end());
            for (const auto& [z, health] : walls) {
                runway.wallZ.push_back(z);
                runway.wallHealth.push_back(health);
            }
            const UpgradePlan plan = UpgradePlanner::Plan(player->CurrentPoint(), prices, runway);
            // Shot amounts 1, 2 and 3 map to the single, double and triple buttons; 0 buys none.
            if (plan.shotAmount > 0) plannedTaps_.push_back(kSingle + plan.shotAmount - 1);
            plannedTaps_.insert(plannedTaps_.end(), static_cast<size_t>(plan.fireRateSteps), kRate);
            plannedTaps_.insert(plannedTaps_.end(), static_cast<size_t>(plan.firePowerSteps), kPower);
            plannedTaps_.insert(plannedTaps_.end(), static_cast<size_t>(plan.fireDistanceSteps), kDistance);
        }
        // Closing is queued even when nothing could be planned, so the panel does not stay open
        // for want of a plan.
        plannedTaps_.push_back(kClose);
        // For a double shot and one fire rate step the list is 1, 3, 6 before the reversal and 6,
        // 3, 1 after it, so the double shot is tapped first and the close button last.
        std::reverse(plannedTaps_.begin(), plannedTaps_.end());  // popped from the back
        tapPhase_ = 0;
        return;
    }
    if (plannedTaps_.empty()) return;
    platform::UiButton* button = PanelButtonOf(*panel, plannedTaps_.back());
    const platform::UiRect* rect = button ? button->Owner().GetComponent<platform::UiRect>() : nullptr;
    // Checked on each frame, since an earlier purchase can change which buttons still react.
    if (!button || !rect || !button->IsInteractableInHierarchy()) {
        plannedTaps_.pop_back();  // nothing to press there: the next purchase
        tapPhase_ = 0;
        return;
    }
    const glm::vec2 centre = rect->ScreenRect().Center();
    if (tapPhase_ == 0) {
        Press(centre);
    } else if (tapPhase_ == 1) {
        // The button may have moved since the press, so the release goes to where its centre is
        // now.
        pointer_ = centre;
        // Phase 0 presses, phase 1 releases, phases 2 to 4 idle and phase 5 drops the tap. With
        // kTapGapFrames at 4 that leaves four frames without an event before the next press.
        Release();
    } else if (tapPhase_ >= 1 + kTapGapFrames) {
        plannedTaps_.pop_back();
        tapPhase_ = 0;
        return;
    }
    ++tapPhase_;
}

// Picks a target x, turns it into a heading and sends the drag that should turn the tank to it
// this frame, within the swipe limit.
void AutoplayBot::SteerTank() {
    TankController* tank = TankController::Instance();
    const glm::vec3 p = tank->transform().Position();
    const glm::vec3 f = tank->transform().Forward();
    // Head for the row of coins and magnets just ahead, at the x that sweeps up most of them (the
    // tank's width can take two neighbours at once); with none ahead, the middle of the road.
    std::vector<glm::vec3> items;
    float nearest = 1e9f;
    if (TankPoolManager* pool = TankPoolManager::Instance())
        for (const auto& ref : pool->listItemController)
            if (const ItemController* item = ref.Get(); item && item->Owner().ActiveInHierarchy()) {
                const glm::vec3 q = item->transform().Position();
                // Items beside or behind the tank are too late to steer for, and those 45 or more
                // units ahead can wait.
                if (q.z > p.z + 1.0f && q.z < p.z + 45.0f) {
                    items.push_back(q);
                    nearest = std::min(nearest, q.z);
                }
            }
    float target = 0.0f;
    int bestCount = 0;
    for (const glm::vec3& a : items) {
        // Only items within 1.5 units of the nearest one in z count as the row to aim for.
        if (a.z > nearest + 1.5f) continue;
        // Tries the midpoint of each pair, and each item alone when a and b are the same. Two
        // items at x 0 and 3 give 1.5, which is within 1.9 of both and so beats either item's own
        // x.
        for (const glm::vec3& b : items) {
            if (b.z > nearest + 1.5f || std::fabs(a.x - b.x) > 3.0f) continue;
            const float x = std::clamp(0.5f * (a.x + b.x), -5.0f, 5.0f);
            int count = 0;
            for (const glm::vec3& c : items)
                if (c.z <= nearest + 1.5f && std::fabs(c.x - x) <= 1.9f) ++count;
            // With equal counts the x closer to the tank wins, which saves steering.
            if (count > bestCount || (count == bestCount && std::fabs(x - p.x) < std::fabs(target - p.x))) {
                bestCount = count;
                target = x;
            }
        }
    }
    targetX_ = target;
    // The sideways part of the wanted heading grows with the distance: 1.2 units off gives 0.3,
    // and from 2 units on it stays at 0.5. The cap also keeps hz well above zero for the division
    // below.
    const float hx = std::clamp((target - p.x) * 0.25f, -0.5f, 0.5f);
    const float hz = std::sqrt(1.0f - hx * hx);
    const float steering = static_cast<float>(tank->GetTankParams().SteeringSpeed());
    // Without steering speed the division below would fail, and a tank not facing up the road has
    // no usable ratio of x to z.
    if (steering <= 0.0f || f.z <= 0.0f) return;
    // The change in forward x that makes x over z equal hx over hz while z stays the same. Facing
    // straight ahead with hx 0.3, v is about 0.31.
    const float v = f.z * hx / hz - f.x;
    // The tank reads drags in canvas units; turn the wanted drag into this window's pixels.
    const float pixelsPerUnit = platform::UiScaler::Scale(engine_.ScreenWidth(), engine_.ScreenHeight());
    const float pixels = std::clamp(v / (steering * kFrame) * TankController::kPointerScale * pixelsPerUnit,
                                    -MaxSwipe(), MaxSwipe());
    if (!down_) {
        Press({static_cast<float>(engine_.ScreenWidth()) * 0.5f, ThumbY()});
        return;
    }
    // Comes before any new drag, so the frame after the hold always lifts; the finger then goes
    // down again in mid-screen.
    if (releaseNext_) {
        releaseNext_ = false;
        Release();
        return;
    }
    const float nextX = pointer_.x + pixels;
    if (nextX < kScreenMargin * Wide() || nextX > static_cast<float>(engine_.ScreenWidth()) - kScreenMargin * Wide()) {
        // The tank keeps the last drag delta after a lift, so hold still one frame before lifting.
        releaseNext_ = true;
        return;
    }
    // A drag this small would change nothing worth an event.
    if (std::fabs(pixels) > 1e-3f) MoveTo({nextX, ThumbY()});
}

}  // namespace kombrix
