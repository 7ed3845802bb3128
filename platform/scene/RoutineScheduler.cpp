// Routine bookkeeping: ownership, cancellation and resumption in suspension order.
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>

#include "platform/scene/Component.h"

namespace platform {

namespace {
// Runs routines and delayed calls by parking each one as a Wait entry and walking the entries at
// fixed points of the frame. Start resumes a routine at once; when it awaits, Suspend appends an
// entry stamped with the current frame and game time, and a later Resume pass picks it up. Entries
// are not removed on cancellation: they carry a task generation or a call index that is checked
// when a pass reaches them. BeginFrame has to set the frame and time before the passes of that
// frame run.
constexpr double kDeadlineTolerance = 1e-6;  // 1/60 is not exact in binary
}

RoutineScheduler::~RoutineScheduler() {
    for (RoutineTask& t : tasks_)
        if (t.alive && t.root) {
            // Frames are destroyed directly instead of through FinishTask, so no owner is touched
            // here.
            t.root.destroy();
            t.root = {};
        }
}

// Reuses the most recently finished record first. The generation is left as FinishTask bumped it,
// which keeps handles to the previous routine stale. The deque matters: growing it at the end does
// not move records, and promises and owner lists hold raw pointers to them.
RoutineTask* RoutineScheduler::AllocateTask() {
    RoutineTask* t;
    if (!freeTasks_.empty()) {
        t = freeTasks_.back();
        freeTasks_.pop_back();
    } else {
        tasks_.emplace_back();
        t = &tasks_.back();
        t->index = static_cast<uint32_t>(tasks_.size() - 1);
    }
    t->alive = true;
    t->cancelled = false;
    t->running = 0;
    return t;
}

void RoutineScheduler::Expect(size_t routines) {
    const size_t had = tasks_.size(), want = had + routines;
    for (size_t i = had; i < want; ++i) {
        tasks_.emplace_back();
        tasks_.back().index = static_cast<uint32_t>(i);
    }
    // Under the records already free, lowest index on top: taken after those and in the order that making
    // them on demand would have given.
    freeTasks_.reserve(want);
    // With 3 records made and 2 expected, the front of the free list becomes records 4 and 3.
    // Allocation pops from the back, so it uses up the older free records, then 3, then 4.
    freeTasks_.insert(freeTasks_.begin(), routines, nullptr);
    for (size_t i = 0; i < routines; ++i) freeTasks_[i] = &tasks_[want - 1 - i];
    // At least doubling keeps a series of small calls from reallocating each time: capacity 8 with
    // 9 wanted grows to 16.
    for (auto* list : {&waits_, &physicsWaits_, &endWaits_})
        if (list->capacity() < want) list->reserve(std::max(want, list->capacity() * 2));
}

// Takes over the coroutine frame; an empty routine yields a default handle, whose generation 0
// matches no task.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineTask* t = AllocateTask();
    t->owner = owner;
    t->root = h;
    // Must be set before the first resume, because Suspend finds the task through the promise.
    h.promise().task = t;
    // Link into the owner's list.
    t->prevInOwner = nullptr;
    t->nextInOwner = owner->firstTask_;
    if (owner->firstTask_) owner->firstTask_->prevInOwner = t;
    owner->firstTask_ = t;
    ++owner->taskCount_;
    // Read before resuming: a routine that ends in its first step bumps the generation, so the
    // caller then gets a handle that is already stale.
    const RoutineHandle result{t->index, t->generation};
    Resume(t, h);
    return result;
}

// While running is above zero, Cancel only sets a flag, so the frame is not destroyed beneath its
// own code. The end is judged by the root and not by h, since h may be a nested routine whose
// parent goes on.
void RoutineScheduler::Resume(RoutineTask* t, std::coroutine_handle<> h) {
    ++t->running;
    h.resume();
    --t->running;
    if (t->running == 0 && (t->cancelled || t->root.done())) FinishTask(t);
}

