// The home scene: saved level on a fresh device, the home screen, and the hop-and-somersault loop.
#include "presentation/HomeManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/GameScreens.h"
#include "core/PlayerPrefsKeys.h"
#include "core/Utilities.h"
#include "platform/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "services/CharacterContainer.h"
#include "services/CharacterInforController.h"
#include "services/ServicesManager.h"

namespace Drovane {

// Runs the home scene as one endless routine. OnCreated seeds the saved level, then OnStarted
// dresses the character, notes the landing square's height and starts CRJumpCharacter. That loop
// moves the character one curve point per frame and, at each landing, replays the square's fade
// and starts CRBouncePlatform beside the next hop. Hops are counted in frames while the bounce
// runs on seconds, so their relative timing depends on the frame rate.
glm::vec3 HomeManager::CalculateQuadraticBezierPoint(float t, const glm::vec3& from, const glm::vec3& middle,
                                                     const glm::vec3& to) {
    return Utilities::QuadraticBezierPoint(t, from, middle, to);
}

void HomeManager::OnCreated() {
    if (!platform::PlayerPrefs::HasKey(PlayerPrefsKeys::PPK_SAVED_LEVEL))
        platform::PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 1);
}

void HomeManager::OnStarted() {
    platform::Time::SetTargetFrameRate(60);
    if (GameScreens* screens = GameScreens::Find(Owner().GetEngine())) screens->OnShowView(HOME_VIEW);

    // The roster limits the stored selection, so an edited store never reads past its end.
    const ServicesManager* services = ServicesManager::Instance();
    const CharacterContainer* roster = services ? services->GetCharacterContainer() : nullptr;
    // With no services, roster or selected character, the slots keep the mesh and material they
    // were authored with.
    if (const CharacterInforController* look = roster ? roster->SelectedCharacter() : nullptr) {
        if (platform::MeshRenderer* slot = meshFilter.Get()) slot->mesh = look->CharacterMesh();
        if (platform::MeshRenderer* renderer = meshRenderer.Get())
            renderer->SetSharedMaterial(look->CharacterMaterial());
    }

    if (SquareFadeController* square = squareEffectController.Get()) {
        // Read before the first landing, because ScaleAndFadeOut later lifts the square and
        // parents it to the platform.
        squareRestY_ = square->transform().Position().y;
        square->Owner().SetActive(false);
    }
    StartRoutine(CRJumpCharacter());
}

platform::Routine HomeManager::CRJumpCharacter() {
    std::vector<glm::vec3> positions;
    positions.reserve(kHopPositions);
    while (Owner().ActiveSelf()) {
        platform::MeshRenderer* renderer = meshRenderer.Get();
        if (!renderer) co_return;
        const glm::vec3 from = renderer->transform().Position();
        positions.assign(1, from);
        // The curve passes only halfway to its middle point: at t = 0.5 the weights are 0.25, 0.5
        // and 0.25, so the top is 7.5 above take-off.
        const glm::vec3 middle = from + glm::vec3(0.0f, kHopMiddleHeight, 0.0f);
        for (int j = 1; j < kHopPositions; ++j)
            positions.push_back(CalculateQuadraticBezierPoint(
                static_cast<float>(j) / static_cast<float>(kHopPositions - 1), from, middle, from));
        // 360 / 61 is about 5.9 degrees. The turn is applied at every position, the take-off point
        // included, so the steps add up to one full turn.
        const float stepAngle = 360.0f / static_cast<float>(positions.size());

        for (const glm::vec3& p : positions) {
            // Looked up again after every wait, as the renderer may have gone in between.
            if ((renderer = meshRenderer.Get()) == nullptr) co_return;
            renderer->transform().SetPosition(p);
            // The pivot is the character's own position, so this changes its orientation and
            // leaves it on the curve.
            renderer->transform().RotateAround(p, glm::vec3(1.0f, 0.0f, 0.0f), stepAngle);
            co_await platform::WaitFrame{};
        }

        // Landing. The square is put on the platform's top under the character each time, so it
        // does not creep upwards by the fade's lift hop after hop.
        platform::GameObject* platformObject = platformTrans.Get();
        if (SquareFadeController* square = squareEffectController.Get(); square && platformObject) {
            square->Owner().SetActive(true);
            glm::vec3 spot = from;
            spot.y = squareRestY_;
            square->transform().SetPosition(spot);
            square->ScaleAndFadeOut(&platformObject->transform());
        }
        // Not awaited: the bounce lasts about 0.3 s and a hop about 1 s at 60 frames a second, so
        // the platform is back at y0 before the next bounce reads its height.
        StartRoutine(CRBouncePlatform());
    }
}

platform::Routine HomeManager::CRBouncePlatform() {
    platform::GameObject* platformObject = platformTrans.Get();
    if (!platformObject) co_return;
    const float y0 = platformObject->transform().Position().y;
    const float y1 = y0 - kBouncingDepth;
    const platform::ObjectRef target = platformTrans;
    // Only y is written; x and z are read afresh each time, so other movement of the platform is
    // kept.
    auto setHeight = [&target](float y) {
        if (platform::GameObject* o = target.Get()) {
            glm::vec3 p = o->transform().Position();
            p.y = y;
            o->transform().SetPosition(p);
        }
    };
    for (const auto& [a, b] : {std::pair{y0, y1}, std::pair{y1, y0}}) {
        float t = 0.0f;
        while (t < kBouncingTime) {
            t += platform::Time::DeltaTime();
            // The clamp makes a last frame that overshoots kBouncingTime still end on b, first the
            // lowest point and then the starting height.
            setHeight(a + (b - a) * std::clamp(t / kBouncingTime, 0.0f, 1.0f));
            co_await platform::WaitFrame{};
        }
    }
}

}  // namespace Drovane
