// Templates, cloning with reference remapping, scene loads and the two singleton rules.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Singleton.h"
#include "tests/platform/scene/SceneTestSupport.h"

using namespace platform;
using kxtest::Log;
using kxtest::Probe;

namespace {

using Strings = std::vector<std::string>;

// A component that points at things inside and outside its own hierarchy.
class Linker : public Behaviour<Linker> {
public:
    // The test below points this at a child of the template, so a clone has to swap it for its own
    // copy of that child.
    ObjectRef child;
    // Names a component instead of an object, so remapping has to find the matching component on
    // the copied child.
    Ref<Probe> probe;
    ObjectRef outside;
    // Holds one inside and one outside reference, so remapping has to reach into a container and
    // decide for each element separately.
    std::vector<ObjectRef> list;
    int value = 0;
};

// An object made by CreateObject with a template as its parent belongs to the template too. That
// is why the tick logs nothing and both lookups come back empty although three probes exist.
TEST(Templates, AreNeverCalledNorFoundAndClonesRunCreatedThenEnabledAtOnce) {
    Log().clear();
    Engine engine;
    GameObject* tmpl = engine.CreateTemplate("enemy");
    tmpl->AddComponent<Probe>([](Probe& p) { p.tag = "root"; });
    GameObject* inactiveChild = engine.CreateObject("hidden", tmpl);
    inactiveChild->AddComponent<Probe>([](Probe& p) { p.tag = "hidden"; });
    inactiveChild->SetActive(false);
    engine.CreateObject("blade", tmpl)->AddComponent<Probe>([](Probe& p) { p.tag = "blade"; });
    engine.Tick(0.02f);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(engine.FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(engine.Find("enemy"), nullptr);

    GameObject* copy = engine.Instantiate(*tmpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    // The created steps of the whole hierarchy come before the first enabled step, so an enabled
    // hook can rely on its parents and children having been created. The hidden child is created
    // with the rest but gets no enabled step, because its own flag is off.
    EXPECT_EQ(Log(), (Strings{"root:created", "hidden:created", "blade:created", "root:enabled", "blade:enabled"}));
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_FALSE(copy->transform().Find("hidden")->Owner().ActiveSelf()) << "own active flags are copied";
    // The blade has no offset of its own, so it lands exactly where the root was placed.
    EXPECT_EQ(copy->transform().Find("blade")->Position(), glm::vec3(1, 2, 3));

    // The root's own flag is copied just like a child's, so a template switched off beforehand
    // gives a clone that starts inactive.
    tmpl->SetActive(false);
    GameObject* off = engine.Instantiate(*tmpl);
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_FALSE(off->ActiveInHierarchy());
}

// A reference is remapped when its target lies in the cloned hierarchy and kept as it is
// otherwise. Without the first rule a clone would act on the template's child; without the second
// it would lose the world object it shares with the template.
TEST(Templates, CloneRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    Engine engine;
    GameObject* outside = engine.CreateObject("world");
    GameObject* tmpl = engine.CreateTemplate("t");
    GameObject* tchild = engine.CreateTemplate("c", tmpl);
    Probe* tprobe = tchild->AddComponent<Probe>();
    tmpl->AddComponent<Linker>([&](Linker& l) {
        l.child = tchild;
        l.probe = tprobe;
        l.outside = outside;
        l.list = {tchild, outside};
        l.value = 7;
    });
    GameObject* copy = engine.Instantiate(*tmpl);
    auto* link = copy->GetComponent<Linker>();
    // The copied child is looked up through the clone's own transform, so the checks below do not
    // depend on the references they test.
    GameObject* cchild = &copy->transform().Find("c")->Owner();
    EXPECT_EQ(link->child.Get(), cchild);
    EXPECT_EQ(link->probe.Get(), cchild->GetComponent<Probe>());
    EXPECT_EQ(link->outside.Get(), outside);
    ASSERT_EQ(link->list.size(), 2u);
    EXPECT_EQ(link->list[0].Get(), cchild);
    EXPECT_EQ(link->list[1].Get(), outside);
    EXPECT_EQ(link->value, 7);
    // The template's own references are untouched.
    EXPECT_EQ(tmpl->GetComponent<Linker>()->child.Get(), tchild);
}

// Scene A leaves three things to sort out on the next load: a plain object that must go, a marked
// survivor that must stay, and a template.
TEST(Scenes, LoadKeepsSurvivorsAndDiscardsTheRest) {
    Log().clear();
    Engine engine;
    engine.RegisterScene("A", [](Engine& e) {
        e.CreateObject("a")->AddComponent<Probe>([](Probe& p) { p.tag = "a"; });
        GameObject* keeper = e.CreateObject("keeper");
        keeper->AddComponent<Probe>([](Probe& p) { p.tag = "keeper"; });
        e.MarkSurvivor(keeper);
        e.CreateTemplate("tmpl");
    });
    engine.RegisterScene("B",
                         [](Engine& e) { e.CreateObject("b")->AddComponent<Probe>([](Probe& p) { p.tag = "b"; }); });
    engine.LoadScene("A");  // outside a frame: applied at once
    // The scene is built as one batch: both objects get their created step before either is
    // enabled.
    EXPECT_EQ(Log(), (Strings{"a:created", "keeper:created", "a:enabled", "keeper:enabled"}));
    engine.Tick(0.02f);
    Probe* keeper = engine.Find("keeper")->GetComponent<Probe>();
    // The hook clears itself after one request because the keeper lives on into scene B, where it
    // would otherwise ask for another load on every update.
    keeper->onUpdate = [&](Probe& self) {
        engine.LoadScene("B");
        self.onUpdate = nullptr;
    };
    Log().clear();
    engine.Tick(0.02f);
    // The old scene's object is disabled and destroyed before the new scene's builder runs. The
    // keeper logs nothing but its update, so surviving a load does not switch it off and on again.
    EXPECT_EQ(Log(), (Strings{"a:update", "keeper:update", "a:disabled", "a:destroyed", "b:created", "b:enabled"}))
        << "a load asked for during a frame is applied at its end";
    EXPECT_EQ(engine.ActiveSceneName(), "B");
    Log().clear();
    engine.Tick(0.02f);
    // The start step of b comes ahead of the keeper's update, since pending start steps run before
    // the update pass. The pass itself follows creation order, which puts the older keeper before
    // b.
    EXPECT_EQ(Log(), (Strings{"b:start", "keeper:update", "b:update"})) << "no second first frame for survivors";
}

// Counts once when started and once more for each frame it is resumed in. The counter is held by
// pointer, so it must outlive the routine.
Routine CRForever(int* n) {
    for (;;) {
        ++*n;
        co_await WaitFrame{};
    }
}

TEST(Scenes, SurvivorsKeepRoutinesWhileSceneRoutinesAndDelayedCallsEnd) {
    Engine engine;
    int kept = 0, lost = 0, invoked = 0;
    engine.RegisterScene("A", [](Engine& e) { e.CreateObject("scene")->AddComponent<Probe>(); });
    engine.RegisterScene("B", [](Engine&) {});
    engine.LoadScene("A");
    // Made after scene A was loaded and outside its builder, yet it still needs the mark to
    // outlive the next load.
    GameObject* keeper = engine.CreateObject("keeper");
    engine.MarkSurvivor(keeper);
    Probe* kp = keeper->AddComponent<Probe>();
    Probe* sp = engine.Find("scene")->GetComponent<Probe>();
    kp->StartRoutine(CRForever(&kept));
    sp->StartRoutine(CRForever(&lost));
    // Due after 0.1 seconds, but only 0.02 have passed when scene B replaces its owner. The ten
    // later frames add 0.2 seconds, enough for the call to show up if it had been left behind.
    sp->Invoke([&] { ++invoked; }, 0.1f);
    engine.Tick(0.02f);
    engine.LoadScene("B");
    for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
    // One count at the start, one in the frame before the load and ten after it make 12. The
    // scene's routine gets only the first two, so it stops at 2.
    EXPECT_EQ(kept, 12);
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(invoked, 0);
}

TEST(Scenes, AsyncLoadRisesAndNeverCompletesInTheFrameItWasAskedFor) {
    Engine engine;
    int builds = 0;
    engine.RegisterScene("Target", [&](Engine& e) {
        ++builds;
        e.CreateObject("t");
    });
    engine.RegisterScene("Start", [](Engine& e) { e.CreateObject("s"); });
    engine.LoadScene("Start");
    // Kept outside the hook so the test can go on polling the load after the object that asked for
    // it has been destroyed with its scene.
    std::shared_ptr<AsyncSceneLoad> op;
    Probe* asker = engine.Find("s")->AddComponent<Probe>();
    asker->onUpdate = [&](Probe& self) {
        op = engine.LoadSceneAsync("Target");
        self.onUpdate = nullptr;
    };
    engine.Tick(0.02f);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    float last = op->Progress();
    int frames = 1;
    // The limit of 20 frames turns a load that never finishes into a failed check instead of an
    // endless loop. Progress may stand still between frames but must not fall.
    while (!op->IsDone() && frames < 20) {
        engine.Tick(0.02f);
        ++frames;
        EXPECT_GE(op->Progress(), last);
        last = op->Progress();
    }
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    // Waiting over several frames must not run the builder more than once.
    EXPECT_EQ(builds, 1);
    EXPECT_NE(engine.Find("t"), nullptr);
    EXPECT_EQ(engine.Find("s"), nullptr);
    // Reloading the current scene builds it anew.
    engine.LoadScene("Target");
    EXPECT_EQ(builds, 2);
}

// The newest instance takes the place and the older one's object is destroyed. Registration
// happens in the created hook, so copies inside a template, whose hooks are not called, never
// claim the place.
class SceneBoss : public Behaviour<SceneBoss>, public SceneSingleton<SceneBoss> {
public:
    void OnCreated() override { RegisterInstance(this); }
    void OnDestroyed() override { UnregisterInstance(this); }
};

// The first instance keeps the place, and a later one destroys itself. The loser's destroyed hook
// also calls ReleaseInstance, which must leave the winner's claim alone.
class AppBoss : public Behaviour<AppBoss>, public AppSingleton<AppBoss> {
public:
    void OnCreated() override { ClaimInstance(this); }
    void OnDestroyed() override { ReleaseInstance(this); }
};

TEST(Singletons, SceneRuleNewestWinsAndAppRuleFirstWinsAndSurvives) {
    Engine engine;
    engine.RegisterScene("S", [](Engine& e) {
        e.CreateObject("boss")->AddComponent<SceneBoss>();
        e.CreateObject("app")->AddComponent<AppBoss>();
    });
    engine.LoadScene("S");
    SceneBoss* first = SceneBoss::Instance();
    AppBoss* app = AppBoss::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(app, nullptr);
    GameObject* firstObject = &first->Owner();
    // Taken while the first boss is alive, because a handle can be asked about its object after
    // destruction while the raw pointer cannot be followed.
    ObjectRef firstRef = firstObject;

    SceneBoss* second = engine.CreateObject("boss2")->AddComponent<SceneBoss>();
    // The first boss has already run its destroyed hook by now, so its unregistering must not have
    // cleared the entry of the second.
    EXPECT_EQ(SceneBoss::Instance(), second);
    EXPECT_FALSE(firstRef.IsValid()) << "the older scene singleton's object is destroyed at once";

    // Nothing here marks the app object as a survivor; holding the app singleton's place is enough
    // to carry it through the load. The builder then makes another AppBoss, which finds the place
    // taken.
    engine.LoadScene("S");  // the scene's copy of the app singleton destroys itself
    EXPECT_EQ(AppBoss::Instance(), app);
    std::vector<AppBoss*> all;
    engine.FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_NE(SceneBoss::Instance(), second);
    EXPECT_NE(SceneBoss::Instance(), nullptr);

    engine.RegisterScene("Empty", [](Engine&) {});
    engine.LoadScene("Empty");
    EXPECT_EQ(SceneBoss::Instance(), nullptr) << "scene singletons become none with their scene";
    EXPECT_EQ(AppBoss::Instance(), app);
}

// What a lower folder reaches a higher one's singleton through.
class BossFace : public Component {
public:
    virtual int Answer() const = 0;
};

// Naming BossFace as the second argument of Behaviour puts it among the base classes, so an
// instance can be handed out as a BossFace.
class FacedBoss : public Behaviour<FacedBoss, BossFace>, public SceneSingleton<FacedBoss> {
public:
    int answer = 0;
    int Answer() const override { return answer; }
    void OnCreated() override { RegisterInstance(this); }
    void OnDestroyed() override { UnregisterInstance(this); }
};

TEST(Singletons, ALinkedInterfaceAnswersWithTheImplementersInstanceOfTheMoment) {
    Engine engine;
    auto* first = engine.CreateObject("a")->AddComponent<FacedBoss>([](FacedBoss& b) { b.answer = 1; });
    EXPECT_EQ(engine.Instances().Find<BossFace>(), nullptr) << "nothing answers before the link";
    // The link ties the interface to the implementing type, not to one instance, so later changes
    // of instance need no new link.
    engine.Instances().Link<BossFace, FacedBoss>();
    EXPECT_EQ(engine.Instances().Find<BossFace>(), first) << "an instance made before the link answers too";
    auto* second = engine.CreateObject("b")->AddComponent<FacedBoss>([](FacedBoss& b) { b.answer = 2; });
    ASSERT_NE(engine.Instances().Find<BossFace>(), nullptr);
    EXPECT_EQ(engine.Instances().Find<BossFace>()->Answer(), 2) << "the newer instance answers";
    engine.Destroy(&second->Owner());
    // There is no falling back to the first instance: it was destroyed when the second registered.
    EXPECT_EQ(engine.Instances().Find<BossFace>(), nullptr);
    Engine other;
    // This engine does have an instance, so the empty answer below can only come from the absent
    // link.
    other.CreateObject("c")->AddComponent<FacedBoss>();
    EXPECT_EQ(other.Instances().Find<BossFace>(), nullptr) << "links belong to the engine that made them";
}

// Each engine keeps its own singletons: two engines alive at once do not see, or destroy, each other's.
TEST(Singletons, EachEngineKeepsItsOwnInstances) {
    Engine outer;
    AppBoss* outerApp = outer.CreateObject("app")->AddComponent<AppBoss>();
    SceneBoss* outerBoss = outer.CreateObject("boss")->AddComponent<SceneBoss>();
    {
        // Being the newest engine, inner becomes the current one until the closing brace ends it.
        // Outer's instances therefore have to be read through outer itself in this block.
        Engine inner;
        AppBoss* innerApp = inner.CreateObject("app")->AddComponent<AppBoss>();
        SceneBoss* innerBoss = inner.CreateObject("boss")->AddComponent<SceneBoss>();
        EXPECT_EQ(AppBoss::Instance(), innerApp) << "Instance() reads the current engine";
        EXPECT_EQ(SceneBoss::Instance(), innerBoss);
        EXPECT_EQ(outer.Instances().Get<AppBoss>(), outerApp) << "the first engine's app singleton did not lose";
        EXPECT_EQ(outer.Instances().Get<SceneBoss>(), outerBoss) << "nor was its scene singleton destroyed";
    }
    // With inner gone, outer is current again and still holds both of its original instances.
    EXPECT_EQ(AppBoss::Instance(), outerApp);
    EXPECT_EQ(SceneBoss::Instance(), outerBoss);
}

TEST(Singletons, AppLivedValuesBelongToTheirEngine) {
    Engine first;
    // Value returns a reference into storage kept per type, which starts at zero for an int; the
    // last check reads the same 7 back after a second engine has been made.
    first.Instances().Value<int>() = 7;
    Engine second;
    EXPECT_EQ(second.Instances().Value<int>(), 0) << "a new engine starts with its own value";
    EXPECT_EQ(first.Instances().Value<int>(), 7);
}

}  // namespace
