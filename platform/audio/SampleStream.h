// A source of 16-bit interleaved samples made as they are read, for music too long to hold whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Reads go forward through a loop of a fixed number of frames and wrap round to its start, so a
// looping track is read without a seam. Used from one thread at a time.
class SampleStream {
public:
    virtual ~SampleStream() = default;
    // Fills `frames` frames (all channels) from the current place onward, wrapping at the end.
    virtual void Read(int16_t* out, size_t frames) = 0;
};

}  // namespace platform
