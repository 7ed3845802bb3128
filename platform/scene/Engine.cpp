// The frame loop and object lifetime: the order of every call the game depends on.
#include "platform/scene/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>

#include "platform/scene/CloneContext.h"
#include "platform/store/PlayerPrefs.h"

namespace platform {

namespace {
// Every live engine, oldest first; the current one is the last. Engines may end in any order (a
// new level's engine is made before the old one is let go), so none may point at another.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config), screenWidth_(config.screenWidth), screenHeight_(config.screenHeight), seeded_(config.seed) {
    // From here on this engine is the current one, because Current returns the last entry.
    LiveEngines().push_back(this);
    // Default flush, run when the app is paused and when it quits.
    flushHook_ = [] { PlayerPrefs::Save(); };
    updateList_.reserve(1024);
    pendingJoin_.reserve(256);
    mergeScratch_.reserve(1024);
    pendingStart_.reserve(256);
}

uint32_t Engine::NextSubsystemSlot() {
    static std::atomic<uint32_t> next{0};
    // Relaxed order is enough: each caller needs a distinct number, not any ordering with other
    // memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Engine::~Engine() {
    // This engine is current while its own hooks run, even when a newer one lives, so the teardown
    // never reaches into another engine's objects or subsystems.
    std::vector<Engine*>& live = LiveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    live.push_back(this);
    // Tear the world down with the usual hooks so subscribers to static events unsubscribe.
    for (size_t i = 0; i < objects_.size(); ++i) {
        // Indexed access, because hooks run by Destroy may add objects and reallocate the vector;
        // objects added that way are visited too. Only roots are destroyed here, as Destroy takes
        // the whole subtree along.
        GameObject* o = objects_[i].get();
        if (!o->destroyed_ && !o->transform_.Parent()) Destroy(o);
    }
    // Objects are freed while the subsystems still exist, and the subsystems while this engine is
    // still the current one, so destructors can reach both.
    Reclaim();
    subsystems_.clear();
    live.pop_back();
}

Engine& Engine::Current() {
    assert(!LiveEngines().empty() && "no engine exists");
    return *LiveEngines().back();
}

bool Engine::HasCurrent() { return !LiveEngines().empty(); }

// --- Objects -----------------------------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, GameObject* parent, bool isTemplate) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), isTemplate));
    GameObject* o = owned.get();
    o->creationOrder_ = nextCreationOrder_++;
    objects_.push_back(std::move(owned));
    if (parent) {
        o->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o->transform_);
    }
    o->activeInHierarchy_ = !isTemplate && o->activeSelf_ && (!parent || parent->activeInHierarchy_);
    return o;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    // A child created under a template becomes a template too, which keeps hooks from running
    // inside a template tree.
    if (parent && parent->isTemplate_) return CreateTemplate(std::move(name), parent);
    return NewObject(std::move(name), parent, false);
}

GameObject* Engine::CreateTemplate(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, true);
}

void Engine::OnComponentAttached(Component* c) {
    c->id_ = HandleTable::Allocate(c);
    c->creationOrder_ = nextCreationOrder_++;
    // Template components get an id and an order number but no hooks; those run on the copies
    // Instantiate makes.
    if (c->owner_->isTemplate_) return;
    if (batchDepth_ > 0) {
        // Inside a batch the hooks wait for EndBatch, so a builder can attach everything before
        // the first OnCreated runs.
        batchQueue_.push_back(c);
        return;
    }
    RunCreated(c);
    // OnCreated may have destroyed the component or switched it off, so its state is read again
    // before enabling.
    if (!c->destroyed_ && c->IsActiveAndEnabled()) SetComponentLive(c, true);
}

void Engine::RunCreated(Component* c) {
    if (c->created_ || c->destroyed_) return;
    // Set before the hook, so a nested call cannot run OnCreated a second time.
    c->created_ = true;
    c->OnCreated();
}

