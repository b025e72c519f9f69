/*
 * Polls the stored total each frame and rewrites the label only when the number differs from the
 * last one drawn.
 */
#include "StoredCoinsText.h"

#include "game/flow/PreferenceManager.h"
#include "ui/Text.h"

#include <string>

void StoredCoinsText::OnShow() { Redraw(PreferenceManager::TotalCoins()); }

void StoredCoinsText::OnFrame() {
    const int32_t coins = PreferenceManager::TotalCoins();
    // Without m_drawn, a first total of 0 would match m_shown's initial value and stay undrawn.
    if (!m_drawn || coins != m_shown) Redraw(coins);
}

void StoredCoinsText::Redraw(int32_t inCoins) {
    T_Coins->SetText(std::to_string(inCoins));
    m_shown = inCoins;
    m_drawn = true;
}
