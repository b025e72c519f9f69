/*
 * Routes fingers and key focus to the interface's handlers and walks its canvases in draw order.
 * Pointer events wait in a queue until ReadInput routes them; a down picks a handler by hit test
 * and ties the finger's slot to it until the up or a cancel. Focus moves among targets gathered
 * afresh from the same hit test, and a focus press is sent as a tap through the same routing.
 * Canvases and texts are held as plain pointers, so Forget must drop them when the scene removes
 * their object.
 */
#include "UiSystem.h"

#include "Button.h"
#include "Canvas.h"
#include "Dropdown.h"
#include "Graphic.h"
#include "PhraseSource.h"
#include "PointerHandler.h"
#include "RectTransform.h"
#include "Text.h"
#include "core/Log.h"
#include "core/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lj {

namespace {
// A finger id no platform reports, for taps made by TapButton.
constexpr int kTapFinger = std::numeric_limits<int>::min() + 1;

// A raycast-target graphic counts even without a handler, so a plain image blocks what lies
// beneath it.
bool TakesPointer(const SceneObject& inObject) {
    for (const auto& component : inObject.Components()) {
        if (!component->IsRunning()) continue;
        if (dynamic_cast<const PointerHandler*>(component.get()) != nullptr) return true;
        if (const auto* graphic = dynamic_cast<const Graphic*>(component.get()); graphic && graphic->RaycastTarget())
            return true;
    }
    return false;
}

// With several running handlers on one object the first in component order gets the finger.
PointerHandler* RunningHandlerOf(const SceneObject& inObject) {
    for (const auto& component : inObject.Components())
        if (auto* handler = dynamic_cast<PointerHandler*>(component.get()); handler && handler->IsRunning())
            return handler;
    return nullptr;
}

// A canvas with its own sorting is walked as a root in its own right, so the walk of its parent
// has to skip it or it would be visited twice.
bool DrawnApart(const SceneObject& inObject) {
    const Canvas* canvas = inObject.GetComponent<Canvas>();
    return canvas != nullptr && canvas->OverrideSorting();
}
} // namespace

UiSystem::UiSystem(Scene& ioScene) : m_scene(ioScene), m_self(std::make_shared<UiSystem*>(this)) {
    m_canvases.reserve(32);
    m_texts.reserve(512);
    m_queue.reserve(128);
    m_routing.reserve(128);
    m_targets.reserve(64);
    // The listener can outlive this system, so it holds a weak reference instead of this. It does
    // nothing once the handle is gone or its pointer has been cleared.
    std::weak_ptr<UiSystem*> self = m_self;
    m_scene.ObjectRemoved.AddListener([self](SceneObject& inObject) {
        if (auto alive = self.lock(); alive && *alive != nullptr) (*alive)->Forget(inObject);
    });
}

// Cleared before the members go, because the listener could still lock the handle while they are
// being destroyed.
UiSystem::~UiSystem() { *m_self = nullptr; }

// --- screen ---

void UiSystem::SetScreenSize(const Vec2& inPixels) {
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // sizes under one pixel.
    if (!(inPixels.x >= 1.0f && inPixels.y >= 1.0f) || std::isinf(inPixels.x) || std::isinf(inPixels.y)) {
        Log::Warning("screen size {}x{} refused, keeping {}x{}", inPixels.x, inPixels.y, m_screenSize.x,
                     m_screenSize.y);
        return;
    }
    m_screenSize = inPixels;
}

void UiSystem::SetSafeInsets(const Vec4& inLeftTopRightBottom) {
    const Vec4 insets = glm::max(inLeftTopRightBottom, Vec4(0.0f));
    // One bad component spoils the whole sum, so a single test covers all four. Negative insets
    // have already been raised to 0, so two opposite infinities cannot meet here.
    if (std::isnan(insets.x + insets.y + insets.z + insets.w) ||
        std::isinf(insets.x + insets.y + insets.z + insets.w)) {
        Log::Warning("safe area insets refused: not numbers");
        return;
    }
    m_safeInsets = insets;
}

