// The frame loop's owner: objects, components, routines, scenes, time, random and pointer input.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/InstanceRegistry.h"
#include "platform/scene/RoutineScheduler.h"

namespace platform {

// A part of the engine that takes a turn at fixed points of the frame (physics, UI, drawing …).
class EngineSubsystem {
public:
    virtual ~EngineSubsystem() = default;
    // After this frame's pointer events were applied (UI hit-testing happens here).
    virtual void OnInputPhase() {}
    // One fixed physics step of `step` seconds.
    virtual void OnPhysicsStep(float /*step*/) {}
    // Drawing of the finished scene (3D, then UI).
    virtual void OnRender() {}
    // After the end-of-frame waits (the swap happens here).
    virtual void OnPresent() {}
    // The app went to the background (true) or came back (false).
    virtual void OnAppPause(bool /*paused*/) {}
};

// Progress of an asynchronous scene load.
class AsyncSceneLoad {
public:
    // Rises from 0 to 1; 1 once the new scene is built.
    float Progress() const { return progress_; }
    // True once the new scene has replaced the old one.
    bool IsDone() const { return done_; }

private:
    friend class Engine;
    std::string scene_;
    long long requestFrame_ = 0;
    int framesLeft_ = 0;
    int framesTotal_ = 1;
    float progress_ = 0.0f;
    bool done_ = false;
};

// Settings fixed when the engine is made.
struct EngineConfig {
    float fixedDeltaTime = 0.02f;     // physics step
    int maxPhysicsStepsPerFrame = 8;  // time beyond this is dropped, not caught up
    int screenWidth = 540;
    int screenHeight = 960;
    uint64_t seed = 1;
    int asyncLoadFrames = 3;  // frames an asynchronous load spans
};

// The engine. One is current at a time (the most recently made one still alive).
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The newest engine still alive (an engine being destroyed, while its teardown runs); only valid while one exists.
    static Engine& Current();
    // True while any engine is alive.
    static bool HasCurrent();

    // --- Objects -------------------------------------------------------------------------------
    // A new live object, switched on, under `parent` (or at the root).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A new template object: kept outside the live scene, never called, never found by queries.
    GameObject* CreateTemplate(std::string name, GameObject* parent = nullptr);
    // Deep copy of `original` (usually a template) with its components, references inside the copy
    // remapped; the copy takes the original's own active flags; created and enabled have run on return.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // As above, placed at a world position and rotation.
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // Destroys an object and its subtree at once: disabled and destroyed run now; memory goes at frame end.
    void Destroy(GameObject* object);
    // Destroys one component at once.
    void Destroy(Component* component);
    // Keeps the object's root (and subtree) alive across scene changes.
    void MarkSurvivor(GameObject* object);
    // True when the object's root survives scene changes.
    bool IsSurvivor(const GameObject* object) const;

    // Live objects (not templates, not destroyed) in creation order.
    template <class Fn>
    void ForEachLiveObject(Fn&& fn) const {
        for (const auto& o : objects_)
            if (!o->destroyed_ && !o->isTemplate_) fn(*o);
    }
    // First live component of type T in creation order (active ones only unless asked).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyed_ || o->isTemplate_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Every live component of type T in creation order.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyed_ || o->isTemplate_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            o->GetComponents<T>(out);
        }
    }
    // First active live object with this name.
    GameObject* Find(std::string_view name) const;

    // --- Scenes --------------------------------------------------------------------------------
    // Registers the code that builds a scene by name.
    void RegisterScene(std::string name, std::function<void(Engine&)> builder);
    // True when a builder of that name exists.
    bool HasScene(std::string_view name) const;
    // Replaces the scene: at the end of this frame, or at once when called outside a frame.
    void LoadScene(std::string_view name);
    // Replaces the scene over a few frames; never done in the frame it was asked for.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
    // Name of the scene last built.
    const std::string& ActiveSceneName() const { return activeScene_; }

    // --- Frame ---------------------------------------------------------------------------------
    // Runs one frame of `dt` seconds (used as given; the windowed loop clamps measured time).
    void Tick(float dt);
    // True between the start and the end of Tick.
    bool InFrame() const { return inFrame_; }
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double GameTime() const { return gameTime_; }
    long long FrameCount() const { return frameCount_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }
    float FixedDeltaTime() const { return config_.fixedDeltaTime; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    // The window's size in pixels (backends call this when it changes).
    void SetScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }
    // Number of physics steps taken so far.
    long long PhysicsStepCount() const { return physicsSteps_; }

    // --- Random and input ----------------------------------------------------------------------
    // The generator every draw goes through.
    IRandomSource& RandomSource() { return randomOverride_ ? *randomOverride_ : seeded_; }
    // Reseeds the engine's own generator.
    void SeedRandom(uint64_t seed) { seeded_.Seed(seed); }
    // Replaces the generator (tests); nullptr returns to the engine's own. Not owned.
    void SetRandomSource(IRandomSource* source) { randomOverride_ = source; }
    // Queues a pointer change; applied at the start of the next frame, in order.
    void PushPointerEvent(const PointerEvent& e) { pendingPointer_.push_back(e); }
    // The pointer as seen in this frame.
    const PointerState& Pointer() const { return pointer_; }
    // Queues a keyboard action for the focused text field; applied at the start of the next frame, in order.
    void PushTextEvent(TextEvent e) { pendingText_.push_back(std::move(e)); }
    // The keyboard actions of this frame, in the order they came.
    const std::vector<TextEvent>& TextEvents() const { return frameText_; }

    // --- App lifecycle -------------------------------------------------------------------------
    // The app goes to the background (true) or returns (false); components hear it, the store flushes.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    // The app quits: components hear it and the store flushes.
    void Quit();
    // True once Quit was called or requested.
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // What makes stored progress durable; called on pause and on quit (the app installs the store's flush).
    void SetFlushHook(std::function<void()> hook) { flushHook_ = std::move(hook); }

    // --- Subsystems ----------------------------------------------------------------------------
    // The subsystem of type T, made (and owned) on first use; phases run in the order of first use.
    template <class T>
    T& GetSubsystem() {
        const uint32_t slot = SubsystemSlot<T>();
        if (slot < subsystemBySlot_.size() && subsystemBySlot_[slot]) return static_cast<T&>(*subsystemBySlot_[slot]);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        // Sized after the constructor ran: a subsystem may make others while it is made.
        if (slot >= subsystemBySlot_.size()) subsystemBySlot_.resize(slot + 1, nullptr);
        subsystemBySlot_[slot] = owned.get();
        subsystems_.push_back(std::move(owned));
        return ref;
    }
    // The subsystem of type T when it exists, else nullptr.
    template <class T>
    T* FindSubsystem() const {
        const uint32_t slot = SubsystemSlot<T>();
        return slot < subsystemBySlot_.size() ? static_cast<T*>(subsystemBySlot_[slot]) : nullptr;
    }

    // The routine scheduler (routines and delayed calls).
    RoutineScheduler& Scheduler() { return scheduler_; }
    // This engine's singletons, the interfaces they provide, and its app-lived values.
    InstanceRegistry& Instances() { return instances_; }
    const InstanceRegistry& Instances() const { return instances_; }

    // Opens a creation batch: created and enabled hooks of components attached meanwhile run when the
    // outermost batch closes (all created steps first, then the enabled ones), as a scene build does.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Number of objects not yet reclaimed (live, template and destroyed this frame).
    size_t ObjectCount() const { return objects_.size(); }
    // Number of components on the per-frame list.
    size_t UpdateListSize() const;

