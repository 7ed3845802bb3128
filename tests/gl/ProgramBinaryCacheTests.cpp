// A stored program binary is used only when whole and made by this driver from these sources; any
// other file is ignored, the program built from source, and a good file written in its place.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaderSources.h"
#include "platform/gl/ProgramBinaryFile.h"
#include "tests/gl/GlTestContext.h"
#include "tests/platform/ScratchDir.h"

namespace {

using platform::ProgramBinaryFile;

// Checks the stored-program format in memory first, then the disk cache built on it. The format
// tests take one good encoding made from the constants below, hand Decode spoiled or mismatched
// variants, and expect a particular reason for each refusal. The cache tests need a live GL
// context and skip without one, or when the driver offers no binary formats. They call Build
// repeatedly on one folder, so the file left there links one call to the next, and they check
// where the program came from and what reached stderr.
const std::string kDriver = "Vendor\nRenderer\n4.5 (Driver 1.2.3)";
const uint64_t kHash = ProgramBinaryFile::SourceHash({"#version 330 core\n", "void main(){}", "out vec4 c;"});
const std::vector<uint8_t> kBinary = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

std::vector<uint8_t> GoodFile() { return ProgramBinaryFile::Encode(kDriver, kHash, 0x8741u, kBinary); }

// `make` runs inside the test body, so each case builds its own bytes. `name` becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores. `why` is
// compared with Decode's reason in full, so rewording a message there means changing it here.
struct BadFile {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    const char* why;
};

class ProgramBinaryFileRejects : public testing::TestWithParam<BadFile> {};

TEST_P(ProgramBinaryFileRejects, WithItsReason) {
    // The outputs start with recognisable values rather than zero and empty, so a Decode that
    // writes to them before refusing the file is caught below.
    uint32_t format = 7;
    std::vector<uint8_t> binary = {42};
    std::string why;
    EXPECT_FALSE(ProgramBinaryFile::Decode(GetParam().make(), kDriver, kHash, format, binary, why));
    EXPECT_EQ(why, GetParam().why);
    EXPECT_EQ(format, 7u);  // nothing half-taken
    EXPECT_EQ(binary, std::vector<uint8_t>{42});
}

// `keep` must be smaller than the good file's size, because resize would otherwise pad with zeros
// instead of cutting.
std::vector<uint8_t> Cut(size_t keep) {
    std::vector<uint8_t> f = GoodFile();
    f.resize(keep);
    return f;
}

// The cut points follow the layout: 8 + 4 bytes come before the driver name, so Cut(14) keeps two
// of its characters. kDriver has 34 characters, so the header case keeps 8 + 4 + 34 + 10 = 56
// bytes and ends just past the name.
INSTANTIATE_TEST_SUITE_P(
    Damaged, ProgramBinaryFileRejects,
    testing::Values(
        BadFile{"Empty", [] { return std::vector<uint8_t>{}; }, "not a stored program"},
        BadFile{"OtherMagic",
                [] {
                    auto f = GoodFile();
                    f[0] = 'X';
                    return f;
                },
                "not a stored program"},
        BadFile{"CutInTheDriverName", [] { return Cut(14); }, "cut short"},
        BadFile{"CutInTheHeader", [] { return Cut(8 + 4 + kDriver.size() + 10); }, "cut short"},
        BadFile{"CutInTheBinary", [] { return Cut(GoodFile().size() - 1); }, "cut short"},
        BadFile{"TrailingBytes",
                [] {
                    // Everything the header describes is still present, so only a comparison with
                    // the file's actual length can notice the extra byte.
                    auto f = GoodFile();
                    f.push_back(0);
                    return f;
                },
                "longer than it says"},
        BadFile{"OtherDriver",
                [] { return ProgramBinaryFile::Encode("Vendor\nRenderer\n4.5 (Driver 1.2.4)", kHash, 1, kBinary); },
                "made by another driver"},
        BadFile{"OtherSources",
                [] {
                    // One added space in the second part is enough to change the hash; driver and
                    // payload stay the same, so the sources are the reason reported.
                    return ProgramBinaryFile::Encode(
                        kDriver, ProgramBinaryFile::SourceHash({"#version 330 core\n", "void main(){ }", "out vec4 c;"}),
                        1, kBinary);
                },
                "made from other shader sources"},
        BadFile{"FlippedBinaryByte",
                [] {
                    // The length stays right and the driver and source hash still match, which
                    // leaves the checksum to reveal the flipped bit.
                    auto f = GoodFile();
                    f.back() ^= 0x10;
                    return f;
                },
                "damaged (its checksum does not match)"}),
    [](const testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

TEST(ProgramBinaryFile, GivesBackWhatWasStoredAndHashesPartsApart) {
    uint32_t format = 0;
    std::vector<uint8_t> binary;
    std::string why;
    ASSERT_TRUE(ProgramBinaryFile::Decode(GoodFile(), kDriver, kHash, format, binary, why)) << why;
    EXPECT_EQ(format, 0x8741u);
    EXPECT_EQ(binary, kBinary);
    // Text moved from one stage to the other is another program.
    EXPECT_NE(ProgramBinaryFile::SourceHash({"ab", "c"}), ProgramBinaryFile::SourceHash({"a", "bc"}));
}

// A file that cannot be opened gives an empty vector, not an error, so callers check that it
// exists first. Binary mode keeps newline bytes untranslated.
std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Does not create missing folders. The stream closes on return, so a Build that follows sees all
// the bytes.
void WriteAll(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds the backdrop program against `dir`, as the renderer does at every start.
struct Built {
    bool ok, fromBinary;
};
// Needs a current GL context. The program is destroyed on return, so a later call can get a binary
// only through `dir`. GL gives -1 for a uniform it does not know, hence the >= 0 checks.
Built Build(const std::filesystem::path& dir) {
    platform::GlProgram program("backdrop", platform::GlShaderSources::kBackdropVertex,
                                platform::GlShaderSources::kBackdropFragment, dir);
    // A loaded program must still answer as the compiled one does.
    const bool ok = program.Ok() && program.Uniform("uTop") >= 0 && program.Uniform("uViewportHeight") >= 0;
    return {ok, program.FromStoredBinary()};
}

TEST(GlProgramBinaryCache, StoresThenLoadsAndRebuildsOverABadFile) {
    kxgl::GlTestContext gl;
    if (!gl.Ok()) GTEST_SKIP() << "no GL context: " << gl.Error();
    // Starting at 0 means a failed query also leads to the skip. A driver may legally report no
    // formats, and then nothing could be stored or loaded.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "this driver keeps no program binaries";
    platform::store_test::ScratchDir scratch;
    const std::filesystem::path dir = scratch / "programs";
    // The file name comes from the program name that Build passes, so the two must change
    // together.
    const std::filesystem::path file = dir / "backdrop.program";

    const Built first = Build(dir);
    EXPECT_TRUE(first.ok);
    EXPECT_FALSE(first.fromBinary);
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    const Built second = Build(dir);
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(second.fromBinary);

    const std::vector<uint8_t> good = ReadAll(file);
    std::vector<uint8_t> flipped = good;
    // The offset stays inside the file only if it is longer than 80 bytes: at 200 bytes, index 140
    // is flipped.
    flipped[flipped.size() / 2 + 40] ^= 0x55;
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // Right header, but bytes no driver made: the checksum matches, so only the driver can refuse them.
    const std::string driver = std::string(reinterpret_cast<const char*>(glGetString(GL_VENDOR))) + "\n" +
                               reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + "\n" +
                               reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Must use the same parts in the same order as the program's own hash; otherwise the garbage
    // file would be turned down for its sources and never reach the driver.
    const uint64_t hash = ProgramBinaryFile::SourceHash({platform::GlShaderSources::Preamble(),
                                                         platform::GlShaderSources::kBackdropVertex,
                                                         platform::GlShaderSources::kBackdropFragment});
    const std::vector<uint8_t> garbage = ProgramBinaryFile::Encode(driver, hash, 0x1234u, std::vector<uint8_t>(64, 7));
    // Encode gives this file and the next a matching checksum, so each is refused for its one
    // wrong identity field: the hash with its lowest bit flipped, or the driver name.
    const std::vector<uint8_t> stale = ProgramBinaryFile::Encode(driver, hash ^ 1u, 0x1234u, good);
    const std::vector<uint8_t> foreign = ProgramBinaryFile::Encode("another driver", hash, 0x1234u, good);
    for (const auto& [what, bytes] : {std::pair{"damaged", flipped}, std::pair{"truncated", truncated},
                                      std::pair{"refused", garbage}, std::pair{"stale", stale},
                                      std::pair{"foreign", foreign}}) {
        SCOPED_TRACE(what);
        WriteAll(file, bytes);
        // Only the rebuild is captured, so the single line counted below is the report about the
        // bad file.
        testing::internal::CaptureStderr();
        const Built rebuilt = Build(dir);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(rebuilt.ok);
        EXPECT_FALSE(rebuilt.fromBinary);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("backdrop"), std::string::npos) << said;
        // The bad file was replaced by a good one: the next start loads it.
        EXPECT_TRUE(Build(dir).fromBinary);
    }
}

// A cache folder that cannot be made (a file stands in its way) costs one line, however many programs.
TEST(GlProgramBinaryCache, AFolderThatCannotBeWrittenIsSaidOnceAndProgramsStillBuild) {
    kxgl::GlTestContext gl;
    if (!gl.Ok()) GTEST_SKIP() << "no GL context: " << gl.Error();
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "this driver keeps no program binaries";
    platform::store_test::ScratchDir scratch;
    // A regular file named "cache" makes the folder "cache/programs" impossible to create.
    WriteAll(scratch / "cache", {1});
    // One capture spans both builds, so a count of one shows that the second did not repeat the
    // message, although each Build makes its own program object.
    testing::internal::CaptureStderr();
    const Built first = Build(scratch / "cache" / "programs");
    const Built second = Build(scratch / "cache" / "programs");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(first.ok && second.ok);
    EXPECT_FALSE(second.fromBinary);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
