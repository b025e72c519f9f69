#pragma once

#include "core/Component.h"

#include <cstdint>

namespace lj {
class Text;
}

// The player's stored coin total on a shop screen, kept current while the screen is shown, so a
// purchase or a reward shows in the purse at once.
class StoredCoinsText : public lj::ComponentOf<StoredCoinsText> {
public:
    lj::Text* T_Coins = nullptr;

    void OnShow() override;
    void OnFrame() override;

    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(T_Coins); }

private:
    void Redraw(int32_t inCoins);

    int32_t m_shown = 0;
    bool m_drawn = false;
};
