// Reading a data file from disk: regular files only, a size cap, and parse errors that name the field.
#include "content/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "content/DataField.h"

namespace Drovane {
namespace {

using nlohmann::json;

[[noreturn]] void FailReading(int error) {
    if (error == ENOENT || error == ENOTDIR) throw DataField::Invalid("is missing");
    throw DataField::Invalid("cannot be read: " + std::generic_category().message(error));
}

[[noreturn]] void FailTooLarge() {
    throw DataField::Invalid("is larger than " + std::to_string(DataFile::kMaxBytes >> 20) +
                             " MiB: a data file is a few KiB of JSON");
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// The whole file. Opened without blocking and judged on the opened descriptor, so a pipe or a device
// put in place of a data file is refused before anything is read from it, whatever the path did meanwhile.
std::string ReadRegularFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) FailReading(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0) FailReading(errno);
    if (!S_ISREG(info.st_mode)) throw DataField::Invalid("is " + KindOf(info.st_mode) + ", not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > DataFile::kMaxBytes) FailTooLarge();

    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) FailReading(errno);
        if (got == 0) return text;
        // The size said at open may be stale (a file still being written), so the cap holds for the bytes read.
        if (text.size() + static_cast<std::size_t>(got) > DataFile::kMaxBytes) FailTooLarge();
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

// Follows the parser through the document so that a value it rejects can be named as GameData names
// fields ("levels[0].magnetItemFrequency"); builds nothing.
class PathTracker final : public json::json_sax_t {
public:
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        frames_.back().key = name;
        frames_.back().hasKey = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t, const std::string& lastToken, const json::exception& error) override {
        // 406: a number the parser read as infinite (1e400); it would otherwise escape as an exception.
        if (error.id == 406) {
            const std::string path = Path();
            problem_ = (path.empty() ? "" : path + " ") + "(" + lastToken + ") is beyond the range of any number";
            return false;
        }
        // The parser's message already says where ("at line 3, column 7"); drop its internal tag.
        std::string what = error.what();
        if (const size_t tagEnd = what.find("] "); what.rfind("[json.exception", 0) == 0 && tagEnd != std::string::npos)
            what.erase(0, tagEnd + 2);
        std::replace(what.begin(), what.end(), '\n', ' ');
        problem_ = "is not valid JSON: " + what;
        return false;
    }

    // The reason the parse stopped; empty when it did not.
    const std::string& Problem() const { return problem_; }

private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;  // arrays: the element being read
        std::string key;        // objects: the member being read
        bool hasKey = false;
    };

    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool Open(bool array) {
        frames_.push_back({array, 0, {}, false});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return Value();
    }
    std::string Path() const {
        std::string path;
        for (const Frame& frame : frames_) {
            if (frame.array)
                path += "[" + std::to_string(frame.index) + "]";
            else if (frame.hasKey)
                path += (path.empty() ? "" : ".") + DataField::PrintableKey(frame.key);
        }
        return path;
    }

    std::vector<Frame> frames_;
    std::string problem_;
};

}  // namespace

json DataFile::Parse(const std::filesystem::path& file) {
    const std::string text = ReadRegularFile(file);
    PathTracker tracker;
    if (!json::sax_parse(text, &tracker)) throw DataField::Invalid(tracker.Problem());
    // The tracker has accepted every byte, so this parse cannot fail.
    return json::parse(text);
}

}  // namespace Drovane
