// The progress store of the page: a file in the browser's IndexedDB (IDBFS), saved whole at each flush.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/ProgressEntries.h"
#include "platform/store/ProgressStore.h"

namespace platform {

// Reads the file at open (the page mounts and loads the IndexedDB folder before main); writes stay
// in memory until Flush writes the file and starts the browser's save. IndexedDB saves asynchronously,
// so Flush never answers durable at once: the listener hears each flush when its save completed,
// and Durable() says whether every flushed write is saved. A flush asked while a save runs is saved
// after it. One instance per page (the browser's completion call finds it).
class WebProgressStore final : public IProgressStore {
public:
    // The keys a flush wrote, each with the value it wrote.
    using Committed = std::vector<std::pair<std::string, ProgressEntries::Value>>;
    // Hears about every flush once the browser saved it.
    using FlushListener = std::function<void(const Committed&)>;

    // Opens `file` (inside the mounted IndexedDB folder); a missing or unreadable one starts from defaults.
    explicit WebProgressStore(std::string file = DefaultFile());
    ~WebProgressStore() override;
    WebProgressStore(const WebProgressStore&) = delete;
    WebProgressStore& operator=(const WebProgressStore&) = delete;

    // The file under the folder the page mounts on IndexedDB.
    static std::string DefaultFile() { return "/progress/progress.json"; }

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    // Writes the file and starts its save; false, since the save completes later (see Durable).
    bool Flush() override;
    void VisitEntries(const EntryVisitor& visit) const override { entries_.ForEach(visit); }

    // Calls `listener` after each flush's save completed, with what it wrote.
    void SetFlushListener(FlushListener listener) { listener_ = std::move(listener); }
    // True when no write is waiting for a flush and every flush's save completed.
    bool Durable() const { return entries_.Changed().empty() && !saving_ && !saveAgain_; }

    // The browser's save finished (`ok` false: it failed; the flushed keys are saved again at the next flush).
    void OnSaved(bool ok);

private:
    void StartSave();

    std::string file_;
    ProgressEntries entries_;
    Committed written_;  // what the save under way holds
    Committed next_;     // what the save after it will hold
    bool saving_ = false;
    bool saveAgain_ = false;
    FlushListener listener_;
};

}  // namespace platform