void Engine::EndBatch() {
    // Batches nest: only the outermost one runs the queue, inner ones just lower the depth.
    if (--batchDepth_ > 0) return;
    // Created for everything first, then enabled, as a scene build does.
    for (size_t i = 0; i < batchQueue_.size(); ++i) RunCreated(batchQueue_[i]);
    for (size_t i = 0; i < batchQueue_.size(); ++i) {
        Component* c = batchQueue_[i];
        // A hook of the first pass may already have enabled this component through SetEnabled,
        // hence the liveEnabled_ test.
        if (!c->destroyed_ && !c->liveEnabled_ && c->IsActiveAndEnabled()) SetComponentLive(c, true);
    }
    batchQueue_.clear();
}

void Engine::SetComponentLive(Component* c, bool live) {
    if (c->liveEnabled_ == live || c->destroyed_) return;
    // Recorded before any hook runs, so a hook that toggles the component sees the new state and
    // the same transition cannot be entered twice.
    c->liveEnabled_ = live;
    if (live) {
        // OnStarted runs once in a component's life. pendingStart_ prevents a second queue entry
        // when the component is switched off and on again before its first frame.
        if (!c->started_ && !c->pendingStart_) {
            c->pendingStart_ = true;
            pendingStart_.push_back(c);
        }
        // Joining before OnEnabled lets a hook that switches the component straight off again find
        // it in the list and take it out.
        if (c->WantsUpdate()) JoinUpdate(c);
        c->OnEnabled();
    } else {
        if (c->inUpdateList_) LeaveUpdate(c);
        c->OnDisabled();
    }
}

void Engine::JoinUpdate(Component* c) {
    // Joins take effect at the start of the next update pass, so one enabled mid-pass waits a frame.
    c->inUpdateList_ = true;
    pendingJoin_.push_back(c);
}

void Engine::LeaveUpdate(Component* c) {
    c->inUpdateList_ = false;
    // A component switched on and off between two passes has not reached updateList_ yet, so
    // removing it from the waiting list is enough.
    auto pj = std::find(pendingJoin_.begin(), pendingJoin_.end(), c);
    if (pj != pendingJoin_.end()) {
        pendingJoin_.erase(pj);
        return;
    }
    // Sorted by creation order: find it by binary search, leave a hole, compact before the next pass.
    auto it = std::lower_bound(updateList_.begin(), updateList_.end(), c, [](Component* a, Component* b) {
        // A hole counts as 0. Looking for 5 in 3, 5, hole, 9, a probe that lands on the hole moves
        // right and ends at 9, which is why the scan below exists.
        return (a ? a->creationOrder_ : 0) < b->creationOrder_;
    });
    // Holes break the ordering of the search; fall back to a scan when it misses.
    if (it == updateList_.end() || *it != c) it = std::find(updateList_.begin(), updateList_.end(), c);
    // Writing null instead of erasing keeps the indices of a running RunUpdates pass valid, so no
    // neighbour is skipped.
    if (it != updateList_.end()) *it = nullptr;
    updateListDirty_ = true;
}

