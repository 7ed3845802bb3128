// The leaderboard screen over the services object and the screens the scenes build, on a memory
// store, with the board answered by the HTTP client's scripted twin, taps through the UI's
// hit-testing and typing through the scripted keyboard, at 0.01 s frames (a row every 5 frames).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/GameData.h"
#include "content/InterfaceLinks.h"
#include "content/ServicesContent.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/input/ScriptedKeyboard.h"
#include "platform/net/HttpSystem.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTextField.h"
#include "services/ServicesManager.h"
#include "tests/services/ScriptedBoard.h"
#include "views/LeaderboardItemController.h"
#include "views/LeaderboardViewController.h"
#include "views/ViewFactory.h"
#include "views/ViewManager.h"

namespace kxtest {

class LeaderboardScreen : public ::testing::Test {
protected:
    static constexpr float kDt = 0.01f;

    LeaderboardScreen() { platform::PlayerPrefs::Install(&memory); }
    ~LeaderboardScreen() override { platform::PlayerPrefs::Install(nullptr); }

    // Builds the services object (on the scripted board: reads get `board`, or fail when not
    // `reachable`) and the screens, with `storedName` stored (none when empty) and the saved level 4.
    void Start(const std::string& storedName = "", glm::ivec2 screen = {540, 960}) {
        auto loaded = Drovane::GameData::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        data = std::make_unique<Drovane::GameData>(loaded.Value());
        engine.SetScreenSize(screen.x, screen.y);
        if (!storedName.empty())
            platform::PlayerPrefs::SetString(Drovane::PlayerPrefsKeys::PPK_SAVED_USER_NAME, storedName);
        platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, 4);
        http = &UseScriptedBoard(engine, reachable ? std::optional<std::string>(board) : std::nullopt);
        Drovane::LinkGameInterfaces(engine);
        Drovane::BuildServicesObject(engine, *data);
        ASSERT_NE(Drovane::ServicesManager::Instance(), nullptr);
        manager = Drovane::ViewFactory::BuildViewManager(engine);
        ASSERT_NE(manager, nullptr);
        view = manager->LeaderboardViewController();
        ASSERT_NE(view, nullptr);
        Tick();
        Show();
    }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    void Show() {
        manager->OnShowView(Drovane::LEADERBOARD_VIEW);
        Tick();
    }
    // A finger down and up on the element's centre, one frame each.
    void TapOn(const platform::GameObject& element) {
        const glm::vec2 centre = element.GetComponent<platform::UiRect>()->ScreenRect().Center();
        engine.PushPointerEvent({platform::PointerEvent::Type::Press, centre});
        Tick();
        engine.PushPointerEvent({platform::PointerEvent::Type::Release, centre});
        Tick();
    }
    // Taps the name field and types `name` into it.
    void TypeName(const std::string& name) {
        TapOn(view->usernameInputField->Owner());
        keys.Type(name);
        Tick();
    }
    void Confirm() { TapOn(view->confirmButton->Owner()); }

    // Which panel shows: "name", "list", "unavailable", "none", or several joined by "+".
    std::string Panels() const {
        std::string out;
        auto add = [&](const auto& panel, const char* name) {
            if (!panel->Owner().ActiveSelf()) return;
            if (!out.empty()) out += "+";
            out += name;
        };
        add(view->setUsernamePanelTrans, "name");
        add(view->leaderboardPanelTrans, "list");
        add(view->servicesUnavailablePanelTrans, "unavailable");
        return out.empty() ? "none" : out;
    }
    // The error line, or "" while it is hidden.
    std::string Error() const {
        const platform::UiLabel& error = *view->usernameErrorText;
        return error.Owner().ActiveSelf() ? error.Text() : "";
    }
    std::string Own() const { return view->localUsernameText->Text(); }
    // The name labels of the shown rows, in list order.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& row : view->listLeaderboardItemController)
            if (row->Owner().ActiveSelf()) rows.push_back(row->usernameText->Text());
        return rows;
    }
    // Requests sent so far whose address holds `part`.
    int RequestsWith(const std::string& part) const {
        int n = 0;
        for (const std::string& url : http->Requests()) n += url.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    platform::MemoryProgressStore memory;
    platform::Engine engine;
    platform::ScriptedKeyboard keys{engine};
    std::unique_ptr<Drovane::GameData> data;
    platform::ScriptedHttpClient* http = nullptr;
    Drovane::ViewManager* manager = nullptr;
    Drovane::LeaderboardViewController* view = nullptr;
    // The board's reply and whether it answers at all, as `Start` finds them.
    std::string board = "bob|7\nann|12\n";
    bool reachable = true;
};

}  // namespace kxtest
