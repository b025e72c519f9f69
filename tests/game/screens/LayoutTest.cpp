#include "../../play/PlayHarness.h"

#include "core/Scene.h"
#include "game/flow/ReferenceManager.h"
#include "game/screens/NotifierHandler.h"
#include "game/screens/UIManager.h"
#include "game/settings/PlayStats.h"
#include "game/settings/TouchLayout.h"
#include "localization/Localization.h"
#include "render/Font.h"
#include "render/FontTextMeasure.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayService.h"
#include "ui/Button.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/PointerHandler.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A screen the game may run on: its size, its density and, for a notched phone, what the
// system keeps for itself (left, top, right, bottom, pixels).
struct Device {
    const char* name;
    lj::Vec2 size;
    float dpi;
    // Left, top, right, bottom. The nine entries of the plain table leave it out and so keep zero
    // on every side.
    lj::Vec4 insets{0.0f};
};

// Gives fourteen devices: four windows, five phones, and the same five phones again with insets.
std::vector<Device> Devices() {
    std::vector<Device> devices = {
        {"1280x720 window", {1280, 720}, 96},   {"960x600 window", {960, 600}, 96},
        {"640x360 window", {640, 360}, 96},     {"480x720 window", {480, 720}, 96},
        {"720x1280 phone", {720, 1280}, 306},   {"2400x1080 phone", {2400, 1080}, 400},
        {"1080x2400 phone", {1080, 2400}, 400}, {"3200x1440 phone", {3200, 1440}, 515},
        {"1440x3200 phone", {1440, 3200}, 515},
    };
    // The same phones with a notch and a gesture bar: on the left in landscape, at the top in portrait.
    const size_t plain = devices.size();
    // Index 4 is the first phone; the windows before it get no notched twin. The end is the size
    // taken before the loop, because devices grows inside it and a live size() would notch the
    // copies again without end.
    for (size_t i = 4; i < plain; ++i) {
        // A copy, not a reference: push_back may move the vector's storage and leave a reference
        // dangling.
        Device notched = devices[i];
        const bool portrait = notched.size.x < notched.size.y;
        // A 1080x2400 phone gets 108 px at the top and 48 px at the bottom; a 2400x1080 one gets
        // the same 108 px on the left and 48 px on the right.
        notched.insets = portrait ? lj::Vec4(0, notched.size.y * 0.045f, 0, notched.size.y * 0.02f)
                                  : lj::Vec4(notched.size.x * 0.045f, 0, notched.size.x * 0.02f, 0);
        // Notched phones of one orientation share a name, so a failure message tells them apart by
        // the size it prints beside it. The names are string literals, which outlive the table.
        notched.name = portrait ? "notched portrait phone" : "notched landscape phone";
        devices.push_back(notched);
    }
    return devices;
}

