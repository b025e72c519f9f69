#pragma once

#include "BoundCalls.h"
#include "PointerHandler.h"
#include "Rect.h"
#include "core/Event.h"

#include <string>
#include <vector>

namespace lj {

class Button;
class Text;

// A choice among a list of texts. Value is the chosen option's index, always within the list
// (0 while the list is empty). onValueChanged is raised, after the bound calls, whenever the
// value actually changes, by a finger or by SetValue.
//
// A tap on a pressable dropdown opens its list: one row per option below the dropdown (above it
// when there is no room), drawn above every canvas, on a transparent blocker that covers the
// screen. Tapping a row chooses that option and closes the list; tapping anywhere else closes it.
// The list is built as a child of the dropdown ("<name> List") on first opening and reused.
class Dropdown : public ComponentOf<Dropdown, PointerHandler> {
public:
    Event<int> onValueChanged;

    template <class T>
    void BindValueChanged(T& inTarget, void (T::*inMethod)(int)) {
        m_bound.Add(inTarget, inMethod);
    }
    template <class T>
    void BindValueChanged(T& inTarget, void (T::*inMethod)()) {
        m_bound.Add(inTarget, inMethod);
    }

    Dropdown() = default;

    const std::vector<std::string>& Options() const { return m_options; }
    // The value is clamped into the new list (raising the event if that changes it).
    void SetOptions(std::vector<std::string> inOptions);
    void AddOption(std::string inOption);

    int Value() const { return m_value; }
    // An index outside the list is clamped into it, with a log line.
    void SetValue(int inIndex);
    void SetValueWithoutNotify(int inIndex);

    // The text that shows the chosen option; updated whenever the value or the options change.
    void SetCaptionText(Text* inCaption);
    Text* CaptionText() const { return m_caption; }

    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool inInteractable) { m_interactable = inInteractable; }

    bool IsOpen() const { return m_generated.open; }
    // Opens the list (only while the dropdown is shown).
    void Show();
    // Closes the list.
    void Hide();
    // What tapping an option's row does: the value becomes inIndex and the list closes.
    void Choose(int inIndex);
    // The list's root, holding the row buttons "Item 0", "Item 1", ... (for tests and the play
    // harness); null until first opened.
    SceneObject* ListObject() const { return m_generated.list; }

    void OnPointerUp(const PointerEvent& inEvent) override;
    void OnHide() override;
    // An open list follows a screen that turned or was resized (its blocker covers the new screen,
    // its rows stay inside the safe area).
    void OnFrame() override;
    // Above every screen.
    static constexpr int kListSortOrder = 30000;
    void RemapReferences(const CloneMap& inMap) override;

private:
    void Set(int inIndex, bool inNotify);
    int Clamp(int inIndex) const;
    void UpdateCaption();
    void BuildList();
    bool LayoutList();

    // The list's rows call back into this very dropdown: a copy builds its own.
    struct GeneratedList {
        GeneratedList() = default;
        GeneratedList(const GeneratedList&) {}
        GeneratedList& operator=(const GeneratedList&) = delete;
        SceneObject* list = nullptr;
        SceneObject* rowsPanel = nullptr;
        std::vector<Button*> rows;
        bool open = false;
        Vec2 laidOutFor{0.0f};
        Rect safeFor{};
    };

    BoundCalls<int> m_bound;
    std::vector<std::string> m_options;
    int m_value = 0;
    bool m_interactable = true;
    Text* m_caption = nullptr;
    GeneratedList m_generated;
};

} // namespace lj
