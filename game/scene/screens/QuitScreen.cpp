/*
 * Builds the quit prompt and returns its root, which is raised to the prompt layer.
 * QuitScreenHandler lives on that root and receives both answers, so it is added before the
 * buttons that bind to it.
 */
#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/screens/QuitScreenHandler.h"
#include "ui/Button.h"

lj::SceneObject& AuthorQuitScreen(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, "QuitGameScreen", ScreenAnimations::ScaleScreen, palette::kDim);
    lj::SceneObject& content = *root.FindChild("Content");
    auto& quit = root.AddComponent<QuitScreenHandler>();
    RaiseToPromptLayer(root);

    Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, {900, 580}, palette::kPanel);
    Label(ioScene, content, "Title", "DO YOU WANT TO QUIT?", "quit_question", 64, {0.5f, 0.5f}, {0, -190}, {840, 100},
          palette::kTitle);
    Label(ioScene, content, "Question", "Your progress is saved.", "quit_progress_saved", 38, {0.5f, 0.5f}, {0, -80},
          {840, 70});
    // Centres at -190 and 190 with a width of 330 leave 50 between the two buttons. YES takes the
    // secondary colour, which leaves NO with the default one.
    MakeButton(ioScene, content, "QuitYesButton", "YES", "yes", {0.5f, 0.5f}, {-190, 140}, {330, 150},
               palette::kButtonSecondary)
        .BindClick(quit, &QuitScreenHandler::OnYesButton);
    MakeButton(ioScene, content, "QuitNoButton", "NO", "no", {0.5f, 0.5f}, {190, 140}, {330, 150})
        .BindClick(quit, &QuitScreenHandler::OnNoButton);
    return root;
}
