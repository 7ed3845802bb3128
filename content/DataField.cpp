// Typed reads and checks of data-file values, each failure naming the field.
#include "content/DataField.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace Drovane {
namespace {

// How a wrong value reads in a message: numbers and literals as written, containers by kind.
std::string Found(const nlohmann::json& node) {
    switch (node.type()) {
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "the string " + node.dump();
        default: return node.dump();
    }
}

// Returns -1 for a character that is no hex digit, which Color checks before using the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Only the node's address is kept, so the JSON document must outlive this field and everything
// derived from it.
DataField::DataField(const nlohmann::json& node, std::string path) : node_(&node), path_(std::move(path)) {}

const std::string& DataField::Path() const { return path_; }

// A node that is not an object simply has no keys here, so the Read overloads skip it silently;
// Member and ExpectObject are the ones that report it.
bool DataField::Has(std::string_view key) const { return node_->is_object() && node_->contains(key); }

std::string DataField::PrintableKey(std::string_view key) {
    std::string shown;
    shown.reserve(key.size());
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string DataField::ChildPath(std::string_view key) const {
    // The root's path is empty, so its members get no leading dot.
    return path_.empty() ? PrintableKey(key) : path_ + "." + PrintableKey(key);
}

// A key that is present but null counts as found; the typed read on the returned field then
// rejects it.
DataField DataField::Member(std::string_view key) const {
    if (!node_->is_object()) Fail("must be an object, not " + Found(*node_));
    const auto found = node_->find(key);
    if (found == node_->end()) FailAt(key, "is missing");
    return DataField(*found, ChildPath(key));
}

// Each element's path carries its zero-based index, so the third entry of "levels" reports itself
// as "levels[2]".
std::vector<DataField> DataField::Elements() const {
    if (!node_->is_array()) Fail("must be an array, not " + Found(*node_));
    std::vector<DataField> elements;
    elements.reserve(node_->size());
    for (size_t i = 0; i < node_->size(); ++i)
        elements.emplace_back((*node_)[i], path_ + "[" + std::to_string(i) + "]");
    return elements;
}

void DataField::ExpectObject(const std::vector<std::string_view>& known, std::string_view what) const {
    if (!node_->is_object()) Fail("must be an object, not " + Found(*node_));
    for (const auto& [key, value] : node_->items()) {
        bool isKnown = false;
        // Going through Member puts the unknown key itself into the message's path, not just the
        // object holding it.
        for (std::string_view name : known) isKnown = isKnown || name == key;
        // A typo would otherwise silently leave the default in place.
        if (!isKnown) Member(key).Fail("is not a field of " + std::string(what));
    }
}

int DataField::Int() const {
    if (!node_->is_number_integer()) Fail("must be a whole number, not " + Found(*node_));
    // Unsigned values are compared as uint64_t, because one above the int64_t maximum would wrap
    // to a negative number and could pass the signed test. 3000000000 fails here, while 2.0 was
    // already refused above as a floating-point value.
    const bool fits = node_->is_number_unsigned()
                          ? node_->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                          : node_->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                node_->get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) Fail("(" + node_->dump() + ") is outside the 32-bit integer range");
    return static_cast<int>(node_->get<int64_t>());
}

float DataField::Float() const {
    if (!node_->is_number()) Fail("must be a number, not " + Found(*node_));
    const float value = static_cast<float>(node_->get<double>());
    // A double beyond float's range, such as 1e39, becomes infinity in the cast and is caught
    // here.
    if (!std::isfinite(value)) Fail("(" + node_->dump() + ") is too large for a 32-bit float");
    return value;
}

std::string DataField::String() const {
    if (!node_->is_string()) Fail("must be a string, not " + Found(*node_));
    return node_->get<std::string>();
}

glm::vec4 DataField::Color() const {
    if (!node_->is_string()) Fail("must be a colour string \"#RRGGBB\" or \"#RRGGBBAA\", not " + Found(*node_));
    const std::string& text = node_->get_ref<const std::string&>();
    // Only lengths 7 and 9 get into the loop, so the digits come in whole pairs and text[i + 1]
    // stays inside the string.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 1; shaped && i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) break;
        // Positions 1, 3, 5 and 7 map to channels 0 to 3. "#FF8000" gives 1.0, about 0.502 and
        // 0.0, and alpha keeps its preset 1.0.
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        if (i + 2 == text.size()) return {channels[0], channels[1], channels[2], channels[3]};
    }
    // A wrong shape and a bad digit both end up here; Fail throws, so no value needs returning.
    Fail("(" + node_->dump() + ") must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\"");
}

// The match is exact, including case, and the first equal name wins; on failure the message lists
// every accepted name.
size_t DataField::IndexIn(std::span<const std::string_view> names) const {
    const std::string text = String();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return i;
    std::string known;
    for (std::string_view name : names) known += (known.empty() ? "" : ", ") + std::string(name);
    Fail("(" + Spelled() + ") is not one of " + known);
}

// An absent key leaves the target's default alone. A present one must have the right type, and
// since a failure throws before the assignment, the target is then unchanged too.
void DataField::Read(std::string_view key, int& target) const {
    if (Has(key)) target = Member(key).Int();
}

void DataField::Read(std::string_view key, float& target) const {
    if (Has(key)) target = Member(key).Float();
}

void DataField::Read(std::string_view key, std::string& target) const {
    if (Has(key)) target = Member(key).String();
}

void DataField::Read(std::string_view key, glm::vec4& target) const {
    if (Has(key)) target = Member(key).Color();
}

void DataField::ReadName(std::string_view key, std::span<const std::string_view> names, std::string& target) const {
    if (!Has(key)) return;
    const DataField name = Member(key);
    // An empty name is a record without that asset, which the records allow.
    if (name.String().empty()) {
        target.clear();
        return;
    }
    // IndexIn throws for a name outside the list, so the target only ever receives a listed one.
    target = names[name.IndexIn(names)];
}

// Both limits are inclusive, and one with an empty reason is not checked at all. With a lowest
// value of 5, a value of 3 reads "(3) is below 5: " followed by the reason.
void DataField::CheckWithin(std::string_view key, int value, Limit lowest, Limit highest) const {
    const std::string spelled = "(" + std::to_string(value) + ") is ";
    if (!lowest.why.empty() && value < lowest.value)
        FailAt(key, spelled + "below " + std::to_string(lowest.value) + ": " + std::string(lowest.why));
    if (!highest.why.empty() && value > highest.value)
        FailAt(key, spelled + "above " + std::to_string(highest.value) + ": " + std::string(highest.why));
}

// Builds the child's path without looking the child up, so it can also name a key that is missing.
void DataField::FailAt(std::string_view key, std::string_view problem) const {
    throw Invalid(ChildPath(key) + " " + std::string(problem));
}

// At the root the path is empty and the problem stands alone, without a leading space.
void DataField::Fail(std::string_view problem) const {
    throw Invalid(path_.empty() ? std::string(problem) : path_ + " " + std::string(problem));
}

std::string DataField::Spelled() const { return node_->dump(); }

}  // namespace Drovane
