/*
 * Shows the stored settings on the settings screen and writes the player's changes back. OnShow
 * brings the pictures and the dropdown in line with the store and the localization, while the
 * button handlers change both picture and stored value themselves. Volumes are not kept here:
 * ApplyMusicSwitch derives them from the store, so a handler must write the switch before calling
 * it. The rank reset also reaches beyond the store, to the level generator, the game manager, the
 * HUD and the main menu.
 */
#include "SettingsHandler.h"

#include "app/WebPage.h"
#include "audio/SoundService.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/LevelGenerator.h"
#include "game/results/UpperCase.h"
#include "game/screens/GameScreen.h"
#include "game/screens/HUDHandler.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/NotifierHandler.h"
#include "game/screens/UIManager.h"
#include "localization/Localization.h"
#include "storage/ProgressStore.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <string>

#ifndef LEDGEJET_PRIVACY_POLICY_URL
#error "the build sets LEDGEJET_PRIVACY_POLICY_URL (see game/settings/CMakeLists.txt)"
#endif

SettingsHandler::SettingsHandler() : PrivacyPolicyAddress(LEDGEJET_PRIVACY_POLICY_URL) {}

void SettingsHandler::OnShow() {
    languge = ReferenceManager::Instance()->localization->CurrentLanguage();
    // The names must match those OnLanguageDropDown hands to the localization, and the dropdown
    // values its case numbers. For a language outside these three, the flag and the dropdown stay
    // as they were.
    if (languge == "English") {
        FlagImage->SetSprite(English);
        LanguageDropDown->SetValue(0);
    } else if (languge == "Spanish") {
        FlagImage->SetSprite(Spanish);
        LanguageDropDown->SetValue(1);
    } else if (languge == "German") {
        FlagImage->SetSprite(Germany);
        LanguageDropDown->SetValue(2);
    }
    MusicImage->SetSprite(PreferenceManager::GameMusic() != 0 ? On : Off);
    ApplyMusicSwitch();
    // Stored the other way round from the music switch: 0 shows On and 1 shows Off. Another value
    // leaves the picture alone.
    const int32_t tutorial = PreferenceManager::GameTutorial();
    if (tutorial == 0)
        TutorialImage->SetSprite(On);
    else if (tutorial == 1)
        TutorialImage->SetSprite(Off);
}

void SettingsHandler::ApplyMusicSwitch() {
    lj::SoundService* sound = GetScene().Service<lj::SoundService>();
    // Without the service only the volumes are skipped; the stored switch keeps its value and is
    // applied at a later call that finds one.
    if (sound == nullptr) {
        lj::Log::Warning("settings: no sound service, the music switch cannot set the volumes");
        return;
    }
    // Any stored value other than 0 means on: the switch shows On and the game is heard.
    const float volume = PreferenceManager::GameMusic() != 0 ? 1.0f : 0.0f;
    sound->SetEffectsVolume(volume);
    sound->SetMusicVolume(volume);
}

void SettingsHandler::OnMusicToggle() {
    // Tests for 0 rather than 1, the same rule OnShow and ApplyMusicSwitch use, so a stored 5
    // counts as on and the first press turns it off.
    if (PreferenceManager::GameMusic() != 0) {
        MusicImage->SetSprite(Off);
        PreferenceManager::SetGameMusic(0);
    } else {
        MusicImage->SetSprite(On);
        PreferenceManager::SetGameMusic(1);
    }
    // Comes after the store is written, because the volumes are read back from there; called
    // earlier, it would apply the old setting.
    ApplyMusicSwitch();
}

void SettingsHandler::OnTutorialToggle() {
    // A value other than 0 means the tutorial is off, so this press turns it on by storing 0.
    if (PreferenceManager::GameTutorial() != 0) {
        TutorialImage->SetSprite(On);
        PreferenceManager::SetGameTutorial(0);
    } else {
        TutorialImage->SetSprite(Off);
        PreferenceManager::SetGameTutorial(1);
    }
}

void SettingsHandler::OnLanguageDropDown() {
    // Stands when the dropdown's value is outside 0 to 2: the flag is then left as it is, but
    // English still becomes the current language.
    languge = "English";
    switch (LanguageDropDown->Value()) {
    case 0:
        FlagImage->SetSprite(English);
        languge = "English";
        break;
    case 1:
        FlagImage->SetSprite(Spanish);
        languge = "Spanish";
        break;
    case 2:
        FlagImage->SetSprite(Germany);
        languge = "German";
        break;
    default:
        break;
    }
    ReferenceManager::Instance()->localization->SetCurrentLanguage(languge);
}

void SettingsHandler::OnResetRankButton() {
    {
        // All four or none: a kill in between must not leave rank 1 with the old purse.
        lj::StoreChange change;
        // The four values are the level number, the coins, the displayed level and the
        // coin-consumed mark. The block ends the change before the screens are refreshed.
        PreferenceManager::SetLevelNumber(1);
        // The generator holds ranks of its own in memory, so they are set along with the stored
        // ones; otherwise it would go on with the old rank.
        LevelGenerator* generator = ReferenceManager::Instance()->levelGenerator;
        generator->DispRank = 1;
        generator->Rank = 1;
        PreferenceManager::SetTotalCoins(0);
        PreferenceManager::SetDisplayLevelNumber(1);
        PreferenceManager::SetIsCoinConsumed(0);
    }

    UIManager* ui = UIManager::Instance();
    ui->HUD->GetComponent<HUDHandler>()->SetDispRank(1);
    // at() throws for a screen that is not in the registry, so the main menu and the notifier must
    // both have been created before this button can be pressed.
    MainMenuHandler* menu = ui->UIScreensReferences.at(GameScreens::MainScreen)->GetComponent<MainMenuHandler>();
    menu->SetDispRank(PreferenceManager::DisplayLevelNumber());
    menu->T_Total_Coins->SetText(std::to_string(PreferenceManager::TotalCoins()));
    // The run's coin counter lives in memory, apart from the stored purse, and has to be cleared
    // separately.
    GameManager::Instance()->CurrentCoins = 0;

    message = "Your stats are reset, now you are at rank 1";
    NotifierHandler* notifier = ui->UIScreensReferences.at(GameScreens::Notifier)->GetComponent<NotifierHandler>();
    // The text goes in before the notifier is activated, so it does not come up with an earlier
    // message.
    notifier->Details->SetText(UpperCase(message));
    ui->ActivateScreen(GameScreens::Notifier);
}

void SettingsHandler::OnPrivacyPolicy() {
    lj::WebBrowser* browser = GetScene().Service<lj::WebBrowser>();
    if (browser == nullptr) {
        lj::Log::Warning("settings: no web browser service, the privacy page cannot be opened");
        return;
    }
    // The browser refuses anything but an http or https address, with a log line.
    browser->OpenPage(PrivacyPolicyAddress);
}

// The instructions are a panel this screen switches directly, without going through UIManager as
// closing the screen does.
void SettingsHandler::OnInstructionsButton() { HowToPlay->SetActive(true); }

void SettingsHandler::OnInstructionsCloseButton() { HowToPlay->SetActive(false); }

void SettingsHandler::OnCloseButton() { UIManager::Instance()->DeActivateScreen(GameScreens::SettingScreen); }

// Only the object and component pointers need remapping; the sprite names and the address are
// plain strings.
void SettingsHandler::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(FlagImage);
    inMap.Remap(LanguageDropDown);
    inMap.Remap(HowToPlay);
    inMap.Remap(MusicImage);
    inMap.Remap(TutorialImage);
}
