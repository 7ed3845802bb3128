// Checks a progress file after the game was killed: it must be sound and hold every save the game reported.
//
//   kombrix_store_check STORE REPORT STATE
//
// STORE is the progress file the killed game was saving to; REPORT is what the game printed on stdout
// (its "flushed {...}" lines, from --report-flushes); STATE holds what the previous check found in the
// store (missing or {} at first) and is rewritten with what this check finds, since the next run of the
// game starts from it. The store is opened with the real SqliteProgressStore, as the next start of the
// game would open it.
//
// A kill can land after a commit's pages were written and before its line was printed (mostly while the
// commit waits for the disk to sync: the written pages already count for the next reader). Then the store
// is one commit ahead of the report, which is no loss: the check sees it by reading a copy of the file whose WAL is cut
// back to the commit before the last one, and accepts the store when that copy matches the report.
//
// Prints one line, "verdict=V lost=L reported=N wal_frames=F committed_frames=C [detail]" (F > C when the
// kill landed while a commit was being written), and exits 0 for ok / ok-unreported, 1 for lost or unexplained values,
// 2 for a damaged store, 3 when it could not check.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/FlushReport.h"
#include "platform/store/SqliteProgressStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWalHeaderBytes = 32;
constexpr int kFrameHeaderBytes = 24;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned long BigEndian32(const std::string& bytes, size_t at) {
    unsigned long value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The frames a WAL file holds, whole ones only, and which of them end a commit.
struct WalFrames {
    long pageSize = 0;
    long frames = 0;
    std::vector<long> commits;  // 1-based frame numbers
};

WalFrames ReadWal(const fs::path& wal) {
    WalFrames out;
    const std::string bytes = ReadFile(wal);
    if (bytes.size() < static_cast<size_t>(kWalHeaderBytes)) return out;
    out.pageSize = static_cast<long>(BigEndian32(bytes, 8));
    if (out.pageSize == 1) out.pageSize = 65536;
    if (out.pageSize < 512) return out;
    const size_t frameBytes = static_cast<size_t>(kFrameHeaderBytes + out.pageSize);
    for (size_t at = kWalHeaderBytes; at + frameBytes <= bytes.size(); at += frameBytes) {
        ++out.frames;
        if (BigEndian32(bytes, at + 4) != 0) out.commits.push_back(out.frames);  // database size: set on a commit
    }
    return out;
}

// A copy of the file with its companions, taken before anything opens the original.
void CopyStore(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path companion = from.string() + suffix;
        if (fs::exists(companion)) fs::copy_file(companion, to.string() + suffix, fs::copy_options::overwrite_existing);
    }
}

// SQLite's own full check of a copy, and how many WAL frames its recovery counts as committed.
struct Soundness {
    std::string integrity;
    long committedFrames = 0;
};

Soundness CheckCopy(const fs::path& copy) {
    Soundness out{"could not open", 0};
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
            out.integrity.clear();
            int rc = SQLITE_OK;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                if (!out.integrity.empty()) out.integrity += "; ";
                out.integrity += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
            if (rc != SQLITE_DONE) out.integrity = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
        if (sqlite3_prepare_v2(db, "PRAGMA wal_checkpoint(PASSIVE)", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            out.committedFrames = sqlite3_column_int(statement, 1);
        }
        sqlite3_finalize(statement);
    } else if (db != nullptr) {
        out.integrity = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return out;
}

// What the real store makes of a file: what it said on stderr, how it is backed, and every value.
struct Opened {
    std::string said;
    bool persistent = false;
    json values;
};

Opened OpenWithStore(const fs::path& file) {
    Opened out;
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = dup(STDERR_FILENO);
    if (capture != nullptr) dup2(fileno(capture), STDERR_FILENO);
    {
        platform::SqliteProgressStore store(file);
        out.persistent = store.IsPersistent();
        out.values = json::parse(kombrix::ProgressJson(store));
    }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    if (capture != nullptr) {
        std::rewind(capture);
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;) out.said.append(buffer, n);
        std::fclose(capture);
    }
    return out;
}

