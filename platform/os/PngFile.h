// Writes 8-bit RGB pictures as PNG files, replacing any earlier file in one step and nothing but a file.
#pragma once

#include <filesystem>
#include <string>

#include "platform/render/IRenderBackend.h"

namespace platform {

// PNG encoding of frame images.
class PngFile {
public:
    // Encodes `image` (RGB, rows top down) and replaces `path` with it: written to a fresh, uniquely named
    // file beside it first and renamed over it, so a reader never sees half a file. Only a missing path or
    // a regular file is replaced; a symlink, device, FIFO or folder there is left alone. False on any
    // failure (earlier file kept), with the reason (an OS error text, or "not a regular file") in `why`.
    static bool WriteRgb(const std::filesystem::path& path, const FrameImage& image, std::string* why = nullptr);

    // True when WriteRgb could replace `path` now: the target is missing or a regular file and its folder
    // takes a new file (one is made and removed to find out). Else false with the reason in `why`.
    static bool CanReplace(const std::filesystem::path& path, std::string& why);
};

}  // namespace platform