void RoutineScheduler::FinishTask(RoutineTask* t) {
    if (!t->alive) return;
    Component* owner = t->owner;
    if (t->prevInOwner)
        t->prevInOwner->nextInOwner = t->nextInOwner;
    else if (owner)
        owner->firstTask_ = t->nextInOwner;
    if (t->nextInOwner) t->nextInOwner->prevInOwner = t->prevInOwner;
    if (owner) --owner->taskCount_;
    t->prevInOwner = t->nextInOwner = nullptr;
    t->owner = nullptr;
    t->alive = false;
    // Makes outstanding handles and Wait entries for this task stale; 0 is skipped because default
    // handles carry it.
    if (++t->generation == 0) t->generation = 1;
    // The root is copied out and destroyed last. Destructors of the frame's locals may call back
    // into the scheduler, and by then the task is unlinked and its record can be reused.
    auto root = t->root;
    t->root = {};
    freeTasks_.push_back(t);
    // Destroying the root frame destroys any nested routine it was awaiting.
    if (root) root.destroy();
}

void RoutineScheduler::Cancel(RoutineTask* t) {
    if (!t->alive || t->cancelled) return;
    t->cancelled = true;
    // A routine stopped while it runs finishes its current step; the outermost resume ends it.
    if (t->running == 0) FinishTask(t);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.index >= tasks_.size()) return;
    RoutineTask& t = tasks_[handle.index];
    // The generation test keeps an old handle from stopping a later routine that reuses the same
    // record.
    if (t.alive && t.generation == handle.generation) Cancel(&t);
}

void RoutineScheduler::StopAll(Component* owner) {
    // Cancel() may unlink the node; walk with the next pointer taken first.
    for (RoutineTask* t = owner->firstTask_; t;) {
        RoutineTask* next = t->nextInOwner;
        Cancel(t);
        t = next;
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.index >= tasks_.size()) return false;
    const RoutineTask& t = tasks_[handle.index];
    return t.alive && !t.cancelled && t.generation == handle.generation;
}

// A nested routine shares its parent's task, so the entry names the whole routine for cancellation
// while h is the innermost coroutine to resume.
void RoutineScheduler::Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double seconds,
                               ConditionRef cond) {
    RoutineTask* t = h.promise().task;
    if (!t || !t->alive || t->cancelled) return;  // never resumes again
    Wait w;
    w.task = t;
    w.taskGeneration = t->generation;
    w.handle = h;
    w.kind = kind;
    w.frame = frame_;
    w.deadline = gameTime_ + seconds;
    w.condition = cond;
    w.live = true;
    // A wait of zero or less becomes a one-frame wait, so it does not depend on game time
    // advancing.
    if (kind == WaitKind::Seconds && seconds <= 0.0) w.kind = WaitKind::Frame;
    switch (w.kind) {
        case WaitKind::PhysicsStep: physicsWaits_.push_back(w); break;
        case WaitKind::EndOfFrame: endWaits_.push_back(w); break;
        default: waits_.push_back(w); break;
    }
}

// Delayed calls share waits_ with routines, so both run in the order they were queued. The entry's
// task stays null; an invoke index of 0 or more is what marks it as a call.
void RoutineScheduler::Invoke(Component* owner, std::function<void()> fn, double seconds) {
    int index;
    if (!freeInvokes_.empty()) {
        index = freeInvokes_.back();
        freeInvokes_.pop_back();
    } else {
        index = static_cast<int>(invokes_.size());
        invokes_.emplace_back();
    }
    DelayedCall& d = invokes_[static_cast<size_t>(index)];
    d.owner = owner;
    d.ownerId = owner->Id();
    d.fn = std::move(fn);
    d.live = true;
    ++owner->invokeCount_;
    Wait w;
    w.kind = seconds <= 0.0 ? WaitKind::Frame : WaitKind::Seconds;
    w.frame = frame_;
    w.deadline = gameTime_ + seconds;
    w.invoke = index;
    w.live = true;
    waits_.push_back(w);
}