private:
    friend class GameObject;
    friend class Component;

    GameObject* NewObject(std::string name, GameObject* parent, bool isTemplate);
    void OnComponentAttached(Component* c);
    void RunCreated(Component* c);
    void SetComponentLive(Component* c, bool live);
    void JoinUpdate(Component* c);
    void LeaveUpdate(Component* c);
    void DestroyComponentNow(Component* c);
    void ApplyPointerEvents();
    void RunFirstFrames();
    void RunUpdates();
    void ApplySceneLoads();
    void BuildScene(const std::string& name);
    void UnloadScene();
    void Reclaim();
    GameObject* InstantiateImpl(const GameObject& original, GameObject* parent, const glm::vec3* position,
                                const glm::quat* rotation);
    GameObject* CloneTree(const GameObject& src, GameObject* parent,
                          std::vector<std::pair<const GameObject*, GameObject*>>& map,
                          std::vector<std::pair<const Component*, Component*>>& componentMap);

    EngineConfig config_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    bool anyDestroyed_ = false;
    uint64_t nextCreationOrder_ = 1;

    std::vector<Component*> updateList_;
    std::vector<Component*> pendingJoin_;
    std::vector<Component*> mergeScratch_;
    bool updateListDirty_ = false;
    bool inUpdatePass_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> batchQueue_;
    int batchDepth_ = 0;

    RoutineScheduler scheduler_;
    InstanceRegistry instances_;

    std::unordered_map<std::string, std::function<void(Engine&)>> sceneBuilders_;
    std::string activeScene_;
    std::string pendingScene_;
    bool sceneLoadPending_ = false;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;

    bool inFrame_ = false;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double gameTime_ = 0.0;
    long long frameCount_ = 0;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = 60;
    double physicsAccumulator_ = 0.0;
    long long physicsSteps_ = 0;
    int screenWidth_ = 540;
    int screenHeight_ = 960;

    SeededRandom seeded_;
    IRandomSource* randomOverride_ = nullptr;
    std::vector<PointerEvent> pendingPointer_;
    PointerState pointer_;
    std::vector<TextEvent> pendingText_;
    std::vector<TextEvent> frameText_;

    std::vector<std::pair<const GameObject*, GameObject*>> cloneMap_;
    std::vector<std::pair<const Component*, Component*>> cloneComponents_;
    std::function<void()> flushHook_;
    bool paused_ = false;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<EngineSubsystem>> subsystems_;
    // Runs `phase` on the subsystems that existed when the pass began. A subsystem made during the
    // pass (a button's first sound makes the audio system) joins the list without invalidating the
    // walk, and runs from the next phase on.
    template <class F>
    void ForEachSubsystem(F phase) {
        const size_t count = subsystems_.size();
        for (size_t i = 0; i < count; ++i) phase(*subsystems_[i]);
    }
    // This engine's subsystems by their type's slot (nullptr where that type was never made). Components
    // look the render and physics worlds up many times a frame, so it is an index, not a hashed type name.
    std::vector<EngineSubsystem*> subsystemBySlot_;
    static uint32_t NextSubsystemSlot();
    // A dense number per subsystem type, shared by every engine (type data, not state).
    template <class T>
    static uint32_t SubsystemSlot() {
        static const uint32_t slot = NextSubsystemSlot();
        return slot;
    }
};

// Creation-batch scope.
class CreationBatch {
public:
    explicit CreationBatch(Engine& e) : engine_(e) { engine_.BeginBatch(); }
    ~CreationBatch() { engine_.EndBatch(); }
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

private:
    Engine& engine_;
};

}  // namespace platform
