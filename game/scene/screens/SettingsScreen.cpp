#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/settings/SettingsHandler.h"
#include "game/settings/TouchLayoutSettings.h"
#include "render/SpriteLibrary.h"
#include "render/Texture.h"
#include "ui/Button.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Sprites the renderer draws for the switches and the flags.
constexpr const char* kSwitchOn = "switch_on";
constexpr const char* kSwitchOff = "switch_off";
constexpr const char* kFlagEnglish = "flag_english";
constexpr const char* kFlagSpanish = "flag_spanish";
constexpr const char* kFlagGerman = "flag_german";

// How much of a pixel lies inside a shape whose edge is inDistance away (negative: inside).
float Coverage(float inDistance) { return std::clamp(0.5f - inDistance, 0.0f, 1.0f); }

// A pill-shaped switch: a coloured track with a white knob at the end that shows the state.
// Each picture here is painted when first shown.
std::shared_ptr<lj::Texture> SwitchPicture(const char* inName, const lj::Vec4& inTrack, bool inKnobRight) {
    constexpr int kWidth = 128, kHeight = 64;
    const float radius = kHeight * 0.5f - 1.0f;
    const float knobRadius = radius - 6.0f;
    const float knobX = inKnobRight ? kWidth - kHeight * 0.5f : kHeight * 0.5f;
    return std::make_shared<lj::Texture>(inName, kWidth, kHeight, [=](float inU, float inV) {
        const float px = inU * kWidth, py = inV * kHeight;
        const float cx = std::clamp(px, kHeight * 0.5f, kWidth - kHeight * 0.5f);
        const float track = Coverage(std::hypot(px - cx, py - kHeight * 0.5f) - radius);
        const float knob = Coverage(std::hypot(px - knobX, py - kHeight * 0.5f) - knobRadius);
        lj::Vec4 colour = inTrack * (1.0f - knob) + lj::Vec4(1.0f) * knob;
        colour.a = std::max(track, knob);
        return colour;
    });
}

// A flag of horizontal bands, each a share of the height, top to bottom.
std::shared_ptr<lj::Texture> BandedFlag(const char* inName, std::initializer_list<std::pair<float, lj::Vec4>> inBands) {
    constexpr int kWidth = 96, kHeight = 64;
    // The row each band ends before, and its colour.
    std::vector<std::pair<int, lj::Vec4>> bands;
    float reached = 0.0f;
    for (const auto& [share, colour] : inBands) {
        reached += share;
        bands.emplace_back(std::min(kHeight, static_cast<int>(std::lround(reached * kHeight))), colour);
    }
    return std::make_shared<lj::Texture>(inName, kWidth, kHeight, [bands](float, float inV) {
        const int y = static_cast<int>(inV * kHeight);
        for (const auto& [end, colour] : bands)
            if (y < end) return colour;
        return lj::Vec4(0.0f);
    });
}

// White with a red cross.
std::shared_ptr<lj::Texture> CrossFlag(const char* inName) {
    constexpr int kWidth = 96, kHeight = 64, kHalfBar = 6;
    return std::make_shared<lj::Texture>(inName, kWidth, kHeight, [](float inU, float inV) {
        const lj::Vec4 white{1.0f, 1.0f, 1.0f, 1.0f}, red{0.80f, 0.07f, 0.18f, 1.0f};
        const int x = static_cast<int>(inU * kWidth), y = static_cast<int>(inV * kHeight);
        const bool bar = std::abs(x - kWidth / 2) < kHalfBar || std::abs(y - kHeight / 2) < kHalfBar;
        return bar ? red : white;
    });
}

