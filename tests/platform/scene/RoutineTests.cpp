// Timed routines and delayed calls: waits, ownership and cancellation.
#include <gtest/gtest.h>

#include "platform/Time.h"
#include "platform/scene/Engine.h"
#include "tests/platform/scene/SceneTestSupport.h"

using namespace platform;
using kxtest::Log;
using kxtest::Probe;

namespace {

using Strings = std::vector<std::string>;
constexpr float kDt = 1.0f / 64;  // exact in binary, so frame counts are exact

// Each test gets its own engine, because gtest builds a new fixture object per test. The log is
// one static vector shared by the whole process, so SetUp must empty it or entries from an earlier
// test would still be there.
class Routines : public ::testing::Test {
protected:
    void SetUp() override { Log().clear(); }
    Probe* Make(const std::string& tag, GameObject* parent = nullptr) {
        return engine.CreateObject(tag, parent)->AddComponent<Probe>([&](Probe& p) { p.tag = tag; });
    }
    Engine engine;
};

// Writes the frame number only after the wait ends, so a caller that presets -1 can tell "not
// resumed yet" from any real frame. The pointer must stay valid until then.
Routine CRSeconds(double seconds, long long* resumedFrame) {
    co_await WaitSeconds(seconds);
    *resumedFrame = Time::FrameCount();
}

// A wait is due in the first later frame whose game time has reached start time plus seconds. From
// 1/64, a wait of 2 * kDt is due at 3/64, which is frame 3. A wait of 2.5 * kDt is due at 3.5/64,
// which frame 3 misses and frame 4 (4/64) passes. Zero and negative waits still cost one frame.
TEST_F(Routines, SecondWaitsResumeOnTheFirstLaterFrameThatReachesTheDeadline) {
    struct Case {
        double seconds;
        long long expectedFrame;  // started between frame 1 and 2 at game time 1/64
    };
    for (const Case c :
         {Case{0.0, 2}, Case{-1.0, 2}, Case{kDt, 2}, Case{2 * kDt, 3}, Case{2.5 * kDt, 4}, Case{1.0, 65}}) {
        // The expected numbers count from a fresh engine's first tick, so each case needs its own.
        Engine e;
        Probe* p = e.CreateObject("o")->AddComponent<Probe>();
        e.Tick(kDt);
        long long frame = -1;
        p->StartRoutine(CRSeconds(c.seconds, &frame));
        // The cap turns a wait that never resumes into a failed comparison with -1 instead of an
        // endless loop.
        for (int i = 0; i < 100 && frame < 0; ++i) e.Tick(kDt);
        EXPECT_EQ(frame, c.expectedFrame) << "wait of " << c.seconds << " s";
    }
}

// 1/60 has no exact binary form, so thirty added steps need not sum to exactly 0.5. The wait
// starts before the first tick and must still end in frame 30, neither one early nor one late.
TEST_F(Routines, SixtiethsCountFramesDespiteBinaryRounding) {
    Probe* p = Make("o");
    long long frame = -1;
    p->StartRoutine(CRSeconds(0.5, &frame));
    for (int i = 0; i < 40 && frame < 0; ++i) engine.Tick(1.0f / 60);
    EXPECT_EQ(frame, 30);
}

// Counts before it waits, so the count is already 1 when StartRoutine returns and grows by one
// with each frame that resumes it. It never ends by itself; tests stop it through its component or
// its object.
Routine CRCountFrames(int* count) {
    for (;;) {
        ++*count;
        co_await WaitFrame{};
    }
}

TEST_F(Routines, RoutineStartedInAFrameRunsToItsFirstWaitAndIsNotResumedAgainInIt) {
    int count = 0;
    Probe* starter = Make("s");
    engine.Tick(kDt);
    starter->onUpdate = [&](Probe& self) {
        self.StartRoutine(CRCountFrames(&count));
        EXPECT_EQ(count, 1) << "synchronous start";
        // One start only: a second routine would add to the same count and spoil the totals below.
        self.onUpdate = nullptr;
    };
    engine.Tick(kDt);
    // Still 1 at the end of the starting frame. A value of 2 would mean the fresh wait was picked
    // up again in the frame that made it.
    EXPECT_EQ(count, 1);
    engine.Tick(kDt);
    EXPECT_EQ(count, 2);
}

Routine CRStamp(std::string tag, int waits) {
    for (int i = 0; i < waits; ++i) {
        co_await WaitFrame{};
        Log().push_back(tag);
    }
}

// Object a is made first but b's routine is started first, so the expected B, A order can only
// come from the order of suspension. Each resumed routine waits again, which carries the same
// order into the second frame.
TEST_F(Routines, DueRoutinesResumeInTheOrderTheyWereSuspended) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    b->StartRoutine(CRStamp("B", 3));
    a->StartRoutine(CRStamp("A", 3));
    engine.Tick(kDt);
    engine.Tick(kDt);
    // Upper-case stamps keep the routines' entries apart from the probes' own "a:" and "b:" hook
    // entries in the same log. Two ticks use up two of the three waits.
    EXPECT_EQ(kxtest::Filter("A").size(), 2u);
    Strings stamps;
    for (auto& s : Log())
        if (s == "A" || s == "B") stamps.push_back(s);
    EXPECT_EQ(stamps, (Strings{"B", "A", "B", "A"}));
}

