// PNG files replace only what is theirs to replace: a missing path or a regular file, never what a
// symlink, a FIFO or a folder at the path (or at a guessable temporary name) stands for.
#include "platform/os/PngFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/platform/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using platform::PngFile;
using platform::store_test::ScratchDir;

// Writes a small picture to paths where different things already stand and checks what is left on
// disk afterwards. Each row of the table builds its own fixture in a scratch folder, and one
// shared test body compares the dry check, CanReplace, with the real write, WriteRgb. A victim
// file holding this text stands beside the target, so a write that follows a link shows up as
// changed text.
constexpr const char* kPrecious = "precious bytes";

// Three bytes per pixel make 2 * 2 * 3 = 12 bytes; the buffer length has to match the width and
// height.
platform::FrameImage TwoByTwo() {
    platform::FrameImage image;
    image.width = 2;
    image.height = 2;
    image.rgb.assign(2 * 2 * 3, 200);
    return image;
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Searching backwards from position 0 can match at the very start and nowhere else, so this
// compares the first four bytes of the PNG signature without scanning the file.
bool IsPng(const fs::path& file) { return ReadText(file).rfind("\x89PNG", 0) == 0; }

// Names of files a write left behind in `dir` (a temporary file that was never cleaned up).
std::string Leftovers(const fs::path& dir) {
    // The match is anywhere in the name, so a temporary name with more characters after .part is
    // found too. The listing does not go into subfolders.
    std::string found;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".part") != std::string::npos)
            found += e.path().filename().string() + " ";
    return found;
}

// What stands at the target path before the write; each makes its fixture in `dir` and returns the target.
struct TargetCase {
    // Also becomes the last part of the test's name, so it must be unique in the table.
    const char* name;
    fs::path (*make)(const fs::path& dir);
    // The answer expected from both CanReplace and WriteRgb, which have to agree.
    bool replaced;
    const char* why;  // part of the reason given when refused
};

// GoogleTest finds this overload by argument lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class PngFileTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(PngFileTarget, ReplacesOnlyAMissingPathOrARegularFileAndLeavesAnythingElseAlone) {
    const TargetCase& c = GetParam();
    const ScratchDir dir;
    // With an empty scratch path the fixtures would be made relative to the current folder, so the
    // test stops here.
    ASSERT_FALSE(dir.Path().empty());
    WriteText(dir / "victim.txt", kPrecious);
    const fs::path target = c.make(dir.Path());
    // Looks at the entry itself without following a link, and has to be taken before the write to
    // serve as the comparison below.
    const fs::file_status before = fs::symlink_status(target);

    // Kept apart from the write's reason, so that the check and the write must each explain a
    // refusal themselves.
    std::string canWhy;
    EXPECT_EQ(PngFile::CanReplace(target, canWhy), c.replaced) << canWhy;
    std::string why;
    EXPECT_EQ(PngFile::WriteRgb(target, TwoByTwo(), &why), c.replaced) << why;
    if (c.replaced) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_TRUE(IsPng(target));
    } else {
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_NE(canWhy.find(c.why), std::string::npos) << canWhy;
        // In the two rows whose parent folder is unusable, both types are not_found, which shows
        // that the write created nothing there.
        EXPECT_EQ(fs::symlink_status(target).type(), before.type()) << "what stood there is still there";
    }
    EXPECT_EQ(ReadText(dir / "victim.txt"), kPrecious) << "a file the target points at is never written";
    // Those same two rows have no folder to list, and the directory iterator would throw on them.
    if (fs::is_directory(target.parent_path())) {
        EXPECT_EQ(Leftovers(target.parent_path()), "");
    }
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// TargetCase. GoogleTest accepts letters, digits and underscores in these names, so a new row
// needs a name without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngFileTarget,
    ::testing::Values(TargetCase{"missing", [](const fs::path& dir) { return dir / "frame.png"; }, true, ""},
                      TargetCase{"regularFile",
                                 [](const fs::path& dir) {
                                     // The old content is not a PNG, so the signature check after
                                     // the write proves that it was replaced.
                                     WriteText(dir / "frame.png", "an older frame");
                                     return dir / "frame.png";
                                 },
                                 true, ""},
                      TargetCase{"symlinkToAFile",
                                 [](const fs::path& dir) {
                                     fs::create_symlink(dir / "victim.txt", dir / "frame.png");
                                     return dir / "frame.png";
                                 },
                                 false, "not a regular file"},
                      TargetCase{"danglingSymlink",
                                 [](const fs::path& dir) {
                                     // The link's destination does not exist, so a check that
                                     // followed the link would take the path for a missing one and
                                     // allow the write.
                                     fs::create_symlink(dir / "nowhere.png", dir / "frame.png");
                                     return dir / "frame.png";
                                 },
                                 false, "not a regular file"},
                      TargetCase{"fifo",
                                 [](const fs::path& dir) {
                                     ::mkfifo((dir / "frame.png").c_str(), 0600);
                                     return dir / "frame.png";
                                 },
                                 false, "not a regular file"},
                      TargetCase{"folder",
                                 [](const fs::path& dir) {
                                     fs::create_directory(dir / "frame.png");
                                     return dir / "frame.png";
                                 },
                                 false, "not a regular file"},
                      TargetCase{"missingFolder", [](const fs::path& dir) { return dir / "gone" / "frame.png"; }, false,
                                 "No such file or directory"},
                      TargetCase{"fileInPlaceOfTheFolder",
                                 [](const fs::path& dir) {
                                     // The parent exists but is a plain file, which gives a
                                     // different system error from a missing parent.
                                     WriteText(dir / "plain", "x");
                                     return dir / "plain" / "frame.png";
                                 },
                                 false, "Not a directory"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PngFile, ASymlinkPlantedAtTheOldTemporaryNameIsNeitherFollowedNorReplaced) {
    const ScratchDir dir;
    WriteText(dir / "victim.txt", kPrecious);
    const fs::path target = dir / "frame.png";
    // The target itself is free, so the write has to succeed while leaving this name alone.
    fs::create_symlink(dir / "victim.txt", dir / "frame.png.part");

    std::string why;
    ASSERT_TRUE(PngFile::WriteRgb(target, TwoByTwo(), &why)) << why;
    EXPECT_TRUE(IsPng(target));
    EXPECT_EQ(ReadText(dir / "victim.txt"), kPrecious);
    ASSERT_TRUE(fs::is_symlink(dir / "frame.png.part"));
    // Still being a link is not enough; it must also point where it did before.
    EXPECT_EQ(fs::read_symlink(dir / "frame.png.part"), dir / "victim.txt");
}

}  // namespace
