// The game binary finds the designer's data relative to itself, so a build or installed tree can move.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TreeCase {
    const char* name;
    const char* binary;   // where the binary sits in the tree
    const char* dataDir;  // where that tree keeps the data
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class DataLocation : public ::testing::TestWithParam<TreeCase> {
protected:
    DataLocation() { fs::remove_all(root); }
    ~DataLocation() override { fs::remove_all(root); }

    // Runs the tree's copy of the binary headless for a few frames; returns its status and output.
    int Run(std::string& output) const {
        const std::string cmd = "XDG_DATA_HOME='" + (root / "xdg").string() + "' '" +
                                (root / GetParam().binary).string() + "' --headless --frames 5 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return -1;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        const int raw = pclose(pipe);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path root = fs::temp_directory_path() / ("kombrix-tree-" + std::to_string(::getpid()));
};

// A copy of the binary in a fresh folder, away from the source and build trees, with a data folder whose
// levels.json is bad: the one-line error names the file it read, so it shows where the binary looked.
TEST_P(DataLocation, TheBinaryReadsTheDataOfItsOwnTree) {
    const TreeCase& tree = GetParam();
    fs::create_directories((root / tree.binary).parent_path());
    fs::copy_file(KOMBRIX_BINARY, root / tree.binary);
    std::string missing;
    EXPECT_EQ(Run(missing), 2) << missing;
    const fs::path beside = (root / tree.binary).parent_path() / "content/data/levels.json";
    EXPECT_NE(missing.find(beside.string() + ": is missing"), std::string::npos)
        << "with no data anywhere the error names the place beside the binary: " << missing;

    fs::create_directories(root / tree.dataDir);
    fs::copy(KOMBRIX_FIXTURES_DIR "/data/min_above_max", root / tree.dataDir);
    std::string bad;
    EXPECT_EQ(Run(bad), 2) << bad;
    EXPECT_NE(bad.find((root / tree.dataDir / "levels.json").string() + ": levels[3].minWallAmount"), std::string::npos)
        << bad;

    fs::remove_all(root / tree.dataDir);
    fs::copy(KOMBRIX_FIXTURES_DIR "/data/minimal", root / tree.dataDir);
    std::string good;
    EXPECT_EQ(Run(good), 0) << good;
}

INSTANTIATE_TEST_SUITE_P(Trees, DataLocation,
                         ::testing::Values(TreeCase{"BuildTree", "kombrix", "content/data"},
                                           TreeCase{"InstalledTree", "bin/kombrix", "share/kombrix/data"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
