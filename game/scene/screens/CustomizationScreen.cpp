#include "Screens.h"

#include "../CharacterTuning.h"
#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/results/CharacterCustomizationHandler.h"
#include "game/results/StoredCoinsText.h"
#include "render/SpriteLibrary.h"
#include "render/Texture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The colours on offer. The body's skin and the jetpack's body share a tint; the jetpack's heads
// are the darker, metallic part of the same colour.
struct Colour {
    // Only used to build texture names such as "skin_Ocean", so names must stay distinct within a
    // table.
    const char* name;
    lj::Vec4 tint;
};
// The position in this table is the colour's index in the click argument and in the handler's
// lists. Reordering the rows therefore changes which colour an index means.
constexpr std::array<Colour, 5> kSkinColours{{
    {"Sunrise", {0.96f, 0.55f, 0.20f, 1.0f}},
    {"Ocean", {0.18f, 0.48f, 0.86f, 1.0f}},
    {"Meadow", {0.30f, 0.72f, 0.32f, 1.0f}},
    {"Violet", {0.58f, 0.36f, 0.82f, 1.0f}},
    {"Ruby", {0.84f, 0.18f, 0.26f, 1.0f}},
}};
constexpr std::array<Colour, 5> kJetPackColours{{
    {"Steel", {0.68f, 0.71f, 0.76f, 1.0f}},
    {"Gold", {0.93f, 0.74f, 0.22f, 1.0f}},
    {"Crimson", {0.72f, 0.12f, 0.16f, 1.0f}},
    {"Teal", {0.10f, 0.62f, 0.62f, 1.0f}},
    {"Midnight", {0.16f, 0.17f, 0.24f, 1.0f}},
}};

// One pair of buttons per companion the character carries, at the price it is registered with.
constexpr std::array<const char*, 4> kCompanionNames{{"SPARKY", "NIMBUS", "COMET", "PIXEL"}};
// The cards read names, prices and kCompanionColours with the same index, so a new companion needs
// an entry in all three.
static_assert(kCompanionNames.size() == kCompanionPrices.size(), "name every companion on sale");
// The drones' shell colours, for their portraits.
constexpr std::array<lj::Vec4, 4> kCompanionColours{{
    {0.30f, 0.85f, 0.45f, 1.0f},
    {0.95f, 0.75f, 0.20f, 1.0f},
    {0.65f, 0.45f, 0.95f, 1.0f},
    {0.95f, 0.40f, 0.55f, 1.0f},
}};

// Prices of the power-ups, in coins.
constexpr int32_t kHeartPrice = 30;
constexpr int32_t kAutoJumpPrice = 40;
constexpr int32_t kTeleportPrice = 50;

// These names serve twice, as the names of the generated textures and as the sprite names given to
// the handler, which is how the two find each other.
constexpr const char* kFrameInactive = "frame";
constexpr const char* kFrameActive = "frame_selected";

// Scales red, green and blue and leaves alpha alone. A factor above 1 lightens instead, and
// nothing is clamped: 0.93 at 1.1 gives 1.023.
lj::Vec4 Darker(const lj::Vec4& inColor, float inFactor) {
    return {inColor.r * inFactor, inColor.g * inFactor, inColor.b * inFactor, inColor.a};
}

// A square swatch of a colour on the frame the handler switches between its two sprites. The
// frame is larger and drawn first, so it shows as a border whatever its picture.
lj::Image& Swatch(lj::Scene& ioScene, lj::SceneObject& ioParent, const std::string& inName, const lj::Vec4& inTint,
                  float inX, float inY) {
    using namespace ui;
    // The frame is 22 larger than the 150 swatch, so moving it up by 11 leaves an even border of
    // 11 on all sides.
    lj::SceneObject& frameObject =
        Element(ioScene, ioParent, (inName + "Frame").c_str(), {0.5f, 0.0f}, {inX, inY - 11}, {172, 172});
    auto& frame = frameObject.AddComponent<lj::Image>(kFrameInactive);
    frame.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    // The border takes no input; clicks belong to the swatch button.
    frame.SetRaycastTarget(false);
    MakeButton(ioScene, ioParent, inName.c_str(), "", "", {0.5f, 0.0f}, {inX, inY}, {150, 150}, inTint)
        .GetComponent<lj::Image>()
        ->SetSprite("shape:rounded");
    // Returns the frame because that is what the handler's lists need. Callers fetch the button by
    // its name under ioParent.
    return frame;
}

