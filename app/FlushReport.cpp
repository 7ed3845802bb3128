// JSON lines for the progress store's commits.
#include "app/FlushReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <variant>

namespace kombrix {

std::string ProgressJson(const platform::SqliteProgressStore::Committed& entries) {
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

std::string ProgressJson(const platform::IProgressStore& store) {
    platform::SqliteProgressStore::Committed entries;
    store.VisitEntries([&](const std::string& key, const platform::ProgressEntries::Value& value) {
        entries.emplace_back(key, value);
    });
    return ProgressJson(entries);
}

void PrintFlushed(const platform::SqliteProgressStore::Committed& committed) {
    std::printf("flushed %s\n", ProgressJson(committed).c_str());
    std::fflush(stdout);
}

}  // namespace kombrix