size_t Engine::UpdateListSize() const {
    // Waiting joins count as members and holes do not, so the result is right before the next pass
    // has tidied the list.
    size_t n = pendingJoin_.size();
    for (Component* c : updateList_)
        if (c) ++n;
    return n;
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    if (object->isTemplate_) {
        // Templates never ran hooks: just drop them.
        object->transform_.DetachFromParent();
        // Walks the subtree with an explicit stack, marking objects and components destroyed and
        // releasing their ids; the memory is freed later by Reclaim.
        std::vector<GameObject*> stack{object};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->destroyed_ = true;
            for (auto& c : o->components_) {
                c->destroyed_ = true;
                HandleTable::Release(c->id_);
            }
            HandleTable::Release(o->id_);
            for (Transform* ch : o->transform_.children_) stack.push_back(ch->owner_);
        }
        anyDestroyed_ = true;
        return;
    }
    // Switch the subtree off first (disabled hooks, routines cancelled), then destroy it.
    if (object->activeInHierarchy_) {
        object->activeSelf_ = false;
        object->RefreshActiveState(false);
        // A disabled hook may have destroyed this same object, in which case the nested call has
        // already done the rest.
        if (object->destroyed_) return;
    }
    object->transform_.DetachFromParent();
    // The list grows while it is read, giving parents before children. It is complete before any
    // OnDestroyed runs, so hooks that change the tree cannot disturb the walk.
    std::vector<GameObject*> order{object};
    for (size_t i = 0; i < order.size(); ++i)
        for (Transform* ch : order[i]->transform_.children_) order.push_back(ch->owner_);
    // The whole subtree is marked before the first OnDestroyed, so a hook that calls Destroy on
    // one of these objects returns at once.
    for (GameObject* o : order) o->destroyed_ = true;
    for (GameObject* o : order) {
        for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(o->components_[i].get());
        HandleTable::Release(o->id_);
        o->activeInHierarchy_ = false;
    }
    anyDestroyed_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    // A component destroyed on its own can still be live here, and gets OnDisabled before
    // OnDestroyed.
    if (c->liveEnabled_) SetComponentLive(c, false);
    scheduler_.StopAll(c);
    scheduler_.CancelInvokes(c);
    if (c->pendingStart_) {
        // The start queue holds raw pointers, so a component that never started has to leave it
        // before its memory goes.
        pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
        c->pendingStart_ = false;
    }
    // OnDestroyed pairs with OnCreated: a component destroyed while still waiting in a batch gets
    // neither.
    const bool ranCreated = c->created_;
    c->destroyed_ = true;
    if (ranCreated) c->OnDestroyed();
    HandleTable::Release(c->id_);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    DestroyComponentNow(component);
    GameObject* o = component->owner_;
    auto it = std::find_if(o->components_.begin(), o->components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == component; });
    if (it != o->components_.end()) {
        // Moved aside rather than deleted, since the call may come from one of the component's own
        // methods; Reclaim frees it later.
        deadComponents_.push_back(std::move(*it));
        o->components_.erase(it);
    }
    anyDestroyed_ = true;
}

void Engine::MarkSurvivor(GameObject* object) {
    if (!object) return;
    // The mark goes on the root because UnloadScene looks at roots only, so marking a child keeps
    // its entire tree.
    object->transform_.Root()->owner_->survivesSceneChange_ = true;
}

bool Engine::IsSurvivor(const GameObject* object) const {
    if (!object) return false;
    const Transform* t = &object->transform_;
    while (t->Parent()) t = t->Parent();
    return t->owner_->survivesSceneChange_;
}

