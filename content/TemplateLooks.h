// The parts of the obstacle and pickup templates that only the drawing reads: tall flames, glints, a big blade, glows.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace Drovane {

// Each call adds parts without colliders below a template, so every box the rules measure stays as it was;
// the parts move through LookMotion, on game time alone.
class TemplateLooks {
public:
    // Width of a tile label's plate in world units (its canvas is 4 units across, the plate inset on it).
    static constexpr float kPlateWidth = 3.125f;

    // Three tall licks of flame over the fire's own flickering frames, each swaying and glowing on its own beat.
    static void DressFire(platform::Engine& engine, platform::GameObject& fire);
    // A glint that swells and fades on the tallest crystal's tip.
    static void DressIce(platform::Engine& engine, platform::GameObject& ice);
    // The blade's drawing, a part of its own below the blade (which keeps only its hit box), seen spinning
    // several times as fast as the blade turns, always the same way.
    static void DressSawBlade(platform::Engine& engine, platform::GameObject& blade);
    // A bright halo round the booster's plate (`label`, the object of its text and plate), breathing with it.
    static void DressBooster(platform::Engine& engine, platform::GameObject& label);
    // A slower, dark violet halo round a trap's plate, a shadow throbbing under it: it reads apart from a
    // booster's bright glow and from a plain point, which has neither.
    static void DressTrap(platform::Engine& engine, platform::GameObject& label);
};

}  // namespace Drovane
