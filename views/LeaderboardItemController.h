// One row of the leaderboard screen: the rank and name, and the level, coloured by rank.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace platform {
class UiLabel;
}  // namespace platform

namespace Drovane {

class LeaderboardParams;

// Cloned by the leaderboard screen as the list grows and reused on every later showing, always for
// the same rank, so the colours of the first five ranks never need undoing.
class LeaderboardItemController : public platform::Behaviour<LeaderboardItemController> {
public:
    // --- Authored elements ---
    platform::Ref<platform::UiLabel> usernameText;  // "#", the rank, ". " and the name
    platform::Ref<platform::UiLabel> levelText;     // "Level: " and the level

    // The colour of ranks 1 to 5 (red, yellow, blue, green, magenta); false from rank 6 on.
    static bool RankColor(int indexRank, glm::vec4& color);

    // Scale 1, both labels written, and both coloured when the rank has a colour of its own.
    void OnSetup(int indexRank, const LeaderboardParams& data);
};

}  // namespace Drovane