// A square picture with a border of inBorder pixels in inColor and a clear middle.
std::shared_ptr<lj::Texture> FrameTexture(const char* inName, int inBorder, const lj::Vec4& inColor) {
    constexpr int kSize = 64;
    // Painted when first shown.
    return std::make_shared<lj::Texture>(inName, kSize, kSize, [inBorder, inColor](float inU, float inV) {
        const int x = static_cast<int>(inU * kSize), y = static_cast<int>(inV * kSize);
        const int edge = std::min(std::min(x, y), std::min(kSize - 1 - x, kSize - 1 - y));
        return edge < inBorder ? inColor : lj::Vec4(0.0f);
    });
}

// The pictures this screen's selection states are drawn with, given to the renderer's sprites.
void AddSprites(lj::Scene& ioScene) {
    lj::SpriteLibrary* sprites = ioScene.Service<lj::SpriteLibrary>();
    // Without a sprite library the pictures are skipped and the rest of the screen is still built.
    if (sprites == nullptr) return;
    sprites->Add(FrameTexture(kFrameInactive, 4, {1.0f, 1.0f, 1.0f, 0.35f}));
    sprites->Add(FrameTexture(kFrameActive, 11, {1.0f, 0.86f, 0.30f, 1.0f}));
    // The tab loop refers to these two pictures by the same literal names, so a rename has to be
    // made in both places.
    sprites->Add(lj::Texture::Solid("tab", {0.62f, 0.66f, 0.74f, 1.0f}));
    sprites->Add(lj::Texture::Gradient("tab_selected", {1.0f, 1.0f, 1.0f, 1.0f}, {0.86f, 0.92f, 1.0f, 1.0f}));
}

void AuthorColoursPanel(lj::Scene& ioScene, lj::SceneObject& ioPanel, CharacterCustomizationHandler& ioShop) {
    using namespace ui;
    Label(ioScene, ioPanel, "SkinTitle", "SUIT COLOUR", "suit_colour", 44, {0.5f, 0.0f}, {0, 10}, {900, 70},
          palette::kTitle);
    for (size_t i = 0; i < kSkinColours.size(); ++i) {
        // Centres five swatches: indices 0 to 4 land at -380, -190, 0, 190 and 380. The 2.0 is the
        // middle index and has to change with the number of colours.
        const float x = (static_cast<float>(i) - 2.0f) * 190.0f;
        const std::string name = "SkinColorButton" + std::to_string(i);
        lj::Image& frame = Swatch(ioScene, ioPanel, name, kSkinColours[i].tint, x, 100);
        // The lookup must use the very name passed to Swatch, since the result is dereferenced
        // without a check.
        ioPanel.FindChild(name)->GetComponent<lj::Button>()->BindClick(
            ioShop, &CharacterCustomizationHandler::OnSkinColorButtonClick, static_cast<int32_t>(i));
        // Frame and texture are appended in the same pass that binds index i, so entry i of both
        // lists belongs to button i.
        ioShop.SkinImages.push_back(&frame);
        ioShop.CharacterTextures.push_back(lj::Texture::Fabric(
            std::string("skin_") + kSkinColours[i].name, kSkinColours[i].tint, 64, static_cast<uint32_t>(10 + i)));
    }
    Label(ioScene, ioPanel, "JetPackTitle", "JETPACK COLOUR", "jetpack_colour", 44, {0.5f, 0.0f}, {0, 290}, {900, 70},
          palette::kTitle);
    // Same scheme as the suit colours, with three lists kept parallel: frames, body textures and
    // head textures.
    for (size_t i = 0; i < kJetPackColours.size(); ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * 190.0f;
        const std::string button = "JetpackColorButton" + std::to_string(i);
        lj::Image& frame = Swatch(ioScene, ioPanel, button, kJetPackColours[i].tint, x, 380);
        ioPanel.FindChild(button)->GetComponent<lj::Button>()->BindClick(
            ioShop, &CharacterCustomizationHandler::OnJetpackColorButtonClick, static_cast<int32_t>(i));
        ioShop.JetPackImages.push_back(&frame);
        const std::string name = kJetPackColours[i].name;
        // The body is noise between the tint and 82 percent of it, which keeps it close to the
        // colour of the swatch.
        ioShop.JetPackBodyTextures.push_back(lj::Texture::Noise("jetpack_body_" + name, kJetPackColours[i].tint,
                                                                Darker(kJetPackColours[i].tint, 0.82f), 64, 6.0f,
                                                                static_cast<uint32_t>(20 + i)));
        // The heads run from a lighter to a much darker shade: Teal's green of 0.62 becomes 0.682
        // at one end and 0.341 at the other.
        ioShop.JetPackHeadTextures.push_back(lj::Texture::Gradient(
            "jetpack_head_" + name, Darker(kJetPackColours[i].tint, 1.1f), Darker(kJetPackColours[i].tint, 0.55f)));
    }
}

