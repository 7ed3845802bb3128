// A play scene for the view suites: engine at 1/64 s, memory store, the real screens and the in-game manager.
#pragma once

#include <functional>

#include "content/InterfaceLinks.h"
#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "services/AdManager.h"
#include "services/AdProvider.h"
#include "services/ServicesManager.h"
#include "tests/services/TestAdProvider.h"
#include "views/IngameViewController.h"
#include "views/ReviveViewController.h"
#include "views/ViewFactory.h"
#include "views/ViewManager.h"

namespace kxtest {

// Frames are 1/64 s so that every wait of the screens (0.25, 0.5, 0.75, 1 s) lands on a whole frame.
class ViewScene {
public:
    static constexpr float kDt = 1.0f / 64.0f;

    explicit ViewScene(int savedLevel = 1) {
        platform::PlayerPrefs::Install(&store_);
        platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, savedLevel);
        Drovane::LinkGameInterfaces(engine);
    }
    ~ViewScene() { platform::PlayerPrefs::Install(nullptr); }

    platform::Engine engine;

    // Runs n frames.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    // Runs frames until `done` holds, at most `limit`; returns the frames run.
    int TickUntil(const std::function<bool()>& done, int limit = 1000) {
        int n = 0;
        while (!done() && n < limit) {
            Tick();
            ++n;
        }
        return n;
    }

    // The screens built by the authored factory.
    Drovane::ViewManager* BuildViews() { return Drovane::ViewFactory::BuildViewManager(engine); }

    // The play scene's manager with no course: its first frame shows the in-game screen a frame later.
    Drovane::IngameManager* BuildIngame() {
        return engine.CreateObject("IngameManager")->AddComponent<Drovane::IngameManager>();
    }

    // The services object holding only the advertising policy, wired to the services suite's test network.
    TestAdProvider* BuildAds() {
        platform::GameObject* o = engine.CreateObject("Services");
        auto* provider = o->AddComponent<TestAdProvider>();
        auto* ads = o->AddComponent<Drovane::AdManager>([&](Drovane::AdManager& a) {
            a.listRewardedAdType = {Drovane::RewardedAdType::ADMOB};
            a.admobController = platform::Ref<Drovane::AdProvider>(provider);
        });
        provider->listener = platform::Ref<Drovane::AdManager>(ads);
        o->AddComponent<Drovane::ServicesManager>(
            [&](Drovane::ServicesManager& s) { s.adManager = platform::Ref<Drovane::AdManager>(ads); });
        return provider;
    }

private:
    platform::MemoryProgressStore store_;
};

}  // namespace kxtest
