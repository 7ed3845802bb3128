// Writes 8-bit RGB pictures as PNG files, replacing any earlier file in one step.
#pragma once

#include <filesystem>

#include "platform/render/IRenderBackend.h"

namespace platform {

// PNG encoding of frame images.
class PngFile {
public:
    // Encodes `image` (RGB, rows top down) and replaces `path` with it: written beside it first and
    // renamed over it, so a reader never sees half a file. False (earlier file kept) on any failure.
    static bool WriteRgb(const std::filesystem::path& path, const FrameImage& image);
};

}  // namespace platform
