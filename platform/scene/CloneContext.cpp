// Reference remapping for clones.
#include "platform/scene/CloneContext.h"

namespace platform {

namespace {
// Chains nested clone contexts, each restoring the previous one on Close, and redirects tracked
// references to the copies.
CloneContext* g_active = nullptr;
}

CloneContext::CloneContext() : previous_(g_active) { g_active = this; }

CloneContext::~CloneContext() {
    if (open_) Close();
}

CloneContext* CloneContext::Active() { return g_active; }

void CloneContext::Close() {
    if (!open_) return;
    open_ = false;
    g_active = previous_;
}

void CloneContext::Remap() {
    for (RefBase* ref : tracked_) {
        auto it = map_.find(ref->id_.index);
        // The generation must match too, as an index can be reused; references that lead outside
        // the cloned tree stay unchanged.
        if (it != map_.end() && it->second.generation == ref->id_.generation) ref->id_ = it->second.to;
    }
    tracked_.clear();
}

}  // namespace platform
