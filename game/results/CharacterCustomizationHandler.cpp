#include "CharacterCustomizationHandler.h"

#include "PlayerCompanionHandler.h"
#include "UpperCase.h"

#include "core/Log.h"
#include "game/ads/AdsManager.h"
#include "game/flow/ClampedSum.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/StoredRanges.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/NotifierHandler.h"
#include "game/screens/UIManager.h"
#include "render/MeshRenderer.h"
#include "render/Texture.h"
#include "storage/ProgressStore.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <algorithm>

namespace {

constexpr const char* kShortOfCoins = "You don't have enough coins, watch ad to get more coins";

bool InRange(size_t inSize, int32_t inIndex) { return inIndex >= 0 && static_cast<size_t>(inIndex) < inSize; }

// A null texture is the quiet case: it comes from an empty list, which TextureAt has already
// logged. A missing part and a part without a renderer share one warning, and the remaining parts
// are still coloured by the caller.
void SetMainTexture(lj::SceneObject* ioPart, const std::shared_ptr<lj::Texture>& inTexture, const char* inPart) {
    if (inTexture == nullptr) return;
    lj::MeshRenderer* renderer = ioPart != nullptr ? ioPart->GetComponent<lj::MeshRenderer>() : nullptr;
    if (renderer == nullptr) {
        lj::Log::Warning("the character's {} has no mesh renderer to colour", inPart);
        return;
    }
    renderer->GetMaterial().SetMainTexture(inTexture);
}

// The registry entry of a companion, or null (logged) for an index nobody authored.
const Companion* FindCompanion(int32_t inCompanion) {
    const PlayerControllerHandler* player = ReferenceManager::Instance()->playerController;
    const PlayerCompanionHandler* companions = player != nullptr ? player->companionHandler : nullptr;
    if (companions == nullptr) {
        lj::Log::Warning("the character has no companions to buy");
        return nullptr;
    }
    // Searched with find, so asking for an unknown number does not add an entry. The returned
    // pointer refers to the entry itself and is good only while that entry stays in the registry.
    auto it = companions->Dict_Comapnions.find(inCompanion);
    if (it == companions->Dict_Comapnions.end()) {
        lj::Log::Warning("there is no companion {}", inCompanion);
        return nullptr;
    }
    return &it->second;
}

} // namespace

std::shared_ptr<lj::Texture> CharacterCustomizationHandler::TextureAt(const TextureList& inList, int32_t inIndex,
                                                                      const char* inWhat) {
    if (inList.empty()) {
        lj::Log::Warning("no {} textures are authored; the part keeps its look", inWhat);
        return nullptr;
    }
    if (!InRange(inList.size(), inIndex)) {
        lj::Log::Warning("{} colour {} is not one of the {} authored; the first is used", inWhat, inIndex,
                         inList.size());
        return inList.front();
    }
    return inList[static_cast<size_t>(inIndex)];
}

int32_t StoredSkinColor(const CharacterCustomizationHandler& inShop) {
    return StoredIndex("SKIN_COLOR", PreferenceManager::CharacterSkinColor(), inShop.CharacterTextures.size());
}

int32_t StoredJetPackColor(const CharacterCustomizationHandler& inShop) {
    // One index picks both a body and a head texture, so the shorter list sets the limit: with 6
    // bodies and 4 heads, 4 is passed on and only 0 to 3 count as authored.
    const size_t colours = std::min(inShop.JetPackBodyTextures.size(), inShop.JetPackHeadTextures.size());
    return StoredIndex("JETPACK_COLOR", PreferenceManager::JetPackColor(), colours);
}

void CharacterCustomizationHandler::ApplyCharacterColours(int32_t inSkinColor, int32_t inJetPackColor) const {
    SetMainTexture(ReferenceManager::Instance()->PlayerBody, TextureAt(CharacterTextures, inSkinColor, "skin"), "body");
    ApplyJetPackColour(inJetPackColor);
}

void CharacterCustomizationHandler::ApplyJetPackColour(int32_t inJetPackColor) const {
    const ReferenceManager* references = ReferenceManager::Instance();
    const auto body = TextureAt(JetPackBodyTextures, inJetPackColor, "jetpack body");
    SetMainTexture(references->JetPackBodyCylinder1, body, "first jetpack cylinder");
    SetMainTexture(references->JetPackBodyCylinder2, body, "second jetpack cylinder");
    const auto head = TextureAt(JetPackHeadTextures, inJetPackColor, "jetpack head");
    SetMainTexture(references->JetPackHead1, head, "first jetpack head");
    SetMainTexture(references->JetPackHead2, head, "second jetpack head");
}

