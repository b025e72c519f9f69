/*
 * Sorts the character's contacts by tag: trigger overlaps lead to a box or coin pickup, solid
 * contacts with a ledge to a stored resume point. Both pickups switch the touched object off,
 * raise a counter on GameManager and refresh the HUD. The box path also lowers the generator's
 * box_count, and reaching zero there ends the run and fires OnLevelCompletion.
 */
#include "CollisionCheck.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "game/audio/AudioHandler.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/Ledge.h"
#include "game/level/LevelGenerator.h"
#include "game/screens/HUDHandler.h"
#include "game/screens/UIManager.h"
#include "physics/Collider.h"
#include "physics/Contact.h"
#include "storage/ProgressStore.h"

void CollisionCheck::OnTriggerBegin(lj::Collider& inOther) {
    lj::SceneObject& other = inOther.Owner();
    if (other.CompareTag("HitBox")) CollectBox(other);
    if (other.CompareTag("Coin")) CollectCoin(other);
}

void CollisionCheck::CollectBox(lj::SceneObject& ioBox) {
    lj::Scene& scene = GetScene();
    lj::SceneObject& burst = scene.Instantiate(*effect, GetTransform().Position(), GetTransform().Rotation());
    // The captures refer to the scene and the burst themselves, not to this function's locals, so
    // they stay usable after CollectBox returns.
    Schedule("RemovePickupEffect", kEffectSeconds, [&scene, &burst] { scene.Remove(burst); });

    ioBox.SetActive(false);
    GameManager& game = *GameManager::Instance();
    LevelGenerator& generator = *ReferenceManager::Instance()->levelGenerator;
    game.CurrentBoxesCount += 1;
    generator.box_count -= 1;
    UIManager::Instance()->HUD->GetComponent<HUDHandler>()->SetBoxesCount();
    if (generator.box_count == 0) {
        // Cleared before the listeners run, so they see the run as ended and
        // PlayerControllerHandler's fall check can no longer turn a finished level into a loss.
        game.IsGameRunning = false;
        // What every listener stores of the pass (the level numbers, the coin flag, the stats)
        // reaches the file together or not at all.
        lj::StoreChange change;
        game.OnLevelCompletion.Invoke();
    }
}

void CollisionCheck::CollectCoin(lj::SceneObject& ioCoin) {
    AudioHandler::Instance()->PlaySfx(7);
    ioCoin.SetActive(false);
    GameManager::Instance()->CurrentCoins += 1;
    PreferenceManager::SetIsCoinConsumed(1);
    UIManager::Instance()->HUD->GetComponent<HUDHandler>()->SetCoin();
}

void CollisionCheck::OnContactBegin(const lj::Contact& inContact) {
    const lj::SceneObject& other = inContact.other->Owner();
    if (!other.CompareTag("Ledge")) return;
    const Ledge* ledge = other.GetComponent<Ledge>();
    if (ledge == nullptr || ledge->PlayerPosition == nullptr) {
        if (!m_warnedLedgeWithoutAnchor)
            lj::Log::Warning("\"{}\" is tagged Ledge but has no Ledge anchor; the landing is not recorded",
                             other.Name());
        m_warnedLedgeWithoutAnchor = true;
        return;
    }
    // Stores the ledge's anchor rather than the touched point; SetPlayerOnLastLedge later places
    // the character there.
    GameManager::Instance()->LastLedgePlayerUsed = ledge->PlayerPosition->Position();
}