// The width and height of the shared area; either goes negative when the boxes are apart on that
// axis. Both must pass half a pixel, so neighbours that share an edge, or meet by rounding, do not
// count. Boxes at x 0 and x 100, each 100 wide, give w = 0 and no overlap.
bool Overlap(const lj::Rect& a, const lj::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// Allows half a pixel on every side for rounding: an inner box starting at 107.6 still lies inside
// an outer one starting at 108, one at 107.4 does not.
bool Inside(const lj::Rect& inner, const lj::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// Climbs from the object's parent to the root, so an object is not its own ancestor.
bool IsAncestor(const lj::SceneObject& inMaybeAncestor, const lj::SceneObject& inObject) {
    for (const lj::SceneObject* o = inObject.Parent(); o != nullptr; o = o->Parent())
        if (o == &inMaybeAncestor) return true;
    return false;
}

// Names from the top down, joined with slashes. The loop stops before the object that has no
// parent, so the scene's root stays out of the path: root, Menu, Button gives "Menu/Button".
std::string PathOf(const lj::SceneObject& inObject) {
    std::string path = inObject.Name();
    for (const lj::SceneObject* o = inObject.Parent(); o != nullptr && o->Parent() != nullptr; o = o->Parent())
        path = o->Name() + "/" + path;
    return path;
}

// Everything wrong with what is on the screen now.
std::vector<std::string> LayoutFaults(lj::UiSystem& ioUi, lj::TextMeasure& ioMeasure) {
    std::vector<std::string> faults;
    const lj::ScreenFrame frame = ioUi.Frame();
    // Read on each call, since the test changes the density and size between calls.
    const float touchFloor = ioUi.MinTouchPixels();
    struct Live {
        lj::SceneObject* object;
        lj::Rect rect;
    };
    // The controls that can be pressed now, gathered during the walk and compared in pairs once it
    // is complete.
    std::vector<Live> live;
    ioUi.ForEachInDrawOrder([&](lj::SceneObject& ioObject, const lj::UiPlacement& inPlacement) {
        const lj::Rect rect = inPlacement.ScreenRect();
        // An element that covers the whole screen, such as a backdrop, is meant to run under the
        // notch and beneath everything else. It skips all the checks below, the text and finger
        // checks included.
        const bool fullScreen = rect.width >= frame.size.x - 0.5f && rect.height >= frame.size.y - 0.5f;
        const auto* text = ioObject.GetComponent<lj::Text>();
        const auto* image = ioObject.GetComponent<lj::Image>();
        const auto* handler = ioObject.GetComponent<lj::PointerHandler>();
        // A slider the player cannot move is a gauge (the splash's progress), not a control.
        if (const auto* slider = ioObject.GetComponent<lj::Slider>(); slider != nullptr && !slider->IsInteractable())
            handler = nullptr;
        // Empty text with no image and no handler leaves nothing to see or press, so plain
        // containers are passed over. A gauge has lost its handler above and counts here just for
        // its text or image.
        const bool drawn = (text != nullptr && !text->GetText().empty()) || image != nullptr || handler != nullptr;
        if (!drawn || fullScreen) return;
        if (!Inside(rect, frame.safe)) faults.push_back(PathOf(ioObject) + " lies outside the safe area");
        if (text != nullptr && !text->GetText().empty()) {
            // The size the text would be drawn at in this box, after any shrinking to fit, so the
            // check judges the result of the fitting and not the size the text asks for.
            const float size = text->FittedPixelSize(ioMeasure, rect, inPlacement.scale.y, ioUi.MinTextPixels());
            // Wrapping counts only when the box has room for about two lines: at 20 px it must be
            // at least 44 px high. A lower box is measured as a single line, which then has to fit
            // the width.
            const bool wraps = text->Wraps() && rect.height >= size * 2.2f;
            // The width 1e9 stands for no limit, so an unwrapped line reports its full length.
            const lj::Vec2 need = ioMeasure.Measure(text->GetText(), size, wraps ? rect.width : 1e9f);
            // One pixel of slack in each direction absorbs rounding in the glyph widths.
            if (need.x > rect.width + 1.0f || need.y > rect.height + 1.0f) {
                std::ostringstream line;
                line << PathOf(ioObject) << " \"" << text->GetText() << "\" needs " << need.x << "x" << need.y
                     << " px at " << size << " px, its box is " << rect.width << "x" << rect.height;
                faults.push_back(line.str());
            }
        }
        // A control counts only if a press at its centre would reach it. Those covered by a prompt
        // or another screen are therefore neither measured for a finger nor reported as
        // overlapping what covers them.
        if (handler != nullptr && handler->IsRunning() && ioUi.HandlerAt(rect.Center()) == handler) {
            live.push_back({&ioObject, rect});
            // The shorter side decides: a wide, flat button is as hard to hit as its height makes
            // it.
            if (std::min(rect.width, rect.height) < touchFloor - 0.5f) {
                std::ostringstream line;
                line << PathOf(ioObject) << " is " << rect.width << "x" << rect.height << " px, under the "
                     << touchFloor << " px a finger needs";
                faults.push_back(line.str());
            }
        }
    });
    // Starting j after i compares each pair once and no control with itself. A control inside
    // another, at whatever depth, is allowed to overlap it, so both directions of ancestry are
    // tried.
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j)
            if (Overlap(live[i].rect, live[j].rect) && !IsAncestor(*live[i].object, *live[j].object) &&
                !IsAncestor(*live[j].object, *live[i].object))
                faults.push_back(PathOf(*live[i].object) + " overlaps " + PathOf(*live[j].object));
    return faults;
}

// The states of the game a player meets, each reached from the one before.
struct Moment {
    const char* name;
    // Brings the game here from the previous moment, and first closes whatever that moment left
    // open. It returns nothing, so a failed ASSERT inside shows up only through the test's fatal
    // failure flag.
    std::function<void(PlayHarness&)> reach;
};

// Lets entrance animations finish, so that boxes are measured at rest and not in mid-scale.
void Settle(PlayHarness& ioGame) { ioGame.RunSeconds(0.6); }

std::vector<Moment> Moments() {
    return {
        {"splash", [](PlayHarness& g) { g.RunFrames(2); }},
        {"main menu",
         [](PlayHarness& g) {
             g.RunToMainMenu();
             Settle(g);
         }},
        {"settings",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("SettingsButton"));
             Settle(g);
         }},
        {"the language list open",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.TapElement("LanguageDropDown"));
             g.RunFrames(2);
         }},
        {"how to play",
         [](PlayHarness& g) {
             g.ScreenObject(GameScreens::SettingScreen)
                 .FindChild("LanguageDropDown")
                 ->GetComponent<lj::Dropdown>()
                 ->Hide();
             g.RunFrames(2);
             ASSERT_TRUE(g.Tap("InstructionsButton"));
             Settle(g);
         }},
        {"stats",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("HowToPlayCloseButton"));
             UIManager::Instance()->DeActivateScreen(GameScreens::SettingScreen);
             // Long figures.
             for (int i = 0; i < PlayStats::kBestRuns; ++i) PlayStats::Enter({1000 - i, 3725 + i, 12345});
             g.Store(PlayStats::kSecondsPlayed, 359999);
             g.Store(PlayStats::kCoins, 2147483647);
             // More runs than a page holds, with the longest figures a run may come to, and the
             // reasons a file cannot be played.
             const std::filesystem::path kept = g.App().Replays().KeptFolder();
             std::filesystem::create_directories(kept);
             lj::Replay run;
             run.header.gameVersion = g.App().Replays().GameVersion();
             run.header.result = "passed";
             run.header.seconds = 3599.96;
             run.header.figures = {{"coins", 99999}, {"falls", 999}};
             std::string error;
             for (int32_t level : {100, 99}) {
                 run.header.level = level;
                 run.header.displayLevel = 100000 + level;
                 ASSERT_TRUE(
                     lj::SaveReplay((kept / ("best-level-" + std::to_string(level) + ".ljr")).string(), run, error));
             }
             run.header.level = run.header.displayLevel = 98;
             run.header.gameVersion = "12.34.567";
             ASSERT_TRUE(lj::SaveReplay((kept / "best-level-98.ljr").string(), run, error));
             std::ofstream(kept / "best-level-97.ljr") << "damaged";
             ASSERT_TRUE(g.Tap("StatsButton"));
             Settle(g);
         }},
        {"best runs",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("LeaderboardTabButton"));
             Settle(g);
         }},
        {"best runs, the last page",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("NextRunsButton"));
             Settle(g);
         }},
        {"customization colours",
         [](PlayHarness& g) {
             UIManager::Instance()->DeActivateScreen(GameScreens::StatsScreen);
             ASSERT_TRUE(g.Tap("CustomizeButton"));
             Settle(g);
         }},
        {"customization companions",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("CompanionsTabButton"));
             Settle(g);
         }},
        {"customization power-ups",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("PowerUpsTabButton"));
             Settle(g);
         }},
        {"notice",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("BuyTeleportButton"));
             Settle(g);
         }},
        {"daily reward",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("NotifierCloseButton"));
             ASSERT_TRUE(g.Tap("CustomizationCloseButton"));
             Settle(g);
             ASSERT_TRUE(g.Tap("DailyRewardButton"));
             Settle(g);
         }},
        {"the daily reward's pop-up",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("ClaimButton"));
             Settle(g);
         }},
        {"the daily reward claimed",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("OkButton"));
             Settle(g);
         }},
        {"quit prompt over the daily reward",
         [](PlayHarness& g) {
             UIManager::Instance()->ActivateScreen(GameScreens::QuitGameScreen);
             Settle(g);
         }},
        {"objective",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("QuitNoButton"));
             UIManager::Instance()->DailyRewardCanvas->SetActive(false);
             ASSERT_TRUE(g.Tap("PlayButton"));
             Settle(g);
         }},
        {"run",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("ObjectiveCloseButton"));
             Settle(g);
         }},
        {"run with large left-handed controls at half opacity",
         [](PlayHarness& g) {
             g.Store(TouchLayout::kSizeKey, 1);
             g.Store(TouchLayout::kLeftHandedKey, 1);
             g.Store(TouchLayout::kOpacityKey, 50);
             UIManager::Instance()->ControlCanvas->GetComponent<TouchLayout>()->Apply();
             g.RunFrames(1);
         }},
        {"quit prompt over the run",
         [](PlayHarness& g) {
             UIManager::Instance()->ActivateScreen(GameScreens::QuitGameScreen);
             g.RunSeconds(0.4);
         }},
        {"failed with the continue offer",
         [](PlayHarness& g) {
             ASSERT_TRUE(g.Tap("QuitNoButton"));
             UIManager::Instance()->DeactivateControlCanvas();
             UIManager::Instance()->ActivateSpecificScreen(GameScreens::MisionFailedScreen);
             UIManager::Instance()->ActivateScreen(GameScreens::ContinueScreen);
             g.RunSeconds(0.4);
         }},
        {"failed",
         [](PlayHarness& g) {
             UIManager::Instance()->DeActivateScreen(GameScreens::ContinueScreen);
             g.RunSeconds(0.4);
         }},
        {"passed",
         [](PlayHarness& g) {
             UIManager::Instance()->ActivateSpecificScreen(GameScreens::MissionPassedScreen);
             g.RunSeconds(0.4);
         }},
    };
}

} // namespace