ScreenFrame UiSystem::Frame() const {
    // Insets larger than the screen (a rotated device reporting its old insets) leave at least
    // half the screen, so nothing collapses to nothing.
    const float left = std::min(m_safeInsets.x, m_screenSize.x * 0.25f);
    const float right = std::min(m_safeInsets.z, m_screenSize.x * 0.25f);
    const float top = std::min(m_safeInsets.y, m_screenSize.y * 0.25f);
    const float bottom = std::min(m_safeInsets.w, m_screenSize.y * 0.25f);
    return ScreenFrame(m_screenSize, Rect{left, top, m_screenSize.x - left - right, m_screenSize.y - top - bottom});
}

// Takes the larger of two minimums: one that scales with the short side (half the reference size
// at 540 pixels) and one in real millimetres, where 254 dpi makes 10 pixels a millimetre. With no
// positive dpi only the first counts.
float UiSystem::MinTouchPixelsOn(const Vec2& inScreenSize) const {
    const float shortSide = std::min(inScreenSize.x, inScreenSize.y);
    const float reference = kMinTouchReferencePixels * shortSide / 1080.0f;
    const float physical = m_dpi > 0.0f ? kMinTouchMillimetres / 25.4f * m_dpi : 0.0f;
    return std::max(reference, physical);
}

float UiSystem::MinTextPixels() const { return kMinTextPixels; }

// --- fingers ---

void UiSystem::QueuePointer(const PointerEvent& inEvent) { m_queue.push_back(inEvent); }

void UiSystem::ReadInput(Scene& ioScene) {
    (void)ioScene;
    // Routing may show screens whose components queue nothing, but swap anyway: a handler that
    // queues an event (a test, a tool) gets it routed next frame, never in the middle of this walk.
    m_routing.swap(m_queue);
    for (const PointerEvent& event : m_routing) RoutePointer(event);
    // Both vectors keep their storage as they trade places. Without the clear, the next swap would
    // put these events back in the queue and route them again.
    m_routing.clear();
}

UiSystem::Finger* UiSystem::FindFinger(int inId) {
    for (Finger& finger : m_fingers)
        if (finger.used && finger.id == inId) return &finger;
    return nullptr;
}

UiSystem::Finger* UiSystem::FreeFinger() {
    for (Finger& finger : m_fingers)
        if (!finger.used) return &finger;
    return nullptr;
}

// Only a cancel is delivered from here. For an up the slot is just freed, and RoutePointer calls
// OnPointerUp itself once it has filled in overTarget.
void UiSystem::Release(Finger& ioFinger, bool inCancel) {
    PointerHandler* handler = ioFinger.handler;
    PointerEvent event{inCancel ? PointerPhase::Cancel : PointerPhase::Up, ioFinger.id, ioFinger.position, false};
    // Freed first: whatever the handler does next (hide itself, take another finger) sees a free slot.
    ioFinger = Finger{};
    if (inCancel && handler != nullptr) handler->OnPointerCancel(event);
}

