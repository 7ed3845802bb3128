// The stored form of a linked shader program: the driver that made it, the sources it came from, its bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A driver's program binary is only good for that driver and those sources; the file says both and
// carries a checksum, so a stale, foreign, truncated or damaged file is told apart from a good one.
struct ProgramBinaryFile {
    // A 64-bit hash of the sources in order (the GLSL preamble and both stages).
    static uint64_t SourceHash(std::initializer_list<std::string_view> parts);
    // The whole file for `binary` in the driver's `format`, made by `driver` from sources hashing to `sourceHash`.
    static std::vector<uint8_t> Encode(std::string_view driver, uint64_t sourceHash, uint32_t format,
                                       std::span<const uint8_t> binary);
    // The format and bytes of a whole, undamaged file made by `driver` from `sourceHash`; false and why otherwise.
    static bool Decode(std::span<const uint8_t> file, std::string_view driver, uint64_t sourceHash, uint32_t& format,
                       std::vector<uint8_t>& binary, std::string& why);
};

}  // namespace platform
