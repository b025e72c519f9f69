#pragma once

#include "core/Component.h"

#include <string>

namespace lj {
class Dropdown;
class Image;
} // namespace lj

// The settings screen: one switch for music and sound together, the tutorial switch, the
// language, the rank reset, the privacy page and the instructions. Re-reads the stored switches
// and the current language every time the screen is shown; it is the one place that hands the
// stored music switch to the sound service as volumes.
class SettingsHandler : public lj::ComponentOf<SettingsHandler> {
public:
    lj::Image* FlagImage = nullptr;
    // Pictures are sprite names the renderer resolves.
    std::string English;
    std::string Spanish;
    std::string Germany;
    // Options in the order English, Spanish, German.
    lj::Dropdown* LanguageDropDown = nullptr;
    lj::SceneObject* HowToPlay = nullptr;
    lj::Image* MusicImage = nullptr;
    lj::Image* TutorialImage = nullptr;
    std::string On;
    std::string Off;
    std::string message;
    std::string languge;
    // A setting of the build; only an http or https address is ever opened.
    std::string PrivacyPolicyAddress;

    // The privacy address starts as the build's setting.
    SettingsHandler();

    void OnShow() override;

    void OnCloseButton();
    void OnMusicToggle();
    void OnTutorialToggle();
    void OnResetRankButton();
    void OnPrivacyPolicy();
    void OnInstructionsButton();
    // The instructions panel's own close button.
    void OnInstructionsCloseButton();
    void OnLanguageDropDown();

    void RemapReferences(const lj::CloneMap& inMap) override;

private:
    // Effects first, then music, from the stored switch.
    void ApplyMusicSwitch();
};
