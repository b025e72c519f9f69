#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/feedback/BoxPointer.h"
#include "game/feedback/PauseOverlay.h"
#include "game/feedback/RunFeedback.h"
#include "game/tutorial/TutorialHints.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

// Above the screens and the touch controls: the cues must never be hidden by what they point past.
constexpr int kCueSortOrder = 3;
const lj::Vec4 kPointerColor{1.0f, 0.84f, 0.15f, 1.0f};

// Nothing here but the pause sign takes a finger: the controls beneath must keep working.
void PassFingers(lj::SceneObject& ioRoot) {
    if (auto* image = ioRoot.GetComponent<lj::Image>()) image->SetRaycastTarget(false);
    if (auto* text = ioRoot.GetComponent<lj::Text>()) text->SetRaycastTarget(false);
    for (lj::Transform* child : ioRoot.GetTransform().Children()) PassFingers(child->Object());
}

void AuthorBoxPointer(lj::Scene& ioScene, lj::SceneObject& ioCanvas) {
    using namespace ui;
    auto& pointer = ioCanvas.AddComponent<BoxPointer>();
    lj::SceneObject& marker = Element(ioScene, ioCanvas, "BoxPointer", {0.5f, 0.5f}, {0, 0}, {150, 150});
    marker.SetActive(false);
    Panel(ioScene, marker, "Badge", {0.5f, 0.5f}, {0, -38}, {150, 54}, {0.06f, 0.10f, 0.22f, 0.8f}, "shape:pill");
    Label(ioScene, marker, "Caption", "BOX", "pointer_box", 26, {0.5f, 0.5f}, {0, -50}, {150, 30}, kPointerColor);
    pointer.Distance =
        &Label(ioScene, marker, "Distance", "", "", 24, {0.5f, 0.5f}, {0, -25}, {150, 30}, palette::kText);
    pointer.Arrow = &Label(ioScene, marker, "Arrow", "\u25BC", "", 64, {0.5f, 0.5f}, {0, 30}, {150, 80}, kPointerColor);
    pointer.Marker = &marker;
}

void AuthorNotice(lj::Scene& ioScene, lj::SceneObject& ioCanvas) {
    using namespace ui;
    auto& feedback = ioCanvas.AddComponent<RunFeedback>();
    // Near the top in the middle, where the eye goes after a pickup; in portrait the
    // HUD has two rows and the minimap under them, so the notice goes below both.
    lj::Image& panel =
        Panel(ioScene, ioCanvas, "RunNotice", {0.5f, 0.0f}, {0, 310}, {1000, 84}, palette::kPanel, "shape:pill");
    Portrait(panel, {0.5f, 0.0f}, {0, 600}, {1000, 84});
    feedback.NoticeText =
        &Label(ioScene, panel.Owner(), "Text", "", "", 36, {0.5f, 0.5f}, {0, 0}, {960, 70}, palette::kTitle);
    feedback.Notice = &panel.Owner();
}

void AuthorHint(lj::Scene& ioScene, lj::SceneObject& ioCanvas) {
    using namespace ui;
    auto& hints = ioCanvas.AddComponent<TutorialHints>();
    // Under the HUD's left column, across from the minimap, in landscape: the top middle is where
    // the ledges ahead, the box and its marker are, and the bottom middle is the ground the
    // character comes down on. In portrait under the HUD's rows, left of the minimap: the middle
    // of a tall screen is where the character flies.
    lj::SceneObject& area = Fill(ioScene, ioCanvas, "HintArea");
    area.GetComponent<lj::RectTransform>()->SetFitsSafeArea(true);
    lj::Image& panel =
        Panel(ioScene, area, "TutorialHint", {0.0f, 0.0f}, {20, 380}, {360, 300}, {0.06f, 0.10f, 0.22f, 0.82f});
    Portrait(panel, {0.0f, 0.0f}, {30, 285}, {680, 170});
    lj::SceneObject& text =
        Label(ioScene, panel.Owner(), "Text", "", "hint_steer", 34, {0.5f, 0.5f}, {0, 0}, {330, 280}).Owner();
    Portrait(text, {0.5f, 0.5f}, {0, 0}, {640, 160});
    hints.HintText = text.GetComponent<lj::Text>();
    hints.Panel = &panel.Owner();
}

void AuthorPauseSign(lj::Scene& ioScene, lj::SceneObject& ioCanvas) {
    using namespace ui;
    auto& pause = ioCanvas.AddComponent<PauseOverlay>();
    lj::Image& dim = Panel(ioScene, ioCanvas, "PauseOverlay", {0.5f, 0.5f}, {0, 0}, {0, 0}, palette::kDim, "");
    dim.Owner().GetComponent<lj::RectTransform>()->Stretch();
    dim.Owner().SetActive(false);
    Panel(ioScene, dim.Owner(), "Card", {0.5f, 0.5f}, {0, 0}, {760, 260}, palette::kPanel);
    pause.Title = &Label(ioScene, dim.Owner(), "Title", "PAUSED", "paused", 84, {0.5f, 0.5f}, {0, 0}, {720, 120},
                         palette::kTitle);
    pause.Overlay = &dim.Owner();
}

} // namespace

void AuthorRunCues(lj::Scene& ioScene) {
    lj::SceneObject& canvas = ioScene.CreateObject("RunCues");
    canvas.AddComponent<lj::RectTransform>().Stretch();
    // Scaled as the HUD is, so a cue placed beside its readouts stays beside them on every screen.
    ui::ScaleLikeThePhone(canvas.AddComponent<lj::Canvas>()).SetSortOrder(kCueSortOrder);
    AuthorNotice(ioScene, canvas);
    AuthorHint(ioScene, canvas);
    // Drawn after the hint and the notice: the way to the box is never hidden behind a text.
    AuthorBoxPointer(ioScene, canvas);
    PassFingers(canvas);
    AuthorPauseSign(ioScene, canvas);
}
