#pragma once

#include "core/Component.h"

#include <cstdint>

namespace lj {
class Text;
}

// The in-run display: boxes, displayed level, the run's coins and the stored power-up counts.
class HUDHandler : public lj::ComponentOf<HUDHandler> {
public:
    lj::Text* T_Boxes_Count = nullptr;
    lj::Text* T_Disp_Rank = nullptr;
    lj::Text* T_Coin = nullptr;
    lj::Text* T_Total_Hearts = nullptr;
    lj::Text* T_Total_AutoJump = nullptr;
    lj::Text* T_Total_Teleport = nullptr;

    void OnFirstRun() override;

    void SetBoxesCount();
    void SetDispRank(int32_t rank);
    void SetCoin();
    void SetHearts();
    void SetAutoJump();
    void SetTeleport();

    void RemapReferences(const lj::CloneMap& inMap) override;
};
