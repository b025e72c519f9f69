/*
 * Drives the customization screen through its buttons: buying power-ups and companions, choosing
 * colours, switching tabs and earning coins from a video. OpenShop leads there by way of the main
 * menu with a given purse, and the tests then check that the store, the labels and the character
 * agree. Purchases are paid from TOTAL_COIN; one that cannot be paid changes neither the purse nor
 * the goods and raises the notifier. Companions and colours are stored as indices, which pick the
 * companion or texture that is shown.
 */
#include "RunSteps.h"

#include "../../../game/scene/CharacterTuning.h"
#include "game/results/CharacterCustomizationHandler.h"
#include "game/results/PlayerCompanionHandler.h"
#include "game/screens/HUDHandler.h"
#include "game/screens/MainMenuHandler.h"
#include "render/MeshRenderer.h"
#include "storage/SqliteStore.h"
#include "ui/Button.h"
#include "ui/Image.h"

#include <limits>
#include <string>

using namespace steps;

namespace {

// In upper case because it is compared with the text on the notifier, which shows its messages
// that way.
constexpr const char* kShortOfCoins = "YOU DON'T HAVE ENOUGH COINS, WATCH AD TO GET MORE COINS";

CharacterCustomizationHandler& Shop() { return Handler<CharacterCustomizationHandler>(GameScreens::Customization); }

// Reads the main menu's own label, also while the shop is open over it, to show that the menu is
// brought up to date without being reopened.
std::string MenuCoins() { return Handler<MainMenuHandler>(GameScreens::MainScreen).T_Total_Coins->GetText(); }

// The main menu's customization button, then a frame for the screen's first run.
void OpenShop(PlayHarness& ioGame, int32_t inCoins) {
    ioGame.RunToMainMenu();
    // Stored before the tap, so the screen finds this purse when it opens.
    ioGame.Store("TOTAL_COIN", inCoins);
    // An ASSERT returns from the function it stands in, which is why this helper returns void. A
    // failure here ends OpenShop but not the test that called it.
    ASSERT_TRUE(ioGame.Tap("CustomizeButton"));
    ioGame.RunFrames(1);
    ASSERT_EQ(ioGame.ShownScreens(), Shown{GameScreens::Customization});
}

// Comparing the returned pointers tells whether a part wears that very texture object, not whether
// two images look alike.
const std::shared_ptr<lj::Texture>& TextureOf(lj::SceneObject* inPart) {
    return inPart->GetComponent<lj::MeshRenderer>()->GetMaterial().MainTexture();
}

} // namespace

TEST(Customization, PowerUpsAreBoughtWithExactAndAmpleCoinsAndRefusedWhenShort) {
    struct Item {
        const char* button;
        const char* key;
        int32_t price;
    };
    const Item items[] = {
        {"BuyHeartButton", "HEART", 30}, {"BuyAutoJumpButton", "AUTO_JUMP", 40}, {"BuyTeleportButton", "TELEPORT", 50}};
    for (const Item& item : items) {
        // Exactly the price, plenty, and one coin short. For the heart at 30 that means purses of
        // 30, 100 and 29.
        for (const int32_t extra : {0, 70, -1}) {
            SCOPED_TRACE(std::string(item.button) + " with " + std::to_string(item.price + extra) + " coins");
            PlayHarness game;
            // Starting from 2 keeps the outcomes apart: 3 after a purchase, 2 after a refusal, and
            // neither can be mistaken for a missing value.
            game.Store(item.key, 2);
            OpenShop(game, item.price + extra);
            ASSERT_TRUE(game.Tap("PowerUpsTabButton"));
            ASSERT_TRUE(game.Tap(item.button));
            if (extra < 0) {
                EXPECT_EQ(game.Stored("TOTAL_COIN", -1), item.price - 1) << "nothing is paid";
                EXPECT_EQ(game.Stored(item.key, -1), 2);
                EXPECT_TRUE(game.IsShown(GameScreens::Notifier));
                EXPECT_EQ(NotifierText(), kShortOfCoins);
                // The checks below hold for a completed purchase only.
                continue;
            }
            EXPECT_EQ(game.Stored("TOTAL_COIN", -1), extra);
            EXPECT_EQ(game.Stored(item.key, -1), 3);
            EXPECT_FALSE(game.IsShown(GameScreens::Notifier));
            EXPECT_EQ(MenuCoins(), std::to_string(extra));
        }
    }
}

