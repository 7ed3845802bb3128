// A small UI scene for tests: an engine, a canvas and helpers that place elements by canvas units.
#pragma once

#include <string>
#include <vector>

#include "platform/input/ScriptedPointer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTextField.h"

namespace platform::uitest {

// 540 × 960 headless screen, so one canvas unit is half a pixel.
struct UiWorld {
    static constexpr float kDt = 1.0f / 64;
    Engine engine;
    ScriptedPointer pointer{engine};
    UiSystem& ui = engine.GetSubsystem<UiSystem>();
    GameObject* canvas = MakeCanvas("canvas", 0);
    std::vector<std::string> clicks;

    // Window pixel of a canvas point.
    static glm::vec2 Px(glm::vec2 canvasUnits) { return 0.5f * canvasUnits; }

    GameObject* MakeCanvas(const char* name, int sortOrder) {
        GameObject* c = engine.CreateObject(name);
        c->AddComponent<UiCanvas>([&](UiCanvas& k) { k.sortOrder = sortOrder; });
        return c;
    }
    // An object with a rectangle centred on a canvas point (anchored at the parent's bottom left).
    GameObject* MakeElement(const char* name, GameObject* parent, glm::vec2 center, glm::vec2 size) {
        GameObject* o = engine.CreateObject(name, parent);
        o->AddComponent<UiRect>([&](UiRect& r) {
            r.anchorMin = r.anchorMax = {0, 0};
            r.anchoredPosition = center;
            r.sizeDelta = size;
        });
        return o;
    }
    // A button with a tinted image that logs its name on click.
    UiButton* MakeButton(const char* name, GameObject* parent, glm::vec2 center, glm::vec2 size = {200, 100}) {
        GameObject* o = MakeElement(name, parent, center, size);
        UiImage* img = o->AddComponent<UiImage>();
        UiButton* b = o->AddComponent<UiButton>([&](UiButton& k) { k.targetImage = img; });
        std::string n = name;
        b->AddOnClick([this, n] { clicks.push_back(n); });
        return b;
    }
    // An image that catches presses.
    UiImage* MakePanel(const char* name, GameObject* parent, glm::vec2 center, glm::vec2 size) {
        return MakeElement(name, parent, center, size)->AddComponent<UiImage>();
    }
    void Tick() { engine.Tick(kDt); }
    // Press at a canvas point and apply it.
    void PressAt(glm::vec2 c) {
        pointer.Press(Px(c).x, Px(c).y);
        Tick();
    }
    void MoveTo(glm::vec2 c) {
        pointer.MoveTo(Px(c).x, Px(c).y);
        Tick();
    }
    void ReleaseAt(glm::vec2 c) {
        pointer.Release(Px(c).x, Px(c).y);
        Tick();
    }
    void TapAt(glm::vec2 c) {
        pointer.Tap(Px(c).x, Px(c).y);
        Tick();
    }
};

}  // namespace platform::uitest
