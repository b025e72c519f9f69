#pragma once

#include "PointerEvent.h"
#include "ScreenFrame.h"
#include "TextMeasure.h"
#include "UiPlacement.h"
#include "core/Event.h"
#include "core/SceneSystem.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lj {

class Button;
class Canvas;
class PhraseSource;
class PointerHandler;
class Scene;
class SceneObject;
class Text;

// Visits interface elements in drawing order; see UiSystem::VisitInDrawOrder.
class UiVisitor {
public:
    virtual ~UiVisitor() = default;
    virtual void Visit(SceneObject& ioObject, const UiPlacement& inPlacement) = 0;
};

// The interface's service: the screen size, the canvases, the fingers, and the translated labels.
//
// Set it up before authoring the scene's interface:
//   lj::UiSystem ui(scene);  scene.SetService<lj::UiSystem>(&ui);  scene.AddSystem(ui);
// It must outlive the scene's frames. Main thread only.
//
// Pointer events queued by the platform are routed while the frame reads input: a finger that
// goes down is given to the topmost shown element that takes the pointer there (see Graphic and
// PointerHandler), or to the nearest element above it that handles fingers; hidden objects take
// nothing. Routing walks the canvases without allocating.
class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& ioScene);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // --- screen ---
    const Vec2& ScreenSize() const { return m_screenSize; }
    // In pixels. Sizes below one pixel are refused with a log line. The safe area keeps its
    // insets from the screen's edges.
    void SetScreenSize(const Vec2& inPixels);
    // The part of the screen clear of notches and system bars, as insets in pixels from the
    // left, top, right and bottom edges (SDL's display safe area, or a simulated notch).
    // Negative insets count as 0; insets that leave nothing are refused with a log line.
    void SetSafeInsets(const Vec4& inLeftTopRightBottom);
    const Vec4& SafeInsets() const { return m_safeInsets; }
    // The screen and its safe area, what every element is laid out on.
    ScreenFrame Frame() const;
    // The display's density in pixels per inch; 0 or less: unknown.
    void SetDisplayDpi(float inDpi) { m_dpi = inDpi > 0.0f && !std::isinf(inDpi) ? inDpi : 0.0f; }
    float DisplayDpi() const { return m_dpi; }
    // The smallest side a touch target may have on this screen, in pixels: 9 mm on the display
    // when its density is known, and never less than 48 pixels of a 1080-pixel short side.
    float MinTouchPixels() const { return MinTouchPixelsOn(m_screenSize); }
    // The same for a screen of that size at this display's density.
    float MinTouchPixelsOn(const Vec2& inScreenSize) const;
    // The smallest text height that reads on this screen, in pixels.
    float MinTextPixels() const;
    static constexpr float kMinTouchMillimetres = 9.0f;
    static constexpr float kMinTouchReferencePixels = 48.0f;
    static constexpr float kMinTextPixels = 10.0f;

    // --- text fitting ---
    // What measures text for labels that shrink to fit (the renderer's font). Null: texts are
    // drawn at their authored size.
    void SetTextMeasure(TextMeasure* inMeasure) { m_measure = inMeasure; }
    TextMeasure* GetTextMeasure() const { return m_measure; }

    // --- fingers ---
    // Keeps the event for the next ReadInput (the platform's event pump calls this).
    void QueuePointer(const PointerEvent& inEvent);
    // Routes the event now.
    void RoutePointer(const PointerEvent& inEvent);
    void ReadInput(Scene& ioScene) override;
    // Taps the shown Button named inName at or under inRoot, through the same routing as a finger
    // on its centre, and says whether it clicked. A button that is covered by another element,
    // not pressable, off the screen or not found is refused like a finger would be (with a log line).
    bool TapButton(SceneObject& inRoot, std::string_view inName);
    // The shown button of that object name under inObject (itself included), or null; quiet, so
    // a caller can look before it taps.
    static Button* FindShownButton(SceneObject& inObject, std::string_view inName);
    // The topmost shown element that takes the pointer at that screen point, or null.
    SceneObject* TopmostAt(const Vec2& inScreenPoint) const;
    // What a finger going down there would reach: the topmost element's nearest handler, or null
    // (nothing there, or an element that only blocks).
    PointerHandler* HandlerAt(const Vec2& inScreenPoint) const;
    // Takes back every finger held by inHandler, calling its OnPointerCancel.
    void CancelFingersOf(PointerHandler& inHandler);
    // How many fingers are down on some handler now.
    int FingersDown() const;
    // Raised as a button clicks, before its own calls run (a replay's recorder notes the click).
    Event<Button&> ButtonClicked;

    // --- focus: the interface driven by keys and pads ---
    // The controls the focus can rest on: shown, pressable buttons and dropdowns on navigable
    // canvases that a finger on their centre would reach (so nothing under a prompt).
    bool HasNavigableTargets() const;
    // Moves the focus to the nearest such control in inDirection (screen pixels, y down) from the
    // focused one. Without a focused control it focuses the first: the largest, the later of
    // equal ones (the main action of most screens). Shows the focus. Returns whether one is focused.
    bool MoveFocus(const Vec2& inDirection);
    // Presses the focused control as a finger tapping its centre would; with none focused, focuses
    // the first instead. Returns whether something was pressed.
    bool PressFocused();
    // The focused control while the focus is shown and the control still reachable; else null.
    // A finger going down hides the focus until keys or a pad move it again.
    PointerHandler* Focused() const;
    // While the focus is shown: when its control went (its screen closed, another came over it),
    // the focus moves to the first control of what is on the screen now. Call once a frame.
    void KeepFocusOnScreen();

    // --- drawing ---
    // Every shown element under the shown root canvases, back to front: root canvases by sort
    // order, each tree parent before children, children in order. Do not change the tree while
    // visiting.
    void VisitInDrawOrder(UiVisitor& ioVisitor) const;
    // The same with a callable taking (SceneObject&, const UiPlacement&).
    template <class F>
    void ForEachInDrawOrder(F&& inVisit) const {
        struct Adapter final : UiVisitor {
            explicit Adapter(F& inF) : f(inF) {}
            void Visit(SceneObject& ioObject, const UiPlacement& inPlacement) override { f(ioObject, inPlacement); }
            F& f;
        } adapter(inVisit);
        VisitInDrawOrder(adapter);
    }

    // --- translated labels ---
    // The source of phrases for texts with a phrase key (null: texts keep what they show).
    void SetPhraseSource(PhraseSource* inSource) { m_phrases = inSource; }
    PhraseSource* GetPhraseSource() const { return m_phrases; }
    // Gives inText the phrase of its key, when it has a key and the source has the phrase.
    void Translate(Text& ioText);
    // Translates every text with a key that was created, or that lies under a canvas, shown or hidden.
    void TranslateAll();

    // --- called by the components ---
    void AddCanvas(Canvas& inCanvas);
    void CanvasOrderChanged() { m_canvasOrderDirty = true; }
    void AddText(Text& inText);

