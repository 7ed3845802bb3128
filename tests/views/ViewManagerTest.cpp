// The view manager: the app-singleton rule, building the screens closed, and the switch rule.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "views/IngameViewController.h"
#include "views/ReviveViewController.h"
#include "views/ViewManager.h"

namespace {

using Drovane::ViewManager;
using Drovane::ViewType;

// One list shared by the probe screens and the tests. It is a function-local static, so entries
// last from one test to the next until something clears them.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Gives the manager's active type as its enum number, or "none" while no manager exists. The k
// constants below are built the same way, so expected log lines compare as plain text.
std::string ActiveName() {
    const ViewManager* m = ViewManager::Instance();
    return m ? std::to_string(static_cast<int>(m->ActiveViewType())) : "none";
}

// The real screens with their show and close logged, and ActiveViewType as OnShow sees it.
class ProbeIngameView : public platform::Behaviour<ProbeIngameView, Drovane::IngameViewController> {
public:
    // The entry is written before the real OnShow runs, so it records the type the manager reports
    // at the moment of the call.
    void OnShow() override {
        Log().push_back("show ingame, active " + ActiveName());
        IngameViewController::OnShow();
    }
    void OnClose() override {
        Log().push_back("close ingame");
        IngameViewController::OnClose();
    }
};

class ProbeReviveView : public platform::Behaviour<ProbeReviveView, Drovane::ReviveViewController> {
public:
    // Only logs: the real revive screen's OnShow is not called, whereas OnClose below does pass on
    // to the real one.
    void OnShow() override { Log().push_back("show revive, active " + ActiveName()); }
    void OnClose() override {
        Log().push_back("close revive");
        ReviveViewController::OnClose();
    }
};

const std::string kIngame = std::to_string(static_cast<int>(Drovane::INGAME_VIEW));
const std::string kRevive = std::to_string(static_cast<int>(Drovane::REVIVE_VIEW));
const std::string kHome = std::to_string(static_cast<int>(Drovane::HOME_VIEW));

// A manager object with `children` authored children and probe templates of both screens.
ViewManager* MakeManager(platform::Engine& engine, int children = 1) {
    platform::GameObject* ingame = engine.CreateTemplate("IngameView");
    ingame->transform().SetLocalPosition({5.0f, 6.0f, 7.0f});
    auto* ingameView =
        ingame->AddComponent<ProbeIngameView>([](ProbeIngameView& v) { v.viewType = Drovane::INGAME_VIEW; });
    platform::GameObject* revive = engine.CreateTemplate("ReviveView");
    auto* reviveView =
        revive->AddComponent<ProbeReviveView>([](ProbeReviveView& v) { v.viewType = Drovane::REVIVE_VIEW; });

    platform::GameObject* o = engine.CreateObject("ViewManager");
    // The offset exposes a screen that keeps its world position when parented: from (5, 6, 7) it
    // would end at local (-95, 6, 7) instead of zero.
    o->transform().SetPosition({100.0f, 0.0f, 0.0f});
    for (int i = 0; i < children; ++i) engine.CreateObject("Anchor", o);
    // The templates are set in the initializer, because the screens are expected to be built and
    // closed by the time AddComponent returns.
    return o->AddComponent<ViewManager>([&](ViewManager& m) {
        m.ingameViewTemplate = platform::Ref<Drovane::IngameViewController>(ingameView);
        m.reviveViewTemplate = platform::Ref<Drovane::ReviveViewController>(reviveView);
    });
}

class ViewManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Log().clear(); }
    platform::Engine engine;
};

TEST_F(ViewManagerTest, BuildsEachScreenOnceClosedUnderItsObject) {
    ViewManager* m = MakeManager(engine);
    ASSERT_EQ(ViewManager::Instance(), m);
    EXPECT_TRUE(engine.IsSurvivor(&m->Owner()));
    // One close per screen, in-game first. A second build, or a show during building, would add
    // entries and fail the comparison.
    EXPECT_EQ(Log(), (std::vector<std::string>{"close ingame", "close revive"}));

    struct Built {
        const Drovane::BaseViewController* view;
        const char* name;
        ViewType type;
    };
    const Built built[] = {{m->IngameViewController(), "IngameView", Drovane::INGAME_VIEW},
                           {m->ReviveViewController(), "ReviveView", Drovane::REVIVE_VIEW}};
    for (const Built& b : built) {
        ASSERT_NE(b.view, nullptr) << b.name;
        const platform::GameObject& o = b.view->Owner();
        EXPECT_FALSE(o.IsTemplate());
        EXPECT_EQ(o.Name(), b.name);
        EXPECT_EQ(o.transform().Parent(), &m->Owner().transform());
        EXPECT_EQ(o.transform().LocalPosition(), glm::vec3(0.0f));
        EXPECT_FALSE(o.ActiveSelf());
        EXPECT_EQ(b.view->ViewType(), b.type);
    }
    EXPECT_EQ(m->ActiveViewType(), Drovane::HOME_VIEW);
    EXPECT_EQ(m->CurrentViewController(), nullptr);
}

