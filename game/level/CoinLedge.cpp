/*
 * Switches on every listed coin; an empty list does nothing.
 */
#include "CoinLedge.h"

void CoinLedge::SetMyCoinsTrue() {
    for (lj::SceneObject* coin : MyCoins) coin->SetActive(true);
}
