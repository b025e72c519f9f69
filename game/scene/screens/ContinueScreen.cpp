/*
 * Builds the screen that offers a rewarded continuation, with two panels under one "Content"
 * object: one to resume a failed run and one to double the coins of a passed level. Each panel
 * gets its own countdown ring, and the resume panel also gets two alternative rows of buttons. A
 * single ContinueScreenHandler on the root receives the clicks of both panels. Its pointers to the
 * panels, rows, rings and numbers are filled in last, once the objects they point to exist.
 */
#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/results/ContinueScreenHandler.h"
#include "game/screens/GameScreen.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

// Hands back the two parts of a ring that change while it runs. They are plain pointers to
// components living on scene objects, so nothing here frees them.
struct Countdown {
    lj::Image* fill;
    lj::Text* number;
};

// A ring that fills as the seconds run out, with the number in its middle.
Countdown AuthorCountdown(lj::Scene& ioScene, lj::SceneObject& ioPanel) {
    using namespace ui;
    lj::Image& track = Panel(ioScene, ioPanel, "TimerRing", {0.5f, 0.5f}, {0, 0}, {200, 200}, {1.0f, 1.0f, 1.0f, 0.18f},
                             "shape:circle");
    // Track, fill and number are decoration, so the images are kept from catching pointer input.
    track.SetRaycastTarget(false);
    lj::SceneObject& fillObject = Fill(ioScene, track.Owner(), "Fill");
    auto& fill = fillObject.AddComponent<lj::Image>("shape:circle");
    fill.SetColor(palette::kButton);
    fill.SetFillMethod(lj::Image::FillMethod::Radial);
    // Starts empty; the handler receives this image and can raise the amount as time passes.
    fill.SetFillAmount(0.0f);
    fill.SetRaycastTarget(false);
    lj::Text& number = Label(ioScene, track.Owner(), "Timer", "", "", 96, {0.5f, 0.5f}, {0, 0}, {180, 120});
    return {&fill, &number};
}

// Shared shell of both panels. The title takes 50 to 160 from the top and the hint starts at 170,
// which leaves the middle for the ring and the bottom for buttons added by the caller.
lj::SceneObject& AuthorPanel(lj::Scene& ioScene, lj::SceneObject& ioContent, const char* inName, const char* inTitle,
                             const char* inTitleKey, const char* inHint, const char* inHintKey) {
    using namespace ui;
    lj::SceneObject& panel =
        Panel(ioScene, ioContent, inName, {0.5f, 0.5f}, {0, 0}, {960, 820}, palette::kPanel).Owner();
    Label(ioScene, panel, "Title", inTitle, inTitleKey, 72, {0.5f, 0.0f}, {0, 50}, {900, 110}, palette::kTitle);
    Label(ioScene, panel, "Hint", inHint, inHintKey, 36, {0.5f, 0.0f}, {0, 170}, {900, 100});
    return panel;
}

} // namespace

lj::SceneObject& AuthorContinueScreen(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, "ContinueScreen", ScreenAnimations::ScaleScreen, palette::kDim);
    // Dereferenced unchecked, so the template must supply a child with exactly this name.
    lj::SceneObject& content = *root.FindChild("Content");
    auto& offer = root.AddComponent<ContinueScreenHandler>();
    offer.CountdownTime = 10.0f;

    // After a failed run: a video or a heart takes the run on from the last ledge.
    lj::SceneObject& resume = AuthorPanel(ioScene, content, "ContinuePanel", "CONTINUE?", "continue_title",
                                          "PICK UP FROM THE LAST LEDGE YOU STOOD ON", "continue_hint");
    const Countdown resumeCountdown = AuthorCountdown(ioScene, resume);
    // Two rows of choices, of which the handler shows one: with a heart in stock, the video, the
    // heart and a way to decline; without, the video and a way to decline.
    const auto choices = [&](const char* inName) -> lj::SceneObject& {
        return Element(ioScene, resume, inName, {0.5f, 1.0f}, {0, -60}, {900, 150});
    };
    // Both rows need the same way out, so each decline button gets two bindings: the handler's
    // reaction and the closing of the screen. The GameScreen is expected on the root already.
    const auto decline = [&](lj::SceneObject& ioRow, lj::Vec2 inPosition, lj::Vec2 inSize) {
        lj::Button& button = MakeButton(ioScene, ioRow, "ReturnButton", "NO THANKS", "no_thanks", {0.5f, 0.5f},
                                        inPosition, inSize, palette::kButtonSecondary);
        button.BindClick(offer, &ContinueScreenHandler::OnReturnButton);
        button.BindClick(*root.GetComponent<GameScreen>(), &GameScreen::DeactivateMe);
    };
    // Three buttons of 290 at -305, 0 and 305 fill the row's 900 from -450 to 450, with gaps of
    // 15.
    lj::SceneObject& withHeart = choices("HeartChoices");
    MakeButton(ioScene, withHeart, "ContinueButton", "WATCH VIDEO", "watch_video", {0.5f, 0.5f}, {-305, 0}, {290, 150})
        .BindClick(offer, &ContinueScreenHandler::OnContinueButton);
    MakeButton(ioScene, withHeart, "HeartButton", "USE A HEART", "use_heart", {0.5f, 0.5f}, {0, 0}, {290, 150},
               palette::kButtonSecondary)
        .BindClick(offer, &ContinueScreenHandler::OnHeartButton);
    decline(withHeart, {305, 0}, {290, 150});
    // Two buttons of 440 at -230 and 230 span the same 900 with a gap of 20. This row lies exactly
    // over the other one.
    lj::SceneObject& withoutHeart = choices("VideoChoices");
    MakeButton(ioScene, withoutHeart, "ContinueButton", "WATCH VIDEO", "watch_video", {0.5f, 0.5f}, {-230, 0},
               {440, 150})
        .BindClick(offer, &ContinueScreenHandler::OnContinueButton);
    decline(withoutHeart, {230, 0}, {440, 150});

    // After a passed level with coins: a video banks them twice over.
    lj::SceneObject& twice =
        AuthorPanel(ioScene, content, "DoubleCoinsPanel", "DOUBLE YOUR COINS!", "double_coins_title",
                    "WATCH A VIDEO TO BANK TWICE THE COINS OF THIS RUN", "double_coins_hint");
    const Countdown twiceCountdown = AuthorCountdown(ioScene, twice);
    MakeButton(ioScene, twice, "DoubleCoinButton", "WATCH VIDEO", "watch_video", {0.5f, 1.0f}, {0, -60}, {520, 150})
        .BindClick(offer, &ContinueScreenHandler::OnDoubleCoinButton);

    // LifeButton and ReturnButton receive whole rows, not single buttons, so switching either one
    // switches all the choices in it.
    offer.ContinueScreen = &resume;
    offer.DoubleCoinsScreen = &twice;
    offer.LifeButton = &withHeart;
    offer.ReturnButton = &withoutHeart;
    // The first text and filler belong to the resume panel, the second ones to the coins panel;
    // crossing them would drive the ring of the wrong panel.
    offer.TimerText = resumeCountdown.number;
    offer.TimerText2 = twiceCountdown.number;
    offer.FillerImage1 = resumeCountdown.fill;
    offer.FillerImage2 = twiceCountdown.fill;
    return root;
}