TEST(Customization, ABoughtHeartShowsOnTheHudAndTheMainMenu) {
    PlayHarness game;
    OpenShop(game, 100);
    ASSERT_TRUE(game.Tap("PowerUpsTabButton"));
    ASSERT_TRUE(game.Tap("BuyHeartButton"));
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 70);
    // The purse label on the screen is given a frame to catch up with the store.
    game.RunFrames(1);
    EXPECT_EQ(
        game.ScreenObject(GameScreens::Customization).FindChild("Purse/Value")->GetComponent<lj::Text>()->GetText(),
        "70")
        << "the screen's purse follows the purchase";
    EXPECT_EQ(UIManager::Instance()->HUD->GetComponent<HUDHandler>()->T_Total_Hearts->GetText(), "1");
    ASSERT_TRUE(game.Tap("CustomizationCloseButton"));
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MainScreen});
    EXPECT_EQ(Handler<MainMenuHandler>(GameScreens::MainScreen).T_Total_Hearts->GetText(), "1");
    EXPECT_EQ(MenuCoins(), "70");
}

TEST(Customization, CompanionsAreBoughtOnceThenActivatedForFree) {
    // The purse is sized so that paying for the first companion leaves second - 1 coins, one too
    // few for the next.
    const int32_t first = kCompanionPrices[0], second = kCompanionPrices[1];
    PlayHarness game;
    OpenShop(game, first + second - 1);
    ASSERT_TRUE(game.Tap("CompanionsTabButton"));
    // Held by reference, so the lambda below sees the registry as it is at the time of each call.
    const auto& registry = ReferenceManager::Instance()->playerController->companionHandler->Dict_Comapnions;
    auto shown = [&](int32_t inIndex) { return registry.at(inIndex).companion->IsActiveInScene(); };

    ASSERT_TRUE(game.Tap("CompanionBuyButton0"));
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), second - 1);
    // -9 is no companion's index, so reading 0 proves that the choice was written and is not the
    // fallback.
    EXPECT_EQ(game.Stored("COMPANION", -9), 0);
    EXPECT_TRUE(shown(0));
    // Once owned, a companion's buy button gives way to its activate button.
    EXPECT_FALSE(Shop().CompanionButtons[0].BuyButton->IsActiveInScene());
    EXPECT_TRUE(Shop().CompanionButtons[0].ActivateButton->IsActiveInScene());

    // One coin short of the second: nothing changes but the pop-up.
    ASSERT_TRUE(game.Tap("CompanionBuyButton1"));
    EXPECT_EQ(NotifierText(), kShortOfCoins);
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), second - 1);
    EXPECT_EQ(game.Stored("COMPANION", -9), 0);
    EXPECT_TRUE(Shop().CompanionButtons[1].BuyButton->IsActiveInScene());
    ASSERT_TRUE(game.Tap("NotifierCloseButton"));

    game.Store("TOTAL_COIN", second);
    ASSERT_TRUE(game.Tap("CompanionBuyButton1"));
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 0) << "an exact purse buys it";
    // Buying also activates, and one companion replaces the other: the first has to leave as the
    // second appears.
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(0));

    ASSERT_TRUE(game.Tap("CompanionActivateButton0"));
    // The first companion is still owned after the switch, so it can be called back with an empty
    // purse.
    EXPECT_EQ(game.Stored("COMPANION", -9), 0);
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 0) << "activating costs nothing";
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
}

TEST(Customization, ColoursAreStoredFramedAndPutOnTheCharacterAtOnce) {
    PlayHarness game;
    // An empty purse is enough, since colours cost nothing.
    OpenShop(game, 0);
    const ReferenceManager& parts = *ReferenceManager::Instance();
    ASSERT_TRUE(game.Tap("SkinColorButton2"));
    EXPECT_EQ(game.Stored("SKIN_COLOR", -1), 2);
    // Going through the whole row shows that the chosen frame is lit and that no other one stays
    // lit.
    for (size_t i = 0; i < Shop().SkinImages.size(); ++i)
        EXPECT_EQ(Shop().SkinImages[i]->Sprite(), i == 2 ? Shop().Sprite_Active : Shop().Sprite_InActive) << i;
    EXPECT_EQ(TextureOf(parts.PlayerBody), Shop().CharacterTextures[2]);

    ASSERT_TRUE(game.Tap("JetpackColorButton3"));
    EXPECT_EQ(game.Stored("JETPACK_COLOR", -1), 3);
    EXPECT_EQ(Shop().JetPackImages[3]->Sprite(), Shop().Sprite_Active);
    // One jetpack index dresses four parts: both cylinders take the body texture and both heads
    // the head texture of the same number.
    EXPECT_EQ(TextureOf(parts.JetPackBodyCylinder1), Shop().JetPackBodyTextures[3]);
    EXPECT_EQ(TextureOf(parts.JetPackBodyCylinder2), Shop().JetPackBodyTextures[3]);
    EXPECT_EQ(TextureOf(parts.JetPackHead1), Shop().JetPackHeadTextures[3]);
    EXPECT_EQ(TextureOf(parts.JetPackHead2), Shop().JetPackHeadTextures[3]);
    EXPECT_EQ(TextureOf(parts.PlayerBody), Shop().CharacterTextures[2]) << "the skin stays";
}

