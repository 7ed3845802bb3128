// Reads one designer data file from disk into a JSON document, refusing anything but a modest regular file.
#pragma once

#include <cstddef>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace Drovane {

// The bytes and syntax of a data file; what the values mean is GameData's business. Every failure
// throws DataField::Invalid with a problem worded to follow "<file>: ", so the loader's one error
// line names the file and, where the parser stopped on a value, the field.
class DataFile {
public:
    // Far above the shipped files (about 20 KiB), low enough that a wrong file is refused at once.
    static constexpr std::size_t kMaxBytes = 4u << 20;

    DataFile() = delete;

    // The document in `file`. Directories, pipes and devices are refused without blocking, as are
    // files above kMaxBytes; a number beyond the range of a double is an error naming its field.
    static nlohmann::json Parse(const std::filesystem::path& file);
};

}  // namespace Drovane