TEST_F(ViewManagerTest, BuildsNothingUnlessItsObjectCarriesExactlyOneChild) {
    for (int children : {0, 2}) {
        // Each pass has its own engine, destroyed at the end of the pass, so the manager of the
        // zero-child pass is gone before the two-child one claims the instance.
        platform::Engine local;
        Log().clear();
        ViewManager* m = MakeManager(local, children);
        // The child count blocks only the screens; the manager still becomes the instance.
        EXPECT_EQ(ViewManager::Instance(), m) << children;
        EXPECT_EQ(m->IngameViewController(), nullptr) << children;
        EXPECT_EQ(m->ReviveViewController(), nullptr) << children;
        EXPECT_TRUE(Log().empty()) << children;
        m->OnShowView(Drovane::INGAME_VIEW);
        EXPECT_EQ(m->ActiveViewType(), Drovane::HOME_VIEW);
    }
}

TEST_F(ViewManagerTest, TheFirstManagerWinsAndOutlivesSceneChanges) {
    ViewManager* first = MakeManager(engine);
    platform::ObjectRef secondObject;
    // The builder runs when the scene loads and creates a rival manager with a valid single child,
    // so only the singleton rule can stop it from building.
    engine.RegisterScene("Next", [&](platform::Engine& e) { secondObject = &MakeManager(e)->Owner(); });
    Log().clear();

    engine.LoadScene("Next");
    engine.Tick(1.0f / 64.0f);

    EXPECT_EQ(ViewManager::Instance(), first);
    EXPECT_FALSE(secondObject.IsValid());  // removed within its own creation
    EXPECT_TRUE(Log().empty());            // so it built and closed no screens of its own
    ASSERT_NE(first->IngameViewController(), nullptr);
    first->OnShowView(Drovane::INGAME_VIEW);
    EXPECT_TRUE(first->IngameViewController()->Owner().ActiveInHierarchy());
}

TEST_F(ViewManagerTest, SwitchRule) {
    ViewManager* m = MakeManager(engine);
    struct Step {
        ViewType show;
        std::vector<std::string> log;
        ViewType activeAfter;
    };
    // The first show closes nothing; showing the current type closes and reopens it; a type with no
    // screen yet changes nothing at all.
    const Step steps[] = {
        {Drovane::INGAME_VIEW, {"show ingame, active " + kHome}, Drovane::INGAME_VIEW},
        {Drovane::REVIVE_VIEW, {"close ingame", "show revive, active " + kIngame}, Drovane::REVIVE_VIEW},
        {Drovane::REVIVE_VIEW, {"close revive", "show revive, active " + kRevive}, Drovane::REVIVE_VIEW},
        {Drovane::ENDGAME_VIEW, {}, Drovane::REVIVE_VIEW},
        {Drovane::HOME_VIEW, {}, Drovane::REVIVE_VIEW},
        {Drovane::INGAME_VIEW, {"close revive", "show ingame, active " + kRevive}, Drovane::INGAME_VIEW},
    };
    Log().clear();
    // The steps share one manager, so each starts from the state the one before left. In the
    // second, in-game is closed first, then revive's OnShow still reads the in-game type, and only
    // afterwards does the active type become revive.
    for (const Step& s : steps) {
        m->OnShowView(s.show);
        EXPECT_EQ(Log(), s.log) << "show " << s.show;
        Log().clear();
        EXPECT_EQ(m->ActiveViewType(), s.activeAfter);
        // Every activeAfter in the table is in-game or revive, so one flag settles both screens:
        // the shown one is active and the other is not.
        const bool ingameShown = s.activeAfter == Drovane::INGAME_VIEW;
        EXPECT_EQ(m->IngameViewController()->Owner().ActiveSelf(), ingameShown);
        EXPECT_EQ(m->ReviveViewController()->Owner().ActiveSelf(), !ingameShown);
        // The two view pointers have different types, so one is cast to the base to give the
        // conditional a common type.
        EXPECT_EQ(m->CurrentViewController(), ingameShown
                                                  ? static_cast<Drovane::BaseViewController*>(m->IngameViewController())
                                                  : m->ReviveViewController());
    }
}

}  // namespace
