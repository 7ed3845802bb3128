// The revive offer: a pulsing revive button, a bar that empties over the wait time and a countdown.
#include "views/ReviveViewController.h"

#include <algorithm>
#include <charconv>

#include <glm/glm.hpp>

#include "core/IngameManager.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "services/AdManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

namespace Drovane {

namespace {

// The shortest decimal form that reads back as the same float: 5 shows "5", 4.5 shows "4.5".
void SetSeconds(const platform::Ref<platform::UiLabel>& label, float seconds) {
    platform::UiLabel* l = label.Get();
    if (!l) return;
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, seconds).ptr;
    l->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

}  // namespace

void ReviveViewController::OnCreated() {
    // Handlers hold a reference, not the pointer: a button that outlived its view then does nothing.
    platform::Ref<ReviveViewController> self(this);
    if (platform::UiButton* button = reviveButton.Get())
        button->AddOnClick([self] {
            if (ReviveViewController* view = self.Get()) view->OnClickReviveButton();
        });
    if (platform::UiButton* button = closeButton.Get())
        button->AddOnClick([self] {
            if (ReviveViewController* view = self.Get()) view->OnClickCloseButton();
        });
}

void ReviveViewController::OnShow() {
    FadeInCanvasGroup(canvasGroup.Get(), 1.0f, 0.0f);
    StartRoutine(CRScaleReviveButton());
    StartRoutine(CRFillOutReviveSlider(0.75f));
    StartRoutine(CRCountDownText(0.75f));
}

void ReviveViewController::OnClose() {
    if (platform::UiGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
    if (platform::UiImage* slider = reviveSlider.Get()) slider->SetFillAmount(1.0f);
    if (platform::UiRect* button = reviveButtonTrans.Get()) button->localScale = glm::vec3(1.0f);
    Owner().SetActive(false);
}

void ReviveViewController::OnClickReviveButton() {
    PlayButtonSound();
    // Nothing else happens here: the advertising policy revives or ends the level when the video closes.
    if (ServicesManager* services = ServicesManager::Instance())
        if (AdManager* ads = services->GetAdManager()) ads->ShowRewardedVideoAd();
}

void ReviveViewController::OnClickCloseButton() {
    PlayButtonSound();
    if (IngameManager* ingame = IngameManager::Instance()) ingame->GameOver();
}

platform::Routine ReviveViewController::CRScaleReviveButton() {
    const glm::vec3 startScale(0.8f);
    const glm::vec3 endScale(1.0f);
    const float scalingTime = 0.5f;
    if (platform::UiRect* button = reviveButtonTrans.Get()) button->localScale = startScale;
    while (Owner().ActiveInHierarchy()) {
        // A linear pulse: grow, then shrink back, each half over scalingTime.
        for (int half = 0; half < 2; ++half) {
            const glm::vec3 from = half == 0 ? startScale : endScale;
            const glm::vec3 to = half == 0 ? endScale : startScale;
            float elapsed = 0.0f;
            while (elapsed < scalingTime) {
                elapsed += platform::Time::DeltaTime();
                const float f = std::min(elapsed / scalingTime, 1.0f);
                platform::UiRect* button = reviveButtonTrans.Get();
                if (!button) co_return;
                button->localScale = f >= 1.0f ? to : from + (to - from) * f;
                co_await platform::WaitFrame{};
            }
        }
    }
}

platform::Routine ReviveViewController::CRFillOutReviveSlider(float delay) {
    IngameManager* ingame = IngameManager::Instance();
    if (!ingame) co_return;
    SetSeconds(countDownText, ingame->ReviveWaitTime());
    co_await platform::WaitSeconds(delay);
    ingame = IngameManager::Instance();
    if (!ingame) co_return;
    const float waitTime = ingame->ReviveWaitTime();
    float elapsed = 0.0f;
    while (elapsed < waitTime) {
        elapsed += platform::Time::DeltaTime();
        if (platform::UiImage* slider = reviveSlider.Get())
            slider->SetFillAmount(1.0f - std::min(elapsed / waitTime, 1.0f));
        co_await platform::WaitFrame{};
    }
    // Closing the view (a paid revive) ends this routine first, so only an unanswered offer gets here.
    if (IngameManager* manager = IngameManager::Instance()) manager->GameOver();
}

platform::Routine ReviveViewController::CRCountDownText(float delay) {
    IngameManager* ingame = IngameManager::Instance();
    if (!ingame) co_return;
    float secondsLeft = ingame->ReviveWaitTime();
    SetSeconds(countDownText, secondsLeft);
    co_await platform::WaitSeconds(delay);
    while (secondsLeft > 0.0f) {
        secondsLeft -= 1.0f;
        co_await platform::WaitSeconds(1.0);
        SetSeconds(countDownText, secondsLeft);
    }
}

}  // namespace Drovane
