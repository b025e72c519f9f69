#pragma once

#include "core/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lj {
class Text;
class Texture;
} // namespace lj

// The main menu: the stored counts, and the buttons that start a game or open the other screens.
class MainMenuHandler : public lj::ComponentOf<MainMenuHandler> {
public:
    lj::Text* T_Disp_Rank = nullptr;
    lj::Text* T_Total_Coins = nullptr;
    lj::Text* T_Total_Hearts = nullptr;
    lj::Text* T_Total_AutoJump = nullptr;
    lj::Text* T_Total_Teleport = nullptr;

    // The first showing, a frame after the first OnShow: announces the stored companion and
    // dresses the character in the stored colours. Later colour changes come from the
    // customization screen.
    void OnFirstRun() override;
    // Every showing: redraws the counts and starts the menu music unless it is already playing.
    void OnShow() override;

    void SetTotalCoins();
    void SetDispRank(int32_t rank);
    void SetHearts();
    void SetTeleport();
    void SetAutoJump();

    void OnPlayButton();
    void OnStatsButton();
    void OnSettingsButton();
    void OnCharacterCustomization();
    void OnDailyRewardButton();

    void RemapReferences(const lj::CloneMap& inMap) override;

private:
    using TextureList = std::vector<std::shared_ptr<lj::Texture>>;
    // The texture of a stored colour on one of the character's parts. A colour outside the list
    // takes its first entry; a missing part or an empty list leaves the part as it is. Each with
    // a log line.
    static void Dress(lj::SceneObject* ioPart, const char* inPartName, const TextureList& inTextures, int32_t inColor);
    // Starts the menu music unless it plays (one still being made starts once it is).
    static void StartMenuMusic();
};
