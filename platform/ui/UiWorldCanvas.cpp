// World canvases joining the UI system.
#include "platform/ui/UiWorldCanvas.h"

#include "platform/ui/UiSystem.h"

namespace platform {

void UiWorldCanvas::OnEnabled() { UiSystem::Get().AddWorld(this); }

void UiWorldCanvas::OnDisabled() {
    if (UiSystem* ui = UiSystem::Find()) ui->RemoveWorld(this);
}

}  // namespace platform
