// The character scene's controller: the roster as a carousel along the depth axis, swiped by one finger.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace Drovane {

class CharacterInforController;

// One per character scene. Clones every roster record at its place in the row, the selected one at
// depth 0, scrolls the row while a finger drags sideways, and on release snaps the nearest character
// to the front at constant speed. The character screen hears who is in front through
// FrontCharacterChanged, raised at the very step the screen must change.
class CharacterManager : public platform::Behaviour<CharacterManager> {
public:
    // The one event of the carousel: the character now in front. One per engine; the screen, built
    // once for the app, stays subscribed.
    struct FrontCharacterEvent : platform::Event<CharacterInforController*> {};
    // The event of `engine`'s app.
    static FrontCharacterEvent& FrontCharacterChanged(platform::Engine& engine);

    // The default depth between neighbours, which the scene's stages follow.
    static constexpr float kDefaultCharacterSpace = 20.0f;

    // --- Authored fields ---
    float characterSpace = kDefaultCharacterSpace;  // depth between neighbours (world units)
    float characterScale = 1.25f;                   // scale of the character at depth 0
    float snapingCharacterTime = 0.3f;              // seconds a snap takes
    float swipeThresholdX = 5.0f;     // finger travel (canvas units) below which a held finger does not scroll
    float scrollSpeedFactor = 0.25f;  // from finger speed to scroll speed

    // --- Run-time state ---
    std::vector<platform::Ref<CharacterInforController>> listCharacterInforController;  // in roster order
    platform::Ref<CharacterInforController> currentCharacterController;                 // the one in front
    glm::vec2 firstTouchPos{0.0f};                                                      // finger at the last sample
    // Game time of the last sample, kept as the clock keeps it: a float loses frames in a long session.
    double firstTouchTime = 0.0;
    int currentCharacterIndex = 0;  // roster index shown first
    bool isSnaping = false;
    bool isClickedOnButton = false;  // the current press began on a UI control

    // Scale of an instance at depth z: grows from 1 at half a spacing to `scale` at depth 0.
    static float ScaleAtDepth(float z, float space, float scale);

    // Asks for 60 frames a second, shows the shop screen, lays out the row and reports the front.
    void OnStarted() override;
    // Reads the primary pointer: press, scroll while held past the threshold, snap on release.
    void OnUpdate() override;

    // Moves the whole row by snapDistance along depth in snapingCharacterTime at constant speed.
    platform::Routine CRSnapAndRotate(float snapDistance);

private:
    void MoveRow(float dz);
    void ReportFront();
};

}  // namespace Drovane
