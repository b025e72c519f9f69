#pragma once

#include "core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lj {
class Text;
class Button;
} // namespace lj

// What a player is told during a run without being stopped: a short notice that fades by itself
// (a box found, a power-up bought or used, a power-up tapped with none owned) and a pulse of the
// HUD's box and coin counts when they go up. The modal notifier stays for the messages that need
// an answer.
class RunFeedback : public lj::ComponentOf<RunFeedback> {
public:
    lj::SceneObject* Notice = nullptr; // the notice's panel, hidden between notices
    lj::Text* NoticeText = nullptr;
    float noticeSeconds = 2.4f;
    float pulseSeconds = 0.45f;

    // Shows inText as the notice for noticeSeconds, replacing the one up.
    void Say(std::string_view inText);
    // The phrase of inKey in the current language (the key itself when it has none).
    static std::string Phrase(std::string_view inKey);
    bool NoticeShown() const;
    const std::string& NoticeShownText() const { return m_lastNotice; }

    void OnFirstRun() override;
    void OnFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override {
        inMap.Remap(Notice);
        inMap.Remap(NoticeText);
    }

private:
    void OnPowerUpsChanged();
    void HideNotice();
    void Pulse(lj::SceneObject* ioChip, float inLeft);

    lj::SceneObject* m_boxesChip = nullptr;
    lj::SceneObject* m_coinsChip = nullptr;
    int32_t m_boxes = 0;
    int32_t m_coins = 0;
    int32_t m_hearts = 0;
    int32_t m_autoJumps = 0;
    int32_t m_teleports = 0;
    float m_noticeLeft = 0.0f;
    float m_boxesPulse = 0.0f;
    float m_coinsPulse = 0.0f;
    std::string m_lastNotice;
};
