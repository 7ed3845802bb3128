// Coroutine plumbing: recycled frame storage, nested awaits and the hand-back at a routine's end.
#include "platform/scene/Routine.h"

#include <array>
#include <new>
#include <vector>

#include "platform/scene/Engine.h"

namespace platform {

namespace {

// Size classes of 64 bytes up to 4 KiB; larger frames go to the heap directly.
constexpr size_t kGranule = 64;
constexpr size_t kClasses = 64;

std::array<std::vector<void*>, kClasses>& FreeLists() {
    // Never destroyed: pooled frames stay reachable until the process ends.
    static auto* lists = new std::array<std::vector<void*>, kClasses>();
    return *lists;
}

size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* AllocateRoutineFrame(size_t size) {
    const size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator new(size);
    auto& list = FreeLists()[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new((cls + 1) * kGranule);
}

void FreeRoutineFrame(void* p, size_t size) {
    const size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    FreeLists()[cls].push_back(p);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // A nested routine hands control straight back to the routine that awaited it.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    promise_type& child = handle_.promise();
    child.task = parent.promise().task;
    // Run the child now, synchronously up to its first wait; if it ends at once, keep going.
    // The continuation is set only afterwards, so a child that ends here returns to this call.
    handle_.resume();
    if (handle_.done()) return false;
    child.continuation = parent;
    return true;
}

void SuspendRoutine(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double seconds,
                    ConditionRef condition) {
    Engine::Current().Scheduler().Suspend(h, kind, seconds, condition);
}

}  // namespace platform
