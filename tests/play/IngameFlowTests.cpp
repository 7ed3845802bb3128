// Level endings, the ground's colour sweep and steering, in the real play scene.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "core/PlayerPrefsKeys.h"
#include "core/SavedProgress.h"
#include "course/PlatformController.h"
#include "platform/render/Camera.h"
#include "presentation/CameraController.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/services/ScriptedBoard.h"

using namespace Drovane;
using kxplay::PlainLevel;

namespace {

// Drives the shipped play scene through the in-game manager and pointer events, then checks the
// store, the recorded sounds and board requests, the ground colours and the character's position.
// StartPlaying swaps the level list for a single known level and ticks until the character is
// living. Store entries and the scripted board are put in place before that call, so the load and
// first frames see them. Steering tests hold the camera first, because pointer positions are
// worked out through it.
class IngameFlow : public kxplay::PlayScene {
protected:
    // `more` runs after the level list is replaced and before the first tick, so it can set a
    // testing level or colours on top of `level`.
    void StartPlaying(const LevelConfiguration& level, const std::function<void(IngameManager&)>& more = {}) {
        Load([&](IngameManager& m) {
            m.listLevelConfiguration = {level};
            if (more) more(m);
        });
        TickUntil([&] { return Player().GetPlayerState() == PlayerState::Player_Living; });
    }
    // A following camera shifts what a still finger points at; hold it to measure the drag alone.
    void HoldTheCamera() { platform::Camera::Main()->Owner().GetComponent<CameraController>()->SetEnabled(false); }
    // The window point that shows world x (at the character's height and depth) through the main camera.
    glm::vec2 ScreenOfWorldX(float x) {
        platform::Camera* cam = platform::Camera::Main();
        const glm::vec3 eye = cam->transform().Position();
        // Ten units along the view axis, then x - eye.x along the camera's right axis: with the
        // eye at x = 0, world x 3 is three units to the right. This gives world x exactly only
        // while the camera is not turned sideways or rolled.
        const glm::vec3 onPlane = eye + cam->transform().Forward() * 10.0f + cam->transform().Right() * (x - eye.x);
        const glm::vec3 s = cam->WorldToScreenPoint(onPlane);
        return {s.x, s.y};
    }
};

TEST_F(IngameFlow, CompletingALevelStoresTheNextOneUnlessItIsATestingLevel) {
    store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 6);
    StartPlaying(PlainLevel(12));
    EXPECT_EQ(Ingame().CurrentLevel(), 6);
    Ingame().finishPlatformTrans->SetActive(true);  // the confetti stands on the finish platform
    Ingame().CompletedLevel();
    EXPECT_EQ(Ingame().GetIngameState(), IngameState::Ingame_CompleteLevel);
    EXPECT_EQ(store.GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 0), 7);
    EXPECT_EQ(OneShots().back(), "levelCompleted");
    for (auto& confetti : Ingame().confettiEffects) EXPECT_TRUE(confetti->IsPlaying());
}

// With 3 saved and 7 played, advancing the played level would store 8 and advancing the saved one
// 4; the entry must still read 3.
TEST_F(IngameFlow, ATestingLevelPlaysThatLevelAndSavesNothing) {
    store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 3);
    StartPlaying(PlainLevel(12), [](IngameManager& m) { m.testingLevel = 7; });
    EXPECT_EQ(Ingame().CurrentLevel(), 7);
    Ingame().CompletedLevel();
    EXPECT_EQ(store.GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 0), 3);
}

TEST_F(IngameFlow, AFreshInstallPlaysLevelOneAndAStateWrittenTwiceRaisesOnce) {
    int raised = 0;
    // Subscribed before the scene loads, so the change into play at the start is counted: one for
    // that, a second for the first GameOver.
    auto token = IngameManager::IngameStateChanged(engine).Subscribe([&](IngameState) { ++raised; });
    StartPlaying(PlainLevel(12));
    EXPECT_EQ(Ingame().CurrentLevel(), 1);
    EXPECT_EQ(raised, 1);
    Ingame().GameOver();
    Ingame().GameOver();  // the sound and the screen still follow, the event does not
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(Audio().CountOf(platform::AudioEvent::Type::OneShot, "levelFailed"), 2u);
    // The handler holds a reference to the local `raised`, so it has to go before the test body
    // ends; the engine outlives both.
    IngameManager::IngameStateChanged(engine).Unsubscribe(token);
}

