#include "MainMenuHandler.h"

#include "UIManager.h"

#include "GameScreen.h"

#include "audio/AudioSource.h"
#include "core/Log.h"
#include "game/audio/AudioHandler.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/results/CharacterCustomizationHandler.h"
#include "render/MeshRenderer.h"
#include "ui/Text.h"

#include <string>

void MainMenuHandler::OnFirstRun() {
    GameManager::Instance()->OnCompanionSelection.Invoke(PreferenceManager::Companion());

    // at() throws if the customization screen was never registered. UIManager fills the map with
    // every screen before it shows the first one.
    const GameScreen* screen = UIManager::Instance()->UIScreensReferences.at(GameScreens::Customization);
    const auto* customization = screen->GetComponent<CharacterCustomizationHandler>();
    if (customization == nullptr) {
        lj::Log::Warning("main menu: the customization screen has no colour lists; the character keeps its look");
        return;
    }
    const ReferenceManager& references = *ReferenceManager::Instance();
    // The skin has its own stored colour, while one jet pack colour covers both cylinders and both
    // heads. The body and head lists must therefore run in the same colour order, or the parts
    // would not match.
    const int32_t skin = StoredSkinColor(*customization);
    const int32_t jetPack = StoredJetPackColor(*customization);
    Dress(references.PlayerBody, "PlayerBody", customization->CharacterTextures, skin);
    Dress(references.JetPackBodyCylinder1, "JetPackBodyCylinder1", customization->JetPackBodyTextures, jetPack);
    Dress(references.JetPackBodyCylinder2, "JetPackBodyCylinder2", customization->JetPackBodyTextures, jetPack);
    Dress(references.JetPackHead1, "JetPackHead1", customization->JetPackHeadTextures, jetPack);
    Dress(references.JetPackHead2, "JetPackHead2", customization->JetPackHeadTextures, jetPack);
}

void MainMenuHandler::Dress(lj::SceneObject* ioPart, const char* inPartName, const TextureList& inTextures,
                            int32_t inColor) {
    // A null part and a part without a mesh end in the same warning, so callers need not check the
    // references.
    lj::MeshRenderer* mesh = ioPart != nullptr ? ioPart->GetComponent<lj::MeshRenderer>() : nullptr;
    if (mesh == nullptr) {
        lj::Log::Warning("main menu: the character part {} has no mesh to dress", inPartName);
        return;
    }
    // This must come before the index check, whose fallback to entry 0 needs at least one texture.
    if (inTextures.empty()) {
        lj::Log::Warning("main menu: no textures for {}; it keeps its look", inPartName);
        return;
    }
    size_t index = static_cast<size_t>(inColor);
    // With four textures, a stored 2 is used as it is, while 4 or -1 falls back to 0. The sign is
    // tested on the original value because the cast turns a negative number into a huge one.
    if (inColor < 0 || index >= inTextures.size()) {
        lj::Log::Warning("main menu: stored colour {} for {} is not one of its {} colours; using the first", inColor,
                         inPartName, inTextures.size());
        index = 0;
    }
    mesh->GetMaterial().SetMainTexture(inTextures[index]);
}

// Redrawing at each showing picks up whatever was spent or earned while the menu was hidden.
void MainMenuHandler::OnShow() {
    SetDispRank(PreferenceManager::DisplayLevelNumber());
    T_Total_Coins->SetText(std::to_string(PreferenceManager::TotalCoins()));
    SetHearts();
    SetTeleport();
    SetAutoJump();
    StartMenuMusic();
}

void MainMenuHandler::StartMenuMusic() {
    AudioHandler* audio = AudioHandler::Instance();
    if (audio == nullptr || audio->MusicSources.empty() || audio->MusicSources[0] == nullptr) {
        lj::Log::Warning("main menu: no menu music is authored");
        return;
    }
    if (audio->MusicSources[0]->IsPlaying()) return;
    audio->PlayMusic(0);
}

void MainMenuHandler::SetTotalCoins() { T_Total_Coins->SetText(std::to_string(PreferenceManager::TotalCoins())); }

void MainMenuHandler::SetDispRank(int32_t rank) { T_Disp_Rank->SetText(std::to_string(rank)); }

void MainMenuHandler::SetHearts() { T_Total_Hearts->SetText(std::to_string(PreferenceManager::Hearts())); }

void MainMenuHandler::SetTeleport() { T_Total_Teleport->SetText(std::to_string(PreferenceManager::Teleport())); }

void MainMenuHandler::SetAutoJump() { T_Total_AutoJump->SetText(std::to_string(PreferenceManager::AutoJump())); }

// The run flag is set before the event, so listeners already see a running game. The menu is
// hidden first as well, because UIManager answers the event by showing the objective screen.
void MainMenuHandler::OnPlayButton() {
    GameManager::Instance()->IsGameRunning = true;
    UIManager::Instance()->DeActivateScreen(GameScreens::MainScreen);
    GameManager::Instance()->OnGameStarted.Invoke();
}

// Stats and settings open on top, and the menu stays active beneath them.
void MainMenuHandler::OnStatsButton() { UIManager::Instance()->ActivateScreen(GameScreens::StatsScreen); }

void MainMenuHandler::OnSettingsButton() { UIManager::Instance()->ActivateScreen(GameScreens::SettingScreen); }

void MainMenuHandler::OnCharacterCustomization() {
    // Unlike stats and settings, this hides all the other screens, the menu included. The menu's
    // OnShow therefore runs again when it is brought back.
    UIManager::Instance()->ActivateSpecificScreen(GameScreens::Customization);
}

// The daily reward canvas is not one of UIManager's registered screens, so it is switched on
// directly.
void MainMenuHandler::OnDailyRewardButton() { UIManager::Instance()->DailyRewardCanvas->SetActive(true); }

void MainMenuHandler::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(T_Disp_Rank);
    inMap.Remap(T_Total_Coins);
    inMap.Remap(T_Total_Hearts);
    inMap.Remap(T_Total_AutoJump);
    inMap.Remap(T_Total_Teleport);
}
