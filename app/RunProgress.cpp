// The player's store or a copy of it, installed in PlayerPrefs for the run.
#include "app/RunProgress.h"

#include "platform/store/PlayerPrefs.h"

namespace kombrix {

RunProgress::RunProgress(platform::IProgressStore& player) : player_(player) {
    platform::PlayerPrefs::Install(&player_);
}

RunProgress::~RunProgress() { platform::PlayerPrefs::Install(nullptr); }

void RunProgress::PlayOnCopy() {
    if (copy_) return;
    copy_.emplace(player_);
    platform::PlayerPrefs::Install(&*copy_);
}

}  // namespace kombrix