TEST(Customization, StoredColoursDressTheCharacterAndAnIndexOutOfRangeFallsBackToTheFirst) {
    struct Case {
        int32_t skin, jetpack;
        size_t skinShown, jetpackShown;
        bool warned;
    };
    // The first case is valid and is shown as stored. In the second, 99 lies beyond the skins and
    // -3 below zero, so both fall back to entry 0 and a warning is logged.
    for (const Case c : {Case{1, 4, 1, 4, false}, Case{99, -3, 0, 0, true}}) {
        SCOPED_TRACE("skin " + std::to_string(c.skin));
        // The colours are written to the store file before the game runs, as if left by an earlier
        // session. Storing them through the running game would not test how they are read at the
        // start.
        PlayHarness game({.seed = 1, .prepareStore = [&](const std::string& inPath) {
                              auto store = lj::SqliteStore::Open(inPath);
                              store->SetInt("SKIN_COLOR", c.skin);
                              store->SetInt("JETPACK_COLOR", c.jetpack);
                          }});
        OpenShop(game, 0);
        const ReferenceManager& parts = *ReferenceManager::Instance();
        EXPECT_EQ(TextureOf(parts.PlayerBody), Shop().CharacterTextures[c.skinShown]);
        EXPECT_EQ(TextureOf(parts.JetPackHead2), Shop().JetPackHeadTextures[c.jetpackShown]);
        EXPECT_EQ(Shop().SkinImages[c.skinShown]->Sprite(), Shop().Sprite_Active);
        EXPECT_EQ(game.Log().Contains("is not one of the"), c.warned);
        EXPECT_EQ(game.Stored("SKIN_COLOR", 0), c.skin) << "the stored choice is left for the player to change";
    }
}

TEST(Customization, TabsShowOnePanelAndTheLastTabStaysOpenOnReturn) {
    PlayHarness game;
    OpenShop(game, 0);
    // Collects every open panel instead of asking for one, so two panels open at once, or none,
    // fail the comparison too.
    auto open = [] {
        std::vector<size_t> shown;
        for (size_t i = 0; i < Shop().InventoryPanels.size(); ++i)
            if (Shop().InventoryPanels[i]->IsActiveInScene()) shown.push_back(i);
        return shown;
    };
    EXPECT_EQ(open(), std::vector<size_t>{0});
    ASSERT_TRUE(game.Tap("PowerUpsTabButton"));
    EXPECT_EQ(open(), std::vector<size_t>{2});
    EXPECT_EQ(Shop().InventoryTitleText->GetText(), "POWER-UPS");
    EXPECT_EQ(Shop().InventoryButtons[2]->GetComponent<lj::Image>()->Sprite(), "tab_selected");
    EXPECT_EQ(Shop().InventoryButtons[0]->GetComponent<lj::Image>()->Sprite(), "tab");

    ASSERT_TRUE(game.Tap("CustomizationCloseButton"));
    ASSERT_TRUE(game.Tap("CustomizeButton"));
    game.RunFrames(1);
    // A first visit opens panel 0, so finding 2 here shows that the tab was remembered across the
    // closing.
    EXPECT_EQ(open(), std::vector<size_t>{2});
}

TEST(Customization, TheVideoRewardAddsTwentyFiveCoinsAndSaysSo) {
    PlayHarness game;
    OpenShop(game, 5);
    ASSERT_TRUE(game.Tap("WatchAdButton"));
    // This video is marked with reward 1, whereas the one that continues a failed run uses 0; the
    // id tells which reward is due once the video ends.
    EXPECT_EQ(GameManager::Instance()->RewardID, 1);
    WatchVideo(game);
    // 5 coins plus the reward of 25.
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 30);
    EXPECT_EQ(NotifierText(), "YOU HAVE EARNED 25 COINS");
    EXPECT_EQ(MenuCoins(), "30");
    EXPECT_EQ(Shop().message, "You have earned 25 Coins");
}

TEST(Customization, ValuesAtTheStoresLimitAreCappedRatherThanOverflowing) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    PlayHarness game;
    OpenShop(game, kMax);
    // One more heart would pass the largest int32_t. The count stays at the limit, yet the
    // purchase goes through and its 30 coins are taken.
    game.Store("HEART", kMax);
    ASSERT_TRUE(game.Tap("PowerUpsTabButton"));
    ASSERT_TRUE(game.Tap("BuyHeartButton"));
    EXPECT_EQ(game.Stored("HEART", 0), kMax);
    EXPECT_EQ(game.Stored("TOTAL_COIN", 0), kMax - 30);
    game.Store("TOTAL_COIN", kMax - 10);
    // Called directly, without a video. 25 coins on top of kMax - 10 would overshoot the limit by
    // 15, so the sum has to stop at kMax instead of wrapping to a negative purse.
    Shop().Reward();
    EXPECT_EQ(game.Stored("TOTAL_COIN", 0), kMax);
}
