/*
 * Builds the card that states a mission's goal and returns its root. The title and hint are fixed
 * text, while the box, coin and difficulty lines start empty and are handed to
 * ObjectiveScreenHandler as pointers. The handler sits on the root and also takes the close
 * button's click.
 */
#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/results/ObjectiveScreenHandler.h"
#include "ui/Button.h"
#include "ui/Text.h"

lj::SceneObject& AuthorObjectiveScreen(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, "ObjectiveScreen", ScreenAnimations::ScaleScreen, palette::kDim);
    lj::SceneObject& content = *root.FindChild("Content");
    auto& objective = root.AddComponent<ObjectiveScreenHandler>();

    // Everything on the card is placed from its centre with negative y upwards, so a 780 high card
    // spans -390 to 390.
    Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, {960, 780}, palette::kPanel);
    Label(ioScene, content, "Title", "OBJECTIVE", "objective_title", 72, {0.5f, 0.5f}, {0, -285}, {900, 110},
          palette::kTitle);
    Label(ioScene, content, "Hint", "COLLECT EVERY BOX TO PASS THE MISSION", "objective_hint", 34, {0.5f, 0.5f},
          {0, -185}, {900, 90});
    // Written by the handler each time the screen is shown.
    objective.T_Boxes = &Label(ioScene, content, "Boxes", "", "", 56, {0.5f, 0.5f}, {0, -85}, {900, 80});
    objective.T_Coins = &Label(ioScene, content, "Coins", "", "", 44, {0.5f, 0.5f}, {0, 5}, {900, 70});
    // This line uses the title colour, unlike the two above it.
    objective.T_Difficulty =
        &Label(ioScene, content, "Difficulty", "", "", 40, {0.5f, 0.5f}, {0, 85}, {900, 70}, palette::kTitle);
    MakeButton(ioScene, content, "ObjectiveCloseButton", "GO!", "go", {0.5f, 0.5f}, {0, 250}, {420, 150})
        .BindClick(objective, &ObjectiveScreenHandler::OnCloseButton);
    return root;
}