GameObject* Engine::Find(std::string_view name) const {
    // Linear search in creation order, which Reclaim preserves, so the oldest active object wins
    // when names repeat.
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->isTemplate_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::CloneTree(const GameObject& src, GameObject* parent,
                              std::vector<std::pair<const GameObject*, GameObject*>>& map,
                              std::vector<std::pair<const Component*, Component*>>& componentMap) {
    // The copy is an ordinary object even when the source is a template, which is how template
    // contents come to run hooks.
    GameObject* copy = NewObject(src.name_, parent, false);
    copy->activeSelf_ = src.activeSelf_;
    // NewObject worked this out from the default switch, so it is computed again once activeSelf_
    // has been copied.
    copy->activeInHierarchy_ = src.activeSelf_ && (!parent || parent->activeInHierarchy_);
    copy->transform_.localPosition_ = src.transform_.localPosition_;
    copy->transform_.localRotation_ = src.transform_.localRotation_;
    copy->transform_.localScale_ = src.transform_.localScale_;
    map.emplace_back(&src, copy);
    for (const auto& c : src.components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> cc = c->CloneComponent();
        // The owner is set directly instead of going through OnComponentAttached, so ids and hooks
        // wait until the whole tree is copied.
        cc->owner_ = copy;
        componentMap.emplace_back(c.get(), cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (Transform* ch : src.transform_.children_) CloneTree(*ch->owner_, copy, map, componentMap);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    return InstantiateImpl(original, parent, &position, &rotation);
}

GameObject* Engine::InstantiateImpl(const GameObject& original, GameObject* parent, const glm::vec3* position,
                                    const glm::quat* rotation) {
    if (original.destroyed_) return nullptr;
    if (parent && parent->destroyed_) parent = nullptr;
    cloneMap_.clear();
    cloneComponents_.clear();
    GameObject* root;
    {
        // Must be active before CloneTree, so that references copied along with the components
        // register for remapping.
        CloneContext ctx;
        root = CloneTree(original, parent, cloneMap_, cloneComponents_);
        ctx.Close();
        for (auto& [from, to] : cloneMap_) ctx.Map(from->id_, to->id_);
        for (auto& [from, to] : cloneComponents_) {
            to->id_ = HandleTable::Allocate(to);
            to->creationOrder_ = nextCreationOrder_++;
            ctx.Map(from->id_, to->id_);
        }
        // Runs after every object and component pair is mapped, because a reference may point to
        // any part of the tree, including one copied later than itself.
        ctx.Remap();
    }
    // Placed before any hook runs, so OnCreated and OnEnabled already see the requested position.
    if (position) root->transform_.SetPositionAndRotation(*position, *rotation);
    // Created for the whole copy, then enabled, before Instantiate returns (inside a scene build too).
    std::vector<Component*> created;
    created.reserve(cloneComponents_.size());
    // The two maps are members shared by nested calls. OnCreated may call Instantiate and refill
    // them, so the components are moved to a local list and the maps emptied before any hook runs.
    for (auto& entry : cloneComponents_) created.push_back(entry.second);
    cloneMap_.clear();
    cloneComponents_.clear();
    for (Component* c : created) RunCreated(c);
    for (Component* c : created)
        if (!c->destroyed_ && !c->liveEnabled_ && c->IsActiveAndEnabled()) SetComponentLive(c, true);
    return root;
}

// --- Scenes ------------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, std::function<void(Engine&)> builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const { return sceneBuilders_.count(std::string(name)) != 0; }

void Engine::LoadScene(std::string_view name) {
    // Outside a frame the change happens at once. During one it waits for the end of Tick, as the
    // caller may belong to the scene being unloaded; a second request in the same frame replaces
    // the first.
    if (!inFrame_) {
        UnloadScene();
        BuildScene(std::string(name));
        return;
    }
    pendingScene_ = std::string(name);
    sceneLoadPending_ = true;
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->scene_ = std::string(name);
    op->requestFrame_ = frameCount_;
    // At least 1, which also keeps the progress division away from zero.
    op->framesTotal_ = std::max(1, config_.asyncLoadFrames);
    op->framesLeft_ = op->framesTotal_;
    asyncLoads_.push_back(op);
    return op;
}

void Engine::UnloadScene() {
    // Every object of the scene goes, with disabled and destroyed hooks; survivors stay.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        // Children are skipped because destroying their root takes them along.
        if (o->destroyed_ || o->transform_.Parent()) continue;
        if (o->survivesSceneChange_) continue;
        Destroy(o);
    }
}

void Engine::BuildScene(const std::string& name) {
    activeScene_ = name;
    auto it = sceneBuilders_.find(name);
    if (it == sceneBuilders_.end()) {
        std::fprintf(stderr, "kombrix: no scene named \"%s\"\n", name.c_str());
        return;
    }
    // Lasts until the function returns, so hooks of components attached by the builder run after
    // it has finished. Copies made by Instantiate run theirs immediately.
    CreationBatch batch(*this);
    it->second(*this);
}

void Engine::ApplySceneLoads() {
    // Asynchronous loads advance once per frame and never finish in the frame they were asked for.
    for (size_t i = 0; i < asyncLoads_.size(); ++i) {
        // This copy of the shared pointer keeps the operation alive after it is erased from the
        // list below.
        auto op = asyncLoads_[i];
        if (op->requestFrame_ == frameCount_) continue;
        --op->framesLeft_;
        if (op->framesLeft_ > 0) {
            // With 4 frames in total the progress reads 0.225, 0.45 and 0.675, then jumps to 1
            // once the scene is built.
            op->progress_ =
                0.9f * static_cast<float>(op->framesTotal_ - op->framesLeft_) / static_cast<float>(op->framesTotal_);
            continue;
        }
        asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
        // Stays on the entry that moved into this place. At 0 the unsigned index wraps around, and
        // the loop's increment brings it back to 0.
        --i;
        UnloadScene();
        // Frees the old scene's objects before the new one is built, so the two are not held in
        // memory together.
        Reclaim();
        BuildScene(op->scene_);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
    if (sceneLoadPending_) {
        // Cleared before building, so a LoadScene call made by the builder or a hook stays pending
        // for the next frame.
        sceneLoadPending_ = false;
        const std::string name = std::move(pendingScene_);
        UnloadScene();
        Reclaim();
        BuildScene(name);
    }
}

// --- Frame -------------------------------------------------------------------------------------

void Engine::ApplyPointerEvents() {
    pointer_.pressed = false;
    pointer_.released = false;
    // Events are folded into one state per frame. A press and release arriving together set both
    // pressed and released, while held ends up false.
    for (const PointerEvent& e : pendingPointer_) {
        pointer_.position = e.position;
        if (e.type == PointerEvent::Type::Press) {
            pointer_.pressed = true;
            pointer_.down = true;
            pointer_.pressPosition = e.position;
        } else if (e.type == PointerEvent::Type::Release) {
            // A release counts only after a press, so a stray one changes nothing but the
            // position.
            if (pointer_.down) {
                pointer_.released = true;
                pointer_.releasePosition = e.position;
            }
            pointer_.down = false;
        }
    }
    pendingPointer_.clear();
    pointer_.held = pointer_.down;
    // Swapped, not copied: both queues keep their storage from frame to frame.
    frameText_.clear();
    frameText_.swap(pendingText_);
}

void Engine::RunFirstFrames() {
    // Only those waiting when the pass began; components enabled during it start next frame.
    const size_t n = pendingStart_.size();
    // The size is checked as well as n, because a hook that destroys a waiting component shortens
    // the queue.
    for (size_t i = 0; i < n && i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        c->pendingStart_ = false;
        // Nulled rather than erased, so indices stay steady during the pass; the nulls are removed
        // at the end.
        pendingStart_[i] = nullptr;
        // A component switched off before its first frame loses its place here, and
        // SetComponentLive queues it again when it is next enabled.
        if (c->destroyed_ || c->started_ || !c->liveEnabled_) continue;
        c->started_ = true;
        c->OnStarted();
    }
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
}

void Engine::RunUpdates() {
    // Holes have to go first, since the comparisons below dereference the entries of the list.
    if (updateListDirty_) {
        updateList_.erase(std::remove(updateList_.begin(), updateList_.end(), nullptr), updateList_.end());
        updateListDirty_ = false;
    }
    if (!pendingJoin_.empty()) {
        std::sort(pendingJoin_.begin(), pendingJoin_.end(),
                  [](Component* a, Component* b) { return a->creationOrder_ < b->creationOrder_; });
        // When all joiners are younger than the list, appending keeps it sorted: 12 and 15 can
        // follow 4 and 9. A joiner numbered 6 needs the merge.
        if (updateList_.empty() || updateList_.back()->creationOrder_ < pendingJoin_.front()->creationOrder_) {
            updateList_.insert(updateList_.end(), pendingJoin_.begin(), pendingJoin_.end());
        } else {
            mergeScratch_.clear();
            std::merge(updateList_.begin(), updateList_.end(), pendingJoin_.begin(), pendingJoin_.end(),
                       std::back_inserter(mergeScratch_),
                       [](Component* a, Component* b) { return a->creationOrder_ < b->creationOrder_; });
            updateList_.swap(mergeScratch_);
        }
        pendingJoin_.clear();
    }
    inUpdatePass_ = true;
    // The list does not grow during the pass, as joins wait in pendingJoin_, but entries may turn
    // null when a hook switches a component off.
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (!c || !c->started_) continue;  // the first frame always comes before the first update
        c->OnUpdate();
    }
    inUpdatePass_ = false;
}

void Engine::Tick(float dt) {
    inFrame_ = true;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    // Game time, physics and the scheduler follow the scaled step, so a timeScale_ of 0 halts them
    // while frames continue.
    deltaTime_ = dt * timeScale_;
    gameTime_ += deltaTime_;
    scheduler_.BeginFrame(frameCount_, gameTime_);

    ApplyPointerEvents();
    ForEachSubsystem([](EngineSubsystem& s) { s.OnInputPhase(); });

    physicsAccumulator_ += deltaTime_;
    const double step = config_.fixedDeltaTime;
    int steps = 0;
    // The small tolerance counts a sum that rounding left just short of a full step. With a step
    // of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over.
    while (physicsAccumulator_ + 1e-6 >= step) {
        physicsAccumulator_ -= step;
        if (steps >= config_.maxPhysicsStepsPerFrame) continue;  // drop time we cannot catch up
        ++steps;
        ++physicsSteps_;
        ForEachSubsystem([step](EngineSubsystem& s) { s.OnPhysicsStep(static_cast<float>(step)); });
        scheduler_.ResumePhysicsWaiters();
    }
    // The tolerance can leave the accumulator slightly below zero after the last step.
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

    RunFirstFrames();
    RunUpdates();
    // Routines resume after the updates and before rendering, so they see this frame's updates and
    // their own changes are still drawn in it.
    scheduler_.ResumeDue();
    ForEachSubsystem([](EngineSubsystem& s) { s.OnRender(); });
    scheduler_.ResumeEndOfFrame();
    ForEachSubsystem([](EngineSubsystem& s) { s.OnPresent(); });
    // Scene changes and freeing come last, when no hook of this frame is still running, so objects
    // destroyed earlier in the frame stay in memory until here.
    ApplySceneLoads();
    Reclaim();
    inFrame_ = false;
}

void Engine::Reclaim() {
    // Single components removed through Destroy are kept here until this point, apart from those
    // that belong to destroyed objects.
    deadComponents_.clear();
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    if (updateListDirty_) {
        updateList_.erase(std::remove(updateList_.begin(), updateList_.end(), nullptr), updateList_.end());
        updateListDirty_ = false;
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; }),
                   objects_.end());
}

// --- App lifecycle -----------------------------------------------------------------------------

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o->destroyed_ || !o->activeInHierarchy_) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            // Reaches only components that are switched on at this moment; the indexed loops allow
            // hooks to add objects or components.
            if (c->liveEnabled_) c->OnAppPause(paused);
        }
    }
    ForEachSubsystem([paused](EngineSubsystem& s) { s.OnAppPause(paused); });
    // Flushed last, so values stored by the OnAppPause hooks are saved too; a backgrounded app may
    // be ended without another call.
    if (paused && flushHook_) flushHook_();
}

void Engine::Quit() {
    quitRequested_ = true;
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o->destroyed_ || !o->activeInHierarchy_) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->liveEnabled_) c->OnAppQuit();
        }
    }
    // Runs after every OnAppQuit hook, so whatever they stored is written as well.
    if (flushHook_) flushHook_();
}

}  // namespace platform