private:
    static constexpr size_t kMaxFingers = 16;
    struct Finger {
        bool used = false;
        int id = 0;
        Vec2 position{0.0f};
        PointerHandler* handler = nullptr;
    };
    struct RootCanvas {
        Canvas* canvas;
        uint64_t order;
    };

    void Forget(SceneObject& inObject);
    Finger* FindFinger(int inId);
    Finger* FreeFinger();
    void Release(Finger& ioFinger, bool inCancel);
    void SortCanvases() const;
    bool IsRootCanvas(const Canvas& inCanvas) const;
    SceneObject* HitTree(SceneObject& inObject, const UiPlacement& inPlacement, const Vec2& inPoint) const;
    void VisitTree(SceneObject& inObject, const UiPlacement& inPlacement, UiVisitor& ioVisitor) const;
    void TranslateTree(SceneObject& ioObject);
    // Fills m_targets with the navigable controls now.
    void GatherTargets() const;
    bool IsTarget(const PointerHandler& inHandler) const;
    PointerHandler* FirstTarget() const;

    Scene& m_scene;
    std::shared_ptr<UiSystem*> m_self;
    Vec2 m_screenSize{1920.0f, 1080.0f};
    Vec4 m_safeInsets{0.0f};
    float m_dpi = 0.0f;
    TextMeasure* m_measure = nullptr;
    mutable std::vector<RootCanvas> m_canvases;
    mutable bool m_canvasOrderDirty = false;
    uint64_t m_nextCanvasOrder = 0;
    std::vector<Text*> m_texts;
    std::vector<PointerEvent> m_queue;
    std::vector<PointerEvent> m_routing;
    std::array<Finger, kMaxFingers> m_fingers{};
    PhraseSource* m_phrases = nullptr;
    std::string m_phraseScratch;
    mutable std::vector<PointerHandler*> m_targets;
    PointerHandler* m_focus = nullptr;
    bool m_focusShown = false;
    bool m_pressingFocus = false;
};

} // namespace lj
