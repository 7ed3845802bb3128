// One value inside a designer's data file, carried with the path that names it in error lines.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace Drovane {

// A view of a JSON node (the document must outlive it) with its path, e.g. "levels[3].minWallAmount".
// Every check throws DataField::Invalid with the path and what is wrong; the loader catches it once
// per file and prefixes the file name, so a data file gives exactly one error line.
class DataField {
public:
    // What every failed check throws; what() is "<path> <problem>" on one line.
    class Invalid : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // A limit on a number the game cannot run beyond, and the reason the error line gives; without a
    // reason there is no limit on that side.
    struct Limit {
        int value = 0;
        std::string_view why;
    };

    // The node at `path` ("" for the document itself).
    DataField(const nlohmann::json& node, std::string path);

    // The path of this value inside its file.
    const std::string& Path() const;
    // True when this is an object holding `key`.
    bool Has(std::string_view key) const;
    // The member `key` of this object; fails when this is not an object or the key is absent.
    DataField Member(std::string_view key) const;
    // The elements of this array, in order; fails when this is not an array.
    std::vector<DataField> Elements() const;
    // Fails unless this is an object and each of its keys is one of `known`; `what` names the record.
    void ExpectObject(const std::vector<std::string_view>& known, std::string_view what) const;

    // A whole number within the 32-bit range.
    int Int() const;
    // Any number that is finite as a 32-bit float.
    float Float() const;
    // A string.
    std::string String() const;
    // A colour written "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case.
    glm::vec4 Color() const;
    // A string that is one of `names`, in `names`' order; fails listing them.
    size_t IndexIn(std::span<const std::string_view> names) const;

    // A key as an error line may show it: control characters (a line break in a field's name) written as
    // JSON escapes, so an error stays one line whatever the file holds.
    static std::string PrintableKey(std::string_view key);
    // The path of this object's member `key`, whether or not it is present.
    std::string ChildPath(std::string_view key) const;
    // Reads member `key` with Int() into `target` when present; leaves the default otherwise.
    void Read(std::string_view key, int& target) const;
    // Reads member `key` with Float() into `target` when present.
    void Read(std::string_view key, float& target) const;
    // Reads member `key` with String() into `target` when present.
    void Read(std::string_view key, std::string& target) const;
    // Reads member `key` with Color() into `target` when present.
    void Read(std::string_view key, glm::vec4& target) const;
    // Reads member `key`, an asset name that is empty (none) or one of `names`, into `target` when present.
    void ReadName(std::string_view key, std::span<const std::string_view> names, std::string& target) const;

    // Fails naming member `key` (which may be absent) when `value` lies below `lowest` or above `highest`.
    void CheckWithin(std::string_view key, int value, Limit lowest, Limit highest) const;

    // Throws Invalid with this path and `problem`.
    [[noreturn]] void Fail(std::string_view problem) const;
    // Throws Invalid naming member `key`, which may be absent (a default that fails a check).
    [[noreturn]] void FailAt(std::string_view key, std::string_view problem) const;
    // The value as the file spells it, for messages (strings quoted).
    std::string Spelled() const;

private:
    const nlohmann::json* node_;
    std::string path_;
};

}  // namespace Drovane
