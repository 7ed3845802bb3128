// Chooses the progress store a run plays on: the player's own, or a copy a level run may scribble on.
#pragma once

#include <optional>

#include "platform/store/MemoryProgressStore.h"
#include "platform/store/ProgressStore.h"

namespace kombrix {

// Installs the player's store in PlayerPrefs for as long as it lives. Debug and bot runs switch to a
// copy in memory, so the levels they store never reach the player's file; the copy goes at exit.
class RunProgress {
public:
    // Installs `player` (not owned; it must outlive this object).
    explicit RunProgress(platform::IProgressStore& player);
    // Uninstalls whichever store is in use.
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // From now on reads start from the player's values and writes (and flushes) stay in a copy; idempotent.
    void PlayOnCopy();
    // True once PlayOnCopy switched to the copy.
    bool OnCopy() const { return copy_.has_value(); }

private:
    platform::IProgressStore& player_;
    std::optional<platform::MemoryProgressStore> copy_;
};

}  // namespace kombrix