void AuthorCompanionsPanel(lj::Scene& ioScene, lj::SceneObject& ioPanel, CharacterCustomizationHandler& ioShop) {
    using namespace ui;
    for (size_t i = 0; i < kCompanionNames.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        // Four cards centre on -495, -165, 165 and 495; at 300 wide they leave gaps of 30.
        const float x = (static_cast<float>(i) - 1.5f) * 330.0f;
        // A row of four in landscape, two by two in portrait.
        lj::SceneObject& card = Panel(ioScene, ioPanel, ("Companion" + std::to_string(i)).c_str(), {0.5f, 0.0f},
                                      {x, 60}, {300, 460}, {1.0f, 1.0f, 1.0f, 0.08f})
                                    .Owner();
        // In portrait even indices go left and odd ones right, while 0 and 1 form the upper row
        // and 2 and 3 the lower. Card 2, for instance, lands at -225, 510.
        Portrait(card, {0.5f, 0.0f}, {i % 2 == 0 ? -225.0f : 225.0f, i < 2 ? 20.0f : 510.0f}, {440, 460});
        Label(ioScene, card, "Name", kCompanionNames[i], "", 40, {0.5f, 0.0f}, {0, 30}, {280, 60}, palette::kTitle);
        Panel(ioScene, card, "Portrait", {0.5f, 0.0f}, {0, 120}, {150, 150}, kCompanionColours[i], "shape:circle")
            .SetRaycastTarget(false);

        // Shows the price from the shared table, but the click passes only the companion's index.
        lj::Button& buy = MakeButton(ioScene, card, ("CompanionBuyButton" + std::to_string(i)).c_str(),
                                     std::to_string(kCompanionPrices[i]), "", {0.5f, 1.0f}, {0, -30}, {240, 150});
        buy.BindClick(ioShop, &CharacterCustomizationHandler::OnCompanionButtonClick, index);

        lj::Button& use = MakeButton(ioScene, card, ("CompanionActivateButton" + std::to_string(i)).c_str(), "USE",
                                     "use", {0.5f, 1.0f}, {0, -30}, {240, 150}, palette::kButtonSecondary);
        use.BindClick(ioShop, &CharacterCustomizationHandler::OnCompanionActivateButton, index);
        // Buy and use occupy the same spot on the card, so only one of them may be active. A card
        // starts out offering the purchase.
        use.Owner().SetActive(false);
        // Each pair is stored buy first, use second, and the pair's position is the companion's
        // index.
        ioShop.CompanionButtons.push_back({&buy.Owner(), &use.Owner()});
    }
}

