// Shared test components that log the engine's calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace kxtest {

// The calls seen, in order, as "name:hook".
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Logs every lifecycle hook; optional callbacks let a test act from inside a hook.
class Probe : public platform::Behaviour<Probe> {
public:
    std::string tag = "p";
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onStarted;
    std::function<void(Probe&)> onEnabled;
    std::function<void(Probe&)> onCreated;
    void OnCreated() override {
        Log().push_back(tag + ":created");
        if (onCreated) onCreated(*this);
    }
    void OnEnabled() override {
        Log().push_back(tag + ":enabled");
        if (onEnabled) onEnabled(*this);
    }
    void OnStarted() override {
        Log().push_back(tag + ":start");
        if (onStarted) onStarted(*this);
    }
    void OnUpdate() override {
        Log().push_back(tag + ":update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisabled() override { Log().push_back(tag + ":disabled"); }
    void OnDestroyed() override { Log().push_back(tag + ":destroyed"); }
};

// A component with no per-frame hook (must stay off the update list).
class Idle : public platform::Behaviour<Idle> {};

// Logs the drawing and presenting phases.
class PhaseLogger : public platform::EngineSubsystem {
public:
    explicit PhaseLogger(platform::Engine&) {}
    void OnInputPhase() override { Log().push_back("input"); }
    void OnPhysicsStep(float) override { Log().push_back("physics"); }
    void OnRender() override { Log().push_back("render"); }
    void OnPresent() override { Log().push_back("present"); }
};

// Entries of the log that start with a prefix, in order.
inline std::vector<std::string> Filter(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : Log())
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

}  // namespace kxtest