Routine CRNestedChild(std::vector<std::string>* out) {
    out->push_back("child-begin");
    co_await WaitFrame{};
    out->push_back("child-end");
}

Routine CRNestedParent(std::vector<std::string>* out) {
    out->push_back("parent-begin");
    // The child runs at once up to its own first wait, and the parent stays suspended until the
    // child has ended.
    co_await CRNestedChild(out);
    out->push_back("parent-after-child");
    co_await Routine{};  // an empty routine is done at once
    co_await WaitFrame{};
    out->push_back("parent-end");
}

TEST_F(Routines, NestedRoutinesRunSynchronouslyAndHandBackWhenTheyEnd) {
    std::vector<std::string> out;
    Probe* p = Make("o");
    p->StartRoutine(CRNestedParent(&out));
    EXPECT_EQ(out, (Strings{"parent-begin", "child-begin"}));
    engine.Tick(kDt);
    // The parent goes on in the same tick in which the child ends, so handing back costs no extra
    // frame.
    EXPECT_EQ(out, (Strings{"parent-begin", "child-begin", "child-end", "parent-after-child"}));
    engine.Tick(kDt);
    // The end comes just one tick later, which also shows that awaiting the empty routine took no
    // frame of its own.
    EXPECT_EQ(out.back(), "parent-end");
    EXPECT_EQ(p->RoutineCount(), 0);
}

Routine CRSwitchOffOwnObject(GameObject* self, int* steps) {
    ++*steps;
    self->SetActive(false);
    ++*steps;  // the current step finishes
    co_await WaitFrame{};
    ++*steps;  // never reached
}

// After the Destroy call the routine touches only the step counter, which belongs to the test and
// outlives the object.
Routine CRDestroyOwnObject(Engine* e, GameObject* self, int* steps) {
    ++*steps;
    e->Destroy(self);
    ++*steps;
    co_await WaitSeconds(0.1);
    ++*steps;
}

TEST_F(Routines, ARoutineThatSwitchesOffOrDestroysItsOwnObjectFinishesItsStepAndEnds) {
    int steps = 0;
    Probe* p = Make("o");
    p->StartRoutine(CRSwitchOffOwnObject(&p->Owner(), &steps));
    // The start is synchronous, so both increments have happened by the time StartRoutine returns,
    // and the routine has already been dropped at its first wait.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(p->RoutineCount(), 0);
    // Switching the object back on must not revive the ended routine, so the count stays at 2 over
    // the next frames.
    p->Owner().SetActive(true);
    for (int i = 0; i < 5; ++i) engine.Tick(kDt);
    EXPECT_EQ(steps, 2);

    int dsteps = 0;
    Probe* q = Make("q");
    engine.Tick(kDt);
    q->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        self.StartRoutine(CRDestroyOwnObject(&engine, &self.Owner(), &dsteps));
    };
    // Twenty frames are 20/64, about 0.31 s, well past the 0.1 s wait. A wait left behind would
    // have come due and added a third step.
    for (int i = 0; i < 20; ++i) engine.Tick(kDt);
    EXPECT_EQ(dsteps, 2);
    EXPECT_EQ(engine.Scheduler().WaitingCount(), 0u);
}

