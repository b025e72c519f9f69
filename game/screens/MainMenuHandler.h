#pragma once

#include "core/Component.h"

#include <cstdint>

namespace lj {
class Text;
}

// The main menu: the stored counts, and the buttons that start a game or open the other screens.
class MainMenuHandler : public lj::ComponentOf<MainMenuHandler> {
public:
    lj::Text* T_Disp_Rank = nullptr;
    lj::Text* T_Total_Coins = nullptr;
    lj::Text* T_Total_Hearts = nullptr;
    lj::Text* T_Total_AutoJump = nullptr;
    lj::Text* T_Total_Teleport = nullptr;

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
};