// The switch and flag pictures, for the renderer to draw by name.
void AddSprites(lj::Scene& ioScene) {
    lj::SpriteLibrary* sprites = ioScene.Service<lj::SpriteLibrary>();
    if (sprites == nullptr) return;
    sprites->Add(SwitchPicture(kSwitchOn, {0.25f, 0.78f, 0.42f, 1.0f}, true));
    sprites->Add(SwitchPicture(kSwitchOff, {0.42f, 0.46f, 0.54f, 1.0f}, false));
    sprites->Add(CrossFlag(kFlagEnglish));
    const lj::Vec4 red{0.78f, 0.08f, 0.11f, 1.0f}, gold{1.0f, 0.77f, 0.0f, 1.0f}, black{0.05f, 0.05f, 0.05f, 1.0f};
    sprites->Add(BandedFlag(kFlagSpanish, {{0.25f, red}, {0.5f, gold}, {0.25f, red}}));
    sprites->Add(
        BandedFlag(kFlagGerman, {{1.0f / 3.0f, black}, {1.0f / 3.0f, {0.87f, 0.0f, 0.0f, 1.0f}}, {1.0f / 3.0f, gold}}));
}

// Where row inRow (from 0) of the settings list sits: the left column of the card in landscape,
// the top of the card in portrait. inX is the part's offset from the row's middle.
struct RowPlace {
    lj::Vec2 landscape;
    lj::Vec2 portrait;
};
RowPlace Row(int inRow, float inLandscapeX, float inPortraitX) {
    const float row = static_cast<float>(inRow);
    return {{-420.0f + inLandscapeX, -350.0f + 158.0f * row}, {inPortraitX, -540.0f + 158.0f * row}};
}

// A caption on the left of its row.
void RowCaption(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, const char* inText,
                const char* inKey, int inRow) {
    const RowPlace at = Row(inRow, -195, -215);
    lj::Text& caption =
        ui::Portrait(ui::Label(ioScene, ioParent, inName, inText, inKey, 42, {0.5f, 0.5f}, at.landscape, {410, 90}),
                     {0.5f, 0.5f}, at.portrait, {450, 90});
    caption.SetAlignment(lj::TextAlignment::MiddleLeft);
}

// A control on the right of its row.
lj::SceneObject& RowControl(lj::SceneObject& ioControl, int inRow, lj::Vec2 inSize) {
    const RowPlace at = Row(inRow, 250, 310);
    ioControl.GetComponent<lj::RectTransform>()->Place({0.5f, 0.5f}, at.landscape, inSize);
    return ui::Portrait(ioControl, {0.5f, 0.5f}, at.portrait, inSize);
}

lj::Image& Switch(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, int inRow) {
    // The switch picture is smaller than the finger-sized button around it; the handler swaps
    // the picture's sprite.
    lj::Button& button =
        ui::MakeButton(ioScene, ioParent, inName, "", "", {0.5f, 0.5f}, {0, 0}, {240, 150}, {1.0f, 1.0f, 1.0f, 0.0f});
    RowControl(button.Owner(), inRow, {240, 150});
    lj::Image& face =
        ui::Panel(ioScene, button.Owner(), "Switch", {0.5f, 0.5f}, {0, 0}, {180, 90}, ui::palette::kText, kSwitchOn);
    face.SetRaycastTarget(false);
    return face;
}

lj::Dropdown& LanguageChoice(lj::Scene& ioScene, lj::SceneObject& ioParent, int inRow) {
    using namespace ui;
    lj::Image& face = Panel(ioScene, ioParent, "LanguageDropDown", {0.5f, 0.5f}, {0, 0}, {320, 150},
                            palette::kButtonSecondary, "shape:rounded");
    RowControl(face.Owner(), inRow, {320, 150});
    auto& dropdown = face.Owner().AddComponent<lj::Dropdown>();
    // Each language under its own name, so a player who cannot read the current one finds theirs.
    dropdown.SetOptions({"English", "Español", "Deutsch"});
    dropdown.SetCaptionText(
        &Label(ioScene, face.Owner(), "Caption", "English", "", 38, {0.5f, 0.5f}, {-50, 0}, {200, 80}));
    return dropdown;
}

