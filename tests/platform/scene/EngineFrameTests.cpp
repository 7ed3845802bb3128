// Frame order and the component lifecycle.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Time.h"
#include "platform/scene/Engine.h"
#include "tests/platform/scene/SceneTestSupport.h"

using namespace platform;
using kxtest::Log;
using kxtest::Probe;

namespace {

using Strings = std::vector<std::string>;

class EngineFrame : public ::testing::Test {
protected:
    // The log is shared between tests, so it has to be emptied for each one. The engine member is
    // constructed before this runs, so anything logged while it is made is dropped as well.
    void SetUp() override { Log().clear(); }
    Engine engine;
};

// The tag is taken by value so that the coroutine keeps its own copy; a reference to the caller's
// temporary string would dangle after the first suspension.
Routine CRLogEveryFrame(std::string tag) {
    for (;;) {
        Log().push_back(tag + ":routine");
        co_await WaitFrame{};
    }
}

// Waits before it logs, so starting it adds nothing to the log and the first entry appears at the
// end of the next frame.
Routine CREndOfFrame() {
    for (;;) {
        co_await WaitEndOfFrame{};
        Log().push_back("eof");
    }
}

TEST_F(EngineFrame, PhasesRunInContractOrder) {
    // Subsystems are made on first request, so the logger has to be asked for before the first
    // tick to record that frame's phases.
    engine.GetSubsystem<kxtest::PhaseLogger>();
    GameObject* o = engine.CreateObject("o");
    Probe* p = o->AddComponent<Probe>([](Probe& pr) { pr.tag = "a"; });
    EXPECT_EQ(Log(), (Strings{"a:created", "a:enabled"}));
    p->StartRoutine(CREndOfFrame());
    Log().clear();
    engine.Tick(0.02f);
    // The routine logs once here, which is why its entry sits between the first frame's present
    // and the second frame's input. When it is resumed in the second frame, its entry falls after
    // the update and before render. The start step is missing from that frame because it runs
    // once.
    p->StartRoutine(CRLogEveryFrame("a"));  // starts synchronously between frames
    engine.Tick(0.02f);
    EXPECT_EQ(Log(), (Strings{"input", "physics", "a:start", "a:update", "render", "eof", "present", "a:routine",
                              "input", "physics", "a:update", "a:routine", "render", "eof", "present"}));
}

// Subsystems made on first use, as a button's first sound makes the audio system during the input
// phase's hit-testing.
template <int N>
class LateSubsystem : public EngineSubsystem {
public:
    // Each N gives a distinct type, and subsystems are looked up by type, so one template yields
    // as many separate subsystems as a test needs.
    explicit LateSubsystem(Engine&) {}
    void OnInputPhase() override { Log().push_back("late input " + std::to_string(N)); }
};

class MakesSubsystemsOnInput : public EngineSubsystem {
public:
    explicit MakesSubsystemsOnInput(Engine& engine) : engine_(engine) {}
    // Runs in every input phase, but from the second frame on the requests find the existing
    // subsystems and add none.
    void OnInputPhase() override {
        Log().push_back("maker input");
        // Enough new ones that the list has to grow while the phase walks it.
        engine_.GetSubsystem<LateSubsystem<1>>();
        engine_.GetSubsystem<LateSubsystem<2>>();
        engine_.GetSubsystem<LateSubsystem<3>>();
        engine_.GetSubsystem<LateSubsystem<4>>();
        engine_.GetSubsystem<LateSubsystem<5>>();
    }

private:
    Engine& engine_;
};

TEST_F(EngineFrame, ASubsystemMadeDuringAPhaseJoinsFromTheNextPhaseWithoutBreakingTheWalk) {
    engine.GetSubsystem<MakesSubsystemsOnInput>();
    // Made second, so it stands behind the maker in the list. If growth of the list broke the
    // walk, this is the entry that would be skipped or read from memory already released.
    engine.GetSubsystem<kxtest::PhaseLogger>();  // walked after the maker in the same pass
    Log().clear();
    engine.Tick(0.02f);
    EXPECT_EQ(Log().front(), "maker input");
    EXPECT_EQ(kxtest::Filter("input"), (Strings{"input"})) << "the logger after the maker still had its turn";
    EXPECT_TRUE(kxtest::Filter("late").empty()) << "made during the pass, so not walked by it";
    Log().clear();
    engine.Tick(0.02f);
    // The five appear once each and in the order they were made, now that the walk starts with
    // them on the list.
    EXPECT_EQ(kxtest::Filter("late"),
              (Strings{"late input 1", "late input 2", "late input 3", "late input 4", "late input 5"}));
}

// A subsystem that makes another one, never seen before, while it is itself being made.
class MakesAnotherWhenMade : public EngineSubsystem {
public:
    // The inner request runs while the outer one is still unfinished, so the engine has to cope
    // with its set of subsystems changing in the middle of making one.
    explicit MakesAnotherWhenMade(Engine& engine) : other(&engine.GetSubsystem<LateSubsystem<10>>()) {}
    LateSubsystem<10>* other;
};

TEST(EngineSubsystems, EachEngineFindsOnlyTheSubsystemsItMadeAndTheyGoWithIt) {
    auto first = std::make_unique<Engine>();
    MakesAnotherWhenMade& maker = first->GetSubsystem<MakesAnotherWhenMade>();
    EXPECT_EQ(first->FindSubsystem<MakesAnotherWhenMade>(), &maker);
    EXPECT_EQ(first->FindSubsystem<LateSubsystem<10>>(), maker.other) << "made inside the other's constructor";
    EXPECT_EQ(&first->GetSubsystem<LateSubsystem<10>>(), maker.other) << "made once";
    // FindSubsystem only looks and returns null for a type this engine has not made, whereas
    // GetSubsystem makes it.
    EXPECT_EQ(first->FindSubsystem<LateSubsystem<11>>(), nullptr);
    {
        Engine second;
        EXPECT_EQ(second.FindSubsystem<MakesAnotherWhenMade>(), nullptr) << "another engine's subsystem";
        // The same type is made afresh here, together with its own inner subsystem, since nothing
        // is shared between engines.
        MakesAnotherWhenMade& own = second.GetSubsystem<MakesAnotherWhenMade>();
        EXPECT_NE(&own, &maker);
        EXPECT_EQ(second.FindSubsystem<LateSubsystem<10>>(), own.other);
    }
    EXPECT_EQ(first->FindSubsystem<MakesAnotherWhenMade>(), &maker) << "untouched by the second engine's end";
    first.reset();
    // A new engine must start empty even though these types were used before; a lookup kept per
    // type across engines would hand out a destroyed subsystem here.
    Engine third;
    EXPECT_EQ(third.FindSubsystem<MakesAnotherWhenMade>(), nullptr) << "the first engine's subsystems went with it";
    EXPECT_EQ(third.FindSubsystem<LateSubsystem<10>>(), nullptr);
}

TEST_F(EngineFrame, UpdatesRunInCreationOrderAndOnlyForActiveComponents) {
    Probe* a = engine.CreateObject("a")->AddComponent<Probe>([](Probe& p) { p.tag = "a"; });
    Probe* b = engine.CreateObject("b")->AddComponent<Probe>([](Probe& p) { p.tag = "b"; });
    Probe* c = engine.CreateObject("c")->AddComponent<Probe>([](Probe& p) { p.tag = "c"; });
    // Uses up the start steps, so the later log holds nothing but updates.
    engine.Tick(0.02f);
    // Re-enabling keeps the creation order, not the enabling order.
    a->SetEnabled(false);
    // One probe is switched off through its own flag and the other through its object, as both
    // ways take a component out of the update pass and must bring it back to its old place.
    b->Owner().SetActive(false);
    engine.Tick(0.02f);
    a->SetEnabled(true);
    b->Owner().SetActive(true);
    Log().clear();
    engine.Tick(0.02f);
    EXPECT_EQ(kxtest::Filter(""), (Strings{"a:update", "b:update", "c:update"}));
    (void)c;
    EXPECT_EQ(engine.UpdateListSize(), 3u);
    engine.CreateObject("idle")->AddComponent<kxtest::Idle>();
    engine.Tick(0.02f);
    EXPECT_EQ(engine.UpdateListSize(), 3u) << "components without a per-frame hook stay off the list";
}

// The object called late is made first and switched off before its first frame, so its start step
// is still owed when early switches it on in the middle of a pass.
TEST_F(EngineFrame, ComponentEnabledDuringThePassFirstRunsNextFrame) {
    GameObject* late = engine.CreateObject("late");
    late->AddComponent<Probe>([](Probe& p) { p.tag = "late"; });
    late->SetActive(false);
    Probe* early = engine.CreateObject("early")->AddComponent<Probe>([](Probe& p) { p.tag = "early"; });
    Probe* last = engine.CreateObject("last")->AddComponent<Probe>([](Probe& p) { p.tag = "last"; });
    engine.Tick(0.02f);
    early->onUpdate = [&](Probe&) {
        late->SetActive(true);           // earlier in creation order: must wait a frame
        last->Owner().SetActive(false);  // later in the pass: skipped this frame
    };
    Log().clear();
    engine.Tick(0.02f);
    // Switching takes effect at once, so the enabled and disabled hooks are logged inside early's
    // update. The pass has already gone by late's place and finds last inactive when it gets
    // there, so neither is updated.
    EXPECT_EQ(kxtest::Filter(""), (Strings{"early:update", "late:enabled", "last:disabled"}));
    early->onUpdate = nullptr;
    Log().clear();
    engine.Tick(0.02f);
    // The owed start step runs first, and late is then updated ahead of early because it was
    // created earlier. The object called last stays off and logs nothing.
    EXPECT_EQ(kxtest::Filter(""), (Strings{"late:start", "late:update", "early:update"})) << "creation order";
}

TEST_F(EngineFrame, ComponentCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Probe* spawner = engine.CreateObject("s")->AddComponent<Probe>([](Probe& p) { p.tag = "s"; });
    engine.Tick(0.02f);
    spawner->onUpdate = [&](Probe& self) {
        engine.CreateObject("n")->AddComponent<Probe>([](Probe& p) { p.tag = "n"; });
        self.onUpdate = nullptr;
    };
    Log().clear();
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    // The first frame ends with n:enabled, as the new component gets neither a start nor an update
    // in the frame that made it. In the second, n:start comes before s:update because pending
    // start steps run ahead of the whole update pass.
    EXPECT_EQ(Log(), (Strings{"s:update", "n:created", "n:enabled", "n:start", "s:update", "n:update"}));
}

TEST_F(EngineFrame, FirstFrameRunsOncePerLifeEvenAcrossSwitching) {
    Probe* p = engine.CreateObject("o")->AddComponent<Probe>();
    // A component that is inactive when its first frame comes is not started; the step is put off
    // until a frame finds it active.
    p->Owner().SetActive(false);  // switched off before its first frame
    engine.Tick(0.02f);
    EXPECT_TRUE(kxtest::Filter("p:start").empty());
    p->Owner().SetActive(true);
    engine.Tick(0.02f);
    // Switching off and on again after the start step must not make it due a second time.
    p->Owner().SetActive(false);
    p->Owner().SetActive(true);
    engine.Tick(0.02f);
    EXPECT_EQ(kxtest::Filter("p:start").size(), 1u);
}

TEST_F(EngineFrame, TimeIsTheSameForEveryReaderAndInjectedFrameTimesAreUsedAsGiven) {
    std::vector<double> seen;
    // Each call adds a time and a delta, so two probes give four values a frame: 0 to 3 from the
    // first frame and 4 to 7 from the second.
    auto reader = [&](Probe&) {
        seen.push_back(Time::GameTime());
        seen.push_back(Time::DeltaTime());
    };
    engine.CreateObject("a")->AddComponent<Probe>([&](Probe& p) { p.onUpdate = reader; });
    engine.CreateObject("b")->AddComponent<Probe>([&](Probe& p) { p.onUpdate = reader; });
    engine.Tick(0.5f);  // larger than the windowed loop's clamp: a test's frame time is kept
    engine.Tick(0.25f);
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_DOUBLE_EQ(seen[0], seen[2]);
    EXPECT_DOUBLE_EQ(seen[1], 0.5);
    // Game time already includes the running frame: 0.5 plus 0.25 is 0.75. Both frame times are
    // exact in binary, so they compare cleanly as doubles.
    EXPECT_DOUBLE_EQ(seen[4], 0.75);
    EXPECT_DOUBLE_EQ(seen[5], 0.25);
    EXPECT_EQ(Time::FrameCount(), 2);
}

// Time short of a full 0.02 step is carried into the next frame. The second frame has 0.03125,
// runs one step and keeps 0.01125; the third then has 0.07125, runs three and keeps 0.01125 again.
TEST_F(EngineFrame, PhysicsStepsFollowTheFixedStepAndAreCapped) {
    engine.Tick(1.0f / 64);  // 0.0156: no step yet
    EXPECT_EQ(engine.PhysicsStepCount(), 0);
    engine.Tick(1.0f / 64);  // 0.03125: one step
    EXPECT_EQ(engine.PhysicsStepCount(), 1);
    engine.Tick(0.06f);  // carries 0.01125 + 0.06: three steps
    EXPECT_EQ(engine.PhysicsStepCount(), 4);
    engine.Tick(10.0f);  // a huge frame does not run 500 steps
    // The cap is read from a default config, as the fixture's engine is made without one, so the
    // test does not repeat its value.
    EXPECT_EQ(engine.PhysicsStepCount(), 4 + EngineConfig{}.maxPhysicsStepsPerFrame);
}

TEST_F(EngineFrame, DestroyIsImmediateForEveryObserver) {
    GameObject* parent = engine.CreateObject("parent");
    Probe* pp = parent->AddComponent<Probe>([](Probe& p) { p.tag = "parent"; });
    GameObject* child = engine.CreateObject("child", parent);
    child->AddComponent<Probe>([](Probe& p) { p.tag = "child"; });
    // Both handles are taken before the destruction so that they can be checked afterwards, when
    // the raw pointers must no longer be followed.
    ObjectRef childRef = child;
    Ref<Probe> probeRef = pp;
    engine.Tick(0.02f);
    Log().clear();
    engine.Destroy(parent);
    // The whole hierarchy is disabled before any of it is destroyed, parent first in both rounds,
    // and all this happens inside the Destroy call without waiting for a tick.
    EXPECT_EQ(Log(), (Strings{"parent:disabled", "child:disabled", "parent:destroyed", "child:destroyed"}));
    EXPECT_FALSE(childRef.IsValid());
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(engine.Find("child"), nullptr);
    Log().clear();
    engine.Tick(0.02f);
    EXPECT_TRUE(Log().empty());
}

TEST_F(EngineFrame, DestroyDuringABatchSkipsTheRemainingCreatedSteps) {
    // Declared outside the batch because the created hook reads it when the batch closes, by which
    // time it has been assigned.
    Probe* second = nullptr;
    {
        // Holds back the created steps until the closing brace, so both objects exist before the
        // first hook runs.
        CreationBatch batch(engine);
        engine.CreateObject("first")->AddComponent<Probe>([&](Probe& p) {
            p.tag = "first";
            p.onCreated = [&](Probe&) { engine.Destroy(&second->Owner()); };
        });
        second = engine.CreateObject("second")->AddComponent<Probe>([](Probe& p) { p.tag = "second"; });
    }
    // The second probe was never created in the lifecycle sense, so it is spared not just the
    // created and enabled steps but the disabled and destroyed ones too.
    EXPECT_EQ(Log(), (Strings{"first:created", "first:enabled"}));
}

TEST_F(EngineFrame, HandlesKeepTheirGenerationAcrossSwitchingAndChangeOnDestruction) {
    GameObject* o = engine.CreateObject("o");
    ObjectRef ref = o;
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(ref.Get(), o);
    // Copied out now, since the object cannot be asked for its id once it is destroyed.
    const HandleId old = o->Id();
    engine.Destroy(o);
    engine.Tick(0.02f);
    GameObject* reused = engine.CreateObject("reused");
    EXPECT_EQ(ref.Get(), nullptr) << "a new occupant of the slot must not answer an old handle";
    EXPECT_NE(reused->Id(), old);
}

}  // namespace
