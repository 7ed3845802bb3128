// --snapshot replaces only a missing path or a regular file, and a path it could never write fails
// before any frame is played, saying why.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/FrameSnapshot.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "tests/app/RunGame.h"
#include "tests/platform/ScratchDir.h"
#include "tests/services/ShareManagerTestSupport.h"

namespace {

namespace fs = std::filesystem;
using kxapp::RunGame;
using kxapp::RunResult;
using platform::store_test::ScratchDir;

// Goes in front of the command as shell environment assignments, so the game needs neither a
// display nor a sound device; the test appends its own XDG_DATA_HOME after it.
const std::string kOffscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
constexpr const char* kPrecious = "precious bytes";

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string, so a deleted victim fails the comparison too.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What stands at the snapshot's path; each makes its fixture in `dir` and returns the path.
struct BadTarget {
    // Also the test's name suffix, so it must be unique and made of letters and digits.
    const char* name;
    // A plain function pointer: the lambdas below can't capture and get the folder as their
    // argument.
    fs::path (*make)(const fs::path& dir);
    // The text expected straight after the path and ": " in the game's output.
    const char* why;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const BadTarget& c, std::ostream* os) { *os << c.name; }

class SnapshotBadTarget : public ::testing::TestWithParam<BadTarget> {};

TEST_P(SnapshotBadTarget, FailsBeforePlayingWithTheReasonAndLeavesThePathAlone) {
    const BadTarget& c = GetParam();
    const ScratchDir dir;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the link is made and the game starts.
    std::ofstream(dir / "victim.txt") << kPrecious;
    const fs::path target = c.make(dir.Path());
    // symlink_status looks at the link itself, not at what it points to, so a link replaced by a
    // regular file shows up below. For the missing folder it gives not_found both times.
    const fs::file_type before = fs::symlink_status(target).type();

    // Frame 100000 of a 5-frame run: only a check made before playing can report the path's fault.
    const RunResult r = RunGame("--window 270x480 --frames 5 --snapshot 100000:'" + target.string() + "'",
                                kOffscreen + " XDG_DATA_HOME='" + (dir / "data").string() + "'");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("kombrix: could not write frame 100000 to " + target.string() + ": " + c.why),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("frames in"), std::string::npos) << "no frame is played: " << r.output;
    EXPECT_EQ(fs::symlink_status(target).type(), before);
    // Catches a write that went through the symlink, which the type check alone would miss.
    EXPECT_EQ(ReadText(dir / "victim.txt"), kPrecious);
}

INSTANTIATE_TEST_SUITE_P(Paths, SnapshotBadTarget,
                         ::testing::Values(BadTarget{"fifo",
                                                     [](const fs::path& dir) {
                                                         ::mkfifo((dir / "frame.png").c_str(), 0600);
                                                         // Nothing reads this FIFO, so an ordinary blocking
                                                         // open for writing would hang instead of failing.
                                                         return dir / "frame.png";
                                                     },
                                                     "not a regular file"},
                                           BadTarget{"symlinkToAFile",
                                                     [](const fs::path& dir) {
                                                         fs::create_symlink(dir / "victim.txt", dir / "frame.png");
                                                         return dir / "frame.png";
                                                     },
                                                     "not a regular file"},
                                           BadTarget{"missingFolder",
                                                     [](const fs::path& dir) { return dir / "gone" / "frame.png"; },
                                                     "No such file or directory"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A target that turned bad while the frames played is refused when the frame is written, with the reason.
TEST(FrameSnapshotWrite, AFifoAtTheTargetWhenTheFrameComesIsLeftAloneAndTheFailureSaysWhy) {
    const ScratchDir dir;
    const fs::path target = dir / "frame.png";
    platform::Engine engine;
    engine.GetSubsystem<platform::RenderWorld>().SetBackend(
        std::make_unique<kxshare::ScriptedFrames>(std::vector<platform::FrameImage>{kxshare::Picture(4, 2, 1)}));
    kombrix::FrameSnapshot& snapshot = engine.GetSubsystem<kombrix::FrameSnapshot>();
    // Frame 2 leaves one tick in which the target is still missing, and so acceptable; the FIFO
    // appears between the two ticks.
    snapshot.Arm(2, target);
    engine.Tick(1.0f / 60.0f);
    ::mkfifo(target.c_str(), 0600);
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(snapshot.Result(), kombrix::FrameSnapshot::Status::Failed);
    EXPECT_EQ(snapshot.Error(), "not a regular file");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target)));
    // The FIFO itself is the one entry; a leftover temporary file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
        << "no temporary file left";
}

}  // namespace