// A row's button whose label tells the current choice; pressing it moves to the next.
lj::Button& ChoiceButton(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, const char* inLabel,
                         const char* inKey, int inRow) {
    lj::Button& button = ui::MakeButton(ioScene, ioParent, inName, inLabel, inKey, {0.5f, 0.5f}, {0, 0}, {300, 150},
                                        ui::palette::kButtonSecondary);
    RowControl(button.Owner(), inRow, {300, 150});
    return button;
}

// One of the four buttons: a column on the right in landscape, two by two under the rows in portrait.
lj::Button& SideButton(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, const char* inLabel,
                       const char* inKey, int inSlot, const lj::Vec4& inColor) {
    const float slot = static_cast<float>(inSlot);
    lj::Button& button = ui::MakeButton(ioScene, ioParent, inName, inLabel, inKey, {0.5f, 0.5f},
                                        {440, -255 + 170 * slot}, {560, 150}, inColor);
    ui::Portrait(button, {0.5f, 0.5f}, {inSlot % 2 == 0 ? -230.0f : 230.0f, inSlot < 2 ? 420.0f : 590.0f}, {440, 150});
    return button;
}

// The instructions, above the settings card until its own close button is pressed.
lj::SceneObject& HowToPlayPanel(lj::Scene& ioScene, lj::SceneObject& ioParent, SettingsHandler& ioSettings) {
    using namespace ui;
    // Opaque, so the settings beneath do not show through the instructions.
    lj::Image& card =
        Portrait(Panel(ioScene, ioParent, "HowToPlay", {0.5f, 0.5f}, {0, 0}, {1700, 1040}, palette::kPanel),
                 {0.5f, 0.5f}, {0, 0}, {960, 1460});
    lj::SceneObject& panel = card.Owner();
    panel.SetActive(false);
    Label(ioScene, panel, "Title", "HOW TO PLAY", "how_to_play", 60, {0.5f, 0.0f}, {0, 30}, {900, 90}, palette::kTitle);
    struct Step {
        const char* name;
        const char* text;
        const char* key;
    };
    const Step steps[] = {
        {"Step1", "Steer with the stick, look around by dragging.", "how_to_play_steer"},
        {"Step2", "Tap JUMP to leap from a ledge.", "how_to_play_jump"},
        {"Step3", "Hold THRUST in the air to fly further.", "how_to_play_thrust"},
        {"Step4", "Collect every box to pass the mission.", "how_to_play_boxes"},
        {"Step5", "Coins buy power-ups and companions.", "how_to_play_coins"},
        {"Step6", "Do not fall off the ledges!", "how_to_play_fall"},
    };
    float y = 130;
    for (const Step& step : steps) {
        Label(ioScene, panel, step.name, step.text, step.key, 38, {0.5f, 0.0f}, {0, y}, {900, 100});
        y += 112;
    }
    MakeButton(ioScene, panel, "HowToPlayCloseButton", "CLOSE", "close", {0.5f, 1.0f}, {0, -30}, {340, 150})
        .BindClick(ioSettings, &SettingsHandler::OnInstructionsCloseButton);
    return panel;
}

} // namespace

