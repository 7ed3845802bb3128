// The character's bounce, steering and landing check, its deaths and its revive.
#include "player/PlayerController.h"

#include <array>
#include <cmath>

#include "core/GameScreens.h"
#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "core/TankSection.h"
#include "core/Utilities.h"
#include "course/GroundController.h"
#include "course/ObstacleController.h"
#include "course/PoolManager.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "presentation/CameraController.h"
#include "presentation/EffectManager.h"
#include "services/CharacterContainer.h"
#include "services/CharacterInforController.h"
#include "services/ServicesManager.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"

namespace Drovane {

namespace {

// A vector too short to have a direction becomes zero instead of being normalised.
glm::vec3 UnitOrZero(const glm::vec3& v) {
    const float len = glm::length(v);
    return len <= 0.00001f ? glm::vec3(0.0f) : v / len;
}

// Null while there is no services manager, so callers must test the result before using it.
SoundManager* Sound() {
    ServicesManager* services = ServicesManager::Instance();
    return services ? services->GetSoundManager() : nullptr;
}

void Play(SoundId id) {
    if (SoundManager* sound = Sound()) sound->PlaySound(id);
}

// The picture a later share sends is the screen at the moment the level ends.
void TakeScreenshot() {
    // Does nothing when the services or their share manager are absent, so ending a level does not
    // depend on them.
    if (ServicesManager* services = ServicesManager::Instance())
        if (ShareManager* share = services->GetShareManager()) share->CreateScreenshot();
}

}  // namespace

platform::Event<PlayerState>& PlayerController::PlayerStateChanged(platform::Engine& engine) {
    return engine.Instances().Value<platform::Event<PlayerState>>();
}

glm::vec3 PlayerController::CalculateQuadraticBezierPoint(float t, const glm::vec3& from, const glm::vec3& middle,
                                                          const glm::vec3& to) {
    return Utilities::QuadraticBezierPoint(t, from, middle, to);
}

// Paired with the unregistering in OnDestroyed, so the singleton does not point at a destroyed
// character.
void PlayerController::OnCreated() { RegisterInstance(this); }

void PlayerController::OnDestroyed() { UnregisterInstance(this); }

void PlayerController::OnEnabled() {
    // The handler captures this, so the token is kept for OnDisabled to unsubscribe with; a
    // subscription left behind would call into a disabled or destroyed character.
    ingameSubscription_ = IngameManager::IngameStateChanged(Owner().GetEngine()).Subscribe([this](IngameState s) {
        OnIngameStateChanged(s);
    });
}

void PlayerController::OnDisabled() {
    IngameManager::IngameStateChanged(Owner().GetEngine()).Unsubscribe(ingameSubscription_);
}

// Setting the current state again raises nothing. The field changes before the event goes out, so
// a handler that reads the state back sees the new one.
void PlayerController::SetPlayerState(PlayerState state) {
    if (state == playerState_) return;
    playerState_ = state;
    PlayerStateChanged(Owner().GetEngine()).Raise(state);
}

void PlayerController::OnStarted() {
    SetPlayerState(PlayerState::Player_Prepare);
    // Dress the character in the selected look from the roster.
    if (ServicesManager* services = ServicesManager::Instance())
        if (CharacterContainer* roster = services->GetCharacterContainer())
            if (const CharacterInforController* look = roster->SelectedCharacter()) {
                if (platform::MeshRenderer* r = meshRenderer.Get()) {
                    if (look->CharacterMesh()) r->mesh = look->CharacterMesh();
                    if (look->CharacterMaterial()) r->SetSharedMaterial(look->CharacterMaterial());
                }
                // The collider takes the bounds of the selected mesh so its size matches the look;
                // without a mesh it keeps its authored size.
                if (platform::BoxCollider* c = meshCollider.Get())
                    if (look->CharacterMesh())
                        c->SetFromBounds(look->CharacterMesh()->LocalBounds().min,
                                         look->CharacterMesh()->LocalBounds().max);
            }
    // Steering stays off and physics does not move the body until PlayerLiving starts the bounces.
    isStopControl_ = true;
    if (platform::Rigidbody* rb = playerRigidbody.Get()) rb->SetKinematic(true);
    if (platform::ParticleEffect* e = burnedEffect.Get()) e->Owner().SetActive(false);
    if (platform::ParticleEffect* e = freezedEffect.Get()) e->Owner().SetActive(false);
    // Read after the roster's material is set, so a revive restores the colour of the selected
    // look and not that of the authored material.
    if (platform::MeshRenderer* r = meshRenderer.Get()) originalColor_ = r->Material().color;
}

// Other in-game states are ignored here. The bounce routine is not stopped from outside: it ends
// by itself once it sees that the state is no longer living.
void PlayerController::OnIngameStateChanged(IngameState state) {
    if (state == IngameState::Ingame_Playing)
        PlayerLiving();
    else if (state == IngameState::Ingame_CompleteLevel)
        PlayerCompletedLevel();
}

// Entered at the first start and again after a revive. The state must be living before either
// routine runs, because CRMoveForward leaves at once in any other state.
void PlayerController::PlayerLiving() {
    SetPlayerState(PlayerState::Player_Living);
    IngameManager* ingame = IngameManager::Instance();
    if (ingame && ingame->IsRevived()) {
        StartRoutine(CRHandleActionsAfterRevived());
        return;
    }
    isStopControl_ = false;
    StartRoutine(CRMoveForward());
}

float PlayerController::PointerWorldX() const {
    platform::Camera* camera = platform::Camera::Main();
    const glm::vec2 p = platform::Input::PointerPosition();
    // Without a main camera the result is the raw screen coordinate, not a world one.
    if (!camera) return p.x;
    return camera->ScreenToWorldPoint(glm::vec3(p.x, p.y, 10.0f)).x;
}

// Steering writes only x, while CRMoveForward writes y and z and keeps the current x, so the two
// can move the same transform in one frame without undoing each other.
void PlayerController::OnUpdate() {
    if (playerState_ != PlayerState::Player_Living || isStopControl_) return;
    // The press frame only records where the drag begins, so the character does not jump toward
    // the finger.
    if (platform::Input::PointerPressed()) {
        firstInputX_ = PointerWorldX();
        return;
    }
    if (!platform::Input::PointerHeld()) return;
    const float x = PointerWorldX();
    // The pointer's travel since the previous frame, scaled by speed and frame time. With
    // swipeSpeed 30 and a frame of 1/60 s, a travel of 0.5 moves the character 0.5 * 30 / 60 =
    // 0.25 units.
    const float step = std::fabs(x - firstInputX_) * swipeSpeed * platform::Time::DeltaTime();
    glm::vec3 pos = transform().Position();
    pos.x += x > firstInputX_ ? step : -step;
    transform().SetPosition(pos);
    // Moves the reference along each held frame, so a finger at rest gives a step of zero.
    firstInputX_ = x;
}

// Each pass of the loop is one bounce: build the arc, play one point a frame, then test for
// obstacles, then for ground. The routine goes on only after landing on a tile that is not the
// last; death, a fall, the last tile or a state change ends it.
platform::Routine PlayerController::CRMoveForward() {
    std::vector<glm::vec3> points;  // one list per run, cleared for every arc
    while (playerState_ == PlayerState::Player_Living) {
        points.clear();
        const glm::vec3 s = transform().Position();
        points.push_back(s);
        // Each arc goes 10 units forward and ends at the height where it began, so the bounces do
        // not drift up or down.
        const glm::vec3 t = s + glm::vec3(0.0f, 0.0f, 10.0f);
        // The curve reaches only half the height of its middle point: with bouncingHeight 15 the
        // top of the bounce is 7.5 units above the start.
        const glm::vec3 m = s + (t - s) * 0.5f + glm::vec3(0.0f, 1.0f, 0.0f) * static_cast<float>(bouncingHeight);
        // Without parameters n is 0: the list holds just the start, and the division by n in the
        // loop is never reached.
        const int n = hasPlayerParams_ ? playerParams_.PlayerJumpingPoints() : 0;
        for (int j = 1; j <= n; ++j)
            points.push_back(CalculateQuadraticBezierPoint(static_cast<float>(j) / static_cast<float>(n), s, m, t));
        // The list has n + 1 points with the start included, so this step makes one full turn per
        // arc. For n = 29 that is 30 frames of 12 degrees.
        const float turnStep = 360.0f / static_cast<float>(n + 1);

        for (const glm::vec3& p : points) {
            // Read anew each frame to pick up the steering done since the last one; using p.x
            // would pull the character back to the column where the arc began.
            const glm::vec3 now = transform().Position();
            transform().SetPosition({now.x, p.y, p.z});
            if (platform::MeshRenderer* visual = meshRenderer.Get()) {
                platform::Transform& vt = visual->transform();
                vt.RotateAround(vt.Position(), {1.0f, 0.0f, 0.0f}, turnStep);
            }
            co_await platform::WaitFrame{};
        }
        // The state may have changed during the arc's frames, and a character no longer living
        // must not be tested for a landing or die again.
        if (playerState_ != PlayerState::Player_Living) co_return;

        // Obstacle test first: a tile that carries an obstacle kills even when it is under us.
        std::vector<platform::BoxCollider*>& hits = hits_;
        // The list is a member shared by both queries, so it is emptied before each of them.
        hits.clear();
        if (platform::MeshRenderer* visual = meshRenderer.Get()) {
            const platform::Bounds b = visual->WorldBounds();
            platform::Physics::OverlapBox(visual->transform().Position(), b.Extents(), transform().Rotation(),
                                          obstacleLayerMask, hits);
        }
        // Control goes off before the death is awaited, because in the burning and freezing cases
        // the state stays living for another half second.
        if (!hits.empty()) {
            isStopControl_ = true;
            platform::GameObject& top = hits.front()->transform().Root()->Owner();
            if (ObstacleController* obstacle = top.GetComponent<ObstacleController>()) {
                co_await CRDieByObstacle(obstacle->GetObstacleType());
            }
            co_return;
        }

        hits.clear();
        // The ground box has a fixed size around the root, so the chosen character's mesh does not
        // change how near a tile's edge it can land.
        platform::Physics::OverlapBox(transform().Position(), {0.25f, 0.5f, 0.25f}, glm::quat(1, 0, 0, 0),
                                      groundLayerMask, hits);
        if (hits.empty()) {
            co_await CRFall();
            co_return;
        }

        Play(SoundId::PlayerJumped);
        GroundController* tile = nullptr;
        if (PoolManager* pool = PoolManager::Instance()) tile = pool->FindGroundController(&hits.front()->Owner());
        // If the pool does not know the tile, nothing is saved and the bouncing simply goes on.
        // The saved position is where a revive puts the character; the obstacle test has already
        // returned by then, so a tile that killed is not saved.
        if (tile) {
            tile->OnPlayerJumped();
            savedLastPos_ = tile->transform().Position();
        }
        if (IngameManager* ingame = IngameManager::Instance()) ingame->CountPlayerJump();
        // Checked after the jump is counted, so the last landing counts too. The tank jump writes
        // x itself, hence steering is switched off first.
        if (tile && tile->IsLastGround()) {
            isStopControl_ = true;
            landedOnLastPlatform_ = true;
            StartRoutine(CRJumpToTank());
            co_return;
        }
    }
}

// Spikes and saws kill at once and hide the character; the other types tint it, play their effect
// and kill after half a second. The bounce routine awaits this one, so no new arc begins
// meanwhile.
platform::Routine PlayerController::CRDieByObstacle(ObstacleType type) {
    const bool bursts = type == ObstacleType::SPIKE_OBSTACLE || type == ObstacleType::SAW_OBSTACLE;
    CameraController* camera = cameraController.Get();
    if (bursts) {
        Play(SoundId::PlayerExploded);
        if (platform::MeshRenderer* r = meshRenderer.Get()) r->SetEnabled(false);
        if (camera) camera->StartRoutine(camera->CRShake());
        PlayerDied();
        if (IngameManager* ingame = IngameManager::Instance()) ingame->HandlePlayerDied();
        if (EffectManager* effects = EffectManager::Instance()) {
            // The renderer is only disabled, so its mesh and colour can still be read for the
            // burst; with no renderer the effect gets a null mesh and white.
            platform::MeshRenderer* r = meshRenderer.Get();
            const platform::Material* look = r ? r->DrawnMaterial() : nullptr;
            effects->CreatePlayerObjectExplodeEffect(transform().Position(), r ? r->mesh : nullptr,
                                                     look ? look->color : glm::vec4(1.0f));
        }
        co_return;
    }
    const bool burns = type == ObstacleType::FIRE_OBSTACLE;
    Play(burns ? SoundId::PlayerBurned : SoundId::PlayerFreezed);
    // This tint stays on the material until CRHandleActionsAfterRevived puts originalColor_ back.
    if (platform::MeshRenderer* r = meshRenderer.Get()) r->Material().color = burns ? burnedColor : freezedColor;
    if (platform::ParticleEffect* e = (burns ? burnedEffect : freezedEffect).Get()) {
        e->Owner().SetActive(true);
        e->Play();
    }
    if (camera) camera->StartRoutine(camera->CRShake());
    co_await platform::WaitSeconds(0.5);
    PlayerDied();
    if (IngameManager* ingame = IngameManager::Instance()) ingame->HandlePlayerDied();
}

// Hands the character over to physics, which is why a revive must make the body kinematic again.
platform::Routine PlayerController::CRFall() {
    co_await platform::WaitPhysicsStep{};
    Play(SoundId::PlayerFalled);
    if (platform::Rigidbody* rb = playerRigidbody.Get()) {
        rb->SetKinematic(false);
        // The direction is down and forward at 2 to 1, scaled to length 30: about 26.8 down and
        // 13.4 forward.
        rb->AddImpulse(UnitOrZero(glm::vec3(0, 0, 1) + 2.0f * glm::vec3(0, -1, 0)) * 30.0f);
        rb->AddAngularImpulse({15.0f, 0.0f, 0.0f});
    }
    co_await platform::WaitSeconds(0.5);  // still living and steerable meanwhile
    PlayerDied();
    if (IngameManager* ingame = IngameManager::Instance()) ingame->HandlePlayerDied();
}

// The death routines call this before HandlePlayerDied, so the state is already died when the
// manager is told.
void PlayerController::PlayerDied() {
    SetPlayerState(PlayerState::Player_Died);
    Play(SoundId::PlayerExploded);
    TakeScreenshot();
}

void PlayerController::PlayerCrashed() {
    // Detached first, so the tank's movement no longer carries the character while physics throws
    // it.
    transform().SetParent(nullptr, true);
    if (platform::Rigidbody* rb = playerRigidbody.Get()) {
        rb->SetKinematic(false);
        // Mostly upward: with forward along z, the impulse is about 11.6 up and 2.9 forward.
        rb->AddImpulseAtPosition(UnitOrZero(4.0f * glm::vec3(0, 1, 0) + transform().Forward()) * 12.0f,
                                 transform().Position());
    }
}

void PlayerController::PlayerCompletedLevel() {
    SetPlayerState(PlayerState::Player_CompletedLevel);
    TakeScreenshot();
}

// Started as a routine of its own by the last landing, while the bounce routine ends. The player
// state is not changed here; it becomes completed when the in-game state does.
platform::Routine PlayerController::CRJumpToTank() {
    TankSection* tank = TankSection::Find(Owner().GetEngine());
    if (!tank) co_return;  // a scene without a tank ends the level's play at the last platform
    constexpr int kArcSteps = 40;
    // A fixed array in the routine's frame: the arc is made once a level and takes no heap block.
    std::array<glm::vec3, kArcSteps + 1> points;
    const glm::vec3 s = transform().Position();
    const glm::vec3 e = tank->PlayerPosition();
    points[0] = s;
    const glm::vec3 m = s + (e - s) * 0.5f + glm::vec3(0.0f, 1.0f, 0.0f) * static_cast<float>(bouncingHeight);
    for (int j = 1; j <= kArcSteps; ++j)
        points[static_cast<size_t>(j)] =
            CalculateQuadraticBezierPoint(static_cast<float>(j) / static_cast<float>(kArcSteps), s, m, e);
    // 41 points at about 8.8 degrees each make one full turn.
    const float turnStep = 360.0f / static_cast<float>(kArcSteps + 1);

    // Unlike the bounces, x follows this arc too: the seat need not be in line with the last tile.
    for (const glm::vec3& p : points) {
        transform().SetPosition(p);
        if (platform::MeshRenderer* visual = meshRenderer.Get()) {
            platform::Transform& vt = visual->transform();
            vt.RotateAround(vt.Position(), {1.0f, 0.0f, 0.0f}, turnStep);
        }
        co_await platform::WaitFrame{};
    }

    // Sink into the seat while the visual keeps its height, then ride along with the tank.
    transform().SetPosition(transform().Position() + glm::vec3(0.0f, -1.5f, 0.0f));
    // The root went down by 1.5, so the child goes up by the same amount. Clearing its angles
    // removes what rounding left of the turn.
    if (platform::MeshRenderer* visual = meshRenderer.Get()) {
        platform::Transform& vt = visual->transform();
        vt.SetLocalPosition(vt.LocalPosition() + glm::vec3(0.0f, 1.5f, 0.0f));
        vt.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
    // The tank is looked up again because many frames have passed since the first lookup.
    if (TankSection* seated = TankSection::Find(Owner().GetEngine())) transform().SetParent(&seated->transform(), true);

    co_await platform::WaitSeconds(0.5f);
    if (GameScreens* screens = GameScreens::Find(Owner().GetEngine())) screens->EnableUpgradePanel();
}

// Undoes what any of the deaths left behind: hidden mesh, tint, running effect, tumbling body.
// Bouncing starts again after half a second.
platform::Routine PlayerController::CRHandleActionsAfterRevived() {
    if (platform::MeshRenderer* r = meshRenderer.Get()) {
        r->SetEnabled(true);
        r->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        r->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        r->Material().color = originalColor_;
    }
    // Physics must let go before the position is set, or it would go on moving the character from
    // there.
    if (platform::Rigidbody* rb = playerRigidbody.Get()) rb->SetKinematic(true);
    transform().SetPosition(savedLastPos_);
    transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    transform().SetForward({0.0f, 0.0f, 1.0f});
    if (platform::ParticleEffect* e = burnedEffect.Get()) e->Owner().SetActive(false);
    if (platform::ParticleEffect* e = freezedEffect.Get()) e->Owner().SetActive(false);
    co_await platform::WaitSeconds(0.5);
    isStopControl_ = false;
    StartRoutine(CRMoveForward());
}

}  // namespace Drovane