// Every moment of the game, on every screen in the table, in every language: nothing outside
// the safe area, no two controls on top of each other, every text inside its box, every control
// big enough for a finger.
TEST(Layout, EveryScreenFitsEveryPhoneInEveryLanguage) {
    // The test measures with a font of its own, which must be loaded before the first measurement.
    lj::Font font;
    ASSERT_TRUE(font.LoadDefault());
    lj::FontTextMeasure measure(font);
    // One game serves the whole test, because each moment depends on the last. It is built before
    // the managers are read through Instance() below.
    PlayHarness game;
    lj::UiSystem& ui = game.App().Services().Ui();
    lj::Localization& languages = *ReferenceManager::Instance()->localization;
    const std::vector<Device> devices = Devices();
    size_t checked = 0;
    for (const Moment& moment : Moments()) {
        moment.reach(game);
        // An ASSERT inside a moment leaves only its lambda. Without this check the loop would go
        // on and measure the wrong screen for the rest of the chain.
        if (::testing::Test::HasFatalFailure()) return;
        // Three languages by fourteen devices make 42 layouts at one frame each, so the game
        // itself moves on 42 frames while a moment is being checked.
        for (const std::string language : {"English", "Spanish", "German"}) {
            languages.SetCurrentLanguage(language);
            for (const Device& device : devices) {
                // Size, density and insets belong together and are all set before the frame runs;
                // a fault found between them would describe a screen that no device has.
                ui.SetScreenSize(device.size);
                ui.SetDisplayDpi(device.dpi);
                ui.SetSafeInsets(device.insets);
                // A frame, as the window's resize gives: what follows the screen catches up.
                game.RunFrames(1);
                for (const std::string& fault : LayoutFaults(ui, measure))
                    ADD_FAILURE() << moment.name << ", " << device.name << " (" << device.size.x << "x" << device.size.y
                                  << "), " << language << ": " << fault;
                ++checked;
            }
        }
        // Back to one known language and screen, so that the next moment's taps do not depend on
        // the last device in the table.
        languages.SetCurrentLanguage("English");
        ui.SetScreenSize({1920, 1080});
        ui.SetDisplayDpi(0);
        ui.SetSafeInsets(lj::Vec4(0.0f));
    }
    // Shows that the loops covered every combination: 22 moments, 3 languages and 14 devices make
    // 924 checks. An empty list would otherwise pass in silence.
    EXPECT_EQ(checked, Moments().size() * 3 * devices.size());
}
