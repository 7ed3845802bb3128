// Component state shared by every behaviour: switches, routines and delayed calls.
#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"

namespace platform {

// Forwards routines and delayed calls to the scheduler of the owner's engine, and turns the
// enabled switch into lifecycle hooks through Engine::SetComponentLive. Starting, stopping and
// invoking do nothing while there is no owner.
bool RoutineHandle::IsRunning() const { return Engine::HasCurrent() && Engine::Current().Scheduler().IsRunning(*this); }

Component::Component(const Component& other) : enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::IsActiveAndEnabled() const { return !destroyed_ && enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new value is stored even when no hook can run now; IsActiveAndEnabled reads it when the
    // engine later decides whether to enable the component.
    if (!owner_ || destroyed_ || !created_ || !owner_->ActiveInHierarchy()) return;
    owner_->engine_.SetComponentLive(this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed_ || !owner_ || !owner_->ActiveInHierarchy()) return {};
    return owner_->engine_.Scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (owner_) owner_->engine_.Scheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    if (owner_) owner_->engine_.Scheduler().StopAll(this);
}

int Component::RoutineCount() const { return taskCount_; }

void Component::Invoke(std::function<void()> fn, float seconds) {
    // Unlike StartRoutine, this accepts an inactive object, so a call can be scheduled while the
    // component is switched off.
    if (destroyed_ || !owner_) return;
    owner_->engine_.Scheduler().Invoke(this, std::move(fn), seconds);
}

void Component::CancelInvoke() {
    if (owner_) owner_->engine_.Scheduler().CancelInvokes(this);
}

int Component::PendingInvokeCount() const { return invokeCount_; }

}  // namespace platform
