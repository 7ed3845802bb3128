// Test doubles for sharing: a render backend with scripted frames, a scoped cache folder and share log, PNG decoding.
#pragma once

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/PngWriter.h"
#include "platform/os/RecordingShareBackend.h"
#include "platform/os/Share.h"
#include "platform/render/IRenderBackend.h"
#include "tests/platform/ScopedEnv.h"
#include "tests/platform/ScratchDir.h"

namespace kxshare {

// Hands out its frames in turn (the last one again when they run out), and only between the
// drawing and the swap of a frame, as a real screen read-back would. Logs the calls in order.
class ScriptedFrames final : public platform::IRenderBackend {
public:
    explicit ScriptedFrames(std::vector<platform::FrameImage> frames) : frames_(std::move(frames)) {}
    void RenderFrame(platform::Engine&, const platform::RenderWorld&) override {
        drawn_ = true;
        log += "draw;";
    }
    void Present() override {
        drawn_ = false;
        log += "swap;";
    }
    bool ReadFrame(platform::FrameImage& out) override {
        log += drawn_ ? "read;" : "read-undrawn;";
        if (!drawn_ || frames_.empty()) return false;
        out = frames_[std::min(next_, frames_.size() - 1)];
        ++next_;
        return true;
    }
    std::string log;

private:
    std::vector<platform::FrameImage> frames_;
    size_t next_ = 0;
    bool drawn_ = false;
};

// A w × h picture whose every pixel is derived from its place and the seed, so two differ everywhere.
inline platform::FrameImage Picture(int w, int h, int seed) {
    platform::FrameImage image{w, h, {}};
    for (int i = 0; i < w * h * 3; ++i) image.rgb.push_back(static_cast<uint8_t>(seed * 37 + i * 11));
    return image;
}

// A decoded PNG: size, channels in the file and the bytes as stored.
struct Decoded {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> bytes;
};

// Reads the file once every background write asked for so far has finished.
inline Decoded Decode(const std::filesystem::path& file) {
    platform::PngWriter::Shared().WaitIdle();
    Decoded d;
    unsigned char* pixels = stbi_load(file.c_str(), &d.width, &d.height, &d.channels, 0);
    if (!pixels) return {};
    d.bytes.assign(pixels, pixels + static_cast<size_t>(d.width) * static_cast<size_t>(d.height) *
                                        static_cast<size_t>(d.channels));
    stbi_image_free(pixels);
    return d;
}

// A private cache folder and a share log for one test.
class ShareScope {
public:
    ShareScope() : cache_("XDG_CACHE_HOME", dir_.Path().c_str()) { platform::Share::Install(&shares); }
    // A write still running lands before the folder goes.
    ~ShareScope() {
        platform::PngWriter::Shared().WaitIdle();
        platform::Share::Install(nullptr);
    }
    ShareScope(const ShareScope&) = delete;
    ShareScope& operator=(const ShareScope&) = delete;

    // Where the screenshot must land.
    std::filesystem::path Screenshot() const { return dir_.Path() / "kombrix" / "Screenshot.png"; }
    platform::RecordingShareBackend shares;

private:
    platform::store_test::ScratchDir dir_;
    platform::store_test::ScopedEnv cache_;
};

}  // namespace kxshare
