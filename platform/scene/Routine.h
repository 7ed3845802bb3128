// Timed routines: C++20 coroutines owned by a component and resumed by the engine's frame loop.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class Component;
struct RoutineTask;

// Names one started routine so it can be stopped; stale once the routine ends.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    // True while the routine has not finished or been stopped.
    bool IsRunning() const;
};

// What a suspended routine waits for.
enum class WaitKind : uint8_t { None, Frame, Seconds, PhysicsStep, EndOfFrame, Until, Nested };

// Type-erased condition that lives in the waiting coroutine's frame (no allocation).
struct ConditionRef {
    const void* object = nullptr;
    bool (*call)(const void*) = nullptr;
    bool operator()() const { return call(object); }
};

// Recycled storage for coroutine frames, so steady-state play does not touch the heap.
void* AllocateRoutineFrame(size_t size);
void FreeRoutineFrame(void* p, size_t size);

// A timed routine. Create it by calling a coroutine function; start it with Component::StartRoutine,
// or co_await it inside another routine to run it nested (same owner) until it ends.
class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        static void* operator new(size_t size) { return AllocateRoutineFrame(size); }
        static void operator delete(void* p, size_t size) { FreeRoutineFrame(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Takes the coroutine out of this object (the scheduler owns it from then on).
    Handle Release() { return std::exchange(handle_, {}); }
    // True when this object holds a coroutine.
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it nested: synchronously to its first wait, the caller resuming when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Registers the awaiting routine's wait with the scheduler.
void SuspendRoutine(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double seconds,
                    ConditionRef condition);

// Wait for the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, WaitKind::Frame, 0.0, {});
    }
    void await_resume() const noexcept {}
};

// Wait N seconds of game time: the first later frame whose game time reaches start + N.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, WaitKind::Seconds, seconds, {});
    }
    void await_resume() const noexcept {}
};

// Wait for the next fixed physics step (resumed right after it).
struct WaitPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, WaitKind::PhysicsStep, 0.0, {});
    }
    void await_resume() const noexcept {}
};

// Wait for the end of this frame, after drawing (the one wait that resumes in the same frame).
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h, WaitKind::EndOfFrame, 0.0, {});
    }
    void await_resume() const noexcept {}
};

// Wait, checking once a frame from the next frame on, until the condition holds.
template <class F>
struct WaitUntil {
    F condition;
    explicit WaitUntil(F f) : condition(std::move(f)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        ConditionRef ref{&condition, [](const void* p) { return static_cast<bool>((*static_cast<const F*>(p))()); }};
        SuspendRoutine(h, WaitKind::Until, 0.0, ref);
    }
    void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

}  // namespace platform
