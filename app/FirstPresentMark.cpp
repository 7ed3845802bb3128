// The first-present mark.
#include "app/FirstPresentMark.h"

#include "app/StartupTrace.h"

namespace kombrix {

void FirstPresentMark::OnPresent() {
    // Only the process's first present: the windowed bot makes one engine per level.
    static bool marked = false;
    if (marked) return;
    marked = true;
    StartupTrace::Mark("first frame presented");
}

}  // namespace kombrix
