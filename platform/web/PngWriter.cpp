// The page's screenshot writer: the page has no threads, so a picture is encoded and written when asked.
#include "platform/os/PngWriter.h"

#include <utility>

#include "platform/os/PngFile.h"

namespace platform {

PngWriter::~PngWriter() = default;

PngWriter& PngWriter::Shared() {
    static PngWriter writer;
    return writer;
}

void PngWriter::Write(std::filesystem::path path, FrameImage image) {
    ++asked_;
    PngFile::WriteRgb(path, image);
}

void PngWriter::WaitIdle() {}

int PngWriter::Pending() const { return 0; }

long long PngWriter::Asked() const { return asked_; }

}  // namespace platform
