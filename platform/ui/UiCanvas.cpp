// Canvases joining the UI system.
#include "platform/ui/UiCanvas.h"

#include "platform/ui/UiSystem.h"

namespace platform {

void UiCanvas::OnCreated() { creationNumber_ = UiSystem::Get().NextCreationNumber(); }

void UiCanvas::OnEnabled() { UiSystem::Get().Add(this); }

void UiCanvas::OnDisabled() {
    if (UiSystem* ui = UiSystem::Find()) ui->Remove(this);
}

}  // namespace platform
