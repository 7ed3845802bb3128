// The page's progress file: length-prefixed records (any bytes in keys and strings), saved through IDBFS.
#include "platform/web/WebProgressStore.h"

#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <variant>

// Writes the in-memory folder to IndexedDB; the store hears when the browser's transaction completed.
// clang-format off
EM_JS(void, kombrix_save_progress_folder, (), {
    FS.syncfs(false, function(error) { Module["_kombrix_progress_saved"](error ? 0 : 1); });
});
// clang-format on

namespace platform {

namespace {

constexpr const char* kHeader = "kombrix-progress 1";
WebProgressStore* g_store = nullptr;

// Reads `n` bytes after the one space that separates them from the count before.
bool ReadBytes(std::istream& in, size_t n, std::string& out) {
    if (in.get() != ' ') return false;
    out.resize(n);
    return n == 0 || static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(n)));
}

// Every record of the file into `entries`; false (and nothing taken) when the file is not ours or cut short.
bool Parse(std::istream& in, ProgressEntries& entries) {
    std::string header;
    if (!std::getline(in, header) || header != kHeader) return false;
    ProgressEntries read;
    char kind = 0;
    while (in >> kind) {
        size_t keyLength = 0;
        std::string key;
        if (!(in >> keyLength) || !ReadBytes(in, keyLength, key)) return false;
        if (kind == 'i') {
            int value = 0;
            if (!(in >> value)) return false;
            read.Load(std::move(key), value);
        } else if (kind == 's') {
            size_t length = 0;
            std::string value;
            if (!(in >> length) || !ReadBytes(in, length, value)) return false;
            read.Load(std::move(key), std::move(value));
        } else {
            return false;
        }
    }
    read.ForEach([&](const std::string& key, const ProgressEntries::Value& value) { entries.Load(key, value); });
    return true;
}

void Write(std::ostream& out, const ProgressEntries& entries) {
    out << kHeader << '\n';
    entries.ForEach([&](const std::string& key, const ProgressEntries::Value& value) {
        if (const int* number = std::get_if<int>(&value)) {
            out << "i " << key.size() << ' ' << key << ' ' << *number << '\n';
        } else {
            const std::string& text = std::get<std::string>(value);
            out << "s " << key.size() << ' ' << key << ' ' << text.size() << ' ' << text << '\n';
        }
    });
}

}  // namespace

WebProgressStore::WebProgressStore(std::string file) : file_(std::move(file)) {
    g_store = this;
    std::ifstream in(file_, std::ios::binary);
    if (in && !Parse(in, entries_))
        std::fprintf(stderr, "kombrix: %s is not a progress file of this game; play starts from defaults\n",
                     file_.c_str());
}

WebProgressStore::~WebProgressStore() {
    if (g_store == this) g_store = nullptr;
}

int WebProgressStore::GetInt(std::string_view key, int defaultValue) const {
    return entries_.GetInt(key, defaultValue);
}

void WebProgressStore::SetInt(std::string_view key, int value) { entries_.SetInt(key, value); }

std::string WebProgressStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return entries_.GetString(key, defaultValue);
}

void WebProgressStore::SetString(std::string_view key, std::string_view value) { entries_.SetString(key, value); }

bool WebProgressStore::HasKey(std::string_view key) const { return entries_.Has(key); }

bool WebProgressStore::Flush() {
    if (entries_.Changed().empty() && !saveAgain_ && next_.empty()) return Durable();
    for (const std::string& key : entries_.Changed())
        if (const ProgressEntries::Value* value = entries_.Find(key)) next_.emplace_back(key, *value);
    entries_.ClearChanged();
    // A whole new file renamed over the old one: a save never catches half a file.
    const std::string temporary = file_ + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        Write(out, entries_);
        if (!out.flush()) {
            std::fprintf(stderr, "kombrix: could not write %s; progress stays in memory\n", temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), file_.c_str()) != 0) {
        std::fprintf(stderr, "kombrix: could not replace %s; progress stays in memory\n", file_.c_str());
        return false;
    }
    saveAgain_ = true;
    if (!saving_) StartSave();
    return false;
}

void WebProgressStore::StartSave() {
    saveAgain_ = false;
    written_ = std::move(next_);
    next_.clear();
    saving_ = true;
    kombrix_save_progress_folder();
}

void WebProgressStore::OnSaved(bool ok) {
    saving_ = false;
    if (!ok) {
        std::fprintf(stderr, "kombrix: the browser could not save the progress; the next flush tries again\n");
        // Kept for the next flush's save, ahead of whatever it adds.
        written_.insert(written_.end(), next_.begin(), next_.end());
        next_ = std::move(written_);
        written_.clear();
        return;
    }
    if (listener_ && !written_.empty()) listener_(written_);
    written_.clear();
    if (saveAgain_) StartSave();
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void kombrix_progress_saved(int ok) {
    if (platform::g_store) platform::g_store->OnSaved(ok != 0);
}