// The hit test on the down alone decides who owns a finger. Later events find the owner through
// the finger's slot, and a finger without a slot (it landed on nothing, or all slots were taken)
// has its moves and its up dropped.
void UiSystem::RoutePointer(const PointerEvent& inEvent) {
    PointerEvent event = inEvent;
    Finger* finger = FindFinger(event.fingerId);
    switch (event.phase) {
    case PointerPhase::Down: {
        // A down for a finger we still hold means its up was lost: end the old press first.
        if (finger != nullptr) Release(*finger, true);
        // A finger takes over from the keys: the focus ring goes until they are used again.
        if (!m_pressingFocus) m_focusShown = false;
        PointerHandler* handler = HandlerAt(event.position);
        if (handler == nullptr) return;
        Finger* slot = FreeFinger();
        if (slot == nullptr) {
            Log::Warning("more than {} fingers down: finger {} ignored", kMaxFingers, event.fingerId);
            return;
        }
        *slot = Finger{true, event.fingerId, event.position, handler};
        // The slot is filled before the handler is called, so a handler that hides itself in
        // OnPointerDown can already have this finger cancelled.
        event.overTarget = true;
        handler->OnPointerDown(event);
        return;
    }
    case PointerPhase::Move: {
        if (finger == nullptr) return;
        finger->position = event.position;
        PointerHandler* handler = finger->handler;
        // A handler that stopped running while the finger was down gets a cancel in place of the
        // move, and the finger belongs to nobody from then on.
        if (!handler->IsRunning()) {
            Release(*finger, true);
            return;
        }
        // The move is delivered even when the finger has left the element; overTarget tells the
        // handler whether a new press at this point would reach it, so something covering it also
        // makes this false.
        event.overTarget = HandlerAt(event.position) == handler;
        handler->OnPointerMove(event);
        return;
    }
    case PointerPhase::Up: {
        if (finger == nullptr) return;
        PointerHandler* handler = finger->handler;
        finger->position = event.position;
        if (!handler->IsRunning()) {
            Release(*finger, true);
            return;
        }
        // Freed before OnPointerUp runs, so a handler that hides itself on the up is not sent a
        // cancel for the same finger.
        Release(*finger, false);
        event.overTarget = HandlerAt(event.position) == handler;
        handler->OnPointerUp(event);
        return;
    }
    case PointerPhase::Cancel:
        if (finger != nullptr) Release(*finger, true);
        return;
    }
}

// Release empties a slot before it calls the handler, so a handler that comes back here from
// OnPointerCancel does not get the same finger twice.
void UiSystem::CancelFingersOf(PointerHandler& inHandler) {
    for (Finger& finger : m_fingers)
        if (finger.used && finger.handler == &inHandler) Release(finger, true);
}

int UiSystem::FingersDown() const {
    return static_cast<int>(std::count_if(m_fingers.begin(), m_fingers.end(), [](const Finger& f) { return f.used; }));
}

// Searches depth first, an object before its children, and returns the first match. An inactive
// object ends its whole branch, while an object with the right name but no Button does not end the
// search.
Button* UiSystem::FindShownButton(SceneObject& inObject, std::string_view inName) {
    if (!inObject.IsActiveInScene()) return nullptr;
    if (inObject.Name() == inName)
        if (Button* button = inObject.GetComponent<Button>()) return button;
    for (Transform* child : inObject.GetTransform().Children())
        if (Button* button = FindShownButton(child->Object(), inName)) return button;
    return nullptr;
}

bool UiSystem::TapButton(SceneObject& inRoot, std::string_view inName) {
    Button* button = FindShownButton(inRoot, inName);
    if (button == nullptr) {
        Log::Warning("tap: no shown button named \"{}\" under \"{}\"", inName, inRoot.Name());
        return false;
    }
    // The tap lands on the centre of the button's rectangle, so that one point must be on the
    // screen and uncovered, even if other parts of the button could be reached.
    const Vec2 point = UiPlacement::Of(button->Owner(), Frame()).ScreenRect().Center();
    if (!Rect{0.0f, 0.0f, m_screenSize.x, m_screenSize.y}.Contains(point)) {
        Log::Info("tap on \"{}\" refused: its centre ({}, {}) is off the screen", inName, point.x, point.y);
        return false;
    }
    // A finger on the centre would reach something else: refuse rather than press what covers it.
    if (PointerHandler* reached = HandlerAt(point); reached != button) {
        const SceneObject* cover = TopmostAt(point);
        Log::Info("tap on \"{}\" refused: covered by \"{}\"", inName, cover != nullptr ? cover->Name() : "nothing");
        return false;
    }
    if (!button->IsInteractable()) Log::Info("tap on \"{}\": the button is not pressable", inName);
    // The result comes from the button's own click count, so a press that the button takes but
    // does not count as a click returns false.
    const int clicksBefore = button->ClickCount();
    RoutePointer(PointerEvent{PointerPhase::Down, kTapFinger, point, false});
    RoutePointer(PointerEvent{PointerPhase::Up, kTapFinger, point, false});
    return button->ClickCount() > clicksBefore;
}

// --- focus ---

