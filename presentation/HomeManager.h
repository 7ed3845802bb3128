// The home scene's controller: the selected character hopping with a somersault on its platform.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Handle.h"
#include "presentation/SquareFadeController.h"

namespace Drovane {

// One per home scene. Makes sure a saved level exists, shows the home screen when the scene starts
// and keeps the character hopping on the spot: 61 frames a hop, one full forward turn per hop, the
// scene's own landing square and a platform bounce at every landing.
class HomeManager : public platform::Behaviour<HomeManager> {
public:
    // Hop positions of one hop, the first being the take-off point itself.
    static constexpr int kHopPositions = 61;
    // Height of the hop's Bezier middle point above the take-off point (the top is half of it).
    static constexpr float kHopMiddleHeight = 15.0f;
    // How far the platform sinks at a landing, and the seconds of each half of its bounce.
    static constexpr float kBouncingDepth = 0.5f;
    static constexpr float kBouncingTime = 0.15f;

    // --- Authored fields ---
    platform::ObjectRef platformTrans;                           // the platform landed on; it bounces
    platform::Ref<platform::MeshRenderer> meshFilter;            // slot for the character's mesh
    platform::Ref<platform::MeshRenderer> meshRenderer;          // draws the character; its object hops
    platform::Ref<SquareFadeController> squareEffectController;  // the scene's own landing square

    // The point at t of the quadratic Bezier curve from `from` over `middle` to `to`.
    static glm::vec3 CalculateQuadraticBezierPoint(float t, const glm::vec3& from, const glm::vec3& middle,
                                                   const glm::vec3& to);

    // Stores saved level 1 when the store has none (an existing one is left as it is).
    void OnCreated() override;
    // Asks for 60 frames a second, shows the home screen, dresses the character and starts hopping.
    void OnStarted() override;

    // One hop after another while this manager's object is switched on.
    platform::Routine CRJumpCharacter();
    // The platform sinks by kBouncingDepth and springs back, like a landed-on tile.
    platform::Routine CRBouncePlatform();

private:
    float squareRestY_ = 0.0f;  // the square's authored height, where every landing puts it back
};

}  // namespace Drovane