TEST_F(Routines, SwitchingAnObjectOffStopsItsRoutinesAndItsChildrensForGood) {
    int parentCount = 0, childCount = 0, otherCount = 0;
    Probe* parent = Make("parent");
    Probe* child = Make("child", &parent->Owner());
    Probe* other = Make("other");
    parent->StartRoutine(CRCountFrames(&parentCount));
    child->StartRoutine(CRCountFrames(&childCount));
    other->StartRoutine(CRCountFrames(&otherCount));
    engine.Tick(kDt);
    parent->Owner().SetActive(false);
    parent->Owner().SetActive(true);  // off and on in one call: nothing comes back
    for (int i = 0; i < 3; ++i) engine.Tick(kDt);
    // One count from the start and one from the single tick before the switch. The untouched
    // object goes on through three more ticks: 1 + 1 + 3 = 5.
    EXPECT_EQ(parentCount, 2);
    EXPECT_EQ(childCount, 2);
    EXPECT_EQ(otherCount, 5);
    EXPECT_EQ(parent->RoutineCount() + child->RoutineCount(), 0);
}

TEST_F(Routines, ARoutineBelongsToTheComponentItWasStartedOn) {
    int count = 0;
    Probe* caller = Make("caller");
    Probe* owner = Make("owner");
    // Started by the caller on another object's component: that object's switch decides.
    caller->onStarted = [&](Probe&) { owner->StartRoutine(CRCountFrames(&count)); };
    // The start hook runs in this tick and brings the count to 1. Switching the caller off
    // afterwards leaves the routine alone, so the next tick makes it 2.
    engine.Tick(kDt);
    caller->Owner().SetActive(false);
    engine.Tick(kDt);
    EXPECT_EQ(count, 2);
    owner->Owner().SetActive(false);
    engine.Tick(kDt);
    EXPECT_EQ(count, 2);
    // Starting on an inactive owner does nothing.
    EXPECT_FALSE(owner->StartRoutine(CRCountFrames(&count)).IsRunning());
    EXPECT_EQ(count, 2);
}

TEST_F(Routines, StopOneOrAllRoutinesOfAComponent) {
    int a = 0, b = 0, c = 0;
    Probe* p = Make("o");
    RoutineHandle ha = p->StartRoutine(CRCountFrames(&a));
    p->StartRoutine(CRCountFrames(&b));
    p->StartRoutine(CRCountFrames(&c));
    EXPECT_TRUE(ha.IsRunning());
    p->StopRoutine(ha);
    EXPECT_FALSE(ha.IsRunning());
    engine.Tick(kDt);
    // Stopped before any tick, so only the synchronous first count remains, while its sibling on
    // the same component goes on.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    p->StopAllRoutines();
    engine.Tick(kDt);
    // Both b and c reached 2 in the one tick before everything was stopped, and the second tick
    // adds nothing.
    EXPECT_EQ(b + c, 4);
}

// The flag is passed by pointer so that each check reads its present value; a copy would freeze
// the value it had at the start.
Routine CRUntil(const bool* flag, long long* frame) {
    co_await WaitUntil([flag] { return *flag; });
    *frame = Time::FrameCount();
}

Routine CRPhysics(std::vector<std::string>* out) {
    co_await WaitPhysicsStep{};
    out->push_back("after-physics");
}

TEST_F(Routines, ConditionAndPhysicsWaits) {
    bool flag = true;
    long long frame = -1;
    Probe* p = Make("o");
    p->StartRoutine(CRUntil(&flag, &frame));
    engine.Tick(kDt);
    EXPECT_EQ(frame, 1) << "a condition already true is checked from the next frame on";
    flag = false;
    frame = -1;
    p->StartRoutine(CRUntil(&flag, &frame));
    engine.Tick(kDt);
    flag = true;
    // Frame 2 checks the condition while the flag is false and keeps waiting; frame 3 is the first
    // to find it true.
    engine.Tick(kDt);
    EXPECT_EQ(frame, 3);

    std::vector<std::string> out;
    engine.GetSubsystem<kxtest::PhaseLogger>();
    Log().clear();
    p->StartRoutine(CRPhysics(&out));
    engine.Tick(0.005f);  // no physics step this frame
    EXPECT_TRUE(out.empty());
    engine.Tick(0.02f);
    EXPECT_EQ(out.size(), 1u);
}

