// What `--report-flushes` prints: one line per commit of the progress store, as JSON of what it wrote.
#pragma once

#include <string>

#include "platform/store/ProgressStore.h"
#include "platform/store/SqliteProgressStore.h"

namespace kombrix {

// {"KEY":value,...} in key order on one line: integers as numbers, strings as JSON strings (bytes that
// are not UTF-8 become U+FFFD).
std::string ProgressJson(const platform::SqliteProgressStore::Committed& entries);
// The same for every value a store holds.
std::string ProgressJson(const platform::IProgressStore& store);
// Prints "flushed <json>" and pushes it out at once, so a process killed at any moment has printed
// every commit but at most the one it was killed after.
void PrintFlushed(const platform::SqliteProgressStore::Committed& committed);

}  // namespace kombrix