// What the store holds when the play scene starts, the level it plays and what completing it stores.
struct StoredLevelCase {
    const char* name;
    std::optional<int> stored;  // nothing: a fresh install
    int played;
    int storedAfterCompletion;
};

// gtest finds this by argument-dependent lookup, so it must stay in the type's namespace; failures
// then show the case name instead of raw bytes.
void PrintTo(const StoredLevelCase& c, std::ostream* os) { *os << c.name; }

class IngameStoredLevel : public IngameFlow, public ::testing::WithParamInterface<StoredLevelCase> {};

TEST_P(IngameStoredLevel, PlaysTheSavedLevelWithinRangeAndCompletingItStoresTheNext) {
    const StoredLevelCase& c = GetParam();
    if (c.stored) store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, *c.stored);
    StartPlaying(PlainLevel(12));
    EXPECT_EQ(Ingame().CurrentLevel(), c.played);
    Ingame().CompletedLevel();
    EXPECT_EQ(store.GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 0), c.storedAfterCompletion);
}

// Values below 1 play level 1 and store 2. INT_MAX is cut to the last level, and completing that
// stores the same level again, so the entry does not pass the end.
INSTANTIATE_TEST_SUITE_P(Stored, IngameStoredLevel,
                         ::testing::Values(StoredLevelCase{"FreshInstall", std::nullopt, 1, 2},
                                           StoredLevelCase{"Zero", 0, 1, 2}, StoredLevelCase{"MinusFive", -5, 1, 2},
                                           StoredLevelCase{"IntMax", INT_MAX, SavedProgress::kLastLevel,
                                                           SavedProgress::kLastLevel}),
                         [](const auto& p) { return std::string(p.param.name); });

// Who has a stored name and what a completed level then sends to the online board.
struct BoardEntryCase {
    const char* name;
    const char* storedName;
    // 0 leaves the saved level in play; 9 makes it a testing level, which sends nothing even with
    // a name stored.
    int testingLevel;
    std::vector<std::string> sent;  // paths after the board's address
};

void PrintTo(const BoardEntryCase& c, std::ostream* os) { *os << c.name; }

class IngameBoardEntry : public IngameFlow, public ::testing::WithParamInterface<BoardEntryCase> {};

TEST_P(IngameBoardEntry, ACompletedLevelSendsTheNewSavedLevelOnlyForARegisteredPlayer) {
    const BoardEntryCase& c = GetParam();
    const platform::ScriptedHttpClient& net = kxtest::UseScriptedBoard(engine);
    store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 6);
    if (*c.storedName) store.SetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME, c.storedName);
    StartPlaying(PlainLevel(12), [&](IngameManager& m) { m.testingLevel = c.testingLevel; });
    EXPECT_TRUE(net.Requests().empty()) << "playing sends nothing";
    Ingame().CompletedLevel();
    std::vector<std::string> sent;
    for (const std::string& url : net.Requests()) sent.push_back(url.substr(kxtest::TestBoard().address.size()));
    EXPECT_EQ(sent, c.sent);
}