// The state before the run with every complete "flushed" line of the run applied in order.
std::optional<json> Expected(const fs::path& stateFile, const fs::path& report, int& reported) {
    json expected = json::object();
    const std::string state = fs::exists(stateFile) ? ReadFile(stateFile) : "";
    if (!state.empty()) expected = json::parse(state, nullptr, false);
    if (expected.is_discarded() || !expected.is_object()) return std::nullopt;
    const std::string text = ReadFile(report);
    reported = 0;
    // A line the kill cut short was not printed: its commit counts as unreported.
    for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string line = text.substr(from, end - from);
        if (!line.starts_with("flushed ")) continue;
        const json committed = json::parse(line.substr(8), nullptr, false);
        if (committed.is_discarded() || !committed.is_object()) return std::nullopt;
        for (const auto& [key, value] : committed.items()) expected[key] = value;
        ++reported;
    }
    return expected;
}

// The keys whose reported value the store does not hold, as "KEY: reported X, found Y" texts.
std::vector<std::string> Missing(const json& expected, const json& found) {
    std::vector<std::string> missing;
    for (const auto& [key, value] : expected.items()) {
        const auto it = found.find(key);
        if (it == found.end() || *it != value) {
            missing.push_back(key + ": reported " + value.dump() + ", found " +
                              (it == found.end() ? "nothing" : it->dump()));
        }
    }
    return missing;
}

int Finish(const char* verdict, int reported, const WalFrames& wal, const Soundness& sound, size_t lost,
           const std::string& detail, int status) {
    std::printf("verdict=%s lost=%zu reported=%d wal_frames=%ld committed_frames=%ld%s%s\n", verdict, lost, reported,
                wal.frames, sound.committedFrames, detail.empty() ? "" : " ", detail.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kombrix_store_check STORE REPORT STATE\n");
        return 3;
    }
    const fs::path store = argv[1];
    const fs::path report = argv[2];
    const fs::path stateFile = argv[3];
    int reported = 0;
    const std::optional<json> expected = Expected(stateFile, report, reported);
    if (!expected) {
        std::fprintf(stderr, "kombrix_store_check: %s or %s is not what the game writes\n", stateFile.c_str(),
                     report.c_str());
        return 3;
    }
    if (!fs::exists(store)) {
        // Killed before the store was made: fine as long as nothing was ever saved.
        return expected->empty() ? Finish("ok", reported, {}, {}, 0, "", 0)
                                 : Finish("lost", reported, {}, {}, expected->size(), "the progress file is gone", 1);
    }

    std::string pattern = (fs::temp_directory_path() / "kombrix-store-check-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 3;
    const fs::path scratch = pattern;
    const fs::path whole = scratch / "whole.db";
    const fs::path before = scratch / "before.db";
    CopyStore(store, whole);
    CopyStore(store, before);
    const WalFrames wal = ReadWal(whole.string() + "-wal");
    const Soundness sound = CheckCopy(whole);

    const Opened found = OpenWithStore(store);
    std::ofstream(stateFile, std::ios::trunc) << found.values.dump() << '\n';
    int status = 0;
    if (sound.integrity != "ok" || !found.said.empty() || !found.persistent) {
        std::string said = found.said;
        if (!said.empty() && said.back() == '\n') said.pop_back();
        status = Finish("damaged", reported, wal, sound, 0, "integrity: " + sound.integrity + "; store: " + said, 2);
    } else if (found.values == *expected) {
        status = Finish("ok", reported, wal, sound, 0, "", 0);
    } else {
        // The store may hold one commit more than was reported: compare the file as it was before that commit.
        bool unreported = false;
        long previous = 0;
        for (long commit : wal.commits) {
            if (commit < sound.committedFrames) previous = commit;
        }
        if (sound.committedFrames > 0) {
            const fs::path beforeWal = before.string() + "-wal";
            if (previous == 0) {
                fs::remove(beforeWal);
            } else {
                fs::resize_file(beforeWal, static_cast<uintmax_t>(kWalHeaderBytes) +
                                               static_cast<uintmax_t>(previous) *
                                                   static_cast<uintmax_t>(kFrameHeaderBytes + wal.pageSize));
            }
            const Opened earlier = OpenWithStore(before);
            unreported = earlier.said.empty() && earlier.values == *expected;
        }
        const std::vector<std::string> missing = Missing(*expected, found.values);
        std::string detail;
        for (const std::string& text : missing) detail += (detail.empty() ? "" : "; ") + text;
        if (unreported) {
            status = Finish("ok-unreported", reported, wal, sound, 0, "", 0);
        } else if (!missing.empty()) {
            status = Finish("lost", reported, wal, sound, missing.size(), detail, 1);
        } else {
            status = Finish("unexplained", reported, wal, sound, 0,
                            "the store holds values never reported: " + found.values.dump(), 1);
        }
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return status;
}
