// XDG folder resolution and folder creation.
#include "platform/os/Paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/ScopedEnv.h"
#include "tests/platform/ScratchDir.h"

namespace platform {
namespace {

using store_test::ScopedEnv;
using store_test::ScratchDir;

// Drives the folder lookup with a table of XDG values, then creates folders for real in a scratch
// directory. Each row sets both XDG variables to the same value and names the two folders expected
// from it, with HOME pinned so that the fallbacks are predictable.
struct XdgCase {
    const char* xdgValue;  // nullptr: unset
    const char* expectedData;
    const char* expectedCache;
};

TEST(PathsTest, FollowsXdgAndFallsBackToHomeWhenUnsetEmptyOrRelative) {
    const XdgCase cases[] = {
        {"/srv/xdg", "/srv/xdg/kombrix", "/srv/xdg/kombrix"},
        {nullptr, "/home/pia/.local/share/kombrix", "/home/pia/.cache/kombrix"},
        {"", "/home/pia/.local/share/kombrix", "/home/pia/.cache/kombrix"},
        {"relative/dir", "/home/pia/.local/share/kombrix", "/home/pia/.cache/kombrix"},
    };
    // Without this the fallback paths would depend on the account that runs the tests.
    ScopedEnv home("HOME", "/home/pia");
    for (const XdgCase& c : cases) {
        SCOPED_TRACE(c.xdgValue == nullptr ? "(unset)" : c.xdgValue);
        // Being local to the loop body, both variables are restored before the next row sets them.
        ScopedEnv data("XDG_DATA_HOME", c.xdgValue);
        ScopedEnv cache("XDG_CACHE_HOME", c.xdgValue);
        EXPECT_EQ(Paths::DataDir(), std::filesystem::path(c.expectedData));
        EXPECT_EQ(Paths::CacheDir(), std::filesystem::path(c.expectedCache));
    }
}

TEST(PathsTest, CreateDirectoriesMakesWholeTreeAndReportsFailure) {
    ScratchDir dir;
    const auto deep = dir / "a" / "b" / "c";
    EXPECT_TRUE(Paths::CreateDirectories(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(Paths::CreateDirectories(deep)) << "an existing folder is success";

    std::ofstream(dir / "plain-file") << "x";
    // Something existing at the path is not enough for success: it must be a folder, and nothing
    // can be created below a plain file either.
    EXPECT_FALSE(Paths::CreateDirectories(dir / "plain-file"));
    EXPECT_FALSE(Paths::CreateDirectories(dir / "plain-file" / "sub"));
}

}  // namespace
}  // namespace platform