// The registered case starts from saved level 6, so the path ends in 7, the newly saved level, and
// the space in the name travels as a plus sign.
INSTANTIATE_TEST_SUITE_P(
    Board, IngameBoardEntry,
    ::testing::Values(BoardEntryCase{"Registered", "Ann Lee", 0, {"/lb/" + kxtest::TestBoard().privateCode + "/add-pipe/Ann+Lee/7"}},
                      BoardEntryCase{"NoName", "", 0, {}}, BoardEntryCase{"TestingLevel", "Ann Lee", 9, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(IngameFlow, EveryTenthLandingSweepsTheNextGroundColourForwardFromTheRear) {
    StartPlaying(PlainLevel(40), [](IngameManager& m) {
        m.listGroundColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    });
    const int start = Ingame().GroundColorsIndex();
    for (int i = 0; i < 9; ++i) Ingame().CountPlayerJump();
    EXPECT_EQ(Ingame().GroundColorsIndex(), start);
    Ingame().CountPlayerJump();
    const int next = (start + 1) % 3;
    EXPECT_EQ(Ingame().GroundColorsIndex(), next);
    const glm::vec4 target = Ingame().listGroundColors[static_cast<size_t>(next)];
    // Platforms by z: the k-th starts fading after k × 0.1 s and takes 0.2 s.
    std::vector<PlatformController*> byZ;
    for (auto& p : PoolManager::Instance()->listPlatformController)
        if (p->Owner().ActiveSelf()) byZ.push_back(p.Get());
    std::sort(byZ.begin(), byZ.end(),
              [](auto* a, auto* b) { return a->transform().Position().z < b->transform().Position().z; });
    ASSERT_GE(byZ.size(), 3u);
    Ticks(13);  // 0.217 s: the rearmost is done, the second is half-way, the third has just begun
    EXPECT_EQ(byZ[0]->Material()->color, target);
    EXPECT_NE(byZ[1]->Material()->color, target);
    EXPECT_NE(byZ[2]->Material()->color, target);
    // 73 frames in all, about 1.22 s: by the timing above, platforms up to k = 10 are done, since
    // that one ends at 10 × 0.1 + 0.2 = 1.2 s.
    Ticks(60);
    for (auto* p : byZ) EXPECT_EQ(p->Material()->color, target);
    // Twenty more landings are two more steps; with the first that makes three, a full round of
    // three colours.
    for (int i = 0; i < 20; ++i) Ingame().CountPlayerJump();
    EXPECT_EQ(Ingame().GroundColorsIndex(), start) << "the cycle wraps after the last colour";
}

TEST_F(IngameFlow, DraggingMovesTheCharacterSidewaysByTheFingersWorldDistance) {
    StartPlaying(PlainLevel(12));
    HoldTheCamera();
    const float x0 = Player().transform().Position().x;
    engine.PushPointerEvent({platform::PointerEvent::Type::Press, ScreenOfWorldX(1.0f)});
    engine.Tick(kDt);
    EXPECT_FLOAT_EQ(Player().transform().Position().x, x0) << "the press frame moves nothing";
    engine.PushPointerEvent({platform::PointerEvent::Type::Move, ScreenOfWorldX(3.0f)});
    engine.Tick(kDt);
    const float right = Player().transform().Position().x - x0;
    // The finger went from world x 1 to 3, and the character follows at a factor of 30 per second:
    // 2 × 30 / 60 = 1 unit in this frame.
    EXPECT_NEAR(right, 2.0f * 30.0f * kDt, 1e-3f);
    engine.Tick(kDt);  // holding still moves nothing
    EXPECT_NEAR(Player().transform().Position().x - x0, right, 1e-4f);
    engine.PushPointerEvent({platform::PointerEvent::Type::Move, ScreenOfWorldX(1.0f)});
    engine.Tick(kDt);
    EXPECT_NEAR(Player().transform().Position().x - x0, 0.0f, 2e-3f) << "dragging back moves it left as far";
}

TEST_F(IngameFlow, SteeringPastTheTilesMakesTheCharacterFall) {
    StartPlaying(PlainLevel(12));
    HoldTheCamera();
    engine.PushPointerEvent({platform::PointerEvent::Type::Press, ScreenOfWorldX(0.0f)});
    engine.Tick(kDt);
    // Ten moves of one unit, one per frame, each worth 30 / 60 = 0.5, add up to about 5 units,
    // well past the 2.5 checked below.
    for (int i = 1; i <= 10; ++i) {
        engine.PushPointerEvent({platform::PointerEvent::Type::Move, ScreenOfWorldX(static_cast<float>(i))});
        engine.Tick(kDt);
    }
    EXPECT_GT(Player().transform().Position().x, 2.5f) << "off the one-tile platforms";
    TickUntil([&] { return Player().GetPlayerState() == PlayerState::Player_Died; });
    // Front, not back: the fall has to be the first one-shot of the run, ahead of whatever the
    // ending plays after it.
    EXPECT_EQ(OneShots().front(), "playerFalled");
}

TEST_F(IngameFlow, TheCharacterLeavesTheStateEventWithItsSceneWhileTheSurvivingAdPolicyStays) {
    const size_t before = IngameManager::IngameStateChanged(engine).Count();
    StartPlaying(PlainLevel(12));
    EXPECT_EQ(IngameManager::IngameStateChanged(engine).Count(), before + 2) << "the character and the ad policy";
    engine.LoadScene("Ingame");  // a replay builds the scene anew
    // A character of the replaced scene that stayed subscribed would make this before + 3.
    EXPECT_EQ(IngameManager::IngameStateChanged(engine).Count(), before + 2);
    // Switching the character off is enough to end its subscription; the one left is the ad
    // policy's.
    Player().Owner().SetActive(false);
    EXPECT_EQ(IngameManager::IngameStateChanged(engine).Count(), before + 1);
}

}  // namespace
