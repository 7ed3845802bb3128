// A leaderboard row's texts and rank colour.
#include "views/LeaderboardItemController.h"

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "services/LeaderboardManager.h"

namespace Drovane {

// Fills one leaderboard row from its rank and player data; RankColor supplies a colour for ranks 1
// to 5, and other ranks keep the colour their labels already have.
bool LeaderboardItemController::RankColor(int indexRank, glm::vec4& color) {
    static const glm::vec4 kColors[] = {
        {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f},
        {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f},
        {1.0f, 0.0f, 1.0f, 1.0f},
    };
    // The bounds match the table's five entries: rank 1 reads index 0, rank 5 index 4. A refused
    // rank leaves `color` untouched.
    if (indexRank < 1 || indexRank > 5) return false;
    color = kColors[indexRank - 1];
    return true;
}

void LeaderboardItemController::OnSetup(int indexRank, const LeaderboardParams& data) {
    if (auto* rect = Owner().GetComponent<platform::UiRect>()) rect->localScale = glm::vec3(1.0f);
    platform::UiLabel* name = usernameText.Get();
    platform::UiLabel* level = levelText.Get();
    if (name) name->SetText("#" + std::to_string(indexRank) + ". " + data.Username());
    if (level) level->SetText("Level: " + std::to_string(data.Level()));
    glm::vec4 color;
    // Without a rank colour, `color` was never assigned and must not reach the labels.
    if (!RankColor(indexRank, color)) return;
    if (name) name->color = color;
    if (level) level->color = color;
}

}  // namespace Drovane
