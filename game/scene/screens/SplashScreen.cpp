/*
 * Builds the splash screen as a tree of objects under the "Content" child of the screen template,
 * then hands two of them to a SpalshScreen component on the root. That component drives the bar
 * and the percentage text through the pointers set here, so both must be assigned before it first
 * runs.
 */
#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/screens/SpalshScreen.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"

lj::SceneObject& AuthorSplashScreen(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& root =
        ScreenTemplate(ioScene, "SplashScreen", ScreenAnimations::None, {0.05f, 0.32f, 0.62f, 1.0f});
    lj::SceneObject& content = *root.FindChild("Content");
    Label(ioScene, content, "Title", "LEDGEJET", "", 150, {0.5f, 0.38f}, {0, 0}, {960, 200}, palette::kTitle);
    Label(ioScene, content, "Tagline", "Jump. Thrust. Collect.", "splash_tagline", 48, {0.5f, 0.52f}, {0, 0},
          {960, 80});

    lj::Image& track =
        Panel(ioScene, content, "ProgressBar", {0.5f, 0.72f}, {0, 0}, {800, 36}, {1.0f, 1.0f, 1.0f, 0.25f});
    lj::SceneObject& fill = Fill(ioScene, track.Owner(), "Fill");
    fill.AddComponent<lj::Image>("shape:rounded").SetColor(palette::kButton);
    auto& slider = track.Owner().AddComponent<lj::Slider>();
    // SpalshScreen feeds 1/n for n = 3, 2, 1, 0. The last value is infinite and is clamped to this
    // 3, which it multiplies by 33.3 to show 100%.
    slider.SetRange(0.0f, 3.0f);
    // The bar only displays progress; the player must not drag it.
    slider.SetInteractable(false);
    slider.SetFillRect(fill.GetComponent<lj::RectTransform>());

    lj::Text& percentage = Label(ioScene, content, "Percentage", "", "", 44, {0.5f, 0.80f}, {0, 0}, {400, 70});
    auto& splash = root.AddComponent<SpalshScreen>();
    splash.t_Percnetage = &percentage;
    splash.MySlider = &slider;
    return root;
}
