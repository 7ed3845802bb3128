// What every fuzz target shares: a private scratch folder, file writing and invariant checks that stop the run.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kxfuzz {

// Reports a broken invariant and aborts, so libFuzzer keeps the input as a finding.
[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "kombrix fuzz: invariant broken: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// Fails the run when `condition` is false; `detail` says what was seen.
inline void Check(bool condition, const char* what, const std::string& detail = "") {
    if (!condition) Fail(what, detail);
}

// One folder per process under the system's temp folder, removed at exit; XDG folders point into it so
// no run touches anybody's progress.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kombrix-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) Fail("a scratch folder can be made", pattern);
        const std::filesystem::path root = pattern;
        setenv("XDG_DATA_HOME", (root / "xdg-data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / "xdg-cache").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        static const std::filesystem::path removed = root;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
        return root;
    }();
    return dir;
}

// Replaces `file` with exactly `size` bytes of `data` (an empty input gives an empty file).
inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (size > 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(out.good(), "a scratch file can be written", file.string());
}

// A scratch copy of every file of the designer data in `shipped`, made once per process, so one file at
// a time can be swapped for the input.
inline const std::filesystem::path& DataCopy(const std::filesystem::path& shipped) {
    static const std::filesystem::path dir = [&] {
        const std::filesystem::path d = ScratchDir() / "data";
        std::filesystem::create_directories(d);
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), d / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        return d;
    }();
    return dir;
}

// True when `text` is one line: not empty, no line break.
inline bool OneLine(std::string_view text) { return !text.empty() && text.find('\n') == std::string_view::npos; }

}  // namespace kxfuzz