// Both calls are made at time zero, so a delay of 0 fires in frame 1 and a delay of 3/64 in frame
// 3. Unlike routines, they survive their object being switched off.
TEST_F(Routines, DelayedCallsFollowTheSecondsRuleAndEndOnlyWithTheirComponent) {
    Probe* p = Make("o");
    std::vector<long long> calls;
    p->Invoke([&] { calls.push_back(Time::FrameCount()); }, 0.0f);
    p->Invoke([&] { calls.push_back(Time::FrameCount()); }, 3 * kDt);
    p->Owner().SetActive(false);  // switching off does not cancel delayed calls
    for (int i = 0; i < 5; ++i) engine.Tick(kDt);
    EXPECT_EQ(calls, (std::vector<long long>{1, 3}));

    p->Invoke([&] { calls.push_back(-1); }, kDt);
    // The call would be due in the next frame. Two ticks pass that deadline, so an unchanged size
    // shows that destroying the object cancelled it.
    engine.Destroy(&p->Owner());
    engine.Tick(kDt);
    engine.Tick(kDt);
    EXPECT_EQ(calls.size(), 2u);
}

Routine CRCaptureDelta(std::vector<float>* out) {
    out->push_back(Time::DeltaTime());
    co_await WaitFrame{};
    out->push_back(Time::DeltaTime());
}

TEST_F(Routines, SynchronousStartSeesTheCurrentFrameTime) {
    std::vector<float> out;
    Probe* p = Make("o");
    engine.Tick(0.25f);
    p->StartRoutine(CRCaptureDelta(&out));
    engine.Tick(0.125f);
    // The first value is read between ticks and is still the last frame's delta. Both deltas are
    // exact in binary, so exact comparison works.
    EXPECT_EQ(out, (std::vector<float>{0.25f, 0.125f}));
}

}  // namespace

namespace {

// Starts, stops and lets finish a pattern of routines; the handles each start gave, in order.
std::vector<std::pair<uint32_t, uint32_t>> HandlesOfAPattern(Engine& e, size_t expected) {
    Probe* p = e.CreateObject("pool piece")->AddComponent<Probe>();
    // Has to come before the first start, so that the starts below draw on the records made ahead.
    // Zero gives the on-demand baseline.
    e.Scheduler().Expect(expected);
    std::vector<std::pair<uint32_t, uint32_t>> handles;
    std::vector<RoutineHandle> running;
    int frames = 0;
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k <= round; ++k) running.push_back(p->StartRoutine(CRCountFrames(&frames)));
        // Survivors of earlier rounds are listed again with the new handles. The rounds list 1, 2,
        // 4, 6, 8 and 10 handles, 31 in all.
        for (const RoutineHandle& h : running) handles.emplace_back(h.index, h.generation);
        // Stop every other one, oldest first, so freed records come back in a mixed order.
        for (size_t k = 0; k < running.size(); k += 2) p->StopRoutine(running[k]);
        std::erase_if(running, [](const RoutineHandle& h) { return !h.IsRunning(); });
        e.Tick(kDt);
    }
    return handles;
}

}  // namespace

TEST_F(Routines, RecordsMadeAheadAreHandedOutAsOnDemand) {
    // The engine is gone when the lambda returns, but the list holds plain numbers and stays
    // usable.
    const auto onDemand = [] {
        Engine e;
        return HandlesOfAPattern(e, 0);
    }();
    // Up to ten routines run at once and 21 are started in all. So 1 and 5 run out partway and mix
    // both kinds of record, while 40 is more than enough. Index and generation must match in every
    // case.
    for (size_t expected : {size_t{1}, size_t{5}, size_t{40}}) {
        Engine e;
        EXPECT_EQ(HandlesOfAPattern(e, expected), onDemand) << expected << " made ahead";
    }
}