namespace {
// Only buttons and dropdowns that can be pressed take focus; other handlers, such as sliders, are
// passed over.
bool Focusable(const SceneObject& inObject, const PointerHandler& inHandler) {
    if (!inHandler.IsRunning()) return false;
    if (const auto* button = dynamic_cast<const Button*>(&inHandler)) return button->IsInteractable();
    if (const auto* dropdown = dynamic_cast<const Dropdown*>(&inHandler)) return dropdown->IsInteractable();
    (void)inObject;
    return false;
}

// One canvas that is not navigable anywhere above the object rules it out, even if a nearer canvas
// is navigable.
bool OnNavigableCanvas(const SceneObject& inObject) {
    for (const SceneObject* o = &inObject; o != nullptr; o = o->Parent())
        if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas != nullptr && !canvas->IsNavigable()) return false;
    return true;
}
} // namespace

// Rebuilds the list from the current layout, so callers run it before they trust m_targets or
// IsTarget.
void UiSystem::GatherTargets() const {
    m_targets.clear();
    ForEachInDrawOrder([&](SceneObject& ioObject, const UiPlacement& inPlacement) {
        PointerHandler* handler = RunningHandlerOf(ioObject);
        if (handler == nullptr || &handler->Owner() != &ioObject || !Focusable(ioObject, *handler)) return;
        if (!OnNavigableCanvas(ioObject)) return;
        // PressFocused taps the centre, so an element whose centre leads to another handler could
        // not be pressed and is left out. A label or image inside the element does no harm, since
        // HandlerAt climbs from it to the handler.
        if (HandlerAt(inPlacement.ScreenRect().Center()) != handler) return;
        m_targets.push_back(handler);
    });
}

bool UiSystem::IsTarget(const PointerHandler& inHandler) const {
    return std::find(m_targets.begin(), m_targets.end(), &inHandler) != m_targets.end();
}

// Picks the target with the largest area on screen. On a tie the later one wins, and the start at
// -1 lets even an element of no area be chosen. Returns null when there are no targets.
PointerHandler* UiSystem::FirstTarget() const {
    PointerHandler* first = nullptr;
    float largest = -1.0f;
    for (PointerHandler* target : m_targets) {
        const Rect rect = UiPlacement::Of(target->Owner(), Frame()).ScreenRect();
        const float area = rect.width * rect.height;
        if (area >= largest) {
            largest = area;
            first = target;
        }
    }
    return first;
}

bool UiSystem::HasNavigableTargets() const {
    GatherTargets();
    return !m_targets.empty();
}

// The first move only places the focus when there is none or the old one is no longer a target;
// the direction counts from the next call. True means there is something to focus, not that the
// focus moved.
bool UiSystem::MoveFocus(const Vec2& inDirection) {
    GatherTargets();
    m_focusShown = true;
    if (m_targets.empty()) {
        m_focus = nullptr;
        return false;
    }
    if (m_focus == nullptr || !IsTarget(*m_focus)) {
        m_focus = FirstTarget();
        return true;
    }
    const Vec2 from = UiPlacement::Of(m_focus->Owner(), Frame()).ScreenRect().Center();
    const float length = glm::length(inDirection);
    // A zero or NaN direction leaves the focus where it is and avoids dividing by zero.
    if (!(length > 0.0f)) return true;
    const Vec2 direction = inDirection / length;
    PointerHandler* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (PointerHandler* target : m_targets) {
        if (target == m_focus) continue;
        const Vec2 to = UiPlacement::Of(target->Owner(), Frame()).ScreenRect().Center() - from;
        const float along = glm::dot(to, direction);
        // Skips targets behind the focus or level with it, to within a pixel.
        if (along <= 1.0f) continue;
        // Straight ahead beats nearer but off to the side.
        const float aside = std::fabs(to.x * direction.y - to.y * direction.x);
        // A target 100 pixels straight ahead scores 100, while one 60 ahead and 30 aside scores 60
        // + 2 * 30 = 120, so the first wins although it is farther away.
        const float score = along + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = target;
        }
    }
    if (best != nullptr) m_focus = best;
    return true;
}

