// The outcome of reading one of the designer's data files: the loaded value or one line of error.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Drovane {

// Either a value or an error line naming the file and the field; never both.
template <class T>
class LoadResult {
public:
    // A successful load.
    static LoadResult Success(T value) {
        LoadResult result;
        result.value_.emplace(std::move(value));
        return result;
    }
    // A failed load with its one-line message.
    static LoadResult Failure(std::string error) {
        LoadResult result;
        result.error_ = std::move(error);
        return result;
    }

    // True when the value is present.
    bool Ok() const { return value_.has_value(); }
    // Same as Ok().
    explicit operator bool() const { return Ok(); }
    // The loaded value; only valid when Ok().
    const T& Value() const& { return *value_; }
    // The loaded value, to change in place; only valid when Ok().
    T& Value() & { return *value_; }
    // The loaded value, moved out of a temporary result; only valid when Ok().
    T&& Value() && { return std::move(*value_); }
    // The error line; empty when Ok().
    const std::string& Error() const { return error_; }

private:
    LoadResult() = default;

    std::optional<T> value_;
    std::string error_;
};

}  // namespace Drovane
