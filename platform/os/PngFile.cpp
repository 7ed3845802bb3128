// PNG files through stb_image_write, written atomically through an exclusive temporary file.
#include "platform/os/PngFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <stb_image_write.h>

namespace platform {

namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

void Tell(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

std::string OsError(int error) { return std::strerror(error); }

// The target may be missing or a regular file; anything else (a symlink, a device, a FIFO, a folder)
// is someone else's and renaming over it would replace it.
bool TargetReplaceable(const std::filesystem::path& path, std::string* why) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        Tell(why, OsError(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        Tell(why, "not a regular file");
        return false;
    }
    return true;
}

// A new file beside `path` under a name nobody can have prepared: O_EXCL never opens what is already
// there (a planted symlink included) and the name is drawn again on a clash. -1 with `why` on failure.
int CreateTemporaryBeside(const std::filesystem::path& path, std::filesystem::path& temp, std::string* why) {
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 32; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".%ld-%u-%08x.part", static_cast<long>(::getpid()), counter++, entropy());
        temp = folder / ("." + path.filename().string() + suffix);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            Tell(why, OsError(errno));
            return -1;
        }
    }
    Tell(why, OsError(EEXIST));
    return -1;
}

// Writes every byte and closes `fd`; the OS error of the first failure, else 0.
int WriteAllAndClose(int fd, const std::string& bytes) {
    int error = 0;
    size_t done = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            error = EIO;
        else
            done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

bool PngFile::CanReplace(const std::filesystem::path& path, std::string& why) {
    if (!TargetReplaceable(path, &why)) return false;
    std::filesystem::path probe;
    const int fd = CreateTemporaryBeside(path, probe, &why);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool PngFile::WriteRgb(const std::filesystem::path& path, const FrameImage& image, std::string* why) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
        Tell(why, "the picture is empty or malformed");
        return false;
    }
    std::string bytes;
    if (!stbi_write_png_to_func(AppendBytes, &bytes, image.width, image.height, 3, image.rgb.data(), image.width * 3)) {
        Tell(why, "the picture could not be encoded");
        return false;
    }
    if (!TargetReplaceable(path, why)) return false;

    std::filesystem::path temp;
    const int fd = CreateTemporaryBeside(path, temp, why);
    if (fd < 0) return false;
    if (const int error = WriteAllAndClose(fd, bytes); error != 0) {
        Tell(why, OsError(error));
        ::unlink(temp.c_str());
        return false;
    }
    // Checked again just before the rename: the target may have changed while the file was written.
    if (!TargetReplaceable(path, why)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Tell(why, OsError(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
