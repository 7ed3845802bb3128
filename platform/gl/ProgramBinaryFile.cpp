// Encoding and checking of stored program binaries: little-endian fields after a magic line.
#include "platform/gl/ProgramBinaryFile.h"

#include <cstring>

namespace platform {

namespace {

// Packs a linked program into one self-checking block of bytes and unpacks it again. Encode writes
// the magic, the driver's name behind its length, the source hash, the format, the binary's length
// and checksum, then the binary. Decode takes the same fields in the same order through Reader, so
// a change to one side needs the same change in the other. It writes the format and binary out
// only after every check has passed.
constexpr char kMagic[8] = {'K', 'B', 'X', 'P', 'R', 'G', '1', '\n'};
// A driver's program is tens of kilobytes; anything claiming more than this is damage, not a program.
constexpr uint64_t kMostBytes = 64ull << 20;

// Takes the running hash as an argument, so several pieces are hashed as one by passing each
// result into the next call. The multiplication wraps modulo 2^64, as the algorithm expects.
uint64_t Fnv1a(uint64_t hash, std::span<const uint8_t> bytes) {
    for (const uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

constexpr uint64_t kFnvStart = 0xcbf29ce484222325ull;

// Lowest byte first: the value 0x1234 in 4 bytes is appended as 34 12 00 00. Higher bits that do
// not fit in `bytes` are dropped.
void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads fields front to back; every read fails once the file is too short.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Take(size_t count, std::span<const uint8_t>& out) {
        // at_ never passes the size, so this subtraction cannot wrap, while at_ + count could for
        // a large count.
        if (bytes_.size() - at_ < count) return false;
        out = bytes_.subspan(at_, count);
        at_ += count;
        return true;
    }
    bool Number(int bytes, uint64_t& value) {
        std::span<const uint8_t> field;
        if (!Take(static_cast<size_t>(bytes), field)) return false;
        value = 0;
        // Widened before the shift, because a byte promotes only to int, too narrow for the upper
        // bytes of an 8-byte field.
        for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(field[static_cast<size_t>(i)]) << (8 * i);
        return true;
    }
    size_t Left() const { return bytes_.size() - at_; }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

uint64_t ProgramBinaryFile::SourceHash(std::initializer_list<std::string_view> parts) {
    uint64_t hash = kFnvStart;
    for (const std::string_view part : parts) {
        hash = Fnv1a(hash, BytesOf(part));
        // A separator, so moving text from one part to the next changes the hash.
        const uint8_t end = 0xff;
        hash = Fnv1a(hash, {&end, 1});
    }
    return hash;
}

std::vector<uint8_t> ProgramBinaryFile::Encode(std::string_view driver, uint64_t sourceHash, uint32_t format,
                                               std::span<const uint8_t> binary) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    out.reserve(out.size() + 4 + driver.size() + 8 + 4 + 8 + 8 + binary.size());
    Put(out, driver.size(), 4);
    out.insert(out.end(), driver.begin(), driver.end());
    Put(out, sourceHash, 8);
    Put(out, format, 4);
    Put(out, binary.size(), 8);
    Put(out, Fnv1a(kFnvStart, binary), 8);
    out.insert(out.end(), binary.begin(), binary.end());
    return out;
}

bool ProgramBinaryFile::Decode(std::span<const uint8_t> file, std::string_view driver, uint64_t sourceHash,
                               uint32_t& format, std::vector<uint8_t>& binary, std::string& why) {
    Reader in(file);
    std::span<const uint8_t> magic, storedDriver, bytes;
    uint64_t driverLength = 0, storedHash = 0, storedFormat = 0, length = 0, checksum = 0;
    if (!in.Take(sizeof kMagic, magic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a stored program";
        return false;
    }
    if (!in.Number(4, driverLength) || !in.Take(static_cast<size_t>(driverLength), storedDriver) || !in.Number(8, storedHash) ||
        !in.Number(4, storedFormat) || !in.Number(8, length) || !in.Number(8, checksum)) {
        why = "cut short";
        return false;
    }
    if (std::string_view(reinterpret_cast<const char*>(storedDriver.data()), storedDriver.size()) != driver) {
        why = "made by another driver";
        return false;
    }
    if (storedHash != sourceHash) {
        why = "made from other shader sources";
        return false;
    }
    // The length must match the rest of the file exactly, and is checked before anything is
    // copied, so a damaged length cannot cause a huge allocation.
    if (length > kMostBytes || length != in.Left() || !in.Take(static_cast<size_t>(length), bytes)) {
        // With 12 bytes left, a stated length of 10 gives "longer than it says" and one of 20
        // gives "cut short".
        why = length < in.Left() ? "longer than it says" : "cut short";
        return false;
    }
    if (Fnv1a(kFnvStart, bytes) != checksum) {
        why = "damaged (its checksum does not match)";
        return false;
    }
    format = static_cast<uint32_t>(storedFormat);
    binary.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace platform
