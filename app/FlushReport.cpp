// JSON lines for the progress store's commits.
#include "app/FlushReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <variant>

namespace kombrix {
namespace {

template <class Entries>
std::string ToJson(const Entries& entries) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : entries) {
        if (const int* number = std::get_if<int>(&value)) {
            object[key] = *number;
        } else {
            object[key] = std::get<std::string>(value);
        }
    }
    // Stored strings are bytes; one that is not UTF-8 must not stop the report.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string ProgressJson(const platform::SqliteProgressStore::Committed& entries) {
    return ToJson(entries);
}

std::string ProgressJson(const platform::ProgressEntries::Map& entries) {
    return ToJson(entries);
}

void PrintFlushed(const platform::SqliteProgressStore::Committed& committed) {
    std::printf("flushed %s\n", ProgressJson(committed).c_str());
    std::fflush(stdout);
}

}  // namespace kombrix
