/*
 * Keeps a chosen index inside the option list and shows the options in objects built on demand.
 * Value changes go through Set, which clamps the index, redraws the caption and then notifies.
 * Opening runs BuildList, which creates the missing objects, then LayoutList, which places them
 * for the current screen; OnFrame repeats the layout when that screen changes. The objects and the
 * open flag live in m_generated and are kept between openings.
 */
#include "Dropdown.h"

#include "Button.h"
#include "Canvas.h"
#include "Image.h"
#include "RectTransform.h"
#include "Text.h"
#include "UiPlacement.h"
#include "UiSystem.h"
#include "core/Log.h"
#include "core/Scene.h"

#include <algorithm>
#include <string>

namespace lj {

namespace {
const Vec4 kListColor{0.12f, 0.12f, 0.14f, 0.96f};
const Vec4 kRowColor{0.22f, 0.22f, 0.26f, 1.0f};
const Vec4 kChosenRowColor{0.32f, 0.5f, 0.85f, 1.0f};

ScreenFrame FrameOf(const Scene& inScene) {
    const UiSystem* ui = inScene.Service<UiSystem>();
    return ui != nullptr ? ui->Frame() : ScreenFrame();
}
} // namespace

// An open list gets its missing rows before the layout, which only places rows that exist. With
// value 4 and 3 new options, Set then clamps to 2, logs it and notifies.
void Dropdown::SetOptions(std::vector<std::string> inOptions) {
    m_options = std::move(inOptions);
    if (m_generated.open) {
        BuildList();
        LayoutList();
    }
    Set(m_value, true);
}

void Dropdown::AddOption(std::string inOption) {
    std::vector<std::string> options = m_options;
    options.push_back(std::move(inOption));
    SetOptions(std::move(options));
}

void Dropdown::SetValue(int inIndex) { Set(inIndex, true); }

void Dropdown::SetValueWithoutNotify(int inIndex) { Set(inIndex, false); }

int Dropdown::Clamp(int inIndex) const {
    // Without this, size 0 would give std::clamp the bounds 0 and -1, and it requires the low one
    // not to exceed the high one.
    if (m_options.empty()) return 0;
    return std::clamp(inIndex, 0, static_cast<int>(m_options.size()) - 1);
}

void Dropdown::Set(int inIndex, bool inNotify) {
    const int index = Clamp(inIndex);
    if (index != inIndex)
        Log::Warning("dropdown \"{}\": option {} does not exist ({} options), using {}", Owner().Name(), inIndex,
                     m_options.size(), index);
    // Set before the caption is redrawn: after the options shrank the old value may be past the end.
    const bool changed = index != m_value;
    m_value = index;
    // Redrawn even when the index is unchanged, because SetOptions may have put another text
    // behind the same index.
    UpdateCaption();
    if (!changed || !inNotify) return;
    m_bound.Invoke(m_value);
    onValueChanged.Invoke(m_value);
}

void Dropdown::SetCaptionText(Text* inCaption) {
    m_caption = inCaption;
    UpdateCaption();
}

void Dropdown::UpdateCaption() {
    if (m_caption == nullptr) return;
    m_caption->SetText(m_options.empty() ? std::string_view() : std::string_view(m_options[m_value]));
}

// The list is built and placed while inactive and marked open only once LayoutList succeeds, so a
// dropdown scaled to nothing stays closed.
void Dropdown::Show() {
    if (m_generated.open || !IsRunning()) return;
    BuildList();
    if (!LayoutList()) return;
    m_generated.open = true;
    m_generated.list->SetActive(true);
}

void Dropdown::Hide() {
    if (!m_generated.open) return;
    m_generated.open = false;
    m_generated.list->SetActive(false);
}

void Dropdown::Choose(int inIndex) {
    // Closed first, so callbacks raised by the new value find the list already hidden.
    Hide();
    Set(inIndex, true);
}

// Adds only what is missing: the root and its panel once, then rows until each option has one.
// Rows are not removed: going from 5 options to 3 leaves 5 rows, of which LayoutList deactivates
// the last two.
void Dropdown::BuildList() {
    Scene& scene = GetScene();
    if (m_generated.list == nullptr) {
        // The list itself is the blocker: it covers the screen, and a tap on it closes the list.
        SceneObject& list = scene.CreateObject(Owner().Name() + " List", &Owner());
        list.SetActive(false);
        list.AddComponent<RectTransform>();
        Canvas& canvas = list.AddComponent<Canvas>();
        canvas.SetOverrideSorting(true);
        canvas.SetSortOrder(kListSortOrder);
        // Alpha 0 leaves nothing to see, but a Graphic takes the pointer by default, so taps still
        // land on the blocker.
        list.AddComponent<Image>().SetColor(Vec4(0.0f));
        list.AddComponent<Button>().onClick.AddListener([this] { Hide(); });
        m_generated.list = &list;

        SceneObject& panel = scene.CreateObject("Rows", &list);
        panel.AddComponent<RectTransform>();
        panel.AddComponent<Image>().SetColor(kListColor);
        m_generated.rowsPanel = &panel;
    }
    while (m_generated.rows.size() < m_options.size()) {
        const int index = static_cast<int>(m_generated.rows.size());
        SceneObject& row = scene.CreateObject("Item " + std::to_string(index), m_generated.rowsPanel);
        row.AddComponent<RectTransform>();
        row.AddComponent<Image>().SetColor(kRowColor);
        Button& button = row.AddComponent<Button>();
        // The index is copied into the callback. It stays right because rows are only appended and
        // LayoutList fills row i with option i.
        button.onClick.AddListener([this, index] { Choose(index); });
        SceneObject& label = scene.CreateObject("Label", &row);
        label.AddComponent<RectTransform>().Stretch();
        label.AddComponent<Text>();
        m_generated.rows.push_back(&button);
    }
}

bool Dropdown::LayoutList() {
    const ScreenFrame frame = FrameOf(GetScene());
    const Vec2 screen = frame.size;
    // OnFrame compares against these two. They are stored before the scale check, so a layout that
    // fails is tried again only when the screen changes or the list is opened or refilled.
    m_generated.laidOutFor = frame.size;
    m_generated.safeFor = frame.safe;
    // Everything below is in the dropdown's own layout units, which its children share.
    const UiPlacement own = UiPlacement::Of(Owner(), frame);
    if (own.scale.x == 0.0f || own.scale.y == 0.0f) {
        Log::Warning("dropdown \"{}\" is scaled to nothing: its list cannot open", Owner().Name());
        return false;
    }
    // A screen pixel is a unit times scale plus offset, and this inverts it: with offset 100 and
    // scale 2, a screen 1920 wide runs from unit -50 to 910.
    const Vec2 screenLow = (Vec2(0.0f) - own.offset) / own.scale;
    const Vec2 screenHigh = (screen - own.offset) / own.scale;
    // Positions count from the parent's minimum corner, hence the subtraction of own.min here and
    // of screenLow for the panel inside the list.
    m_generated.list->GetComponent<RectTransform>()
        ->SetAnchors(Vec2(0.0f), Vec2(0.0f))
        .SetPivot(Vec2(0.0f))
        .SetAnchoredPosition(Vec3(screenLow - own.min, 0.0f))
        .SetSizeDelta(screenHigh - screenLow);

    const float rowHeight = std::max(own.max.y - own.min.y, 1.0f);
    const int count = static_cast<int>(m_options.size());
    // An empty option list still gets a panel one row high.
    const float listHeight = rowHeight * static_cast<float>(std::max(count, 1));
    // Below the dropdown when it fits inside the safe area, else above it.
    const float safeLow = (frame.safe.y - own.offset.y) / own.scale.y;
    const float safeHigh = (frame.safe.y + frame.safe.height - own.offset.y) / own.scale.y;
    float top = own.max.y;
    // Moves above only if the list fits there; when neither side has room it stays below. With the
    // dropdown at 860 to 900, five rows of 40 and a safe area of 0 to 1080, the list would end at
    // 1100, so its top becomes 660.
    if (top + listHeight > safeHigh && own.min.y - listHeight >= safeLow) top = own.min.y - listHeight;
    m_generated.rowsPanel->GetComponent<RectTransform>()
        ->SetAnchors(Vec2(0.0f), Vec2(0.0f))
        .SetPivot(Vec2(0.0f))
        .SetAnchoredPosition(Vec3(own.min.x - screenLow.x, top - screenLow.y, 0.0f))
        .SetSizeDelta(Vec2(own.max.x - own.min.x, listHeight));

    for (int i = 0; i < static_cast<int>(m_generated.rows.size()); ++i) {
        SceneObject& row = m_generated.rows[i]->Owner();
        row.SetActive(i < count);
        if (i >= count) continue;
        const float n = static_cast<float>(count);
        // Each row takes an equal share of the panel through its anchors: of 4 options, row 1
        // spans 0.25 to 0.5 of the height. Zero size delta adds nothing to that.
        row.GetComponent<RectTransform>()
            ->SetAnchors(Vec2(0.0f, static_cast<float>(i) / n), Vec2(1.0f, static_cast<float>(i + 1) / n))
            .SetAnchoredPosition(Vec3(0.0f))
            .SetSizeDelta(Vec2(0.0f));
        row.GetComponent<Image>()->SetColor(i == m_value ? kChosenRowColor : kRowColor);
        Text* label = row.GetComponentInChildren<Text>();
        label->SetText(m_options[i]);
        label->SetFontSize(rowHeight * 0.5f);
    }
    return true;
}

void Dropdown::OnPointerUp(const PointerEvent& inEvent) {
    if (!inEvent.overTarget || !m_interactable || !IsRunning()) return;
    if (m_generated.open)
        Hide();
    else
        Show();
}

void Dropdown::OnFrame() {
    if (!m_generated.open) return;
    const ScreenFrame frame = FrameOf(GetScene());
    const Rect& was = m_generated.safeFor;
    if (frame.size != m_generated.laidOutFor || frame.safe.x != was.x || frame.safe.y != was.y ||
        frame.safe.width != was.width || frame.safe.height != was.height)
        LayoutList();
}

void Dropdown::OnHide() {
    // The base class has the UiSystem cancel the fingers on this element; this override would lose
    // that without the call.
    PointerHandler::OnHide();
    // Closed, so that showing the dropdown again does not bring back a stale open list.
    Hide();
}

// m_generated needs no remapping, since its copy constructor leaves a copy with no list, no rows
// and the closed state.
void Dropdown::RemapReferences(const CloneMap& inMap) {
    m_bound.RemapReferences(inMap);
    inMap.Remap(m_caption);
}

} // namespace lj
