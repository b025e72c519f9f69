#pragma once

#include "core/Scene.h"
#include "ui/Canvas.h"
#include "ui/ControlSink.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

#include <map>
#include <string>
#include <vector>

// A scene with the interface service, a screen of a chosen size and helpers to author elements
// and to put fingers on the screen.
struct UiTestScene {
    lj::Scene scene;
    lj::UiSystem ui{scene};

    explicit UiTestScene(lj::Vec2 inScreen = {1920.0f, 1080.0f}) {
        scene.SetService<lj::UiSystem>(&ui);
        scene.AddSystem(ui);
        ui.SetScreenSize(inScreen);
    }

    lj::SceneObject& MakeCanvas(const char* inName, int inSortOrder = 0) {
        lj::SceneObject& canvas = scene.CreateObject(inName);
        canvas.AddComponent<lj::RectTransform>().Stretch();
        canvas.AddComponent<lj::Canvas>().SetSortOrder(inSortOrder);
        return canvas;
    }

    lj::SceneObject& Element(lj::SceneObject& ioParent, const char* inName, lj::Vec2 inAnchor, lj::Vec2 inPosition,
                             lj::Vec2 inSize) {
        lj::SceneObject& element = scene.CreateObject(inName, &ioParent);
        element.AddComponent<lj::RectTransform>().Place(inAnchor, inPosition, inSize);
        return element;
    }

    // An element with a picture, so that it takes the pointer.
    lj::SceneObject& Panel(lj::SceneObject& ioParent, const char* inName, lj::Vec2 inAnchor, lj::Vec2 inPosition,
                           lj::Vec2 inSize) {
        lj::SceneObject& element = Element(ioParent, inName, inAnchor, inPosition, inSize);
        element.AddComponent<lj::Image>("panel");
        return element;
    }

    void Down(int inFinger, lj::Vec2 inAt) { ui.RoutePointer({lj::PointerPhase::Down, inFinger, inAt}); }
    void Move(int inFinger, lj::Vec2 inAt) { ui.RoutePointer({lj::PointerPhase::Move, inFinger, inAt}); }
    void Up(int inFinger, lj::Vec2 inAt) { ui.RoutePointer({lj::PointerPhase::Up, inFinger, inAt}); }
    void Tap(lj::Vec2 inAt, int inFinger = 1) {
        Down(inFinger, inAt);
        Up(inFinger, inAt);
    }
};

// Records what the touch controls report, as the input kit would receive it.
struct RecordingSink : lj::ControlSink {
    std::map<std::string, bool> buttons;
    std::map<std::string, float> axes;
    std::vector<std::string> journal;

    void SetButton(std::string_view inName, bool inHeld) override {
        buttons[std::string(inName)] = inHeld;
        journal.push_back(std::string(inName) + (inHeld ? " down" : " up"));
    }
    void SetAxis(std::string_view inName, float inValue) override { axes[std::string(inName)] = inValue; }
};
