// Keeps suspended routines and delayed calls and resumes them at their points of the frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace platform {

class Component;

// One started routine: its root coroutine and its owner.
struct RoutineTask {
    Component* owner = nullptr;
    std::coroutine_handle<> root;
    RoutineTask* prevInOwner = nullptr;
    RoutineTask* nextInOwner = nullptr;
    uint32_t generation = 1;
    uint32_t index = 0;  // position in the scheduler's pool, for handles
    int running = 0;     // depth of resumes in progress
    bool cancelled = false;
    bool alive = false;
};

// Suspended routines and delayed calls, resumed in the order they were suspended.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Starts a routine on `owner` and runs it to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    // Stops one routine (a running one finishes its step and never resumes).
    void Stop(RoutineHandle handle);
    // Stops every routine of `owner`.
    void StopAll(Component* owner);
    // True while the routine lives.
    bool IsRunning(RoutineHandle handle) const;
    // Registers a wait of the coroutine `h` (called by the awaiters).
    void Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double seconds, ConditionRef cond);

    // Queues a delayed call owned by `owner`.
    void Invoke(Component* owner, std::function<void()> fn, double seconds);
    // Cancels every delayed call of `owner`.
    void CancelInvokes(Component* owner);

    // Frame hooks (called by the engine).
    void BeginFrame(long long frame, double gameTime) {
        frame_ = frame;
        gameTime_ = gameTime;
    }
    void ResumeDue();
    void ResumePhysicsWaiters();
    void ResumeEndOfFrame();

    // Room for `routines` more routines running at once (a pool's clone, say): their records are made now,
    // so starting them in play allocates nothing. Records are handed out in the same order as without.
    void Expect(size_t routines);

    // Suspended waits of every kind (for tests and benchmarks).
    size_t WaitingCount() const;

private:
    struct Wait {
        RoutineTask* task = nullptr;
        uint32_t taskGeneration = 0;
        std::coroutine_handle<> handle;
        WaitKind kind = WaitKind::None;
        long long frame = 0;
        double deadline = 0.0;
        ConditionRef condition;
        int invoke = -1;  // index into invokes_ for delayed calls
        bool live = false;
    };
    struct DelayedCall {
        Component* owner = nullptr;
        HandleId ownerId{};
        std::function<void()> fn;
        bool live = false;
    };

    RoutineTask* AllocateTask();
    void FinishTask(RoutineTask* t);
    void Cancel(RoutineTask* t);
    void Resume(RoutineTask* t, std::coroutine_handle<> h);
    bool TaskValid(const Wait& w) const {
        return w.task->alive && w.task->generation == w.taskGeneration && !w.task->cancelled;
    }
    static void Compact(std::vector<Wait>& list);

    std::deque<RoutineTask> tasks_;
    std::vector<RoutineTask*> freeTasks_;
    std::vector<Wait> waits_;  // frame, seconds, until and delayed calls
    std::vector<Wait> physicsWaits_;
    std::vector<Wait> endWaits_;
    std::vector<DelayedCall> invokes_;
    std::vector<int> freeInvokes_;
    long long frame_ = 0;
    double gameTime_ = 0.0;
};

}  // namespace platform
