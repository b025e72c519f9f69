/*
 * Builds the playback panel: a canvas holding ReplayPanel, a full-size transparent image over it,
 * and on that a column with two texts and four buttons. ReplayPanel receives pointers to the parts
 * it may change, and each button's click is bound to one of its methods. Texts and buttons are
 * siblings of the column, so moving it means moving them too.
 */
#include "ReplayControls.h"

#include "UiAuthoring.h"

#include "core/Scene.h"
#include "game/results/ReplayPanel.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

void AuthorReplayControls(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& canvasObject = ioScene.CreateObject("ReplayCanvas");
    canvasObject.AddComponent<lj::RectTransform>().Stretch();
    // The game's own layers end at kPromptLayer, which is 3, so even a prompt sorts below this
    // canvas.
    canvasObject.AddComponent<lj::Canvas>().SetSortOrder(50);
    auto& controls = canvasObject.AddComponent<ReplayPanel>();

    // Clear, but it takes every finger: nothing of the recorded run can be pressed.
    lj::SceneObject& panel = Fill(ioScene, canvasObject, "ReplayPanel");
    panel.AddComponent<lj::Image>("").SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    controls.Panel = &panel;

    // A column at the left edge, between the HUD and the stick, clear of every screen's card.
    // Placed by its top-left corner, as everything anchored there.
    const lj::Vec2 corner{0.0f, 0.0f};
    Panel(ioScene, panel, "Column", corner, {30, 180}, {330, 452}, palette::kPanel);
    controls.Status = &Label(ioScene, panel, "Status", "", "", 30, corner, {40, 192}, {310, 44}, palette::kTitle);
    controls.Detail = &Label(ioScene, panel, "Detail", "", "", 26, corner, {40, 236}, {310, 40});
    // The buttons start 84 apart and are 74 high; the last ends at 540 + 74 = 614, within the
    // column's bottom edge at 180 + 452 = 632.
    const lj::Vec2 size{290, 74};
    lj::Button& pause =
        MakeButton(ioScene, panel, "ReplayPauseButton", "PAUSE", "pause", corner, {50, 288}, size, palette::kButton);
    pause.BindClick(controls, &ReplayPanel::OnPauseButton);
    // MakeButton adds the "Label" child only when it gets a label or a phrase key, so this lookup
    // depends on the text passed above.
    controls.PauseLabel = pause.Owner().FindChild("Label")->GetComponent<lj::Text>();
    controls.PauseButton = &pause.Owner();
    lj::Button& speed =
        MakeButton(ioScene, panel, "ReplaySpeedButton", "1X", "", corner, {50, 372}, size, palette::kButtonSecondary);
    speed.BindClick(controls, &ReplayPanel::OnSpeedButton);
    controls.SpeedLabel = speed.Owner().FindChild("Label")->GetComponent<lj::Text>();
    controls.SpeedButton = &speed.Owner();
    MakeButton(ioScene, panel, "ReplayRestartButton", "AGAIN", "restart", corner, {50, 456}, size,
               palette::kButtonSecondary)
        .BindClick(controls, &ReplayPanel::OnRestartButton);
    MakeButton(ioScene, panel, "ReplayBackButton", "BACK", "back", corner, {50, 540}, size, palette::kButtonSecondary)
        .BindClick(controls, &ReplayPanel::OnBackButton);
}
