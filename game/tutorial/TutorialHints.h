#pragma once

#include "core/Component.h"

#include <array>
#include <cstdint>

class ThirdPersonCharacter;
namespace lj {
class Text;
class TouchControls;
} // namespace lj

// With the tutorial switch on, the first missions show one short hint at a time, each at the
// moment it matters and gone once the player has done it: run with the stick, follow the arrow to
// the box, jump before the edge, thrust in the air toward the ring. Each is shown until done once
// in a session; the switch is read when a hint would show, so turning it off hides them at once.
class TutorialHints : public lj::ComponentOf<TutorialHints> {
public:
    lj::SceneObject* Panel = nullptr; // the hint's backing, hidden between hints
    lj::Text* HintText = nullptr;     // translated through its phrase key
    float boxHintSeconds = 4.0f;

    enum class Hint { Steer, FindBox, Jump, Thrust, Done };
    Hint Current() const { return m_hint; }
    // Whether a hint is up now, and which phrase it shows.
    bool Shown() const;
    static const char* PhraseKey(Hint inHint);

    void OnFirstRun() override;
    void OnFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override {
        inMap.Remap(Panel);
        inMap.Remap(HintText);
    }

private:
    bool Wanted() const;
    void Show(bool inShown);
    void Advance();

    ThirdPersonCharacter* m_motor = nullptr;
    lj::TouchControls* m_input = nullptr;
    Hint m_hint = Hint::Steer;
    Hint m_shownHint = Hint::Done;
    float m_progress = 0.0f; // seconds the current hint's action has been done, or shown
};