// When the focus is hidden or stale, the press only brings it up and returns false, so nothing is
// pressed before the ring has been shown on it.
bool UiSystem::PressFocused() {
    GatherTargets();
    if (m_focus == nullptr || !IsTarget(*m_focus) || !m_focusShown) {
        m_focusShown = true;
        m_focus = FirstTarget();
        return false;
    }
    const Vec2 point = UiPlacement::Of(m_focus->Owner(), Frame()).ScreenRect().Center();
    // Keeps the down below from hiding the focus ring, as a real finger's down does in
    // RoutePointer.
    m_pressingFocus = true;
    RoutePointer(PointerEvent{PointerPhase::Down, kTapFinger, point, false});
    RoutePointer(PointerEvent{PointerPhase::Up, kTapFinger, point, false});
    m_pressingFocus = false;
    return true;
}

// Replaces a focus whose element was hidden, disabled or covered. With no targets left the focus
// becomes null.
void UiSystem::KeepFocusOnScreen() {
    if (!m_focusShown) return;
    GatherTargets();
    if (m_focus == nullptr || !IsTarget(*m_focus)) m_focus = FirstTarget();
}

PointerHandler* UiSystem::Focused() const {
    if (!m_focusShown || m_focus == nullptr) return nullptr;
    // Checks only that the handler is running; whether it is still a target is settled by the
    // calls that gather targets.
    return m_focus->IsRunning() ? m_focus : nullptr;
}

// --- walking the canvases ---

bool UiSystem::IsRootCanvas(const Canvas& inCanvas) const {
    // A nested canvas without its own sorting is drawn as part of the canvas above it, so it is
    // not a root.
    if (inCanvas.OverrideSorting()) return true;
    for (const SceneObject* o = inCanvas.Owner().Parent(); o != nullptr; o = o->Parent())
        if (o->GetComponent<Canvas>() != nullptr) return false;
    return true;
}

void UiSystem::SortCanvases() const {
    if (!m_canvasOrderDirty) return;
    // std::sort does not allocate; the creation order breaks ties, so equal orders stay stable.
    std::sort(m_canvases.begin(), m_canvases.end(), [](const RootCanvas& a, const RootCanvas& b) {
        // Lower orders come first, so the list runs from the bottom of the screen's stack to the
        // top: drawing reads it forwards and hit testing backwards.
        if (a.canvas->SortOrder() != b.canvas->SortOrder()) return a.canvas->SortOrder() < b.canvas->SortOrder();
        return a.order < b.order;
    });
    m_canvasOrderDirty = false;
}

// Returns the topmost object under the point. Children are tried even when the point is outside
// their parent's rectangle, since a parent does not clip them.
SceneObject* UiSystem::HitTree(SceneObject& inObject, const UiPlacement& inPlacement, const Vec2& inPoint) const {
    if (!inObject.IsActiveInScene()) return nullptr;
    const auto& children = inObject.GetTransform().Children();
    // Later children are drawn above earlier ones, and every child above its parent.
    for (size_t i = children.size(); i-- > 0;) {
        SceneObject& child = children[i]->Object();
        if (DrawnApart(child)) continue;
        if (SceneObject* hit = HitTree(child, inPlacement.Child(child), inPoint)) return hit;
    }
    if (TakesPointer(inObject) && inPlacement.ScreenRect().Contains(inPoint)) return &inObject;
    return nullptr;
}

SceneObject* UiSystem::TopmostAt(const Vec2& inScreenPoint) const {
    SortCanvases();
    for (size_t i = m_canvases.size(); i-- > 0;) {
        const Canvas& canvas = *m_canvases[i].canvas;
        SceneObject& root = canvas.Owner();
        // The same conditions as in VisitInDrawOrder; if they differed, fingers could reach
        // canvases that are not visited for drawing, or miss ones that are.
        if (!root.IsActiveInScene() || !canvas.IsEnabled() || !IsRootCanvas(canvas)) continue;
        if (SceneObject* hit = HitTree(root, UiPlacement::Of(root, Frame()), inScreenPoint)) return hit;
    }
    return nullptr;
}

