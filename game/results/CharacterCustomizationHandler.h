#pragma once

#include "CompanionBtn.h"

#include "core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lj {
class Button;
class Image;
class Text;
class Texture;
} // namespace lj

// The customization screen: free skin and jetpack colours, companions and power-ups bought with
// the stored coins, and a rewarded video worth 25 coins. Tabs show one inventory panel at a time.
class CharacterCustomizationHandler : public lj::ComponentOf<CharacterCustomizationHandler> {
public:
    using TextureList = std::vector<std::shared_ptr<lj::Texture>>;

    std::vector<CompanionBtn> CompanionButtons;
    std::vector<lj::Image*> SkinImages;
    std::vector<lj::Image*> JetPackImages;
    std::string Sprite_InActive;
    std::string Sprite_Active;
    std::vector<lj::Button*> InventoryButtons;
    std::vector<std::string> InventoryButtonsImages;
    std::vector<std::string> InventorySelectedButtonsImages;
    std::vector<lj::SceneObject*> InventoryPanels;
    lj::Text* InventoryTitleText = nullptr;
    TextureList CharacterTextures;
    TextureList JetPackBodyTextures;
    TextureList JetPackHeadTextures;
    std::string message;

    // The first showing: first tab open, stored colours on the character and framed.
    void OnFirstRun() override;

    void OnInventoryButtonClick(int32_t buttonNumber);
    void ShowInventoryTitle(std::string name);
    void OnSkinColorButtonClick(int32_t colorNo);
    void OnJetpackColorButtonClick(int32_t colorNo);
    void OnCompanionButtonClick(int32_t companionNumber);
    void OnCompanionActivateButton(int32_t companionNumber);
    void OnCompanionWatchAdButton();
    void OnHeartsButtonClick(int32_t coins);
    void OnAutoJumpButtonClick(int32_t coins);
    void OnTelePortButtonClick(int32_t coins);
    void OnCloseButton();
    // The rewarded video asked for by this screen was earned (RewardID 1): 25 coins.
    void Reward();

    // The texture of a stored colour index, for this screen and the main menu's first dressing.
    // An index outside the list falls back to the first entry (with a log line); an empty list
    // gives null, which leaves a material as it is.
    static std::shared_ptr<lj::Texture> TextureAt(const TextureList& inList, int32_t inIndex, const char* inWhat);
    // Dresses the character's five coloured parts in the given colours (through TextureAt).
    void ApplyCharacterColours(int32_t inSkinColor, int32_t inJetPackColor) const;

    void RemapReferences(const lj::CloneMap& inMap) override;

private:
    // The four jetpack parts of ApplyCharacterColours.
    void ApplyJetPackColour(int32_t inJetPackColor) const;
    void SetSkinState();
    void SetJetPackState();
    // Frames entry inIndex of inImages as selected; an index outside them is logged and skipped.
    void Frame(const std::vector<lj::Image*>& inImages, int32_t inIndex, const char* inWhat) const;
    // The pop-up pattern: keep the message, show it upper-cased in the notifier.
    void Popup(std::string inMessage);
    // Pays for one more of a power-up, or tells the player the purse is too small.
    void BuyPowerUp(int32_t inCoins, int32_t (*inCount)(), void (*inSetCount)(int32_t));
    void RedrawMenuCoins() const;
};

// The stored colours as indices into the shop's texture lists: the first colour for one that is
// not authored (a tampered store, or a build with fewer colours), with one log line.
int32_t StoredSkinColor(const CharacterCustomizationHandler& inShop);
int32_t StoredJetPackColor(const CharacterCustomizationHandler& inShop);
