// The desktop reminders on a real session bus the test starts itself, with a notification service of
// its own: posted at their fire time, closed by the next pause, dropped with one line when there is no
// bus, and never holding up a frame when the service does not answer.
#include "platform/notify/DesktopNotificationBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "content/GameData.h"
#include "platform/loop/HeadlessLoop.h"
#include "tests/platform/ScopedEnv.h"
#include "tests/platform/ScratchDir.h"
#include "tests/platform/notify/FakeNotificationServer.h"
#include "tests/platform/notify/PrivateSessionBus.h"
#include "tests/services/NotificationRig.h"

namespace platform::notify_test {
namespace {

using Drovane::notify_test::NotificationRig;
using store_test::ScopedEnv;
using store_test::ScratchDir;

// Pumps as the paused loop does on each wake, a moment apart, until `ready` holds (true) or a generous
// bound passes (false): the answers travel through the bus daemon and the server's thread.
bool PumpUntil(const std::function<bool()>& ready) {
    for (int round = 0; round < 2000; ++round) {
        Notifications::Pump();
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A private bus, the session address pointing at it, and the game's reminders on a desktop backend.
class DesktopReminders : public ::testing::Test {
protected:
    void SetUp() override {
        if (PrivateSessionBus::DaemonBinary().empty()) GTEST_SKIP() << "dbus-daemon is not installed";
        bus_ = std::make_unique<PrivateSessionBus>();
        ASSERT_FALSE(bus_->Address().empty()) << "dbus-daemon did not start";
        address_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", bus_->Address().c_str());
        std::ofstream(icons_ / "icon.png") << "png";
        backend_ = std::make_unique<DesktopNotificationBackend>(icons_.Path());
        rig_ = std::make_unique<NotificationRig>(*backend_);
        rig_->Start();
    }
    void TearDown() override {
        rig_.reset();
        backend_.reset();
    }
    ScratchDir icons_;
    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<ScopedEnv> address_;
    std::unique_ptr<DesktopNotificationBackend> backend_;
    std::unique_ptr<NotificationRig> rig_;
};

TEST_F(DesktopReminders, APausedGamePostsTheRewardReminderAtItsFireTime) {
    FakeNotificationServer server(bus_->Address(), FakeNotificationServer::Mode::Answers);
    ASSERT_TRUE(server.Ok());
    rig_->Pause();  // never claimed: the reward reminder is due in 30 s, the daily one in a day
    EXPECT_EQ(backend_->SecondsUntilNextFire(), 30.0);

    rig_->clock.Advance(29.0);
    for (int i = 0; i < 10; ++i) Notifications::Pump();
    EXPECT_EQ(backend_->AwaitingAnswers() + backend_->DisplayedCount(), 0u) << "posted before its time";

    rig_->clock.Advance(1.0);
    ASSERT_TRUE(PumpUntil([&] { return backend_->DisplayedCount() == 1; }));
    const std::vector<FakeNotificationServer::Shown> shown = server.Notified();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].summary, "Hey. What's up !!!");
    EXPECT_EQ(shown[0].body, "Your reward is ready. Claim it now !!!");
    EXPECT_EQ(shown[0].appName, "Rewar Coins Notification Channel");
    EXPECT_EQ(shown[0].category, "x-kombrix.reward_coins_notification_chanel_id");
    const std::string icon = backend_->IconLink("icon");
    EXPECT_EQ(icon.rfind("file:///", 0), 0u) << icon;
    EXPECT_EQ(shown[0].appIcon, icon);
    EXPECT_EQ(shown[0].imagePath, icon);
    EXPECT_EQ(backend_->SecondsUntilNextFire(), 86400.0 - 30.0);  // the daily one still waits
}

TEST_F(DesktopReminders, TheNextPauseClosesWhatWasShownAndSchedulesAfresh) {
    FakeNotificationServer server(bus_->Address(), FakeNotificationServer::Mode::Answers);
    ASSERT_TRUE(server.Ok());
    rig_->Pause();
    rig_->clock.Advance(30.0);
    ASSERT_TRUE(PumpUntil([&] { return backend_->DisplayedCount() == 1; }));
    const uint32_t id = server.Notified().at(0).id;

    rig_->Resume();  // coming back takes nothing back
    for (int i = 0; i < 10; ++i) Notifications::Pump();
    EXPECT_EQ(backend_->DisplayedCount(), 1u);

    rig_->Pause();
    ASSERT_TRUE(PumpUntil([&] { return !server.Closed().empty(); }));
    EXPECT_EQ(server.Closed(), std::vector<uint32_t>{id});
    EXPECT_EQ(backend_->DisplayedCount(), 0u);
    EXPECT_EQ(backend_->SecondsUntilNextFire(), 30.0);
}

TEST_F(DesktopReminders, AServiceThatNeverAnswersHoldsUpNoFrameNorPause) {
    FakeNotificationServer server(bus_->Address(), FakeNotificationServer::Mode::Silent);
    ASSERT_TRUE(server.Ok());
    rig_->Pause();
    rig_->Resume();
    rig_->clock.Advance(2.0 * 86400.0);
    HeadlessLoop loop(*rig_->engine);
    EXPECT_EQ(loop.Run(120).frames, 120);
    EXPECT_EQ(backend_->AwaitingAnswers(), 2u);  // both posted, neither answered
    rig_->Pause();
    EXPECT_EQ(backend_->SecondsUntilNextFire(), 30.0);
    EXPECT_EQ(backend_->DisplayedCount(), 0u);
}

TEST_F(DesktopReminders, ABusWithoutANotificationServiceSaysSoOnceAndGoesOn) {
    testing::internal::CaptureStderr();
    for (int pause = 0; pause < 2; ++pause) {
        rig_->Pause();
        rig_->clock.Advance(30.0);
        const bool answered = PumpUntil([&] { return backend_->AwaitingAnswers() == 0; });
        rig_->Resume();
        ASSERT_TRUE(answered);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("the desktop did not show a reminder"), std::string::npos) << err;
    EXPECT_TRUE(backend_->HasBus());
    EXPECT_EQ(backend_->DisplayedCount(), 0u);
}

// Reminders kept after the bus went away would read as due for ever, and the paused loop, which waits
// only until the next fire time, would spin.
TEST_F(DesktopReminders, LosingTheBusDropsWhatWaitsWithOneLine) {
    rig_->Pause();
    for (int i = 0; i < 10; ++i) Notifications::Pump();
    ASSERT_TRUE(backend_->HasBus());
    testing::internal::CaptureStderr();
    bus_.reset();  // the session's bus daemon ends
    rig_->clock.Advance(60.0);
    for (int i = 0; i < 10 && backend_->HasBus(); ++i) Notifications::Pump();
    for (int i = 0; i < 10; ++i) Notifications::Pump();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(backend_->HasBus());
    EXPECT_FALSE(backend_->SecondsUntilNextFire().has_value());
    EXPECT_EQ(Notifications::WaitBudgetMs(100), 100);
}

TEST(DesktopRemindersWithoutABus, AreDroppedWithOneLineAndNoHang) {
    ScratchDir nowhere;
    const std::string address = "unix:path=" + (nowhere / "nobody-listens").string();
    ScopedEnv env("DBUS_SESSION_BUS_ADDRESS", address.c_str());
    DesktopNotificationBackend backend(nowhere.Path());
    NotificationRig rig(backend);
    testing::internal::CaptureStderr();
    rig.Start();
    for (int pause = 0; pause < 3; ++pause) {
        rig.Pause();
        rig.clock.Advance(86400.0);
        for (int i = 0; i < 10; ++i) Notifications::Pump();
        rig.Resume();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("no session bus"), std::string::npos) << err;
    EXPECT_FALSE(backend.HasBus());
    EXPECT_FALSE(backend.SecondsUntilNextFire().has_value());
}

// The app looks for the reminders' icon beside the data it ships, as the build lays it out.
TEST(ShippedReminderIcon, IsAPngBesideTheShippedData) {
    const std::filesystem::path icons = Drovane::GameData::DefaultDataDir().parent_path() / "icons";
    const DesktopNotificationBackend backend(icons);
    const std::string link = backend.IconLink("icon");
    ASSERT_FALSE(link.empty()) << "no icon.png in " << icons;
    char signature[8] = {};
    std::ifstream(icons / "icon.png", std::ios::binary).read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, sizeof signature), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(backend.IconLink("no-such-icon"), "");
}

}  // namespace
}  // namespace platform::notify_test
