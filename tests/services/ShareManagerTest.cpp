// The sharing service: one screenshot taken after the frame is drawn, and the exact share request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "services/ShareManager.h"
#include "tests/services/ServicesRig.h"
#include "tests/services/ShareManagerTestSupport.h"

namespace {

using Drovane::ShareManager;
using kxshare::Decode;
using kxshare::Picture;

// These tests drive the sharing service through whole frames, with scripted frames as the screen
// and a recording backend as the share target. Build puts the service on a rig; a test then calls
// CreateScreenshot, which only asks for a capture, and ticks a frame in which the read-back
// happens. The PNG is written in the background, so results are read through Decode or after
// WaitForScreenshot, both of which wait first. The scope supplies the expected path inside a cache
// folder private to the test.
class ShareManagerTest : public ::testing::Test {
protected:
    // A services object with the sharing service on it, and the scripted frames as the screen.
    ShareManager& Build(std::vector<platform::FrameImage> frames) {
        auto owned = std::make_unique<kxshare::ScriptedFrames>(std::move(frames));
        // Taken before the move below empties `owned`. The render world owns the backend
        // afterwards, so this pointer must not be used once another backend is set.
        screen = owned.get();
        platform::RenderWorld::Get().SetBackend(std::move(owned));
        rig.Build([](Drovane::ServicesManager& m) { m.shareManager = m.Owner().AddComponent<ShareManager>(); });
        rig.Tick();
        // Drops what the first frame logged, so that the logs a test expects start with its own
        // frames.
        screen->log.clear();
        return *Drovane::ServicesManager::Instance()->GetShareManager();
    }

