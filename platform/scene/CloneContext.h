// Records the references copied while a hierarchy is cloned, then points them into the copy.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/scene/Handle.h"

namespace platform {

// Active only during Engine::Instantiate; references copied meanwhile register themselves here.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    // The context of the clone in progress, or nullptr.
    static CloneContext* Active();
    // Notes a reference that was just copy-constructed.
    void Track(RefBase* ref) { tracked_.push_back(ref); }
    // Maps an original's id to its copy's id.
    void Map(HandleId from, HandleId to) { map_[from.index] = {from.generation, to}; }
    // Stops tracking (copying is over) so later copies are not recorded.
    void Close();
    // Points every tracked reference that names an original at its copy.
    void Remap();

private:
    struct Entry {
        uint32_t generation;
        HandleId to;
    };
    CloneContext* previous_;
    std::vector<RefBase*> tracked_;
    std::unordered_map<uint32_t, Entry> map_;
    bool open_ = true;
};

}  // namespace platform