// Builds one card for a consumable. The slot only decides where the card goes, and inBuy is the
// handler method its button calls.
void PowerUp(lj::Scene& ioScene, lj::SceneObject& ioPanel, const char* inCard, const char* inTitle,
             const char* inTitleKey, const char* inHint, const char* inHintKey, const char* inButton, int32_t inPrice,
             int inSlot, CharacterCustomizationHandler& ioShop, void (CharacterCustomizationHandler::*inBuy)(int32_t)) {
    using namespace ui;
    // Side by side in landscape, one above the other in portrait.
    lj::SceneObject& card = Panel(ioScene, ioPanel, inCard, {0.5f, 0.0f}, {static_cast<float>(inSlot - 1) * 460.0f, 60},
                                  {420, 460}, {1.0f, 1.0f, 1.0f, 0.08f})
                                .Owner();
    // Slots 0, 1 and 2 start at 20, 360 and 700, and each card is 320 high, so the last ends at
    // 1020 inside the 1050 high portrait panel. A fourth would not fit.
    Portrait(card, {0.5f, 0.0f}, {0, 20.0f + 340.0f * static_cast<float>(inSlot)}, {900, 320});
    // The portrait card is wider but 140 lower, so the name and hint move up and stretch sideways
    // to leave room for the button.
    Portrait(Label(ioScene, card, "Name", inTitle, inTitleKey, 44, {0.5f, 0.0f}, {0, 40}, {400, 64}, palette::kTitle),
             {0.5f, 0.0f}, {0, 15}, {860, 60});
    Portrait(Label(ioScene, card, "Hint", inHint, inHintKey, 28, {0.5f, 0.0f}, {0, 130}, {390, 110}), {0.5f, 0.0f},
             {0, 80}, {860, 70});
    // The same inPrice is printed on the button and passed to the handler, so the price shown and
    // the price sent cannot differ.
    MakeButton(ioScene, card, inButton, std::to_string(inPrice), "", {0.5f, 1.0f}, {0, -30}, {260, 150})
        .BindClick(ioShop, inBuy, inPrice);
}

// Each call needs its own slot, otherwise two cards would cover each other in both layouts.
void AuthorPowerUpsPanel(lj::Scene& ioScene, lj::SceneObject& ioPanel, CharacterCustomizationHandler& ioShop) {
    PowerUp(ioScene, ioPanel, "Heart", "HEART", "heart", "CONTINUE A FAILED RUN", "heart_hint", "BuyHeartButton",
            kHeartPrice, 0, ioShop, &CharacterCustomizationHandler::OnHeartsButtonClick);
    PowerUp(ioScene, ioPanel, "AutoJump", "AUTO-JUMP", "auto_jump", "FLY STRAIGHT TO A BOX LEDGE", "auto_jump_hint",
            "BuyAutoJumpButton", kAutoJumpPrice, 1, ioShop, &CharacterCustomizationHandler::OnAutoJumpButtonClick);
    PowerUp(ioScene, ioPanel, "Teleport", "TELEPORT", "teleport", "APPEAR ON A COIN LEDGE", "teleport_hint",
            "BuyTeleportButton", kTeleportPrice, 2, ioShop, &CharacterCustomizationHandler::OnTelePortButtonClick);
}

} // namespace