// Climbs from the hit object to the nearest running handler, so a finger on an image inside a
// button reaches the button. If nothing on the way up handles it the result is null; what lies
// beneath the hit object is not tried.
PointerHandler* UiSystem::HandlerAt(const Vec2& inScreenPoint) const {
    for (SceneObject* o = TopmostAt(inScreenPoint); o != nullptr; o = o->Parent())
        if (PointerHandler* handler = RunningHandlerOf(*o)) return handler;
    return nullptr;
}

void UiSystem::VisitTree(SceneObject& inObject, const UiPlacement& inPlacement, UiVisitor& ioVisitor) const {
    if (!inObject.IsActiveInScene()) return;
    // A parent is visited before its children, which puts them on top of it; HitTree goes through
    // the same tree in the opposite order.
    ioVisitor.Visit(inObject, inPlacement);
    for (Transform* child : inObject.GetTransform().Children()) {
        SceneObject& object = child->Object();
        if (!DrawnApart(object)) VisitTree(object, inPlacement.Child(object), ioVisitor);
    }
}

void UiSystem::VisitInDrawOrder(UiVisitor& ioVisitor) const {
    SortCanvases();
    for (const RootCanvas& entry : m_canvases) {
        SceneObject& root = entry.canvas->Owner();
        if (!root.IsActiveInScene() || !entry.canvas->IsEnabled() || !IsRootCanvas(*entry.canvas)) continue;
        VisitTree(root, UiPlacement::Of(root, Frame()), ioVisitor);
    }
}

// --- translated labels ---

void UiSystem::Translate(Text& ioText) {
    if (m_phrases == nullptr || ioText.PhraseKey().empty()) return;
    // A key without a phrase leaves the label's text as it was. The scratch string is shared by
    // all calls, so its storage is reused.
    if (m_phrases->FindPhrase(ioText.PhraseKey(), m_phraseScratch)) ioText.SetText(m_phraseScratch);
}

// Goes into inactive objects too, unlike the draw and hit walks.
void UiSystem::TranslateTree(SceneObject& ioObject) {
    for (const auto& component : ioObject.Components())
        if (auto* text = dynamic_cast<Text*>(component.get())) Translate(*text);
    for (Transform* child : ioObject.GetTransform().Children()) TranslateTree(child->Object());
}

void UiSystem::TranslateAll() {
    if (m_phrases == nullptr) return;
    // A registered label under a canvas is reached again by the walk below, which just sets the
    // same phrase a second time.
    for (Text* text : m_texts) Translate(*text);
    // Labels of screens that were never shown yet have not registered themselves: reach them
    // through their canvases, so a hidden screen already reads in the new language.
    for (const RootCanvas& entry : m_canvases) TranslateTree(entry.canvas->Owner());
}

// --- registration ---

void UiSystem::AddCanvas(Canvas& inCanvas) {
    // The number only goes up, so among canvases of equal sort order the one added last is on top.
    m_canvases.push_back({&inCanvas, m_nextCanvasOrder++});
    m_canvasOrderDirty = true;
}

void UiSystem::AddText(Text& inText) { m_texts.push_back(&inText); }

// Drops each plain pointer this system holds to the object's components; one left behind would be
// followed by a later walk, move or focus call. It matches the object itself, not its children.
void UiSystem::Forget(SceneObject& inObject) {
    std::erase_if(m_canvases, [&](const RootCanvas& c) { return &c.canvas->Owner() == &inObject; });
    std::erase_if(m_texts, [&](const Text* t) { return &t->Owner() == &inObject; });
    // The slot is emptied without OnPointerCancel, as the handler's object is being removed. Later
    // events of that finger find no slot and are dropped.
    for (Finger& finger : m_fingers)
        if (finger.used && &finger.handler->Owner() == &inObject) finger = Finger{};
    if (m_focus != nullptr && &m_focus->Owner() == &inObject) m_focus = nullptr;
    std::erase_if(m_targets, [&](const PointerHandler* h) { return &h->Owner() == &inObject; });
    // The phrase source may or may not be a component; one that is not has no owner to match and
    // stays set.
    if (const auto* source = dynamic_cast<const Component*>(m_phrases); source && &source->Owner() == &inObject)
        m_phrases = nullptr;
}

} // namespace lj
