/*
 * Builds interface elements as scene objects with a RectTransform and the components that draw or
 * react. The builders stack: Element places a rectangle, Panel adds an image to it, Label adds
 * text, and MakeButton puts a Button on a Panel and a Label inside. Most return the component they
 * made, and its Owner() leads back to the object for further changes. ScreenTemplate makes the
 * hidden root and content area that such elements can fill.
 */
#include "UiAuthoring.h"

#include "core/Scene.h"

#include "game/audio/ButtonClickSfx.h"
#include "game/screens/GameScreen.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include <algorithm>

namespace ui {

lj::Canvas& ScaleLikeThePhone(lj::Canvas& ioCanvas) {
    ioCanvas.SetMatchShortSide(true);
    ioCanvas.SetSmallestTouchUnits(kSmallestTouch);
    ioCanvas.SetMinShortSideUnits(kNarrowestLayout);
    return ioCanvas;
}

// Gives the screen root a canvas of its own, scaled like the others. Overriding the sorting lets
// kPromptLayer count instead of the order of the canvas it sits under.
void RaiseToPromptLayer(lj::SceneObject& ioScreenRoot) {
    auto& canvas = ioScreenRoot.AddComponent<lj::Canvas>();
    ScaleLikeThePhone(canvas);
    canvas.SetOverrideSorting(true);
    canvas.SetSortOrder(kPromptLayer);
}

lj::SceneObject& ScreenTemplate(lj::Scene& ioScene, const char* inName, ScreenAnimations inAnimation,
                                const lj::Vec4& inBackdrop) {
    lj::SceneObject& root = ioScene.CreateTemplate(inName);
    root.SetActive(false);
    root.AddComponent<lj::RectTransform>().Stretch();
    root.AddComponent<lj::Image>("").SetColor(inBackdrop);

    // The content is what the entrance animation moves or scales; the backdrop stays put.
    lj::SceneObject& content = Fill(ioScene, root, "Content");
    // Only the content keeps to the safe area; the backdrop on the root still covers the full
    // canvas.
    content.GetComponent<lj::RectTransform>()->SetFitsSafeArea(true);
    auto& screen = root.AddComponent<GameScreen>();
    screen.MyAnimationType = inAnimation;
    screen.MyRect = content.GetComponent<lj::RectTransform>();
    screen.TimeToAnimate = 0.35f;
    // An animation type other than these two leaves the start, end and easing at GameScreen's own
    // defaults.
    if (inAnimation == ScreenAnimations::ScaleScreen) {
        screen.StartingValue = lj::Vec3(0.6f, 0.6f, 1.0f);
        screen.EndingValue = lj::Vec3(1.0f);
        // OutBack overshoots, so the content grows slightly past full size before settling at 1.
        screen.MyTweenType = lj::Ease::OutBack;
    } else if (inAnimation == ScreenAnimations::MoveScreen) {
        // From well below the screen (screen pixels, y down) up to its place.
        screen.StartingValue = lj::Vec3(960.0f, 2400.0f, 0.0f);
        screen.EndingValue = lj::Vec3(0.0f);
        screen.MyTweenType = lj::Ease::OutCubic;
    }
    return root;
}

lj::SceneObject& Element(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, lj::Vec2 inAnchor,
                         lj::Vec2 inPosition, lj::Vec2 inSize) {
    lj::SceneObject& element = ioScene.CreateObject(inName, &ioParent);
    element.AddComponent<lj::RectTransform>().Place(inAnchor, inPosition, inSize);
    return element;
}

lj::SceneObject& Fill(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName) {
    lj::SceneObject& element = ioScene.CreateObject(inName, &ioParent);
    element.AddComponent<lj::RectTransform>().Stretch();
    return element;
}

// The element must already have a RectTransform, as everything made by Element or Fill does; the
// result is used unchecked.
lj::SceneObject& Portrait(lj::SceneObject& ioElement, lj::Vec2 inAnchor, lj::Vec2 inPosition, lj::Vec2 inSize) {
    ioElement.GetComponent<lj::RectTransform>()->PlacePortrait(inAnchor, inPosition, inSize);
    return ioElement;
}

lj::Image& Panel(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, lj::Vec2 inAnchor,
                 lj::Vec2 inPosition, lj::Vec2 inSize, const lj::Vec4& inColor, std::string inSprite) {
    lj::SceneObject& element = Element(ioScene, ioParent, inName, inAnchor, inPosition, inSize);
    auto& image = element.AddComponent<lj::Image>(std::move(inSprite));
    image.SetColor(inColor);
    return image;
}

lj::Text& Label(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, std::string_view inText,
                std::string inPhraseKey, float inFontSize, lj::Vec2 inAnchor, lj::Vec2 inPosition, lj::Vec2 inSize,
                const lj::Vec4& inColor) {
    lj::SceneObject& element = Element(ioScene, ioParent, inName, inAnchor, inPosition, inSize);
    auto& text = element.AddComponent<lj::Text>(inText);
    text.SetFontSize(inFontSize);
    text.SetColor(inColor);
    // Text takes no touches, so a press on a button's label reaches the button's face behind it.
    text.SetRaycastTarget(false);
    if (!inPhraseKey.empty()) text.SetPhraseKey(std::move(inPhraseKey));
    return text;
}

lj::Button& MakeButton(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, std::string_view inLabel,
                       std::string inPhraseKey, lj::Vec2 inAnchor, lj::Vec2 inPosition, lj::Vec2 inSize,
                       const lj::Vec4& inColor) {
    // Image, Button and click sound share one object, so placing that object again moves the whole
    // button.
    lj::Image& face = Panel(ioScene, ioParent, inName, inAnchor, inPosition, inSize, inColor, "shape:rounded");
    lj::SceneObject& object = face.Owner();
    auto& button = object.AddComponent<lj::Button>();
    object.AddComponent<ButtonClickSfx>();
    // The font is 0.42 of the button's height, at most 56: a height of 74 gives about 31, while
    // 150 would give 63 and is capped. With neither text nor key there is no "Label" child to
    // find.
    if (!inLabel.empty() || !inPhraseKey.empty()) {
        // Stretched inside the face with a margin, so it follows the face in either orientation.
        lj::Text& label = Label(ioScene, object, "Label", inLabel, std::move(inPhraseKey),
                                std::min(inSize.y * 0.42f, 56.0f), {0.5f, 0.5f}, {0, 0}, inSize);
        // Stretching replaces the centred placement given to Label. The negative delta makes the
        // text area smaller than the face: a 290 x 74 button leaves 266 x 62.
        label.Owner().GetComponent<lj::RectTransform>()->Stretch().SetSizeDelta({-24.0f, -12.0f});
    }
    return button;
}

} // namespace ui
