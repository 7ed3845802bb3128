// The landing square's widen-and-fade, and its return to the resting state.
#include "presentation/SquareFadeController.h"

#include <algorithm>

#include "core/EasyType.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Drovane {

// Plays one landing effect on a reusable square. ScaleAndFadeOut attaches and resets it, then
// hands over to CRScaleAndFadeOut, which takes the current colour and scale as its starting values
// and puts them back before detaching. The scale must therefore be reset before the routine
// starts, and after SetParent, which may rewrite the local scale to keep the world pose.
void SquareFadeController::ScaleAndFadeOut(platform::Transform* parent) {
    platform::Transform& t = transform();
    t.SetParent(parent, true);
    t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.0f, 0.01f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    // Two fades at once would both write colour and scale, and the older one would switch the
    // square off early.
    StopRoutine(fade_.handle);
    fade_.handle = StartRoutine(CRScaleAndFadeOut());
}

platform::Routine SquareFadeController::CRScaleAndFadeOut() {
    platform::SpriteRenderer* sprite = spriteRenderr.Get();
    const glm::vec4 startColor = sprite ? sprite->color : glm::vec4(1.0f);
    const glm::vec4 endColor(startColor.r, startColor.g, startColor.b, 0.0f);
    const glm::vec3 startScale = transform().LocalScale();
    // The square lies flat, so y keeps its scale.
    const glm::vec3 endScale(kEndScale, startScale.y, kEndScale);

    float t = 0.0f;
    while (t < kFadingTime) {
        t += platform::Time::DeltaTime();
        const float e = std::clamp(EasyType::MatchedLerpType(LerpType::EaseOutQuad, t / kFadingTime), 0.0f, 1.0f);
        if ((sprite = spriteRenderr.Get())) sprite->color = startColor + (endColor - startColor) * e;
        transform().SetLocalScale(startScale + (endScale - startScale) * e);
        co_await platform::WaitFrame{};
    }
    if ((sprite = spriteRenderr.Get())) sprite->color = endColor;

    co_await platform::WaitSeconds(kLingerTime);
    transform().SetLocalScale(startScale);
    if ((sprite = spriteRenderr.Get())) sprite->color = startColor;
    // Detached before switching off, so the resting square no longer depends on the tile it landed
    // on.
    transform().SetParent(nullptr, true);
    Owner().SetActive(false);
}

}  // namespace Drovane