void CharacterCustomizationHandler::OnFirstRun() {
    // Hiding all panels before showing the first makes the result independent of which ones were
    // left active in the scene.
    for (lj::SceneObject* panel : InventoryPanels) panel->SetActive(false);
    if (!InventoryPanels.empty()) InventoryPanels.front()->SetActive(true);

    const int32_t skin = StoredSkinColor(*this);
    const int32_t jetpack = StoredJetPackColor(*this);
    ApplyCharacterColours(skin, jetpack);
    // Sets every skin button to the unselected sprite first, because Frame changes only the button
    // it selects.
    SetSkinState();
    // The index was checked against the textures, not the buttons. With 8 textures and 6 buttons,
    // a stored 7 still colours the character but frames button 0.
    Frame(SkinImages, InRange(SkinImages.size(), skin) ? skin : 0, "skin");
    Frame(JetPackImages, InRange(JetPackImages.size(), jetpack) ? jetpack : 0, "jetpack");
}

void CharacterCustomizationHandler::OnInventoryButtonClick(int32_t buttonNumber) {
    if (!InRange(InventoryButtons.size(), buttonNumber)) {
        lj::Log::Warning("there is no inventory tab {}", buttonNumber);
        return;
    }
    // All tabs go back to their normal sprite before the chosen one is highlighted, so the earlier
    // tab needs no remembering. The sprite lists may be shorter than the button list; a button
    // without an entry keeps the sprite it has.
    for (size_t i = 0; i < InventoryButtons.size(); ++i)
        if (i < InventoryButtonsImages.size())
            InventoryButtons[i]->GetComponent<lj::Image>()->SetSprite(InventoryButtonsImages[i]);
    const auto tab = static_cast<size_t>(buttonNumber);
    if (tab < InventorySelectedButtonsImages.size())
        InventoryButtons[tab]->GetComponent<lj::Image>()->SetSprite(InventorySelectedButtonsImages[tab]);
    // The same hide-all, show-one order as at the first showing. A tab with no panel of its own
    // leaves the panel area empty.
    for (lj::SceneObject* panel : InventoryPanels) panel->SetActive(false);
    if (tab < InventoryPanels.size()) InventoryPanels[tab]->SetActive(true);
}

void CharacterCustomizationHandler::ShowInventoryTitle(std::string name) { InventoryTitleText->SetText(name); }

void CharacterCustomizationHandler::SetSkinState() {
    for (lj::Image* image : SkinImages) image->SetSprite(Sprite_InActive);
}

void CharacterCustomizationHandler::SetJetPackState() {
    for (lj::Image* image : JetPackImages) image->SetSprite(Sprite_InActive);
}

// Only adds the selection mark; the caller clears the old one beforehand.
void CharacterCustomizationHandler::Frame(const std::vector<lj::Image*>& inImages, int32_t inIndex,
                                          const char* inWhat) const {
    if (!InRange(inImages.size(), inIndex)) {
        lj::Log::Warning("there is no {} colour button {}", inWhat, inIndex);
        return;
    }
    inImages[static_cast<size_t>(inIndex)]->SetSprite(Sprite_Active);
}

// The clicked number is stored as given. The range is dealt with on use: TextureAt falls back to
// the first texture now, and StoredSkinColor checks the index when it is read back.
void CharacterCustomizationHandler::OnSkinColorButtonClick(int32_t colorNo) {
    SetSkinState();
    Frame(SkinImages, colorNo, "skin");
    PreferenceManager::SetCharacterSkinColor(colorNo);
    SetMainTexture(ReferenceManager::Instance()->PlayerBody, TextureAt(CharacterTextures, colorNo, "skin"), "body");
}

void CharacterCustomizationHandler::OnJetpackColorButtonClick(int32_t colorNo) {
    SetJetPackState();
    Frame(JetPackImages, colorNo, "jetpack");
    PreferenceManager::SetJetPackColor(colorNo);
    ApplyJetPackColour(colorNo);
}

// Buys and selects in one click. An unknown companion or a purse that is too small ends the method
// before anything is stored; a balance equal to the price is enough.
void CharacterCustomizationHandler::OnCompanionButtonClick(int32_t companionNumber) {
    const Companion* companion = FindCompanion(companionNumber);
    if (companion == nullptr) return;
    if (PreferenceManager::TotalCoins() < companion->CoinsRequired) {
        Popup(kShortOfCoins);
        return;
    }
    // The companion and its price: one change of the store, never one without the other.
    lj::StoreChange change;
    // The selection is stored before the event fires, so listeners that read the preference find
    // the new companion. The store change opened above lasts to the end of the method and so
    // covers the payment too.
    PreferenceManager::SetCompanion(companionNumber);
    GameManager::Instance()->OnCompanionSelection.Invoke(companionNumber);
    // A companion without a button entry is still bought and paid for; there is just nothing to
    // swap on screen.
    if (InRange(CompanionButtons.size(), companionNumber)) {
        const CompanionBtn& buttons = CompanionButtons[static_cast<size_t>(companionNumber)];
        buttons.BuyButton->SetActive(false);
        buttons.ActivateButton->SetActive(true);
    }
    // Looked up again: the selection's listeners run in between.
    if (const Companion* paid = FindCompanion(companionNumber))
        PreferenceManager::SetTotalCoins(ClampedSum(PreferenceManager::TotalCoins(), -int64_t{paid->CoinsRequired}));
    // Comes after the payment, since the redraw passes no amount along.
    RedrawMenuCoins();
}