lj::SceneObject& AuthorSettingsScreen(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, "SettingScreen", ScreenAnimations::ScaleScreen, palette::kDim);
    // Stored shown: its copy runs the on-show step once while the screens are made (and is hidden
    // again with the rest when the splash comes up), so the stored music switch is heard from launch.
    root.SetActive(true);
    lj::SceneObject& content = *root.FindChild("Content");
    AddSprites(ioScene);
    auto& settings = root.AddComponent<SettingsHandler>();
    settings.On = kSwitchOn;
    settings.Off = kSwitchOff;
    settings.English = kFlagEnglish;
    settings.Spanish = kFlagSpanish;
    settings.Germany = kFlagGerman;
    auto& touch = root.AddComponent<TouchLayoutSettings>();
    touch.On = kSwitchOn;
    touch.Off = kSwitchOff;

    Portrait(Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, {1700, 1040}, palette::kPanel), {0.5f, 0.5f}, {0, 0},
             {960, 1460});
    Portrait(Label(ioScene, content, "Title", "SETTINGS", "settings", 64, {0.5f, 0.5f}, {0, -465}, {900, 90},
                   palette::kTitle),
             {0.5f, 0.5f}, {0, -670}, {900, 90});

    RowCaption(ioScene, content, "MusicCaption", "MUSIC & SOUND", "settings_music", 0);
    settings.MusicImage = &Switch(ioScene, content, "MusicToggle", 0);
    settings.MusicImage->Owner().Parent()->GetComponent<lj::Button>()->BindClick(settings,
                                                                                 &SettingsHandler::OnMusicToggle);

    RowCaption(ioScene, content, "TutorialCaption", "TUTORIAL", "tutorial", 1);
    settings.TutorialImage = &Switch(ioScene, content, "TutorialToggle", 1);
    settings.TutorialImage->Owner().Parent()->GetComponent<lj::Button>()->BindClick(settings,
                                                                                    &SettingsHandler::OnTutorialToggle);

    RowCaption(ioScene, content, "LanguageCaption", "LANGUAGE", "language", 2);
    const RowPlace flagAt = Row(2, 45, 75);
    settings.FlagImage = &Portrait(
        Panel(ioScene, content, "Flag", {0.5f, 0.5f}, flagAt.landscape, {100, 66}, palette::kText, kFlagEnglish),
        {0.5f, 0.5f}, flagAt.portrait, {120, 80});
    settings.FlagImage->SetRaycastTarget(false);
    settings.LanguageDropDown = &LanguageChoice(ioScene, content, 2);
    settings.LanguageDropDown->BindValueChanged(settings, &SettingsHandler::OnLanguageDropDown);

    RowCaption(ioScene, content, "ControlsSizeCaption", "CONTROL SIZE", "controls_size", 3);
    lj::Button& size = ChoiceButton(ioScene, content, "ControlsSizeButton", "NORMAL", "controls_normal", 3);
    size.BindClick(touch, &TouchLayoutSettings::OnSizeButton);
    touch.SizeLabel = size.Owner().GetComponentInChildren<lj::Text>();
    RowCaption(ioScene, content, "ControlsOpacityCaption", "CONTROL OPACITY", "controls_opacity", 4);
    lj::Button& opacity = ChoiceButton(ioScene, content, "ControlsOpacityButton", "100%", "", 4);
    opacity.BindClick(touch, &TouchLayoutSettings::OnOpacityButton);
    touch.OpacityLabel = opacity.Owner().GetComponentInChildren<lj::Text>();
    RowCaption(ioScene, content, "LeftHandedCaption", "LEFT-HANDED", "controls_left_handed", 5);
    touch.LeftHandedImage = &Switch(ioScene, content, "LeftHandedToggle", 5);
    touch.LeftHandedImage->Owner().Parent()->GetComponent<lj::Button>()->BindClick(
        touch, &TouchLayoutSettings::OnLeftHandedToggle);

    SideButton(ioScene, content, "InstructionsButton", "HOW TO PLAY", "how_to_play", 0, palette::kButtonSecondary)
        .BindClick(settings, &SettingsHandler::OnInstructionsButton);
    SideButton(ioScene, content, "PrivacyPolicyButton", "PRIVACY POLICY", "privacy_policy", 1,
               palette::kButtonSecondary)
        .BindClick(settings, &SettingsHandler::OnPrivacyPolicy);
    SideButton(ioScene, content, "ResetRankButton", "RESET RANK", "reset_rank", 2, {0.85f, 0.28f, 0.25f, 1.0f})
        .BindClick(settings, &SettingsHandler::OnResetRankButton);
    SideButton(ioScene, content, "SettingsCloseButton", "CLOSE", "close", 3, palette::kButton)
        .BindClick(settings, &SettingsHandler::OnCloseButton);

    settings.HowToPlay = &HowToPlayPanel(ioScene, content, settings);
    return root;
}