    // Declared before the rig, hence set up first and destroyed last: the cache variable is in
    // place before any service exists, and the share log outlives the service that reports to it.
    kxshare::ShareScope scope;
    kxtest::ServicesRig rig;
    kxshare::ScriptedFrames* screen = nullptr;
};

TEST_F(ShareManagerTest, TheCaptureReadsTheFinishedFrameAtItsEndNotAtTheCall) {
    ShareManager& share = Build({Picture(6, 4, 1)});
    share.CreateScreenshot();
    // An empty log shows that the call itself does not touch the screen.
    EXPECT_EQ(screen->log, "");
    EXPECT_FALSE(std::filesystem::exists(scope.Screenshot()));
    rig.Tick();
    // The order matters: a read before the draw or after the swap would be logged as
    // "read-undrawn;" and would yield no picture.
    EXPECT_EQ(screen->log, "draw;read;swap;");
    EXPECT_EQ(share.ScreenshotFilePath(), scope.Screenshot());
    const auto png = Decode(scope.Screenshot());
    EXPECT_EQ(png.width, 6);
    EXPECT_EQ(png.height, 4);
    // Decode asks stb for the file's own channel count, so 3 is what the PNG holds and not a
    // conversion.
    EXPECT_EQ(png.channels, 3) << "RGB, no alpha";
    EXPECT_EQ(png.bytes, Picture(6, 4, 1).rgb);
    rig.Tick();
    EXPECT_EQ(screen->log, "draw;read;swap;draw;swap;") << "one capture per call";
}

TEST_F(ShareManagerTest, TwoCapturesInARowLeaveOnlyTheSecondPicture) {
    // The pictures differ in size and seed, so a leftover of the first cannot pass for the second.
    ShareManager& share = Build({Picture(8, 5, 1), Picture(5, 9, 2)});
    share.CreateScreenshot();
    rig.Tick();
    share.CreateScreenshot();
    rig.Tick();
    const auto png = Decode(scope.Screenshot());
    EXPECT_EQ(png.width, 5);
    EXPECT_EQ(png.height, 9);
    EXPECT_EQ(png.channels, 3);
    EXPECT_EQ(png.bytes, Picture(5, 9, 2).rgb);
    // Decode has already waited for the writer, so a file still being written cannot disturb this
    // count.
    const auto files = std::distance(std::filesystem::directory_iterator(scope.Screenshot().parent_path()),
                                     std::filesystem::directory_iterator());
    EXPECT_EQ(files, 1) << "no temporary or older file is left beside it";
}

TEST_F(ShareManagerTest, AScreenThatDrawsNothingKeepsTheEarlierPicture) {
    ShareManager& share = Build({Picture(3, 3, 7)});
    share.CreateScreenshot();
    rig.Tick();
    // From here on `screen` must not be used, since the backend it points to has been replaced.
    platform::RenderWorld::Get().SetBackend(std::make_unique<platform::NullRenderBackend>());
    share.CreateScreenshot();
    rig.Tick();
    // A failed decode gives no bytes, so comparing with the 27 expected (3 * 3 * 3) also catches a
    // deleted or damaged file.
    EXPECT_EQ(Decode(scope.Screenshot()).bytes, Picture(3, 3, 7).rgb);
}

TEST_F(ShareManagerTest, TheShareIsTheFileTheSubjectAndTextSpaceLinkWithNothingAdded) {
    ShareManager& share = Build({Picture(2, 2, 1)});
    EXPECT_EQ(share.shareText, "Can you beat my score!!!");
    EXPECT_EQ(share.shareSubject, "Share With");
    EXPECT_EQ(share.AppUrl(), ShareManager::kDefaultAppUrl);
    // Searching backwards from position 0 can match only at the start, so 0 means the link begins
    // with the scheme.
    EXPECT_EQ(std::string(ShareManager::kDefaultAppUrl).rfind("https://", 0), 0u);

    // Before any capture the request names a file that is not there; the text still goes.
    share.ShareScreenshot();
    // Changed after the first share, so the two requests also show that the text is put together
    // at each call.
    share.shareText = "Beat 42";
    share.appUrl = "https://example.org/kombrix";
    share.CreateScreenshot();
    rig.Tick();
    share.ShareScreenshot();

    // Fatal on failure, because the indexing below needs both entries.
    ASSERT_EQ(scope.shares.Shares().size(), 2u);
    const auto& first = scope.shares.Shares()[0];
    EXPECT_EQ(first.file, scope.Screenshot());
    EXPECT_EQ(first.subject, "Share With");
    EXPECT_EQ(first.text, std::string("Can you beat my score!!! ") + ShareManager::kDefaultAppUrl);
    const auto& second = scope.shares.Shares()[1];
    EXPECT_EQ(second.file, scope.Screenshot());
    // The test does not wait for the writer here, so the file has to be in place once
    // ShareScreenshot has returned.
    EXPECT_TRUE(std::filesystem::exists(second.file));
    EXPECT_EQ(second.text, "Beat 42 https://example.org/kombrix");
}

TEST_F(ShareManagerTest, SymlinksPlantedAtTheScreenshotOrAtItsOldTemporaryNameAreNeverFollowed) {
    namespace fs = std::filesystem;
    ShareManager& share = Build({Picture(3, 3, 1), Picture(3, 3, 2)});
    const fs::path folder = scope.Screenshot().parent_path();
    // No capture has run yet, so the test makes the folder that the links need.
    fs::create_directories(folder);
    const fs::path victim = folder / "victim.txt";
    std::ofstream(victim) << "precious";
    const auto victimText = [&] {
        // The temporary stream lives until the end of the full expression, so its buffer stays
        // valid while the string is built.
        return std::string(std::istreambuf_iterator<char>(std::ifstream(victim).rdbuf()), {});
    };

    fs::create_symlink(victim, folder / "Screenshot.png.part");
    share.CreateScreenshot();
    rig.Tick();
    EXPECT_EQ(Decode(scope.Screenshot()).bytes, Picture(3, 3, 1).rgb);
    EXPECT_TRUE(fs::is_symlink(folder / "Screenshot.png.part"));
    EXPECT_EQ(victimText(), "precious");

    // The real picture has to go first, as creating a link fails where a file already exists.
    fs::remove(scope.Screenshot());
    fs::create_symlink(victim, scope.Screenshot());
    share.CreateScreenshot();
    rig.Tick();
    // Without this wait the checks below could pass before the writer had even tried. Decode is no
    // use here, since the link leads to a text file.
    share.WaitForScreenshot();
    EXPECT_TRUE(fs::is_symlink(scope.Screenshot())) << "not replaced";
    EXPECT_EQ(victimText(), "precious") << "not written through";
}

}  // namespace