void RoutineScheduler::CancelInvokes(Component* owner) {
    // The count lets owners without pending calls skip the scan of the whole table, so it has to
    // match their live calls.
    if (owner->invokeCount_ == 0) return;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        DelayedCall& d = invokes_[i];
        if (d.live && d.owner == owner) {
            d.live = false;
            d.fn = nullptr;
            d.owner = nullptr;
            freeInvokes_.push_back(static_cast<int>(i));
        }
    }
    owner->invokeCount_ = 0;
    // Their wait entries see a dead call and are dropped.
}

// The remaining entries keep their relative order, which preserves resumption in suspension order.
// Passes call this only after their loop, since erasing earlier would shift the indices being
// walked.
void RoutineScheduler::Compact(std::vector<Wait>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Wait& w) { return !w.live; }), list.end());
}

void RoutineScheduler::ResumeDue() {
    // Only waits suspended before this pass are looked at; those suspended during it wait a frame.
    const size_t n = waits_.size();
    for (size_t i = 0; i < n; ++i) {
        Wait& w = waits_[i];
        if (!w.live) continue;
        if (w.invoke >= 0) {
            DelayedCall& d = invokes_[static_cast<size_t>(w.invoke)];
            if (!d.live) {
                w.live = false;
                continue;
            }
        } else if (!TaskValid(w)) {
            w.live = false;
            continue;
        }
        if (w.frame >= frame_) continue;  // nothing but the end-of-frame wait resumes in its own frame
        bool due = false;
        switch (w.kind) {
            case WaitKind::Frame: due = true; break;
            // With a deadline of 1.0, a game time of 0.9999995 counts as reached, since adding the
            // tolerance gives 1.0000005.
            case WaitKind::Seconds: due = gameTime_ + kDeadlineTolerance >= w.deadline; break;
            // The condition lives in the waiting coroutine's frame, so it may be called only after
            // the task check above.
            case WaitKind::Until: due = w.condition(); break;
            default: break;
        }
        if (!due) continue;
        // Copy out: resuming may grow the vector.
        const Wait current = w;
        w.live = false;
        if (current.invoke >= 0) {
            DelayedCall& d = invokes_[static_cast<size_t>(current.invoke)];
            Component* owner = d.owner;
            // The function is moved out and its slot released before the call, so it can queue
            // another delayed call that reuses the slot without overwriting the function being
            // run.
            std::function<void()> fn = std::move(d.fn);
            d.live = false;
            d.owner = nullptr;
            d.fn = nullptr;
            freeInvokes_.push_back(current.invoke);
            if (owner) --owner->invokeCount_;
            if (fn) fn();
        } else if (TaskValid(current)) {
            Resume(current.task, current.handle);
        }
    }
    Compact(waits_);
}

// No frame stamp is compared, so a wait made earlier in the same frame can resume here. The size
// is taken first: a routine that waits for another step is appended beyond it and stays for the
// next call.
void RoutineScheduler::ResumePhysicsWaiters() {
    const size_t n = physicsWaits_.size();
    for (size_t i = 0; i < n; ++i) {
        Wait& w = physicsWaits_[i];
        if (!w.live) continue;
        const Wait current = w;
        w.live = false;
        if (TaskValid(current)) Resume(current.task, current.handle);
    }
    Compact(physicsWaits_);
}

void RoutineScheduler::ResumeEndOfFrame() {
    const size_t n = endWaits_.size();
    for (size_t i = 0; i < n; ++i) {
        Wait& w = endWaits_[i];
        if (!w.live) continue;
        // Copied because the resumed routine may append to this list and move its entries.
        const Wait current = w;
        w.live = false;
        if (TaskValid(current)) Resume(current.task, current.handle);
    }
    Compact(endWaits_);
}

// Entries of stopped routines still count until a pass over their list drops them.
size_t RoutineScheduler::WaitingCount() const {
    size_t n = 0;
    for (const auto* list : {&waits_, &physicsWaits_, &endWaits_})
        for (const Wait& w : *list)
            if (w.live) ++n;
    return n;
}

}  // namespace platform
