#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/screens/NotifierHandler.h"
#include "ui/Button.h"
#include "ui/Text.h"

lj::SceneObject& AuthorNotifierScreen(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, "Notifier", ScreenAnimations::ScaleScreen, palette::kDim);
    lj::SceneObject& content = *root.FindChild("Content");
    auto& notifier = root.AddComponent<NotifierHandler>();
    RaiseToPromptLayer(root);

    // As wide as a portrait phone allows; a long message wraps onto more lines.
    Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, {960, 640}, palette::kPanel);
    Label(ioScene, content, "Title", "NOTICE", "notice_title", 60, {0.5f, 0.5f}, {0, -230}, {900, 90}, palette::kTitle);
    // The message is the game's own text, shown as given: no phrase key.
    notifier.Details = &Label(ioScene, content, "Details", "", "", 40, {0.5f, 0.5f}, {0, -40}, {900, 220});
    MakeButton(ioScene, content, "NotifierCloseButton", "OK", "ok", {0.5f, 0.5f}, {0, 200}, {320, 150})
        .BindClick(notifier, &NotifierHandler::DeactivateME);
    return root;
}