// Repeats the selection half of a purchase, the preference and then the event, and leaves the
// coins untouched.
void CharacterCustomizationHandler::OnCompanionActivateButton(int32_t companionNumber) {
    PreferenceManager::SetCompanion(companionNumber);
    GameManager::Instance()->OnCompanionSelection.Invoke(companionNumber);
}

void CharacterCustomizationHandler::OnCompanionWatchAdButton() {
    // Set before the video is requested, so that the reward is already marked as this screen's
    // when the video is earned. Without an ads manager the click has no further effect.
    GameManager::Instance()->RewardID = 1;
    if (AdsManager* ads = AdsManager::Instance()) ads->UserOptToWatchAd();
}

// One routine serves all three power-ups: the caller passes the getter and setter of the count to
// raise. With 50 coins, a price of 20 and 2 hearts, it stores 3 hearts and then 30 coins.
void CharacterCustomizationHandler::BuyPowerUp(int32_t inCoins, int32_t (*inCount)(), void (*inSetCount)(int32_t)) {
    if (PreferenceManager::TotalCoins() < inCoins) {
        Popup(kShortOfCoins);
        return;
    }
    // The item and its price together.
    lj::StoreChange change;
    // The new count is stored before OnPowerUpGained, so listeners that read it see the item
    // included.
    inSetCount(ClampedSum(inCount(), 1));
    GameManager::Instance()->OnPowerUpGained.Invoke();
    // The balance is read again here, after the listeners, so coins they add or spend are not
    // overwritten. The price is widened before the minus sign because the lowest 32-bit value has
    // no positive 32-bit counterpart.
    PreferenceManager::SetTotalCoins(ClampedSum(PreferenceManager::TotalCoins(), -int64_t{inCoins}));
    RedrawMenuCoins();
}

// The price comes in from the caller; this class holds no price list for power-ups.
void CharacterCustomizationHandler::OnHeartsButtonClick(int32_t coins) {
    BuyPowerUp(coins, &PreferenceManager::Hearts, &PreferenceManager::SetHearts);
}

void CharacterCustomizationHandler::OnAutoJumpButtonClick(int32_t coins) {
    BuyPowerUp(coins, &PreferenceManager::AutoJump, &PreferenceManager::SetAutoJump);
}

void CharacterCustomizationHandler::OnTelePortButtonClick(int32_t coins) {
    BuyPowerUp(coins, &PreferenceManager::Teleport, &PreferenceManager::SetTeleport);
}

void CharacterCustomizationHandler::OnCloseButton() {
    UIManager::Instance()->ActivateSpecificScreen(GameScreens::MainScreen);
}

void CharacterCustomizationHandler::Reward() {
    // Stored before the pop-up and the redraw, so whatever they read already includes the 25
    // coins.
    PreferenceManager::SetTotalCoins(ClampedSum(PreferenceManager::TotalCoins(), 25));
    Popup("You have earned " + std::to_string(25) + " Coins");
    RedrawMenuCoins();
}

// The text is handed to the notifier before its screen is activated, so the screen opens with the
// new message. Without a notifier screen the message is still kept in the field, but nothing is
// shown.
void CharacterCustomizationHandler::Popup(std::string inMessage) {
    message = std::move(inMessage);
    UIManager* ui = UIManager::Instance();
    lj::SceneObject* notifier = ui->ScreenObject(GameScreens::Notifier);
    if (notifier == nullptr) return;
    if (auto* handler = notifier->GetComponent<NotifierHandler>()) handler->SetMyDetails(UpperCase(message));
    ui->ActivateScreen(GameScreens::Notifier);
}

// A missing menu or handler makes this a no-op, so purchases and rewards work without the main
// menu in the scene.
void CharacterCustomizationHandler::RedrawMenuCoins() const {
    lj::SceneObject* menu = UIManager::Instance()->ScreenObject(GameScreens::MainScreen);
    if (auto* handler = menu != nullptr ? menu->GetComponent<MainMenuHandler>() : nullptr) handler->SetTotalCoins();
}

// Covers the pointers to scene objects and their components. Sprite names and textures are left
// out: they refer to nothing inside the cloned hierarchy.
void CharacterCustomizationHandler::RemapReferences(const lj::CloneMap& inMap) {
    for (CompanionBtn& buttons : CompanionButtons) {
        inMap.Remap(buttons.BuyButton);
        inMap.Remap(buttons.ActivateButton);
    }
    inMap.Remap(SkinImages);
    inMap.Remap(JetPackImages);
    inMap.Remap(InventoryButtons);
    inMap.Remap(InventoryPanels);
    inMap.Remap(InventoryTitleText);
}