lj::SceneObject& AuthorCustomizationScreen(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, "Customization", ScreenAnimations::ScaleScreen, palette::kDim);
    lj::SceneObject& content = *root.FindChild("Content");
    AddSprites(ioScene);
    // One handler serves all the panels. The panel functions append to its lists, so each must run
    // just once per handler.
    auto& shop = root.AddComponent<CharacterCustomizationHandler>();
    shop.Sprite_InActive = kFrameInactive;
    shop.Sprite_Active = kFrameActive;

    lj::SceneObject& card =
        Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, {1720, 1000}, palette::kPanel).Owner();
    // The portrait card is narrower and taller, and the portrait positions of its children below
    // are chosen for that shape.
    Portrait(card, {0.5f, 0.5f}, {0, 0}, {960, 1570});
    // The tab's name, written by the tab buttons.
    shop.InventoryTitleText = &Portrait(Label(ioScene, card, "InventoryTitle", "COLOURS", "tab_colours", 64,
                                              {0.5f, 0.0f}, {0, 40}, {380, 100}, palette::kTitle),
                                        {0.5f, 0.0f}, {0, 25}, {880, 100});

    // The purse, so the price of everything can be weighed against it.
    lj::SceneObject& purse =
        Panel(ioScene, card, "Purse", {0.0f, 0.0f}, {40, 30}, {300, 150}, {0.0f, 0.0f, 0.0f, 0.35f}).Owner();
    Portrait(purse, {0.0f, 0.0f}, {30, 140}, {320, 150});
    Label(ioScene, purse, "Caption", "COINS", "menu_coins", 30, {0.5f, 0.0f}, {0, 14}, {280, 50});
    auto& coins = purse.AddComponent<StoredCoinsText>();
    coins.T_Coins = &Label(ioScene, purse, "Value", "0", "", 50, {0.5f, 1.0f}, {0, -12}, {280, 70}, palette::kTitle);

    // Sits left of the close button. In landscape that one reaches from -40 to -340, so -360
    // leaves a gap of 20; in portrait it ends at -260 and this one begins at -280.
    Portrait(MakeButton(ioScene, card, "WatchAdButton", "+25 VIDEO", "watch_video_coins", {1.0f, 0.0f}, {-360, 30},
                        {300, 150}, palette::kButtonSecondary),
             {1.0f, 0.0f}, {-280, 140}, {300, 150})
        .BindClick(shop, &CharacterCustomizationHandler::OnCompanionWatchAdButton);
    Portrait(
        MakeButton(ioScene, card, "CustomizationCloseButton", "CLOSE", "close", {1.0f, 0.0f}, {-40, 30}, {300, 150}),
        {1.0f, 0.0f}, {-30, 140}, {230, 150})
        .BindClick(shop, &CharacterCustomizationHandler::OnCloseButton);

    // One row per tab: object names for button and panel, the title with its phrase key, and the
    // function that fills the panel. The shared signature lets the loop call any of them alike.
    struct Tab {
        const char* button;
        const char* panel;
        const char* title;
        const char* key;
        void (*author)(lj::Scene&, lj::SceneObject&, CharacterCustomizationHandler&);
    };
    // Row order sets the index sent on a click and the order of the handler's tab lists. The first
    // row is also the tab shown as selected at the start.
    const std::array<Tab, 3> tabs{{
        {"ColoursTabButton", "ColoursPanel", "COLOURS", "tab_colours", &AuthorColoursPanel},
        {"CompanionsTabButton", "CompanionsPanel", "COMPANIONS", "tab_companions", &AuthorCompanionsPanel},
        {"PowerUpsTabButton", "PowerUpsPanel", "POWER-UPS", "tab_powerups", &AuthorPowerUpsPanel},
    }};
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Tabs sit at -380, 0 and 380 in landscape, 350 wide with gaps of 30. Portrait narrows
        // them to 290 at steps of 305.
        const float x = (static_cast<float>(i) - 1.0f) * 380.0f;
        lj::Button& button = MakeButton(ioScene, card, tabs[i].button, tabs[i].title, tabs[i].key, {0.5f, 0.0f},
                                        {x, 200}, {350, 150}, palette::kButtonSecondary);
        Portrait(button, {0.5f, 0.0f}, {(static_cast<float>(i) - 1.0f) * 305.0f, 320}, {290, 150});
        button.GetComponent<lj::Image>()->SetSprite("tab");
        // A click has three effects: the handler gets the tab's index, then the title's text, and
        // the title label gets the phrase key.
        button.BindClick(shop, &CharacterCustomizationHandler::OnInventoryButtonClick, static_cast<int32_t>(i));
        button.BindClick(shop, &CharacterCustomizationHandler::ShowInventoryTitle, std::string(tabs[i].title));
        // The title then follows the language too, and keeps the chosen tab's name when it changes.
        button.BindClick(*shop.InventoryTitleText, &lj::Text::SetPhraseKey, std::string(tabs[i].key));
        // Button, normal picture, selected picture and, further down, panel are appended once per
        // pass, so one index addresses all four lists.
        shop.InventoryButtons.push_back(&button);
        shop.InventoryButtonsImages.push_back("tab");
        shop.InventorySelectedButtonsImages.push_back("tab_selected");

        // All three panels take up the same rectangle and overlap unless just one of them is
        // active.
        lj::SceneObject& panel = Element(ioScene, card, tabs[i].panel, {0.5f, 0.0f}, {0, 380}, {1680, 600});
        Portrait(panel, {0.5f, 0.0f}, {0, 500}, {920, 1050});
        // Fills the panel through the table's function pointer, which also adds that panel's own
        // entries to the handler.
        tabs[i].author(ioScene, panel, shop);
        shop.InventoryPanels.push_back(&panel);
    }
    // The first tab starts selected.
    shop.InventoryButtons.front()->GetComponent<lj::Image>()->SetSprite("tab_selected");
    return root;
}
