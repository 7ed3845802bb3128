// The character carousel: row layout, swipe, scale by depth and the snap to the nearest character.
#include "presentation/CharacterManager.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/GameScreens.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiScaler.h"
#include "platform/ui/UiSystem.h"
#include "services/CharacterContainer.h"
#include "services/CharacterInforController.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

namespace Drovane {

// Static and keyed to the engine, so a listener can subscribe with no carousel at hand.
CharacterManager::FrontCharacterEvent& CharacterManager::FrontCharacterChanged(platform::Engine& engine) {
    return engine.Instances().Value<FrontCharacterEvent>();
}

// Linear in the distance from depth 0 and equal on both sides. With space 20 and scale 1.25, z = 5
// or -5 gives 1 + 0.25 * 0.5 = 1.125, and from 10 outwards the result is 1. A zero space fails the
// comparison and gives 1, so nothing is divided by zero.
float CharacterManager::ScaleAtDepth(float z, float space, float scale) {
    const float d = std::abs(z);
    const float h = space * 0.5f;
    return d < h ? 1.0f + (scale - 1.0f) * (1.0f - d / h) : 1.0f;
}

void CharacterManager::OnStarted() {
    platform::Time::SetTargetFrameRate(60);
    if (GameScreens* screens = GameScreens::Find(Owner().GetEngine())) screens->OnShowView(CHARACTER_VIEW);

    const ServicesManager* services = ServicesManager::Instance();
    const CharacterContainer* roster = services ? services->GetCharacterContainer() : nullptr;
    // With no roster nothing is laid out and no front is reported; OnUpdate then runs over an
    // empty list.
    if (!roster || roster->CharacterInforControllers().empty()) return;
    // Needed before the loop, since each clone's depth is counted from this index.
    currentCharacterIndex = roster->SelectedIndexInRoster();

    platform::Engine& engine = Owner().GetEngine();
    const auto& records = roster->CharacterInforControllers();
    listCharacterInforController.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        const CharacterInforController* record = records[i].Get();
        if (!record) continue;
        // The clone's created step stores a free character unlocked and colours the lock state.
        platform::GameObject* clone =
            engine.Instantiate(record->Owner(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* instance = clone->GetComponent<CharacterInforController>();
        instance->SetSequenceNumber(static_cast<int>(i));
        clone->transform().SetLocalScale(glm::vec3(1.0f));
        // With spacing 20 and index 2 selected, record 0 stands at -40, record 2 at 0 and record 3
        // at 20. The index is cast to int first because an unsigned difference would wrap for
        // records before the selected one.
        clone->transform().SetPosition(
            {0.0f, 0.0f, characterSpace * static_cast<float>(static_cast<int>(i) - currentCharacterIndex)});
        listCharacterInforController.emplace_back(instance);
    }
    // The cast turns a negative index into a huge one, so this single test covers both ends of the
    // list.
    if (static_cast<size_t>(currentCharacterIndex) >= listCharacterInforController.size()) return;
    currentCharacterController = listCharacterInforController[static_cast<size_t>(currentCharacterIndex)];
    if (CharacterInforController* front = currentCharacterController.Get())
        front->transform().SetLocalScale(glm::vec3(characterScale));
    // The first report comes without any swipe, so listeners learn the starting character.
    ReportFront();
}

// One gesture runs through press, hold and release, sharing the last sample and the two flags.
// While isSnaping is set all three branches are shut, so a finger cannot push the row against the
// running snap.
void CharacterManager::OnUpdate() {
    const glm::vec2 pointer = platform::UiScaler::PointerPosition();
    const double now = platform::Time::GameTime();
    if (platform::Input::PointerPressed() && !isSnaping) {
        const platform::UiSystem* ui = platform::UiSystem::Find();
        // Decided once per press and kept until the next one, so letting go of a button neither
        // ticks nor snaps the row.
        isClickedOnButton = ui && ui->CurrentSelected();
        firstTouchPos = pointer;
        firstTouchTime = now;
    } else if (platform::Input::PointerHeld() && !isSnaping && !isClickedOnButton) {
        const float diff = firstTouchPos.x - pointer.x;
        // Below the threshold the sample is not renewed, so slow travel adds up: at threshold 5,
        // two frames of 3 units each scroll on the second with 6.
        if (std::abs(diff) > swipeThresholdX) {
            // A finger moving right pushes the row towards positive depth.
            const float direction = diff < 0.0f ? 1.0f : -1.0f;
            // The times are subtracted as doubles and only the small difference is narrowed. For
            // example, 20 units in 0.02 s give 100, which the default factor turns into 25 depth
            // units per second, or 0.5 in a 0.02 s frame.
            const float speed = std::abs(diff) / static_cast<float>(now - firstTouchTime) / 10.0f;
            MoveRow(direction * speed * scrollSpeedFactor * platform::Time::DeltaTime());
            firstTouchPos = pointer;
            firstTouchTime = now;
        }
    }

    if (platform::Input::PointerReleased() && !isSnaping && !isClickedOnButton) {
        if (ServicesManager* services = ServicesManager::Instance())
            if (SoundManager* sound = services->GetSoundManager()) sound->PlaySound(SoundId::Tick);
        // Set before the routine starts and cleared at its end, so only one snap runs at a time.
        isSnaping = true;
        CharacterInforController* nearest = nullptr;
        for (const auto& ref : listCharacterInforController) {
            CharacterInforController* c = ref.Get();
            // The strict comparison leaves a tie to the earlier one in the list: with two at -10
            // and 10, the one met first wins.
            if (c && (!nearest || std::abs(c->transform().Position().z) < std::abs(nearest->transform().Position().z)))
                nearest = c;
        }
        // The opposite of the nearest depth brings it to 0: one at -6 needs the row moved by 6. An
        // empty row gives 0, which the routine takes as nothing to move.
        const float snapDistance = nearest ? -nearest->transform().Position().z : 0.0f;
        // A drag that falls back to the same character raises no event. A change is reported
        // before the row starts to move, not when it arrives.
        if (nearest && nearest != currentCharacterController.Get()) {
            currentCharacterController = platform::Ref<CharacterInforController>(nearest);
            ReportFront();
        }
        StartRoutine(CRSnapAndRotate(snapDistance));
    }
}

// Speed follows from the distance, so short and long snaps take the same time: 6 units in 0.3 s is
// 20 per second, or 0.4 in a 0.02 s frame.
platform::Routine CharacterManager::CRSnapAndRotate(float snapDistance) {
    const float total = std::abs(snapDistance);
    // A zero distance would make the sign below a division by zero; it goes straight to clearing
    // the flag.
    if (total > 0.0f) {
        const float speed = total / snapingCharacterTime;
        const float sign = snapDistance / total;
        float moved = 0.0f;
        while (std::abs(moved) < total) {
            const float remaining = total - std::abs(moved);
            float step = sign * speed * platform::Time::DeltaTime();
            // The last step takes exactly what is left; a float crumb of a step is no step of its own.
            if (std::abs(step) >= remaining || remaining - std::abs(step) <= total * 1e-6f) step = sign * remaining;
            MoveRow(step);
            // After the last step the sum is set to the exact total, since adding up rounded steps
            // could fall just short and keep the loop running.
            moved = std::abs(step) == remaining ? sign * total : moved + step;
            co_await platform::WaitFrame{};
        }
    }
    // Reached with or without movement; input stays blocked until this line runs.
    isSnaping = false;
}

// Shared by drag and snap. The move comes first because the scale is worked out from the new
// depth, so size and place agree in every frame.
void CharacterManager::MoveRow(float dz) {
    for (const auto& ref : listCharacterInforController)
        if (CharacterInforController* c = ref.Get()) {
            c->MoveByVector({0.0f, 0.0f, dz});
            c->transform().SetLocalScale(
                glm::vec3(ScaleAtDepth(c->transform().Position().z, characterSpace, characterScale)));
        }
}

void CharacterManager::ReportFront() {
    FrontCharacterChanged(Owner().GetEngine()).Raise(currentCharacterController.Get());
}

}  // namespace Drovane
