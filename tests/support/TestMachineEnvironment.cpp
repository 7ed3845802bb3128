// Keeps every test process off the user's own files and speakers: private XDG folders and no sound device.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Runs before main(): a test that plays a level to its end takes a screenshot and may save progress,
// and a windowed test would open the real sound device. Tests that need other values set them
// themselves; an SDL_AUDIODRIVER given from outside is kept.
struct TestMachineEnvironment {
    std::string root;

    TestMachineEnvironment() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kombrix-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        root = pattern;
        const std::string data = root + "/data";
        const std::string cache = root + "/cache";
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    ~TestMachineEnvironment() {
        if (root.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

const TestMachineEnvironment g_environment;

}  // namespace
