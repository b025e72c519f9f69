/*
 * Builds the full-screen advert out of scene objects and keeps its texts up to date. Show creates
 * the tree if there is none, fills in the texts and makes it visible; after that the network
 * drives it through SetSecondsLeft, SetFinished and Hide, while the buttons call back into the
 * network. Two shared pointer cells cover differing lifetimes: the buttons look up the network
 * through one, and the scene's removal listener looks up this overlay through the other.
 */
#include "LocalAdOverlay.h"

#include "LocalAdNetwork.h"

#include "core/Scene.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <fmt/format.h>

namespace lj {

namespace {

const Vec4 kBackground{0.07f, 0.09f, 0.15f, 0.97f};
const Vec4 kButton{0.92f, 0.93f, 0.96f, 1.0f};
const Vec4 kAccent{0.98f, 0.76f, 0.2f, 1.0f};
const Vec4 kLight{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kDark{0.1f, 0.1f, 0.14f, 1.0f};

// Adds a text as a child of inParent, stretched over it, so a button's label follows the button's
// own rectangle.
Text& AddLabel(Scene& ioScene, SceneObject& inParent, const char* inName, const char* inText, float inSize,
               const Vec4& inColor) {
    SceneObject& object = ioScene.CreateObject(inName, &inParent);
    object.AddComponent<RectTransform>().Stretch();
    Text& text = object.AddComponent<Text>(inText);
    text.SetFontSize(inSize);
    text.SetColor(inColor);
    return text;
}

} // namespace

LocalAdOverlay::LocalAdOverlay(Scene& ioScene, std::shared_ptr<LocalAdNetwork*> inNetwork)
    : m_scene(ioScene), m_network(std::move(inNetwork)), m_self(std::make_shared<LocalAdOverlay*>(this)) {}

// The removal listener added in Build is still registered with the scene; an empty cell makes it
// do nothing from here on.
LocalAdOverlay::~LocalAdOverlay() { *m_self = nullptr; }

void LocalAdOverlay::Build() {
    SceneObject& root = m_scene.CreateObject(kRootName);
    root.SetSurvivesLoad();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortOrder(kSortOrder);
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Image>().SetColor(kBackground);

    SceneObject& title = m_scene.CreateObject("Title", &root);
    title.AddComponent<RectTransform>().Place({0.5f, 0.3f}, {0.0f, 0.0f}, {1400.0f, 160.0f});
    m_title = &title.AddComponent<Text>("Advert");
    m_title->SetFontSize(96.0f);
    m_title->SetColor(kLight);

    SceneObject& countdown = m_scene.CreateObject(kCountdownName, &root);
    countdown.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.0f, 0.0f}, {1400.0f, 120.0f});
    m_countdown = &countdown.AddComponent<Text>();
    m_countdown->SetFontSize(64.0f);
    m_countdown->SetColor(kAccent);

    auto addButton = [&](const char* inName, const char* inLabel, const Vec2& inAnchor, const Vec2& inPosition,
                         const Vec2& inSize, auto inAction) {
        SceneObject& object = m_scene.CreateObject(inName, &root);
        object.AddComponent<RectTransform>().Place(inAnchor, inPosition, inSize);
        object.AddComponent<Image>().SetColor(kButton);
        // Holds a copy of the shared cell, not a network pointer, so whether the network still
        // exists is checked at the moment of the press.
        object.AddComponent<Button>().onClick.AddListener([network = m_network, inAction] {
            if (LocalAdNetwork* live = *network) inAction(*live);
        });
        AddLabel(m_scene, object, "Label", inLabel, 48.0f, kDark);
    };
    addButton(kCloseButtonName, "Close", {1.0f, 0.0f}, {-150.0f, 90.0f}, {240.0f, 120.0f},
              [](LocalAdNetwork& ioNetwork) { ioNetwork.CloseShowingAd(); });
    addButton(kLearnMoreButtonName, "Learn more", {0.5f, 0.78f}, {0.0f, 0.0f}, {520.0f, 130.0f},
              [](LocalAdNetwork& ioNetwork) { ioNetwork.ClickShowingAd(); });

    m_root = &root;
    // Someone else may remove the overlay (a test tearing down, a tool): build it again next time.
    m_scene.ObjectRemoved.AddListener([self = m_self](SceneObject& inObject) {
        LocalAdOverlay* overlay = *self;
        // The event reports other objects too, so only the current root counts. All three pointers
        // are cleared together because the texts belong to the removed tree; a null root makes the
        // next Show build again, and a null countdown turns updates into no-ops until then.
        if (overlay != nullptr && &inObject == overlay->m_root) {
            overlay->m_root = nullptr;
            overlay->m_title = nullptr;
            overlay->m_countdown = nullptr;
        }
    });
}

void LocalAdOverlay::Show(LocalAdFormat inFormat, int inSecondsLeft) {
    // The second test covers a root that has been removed while m_root still points to it.
    if (m_root == nullptr || m_root->IsRemoved()) Build();
    // Has to be set before WriteCountdown, which picks its wording by the format.
    m_format = inFormat;
    m_title->SetText(inFormat == LocalAdFormat::RewardedVideo ? "Rewarded video" : "Advert");
    WriteCountdown(inSecondsLeft);
    // Made active last, so the advert appears with its new texts and not those of the previous
    // one.
    m_root->SetActive(true);
}

void LocalAdOverlay::SetSecondsLeft(int inSecondsLeft) {
    if (m_countdown != nullptr) WriteCountdown(inSecondsLeft);
}

// The final wording stays until the next Show, because the network sends no more seconds once the
// countdown is done.
void LocalAdOverlay::SetFinished() {
    if (m_countdown == nullptr) return;
    m_countdown->SetText(m_format == LocalAdFormat::RewardedVideo ? "Reward earned" : "Advert over");
}

// Only deactivates the tree, so the next Show can use it again. The root is null before the first
// show and after an outside removal.
void LocalAdOverlay::Hide() {
    if (m_root != nullptr) m_root->SetActive(false);
}

void LocalAdOverlay::WriteCountdown(int inSecondsLeft) {
    // Once a second: a small fixed buffer, and the text keeps its storage.
    char line[64];
    // The pattern is chosen while running, so fmt::runtime is needed to pass it without a
    // compile-time format check.
    const char* pattern = m_format == LocalAdFormat::RewardedVideo ? "Reward in {}" : "Advert ends in {}";
    // Writes at most 63 characters and adds no terminator, so the length comes from the returned
    // end: "Advert ends in 3" gives 16.
    const auto end = fmt::format_to_n(line, sizeof(line) - 1, fmt::runtime(pattern), inSecondsLeft).out;
    m_countdown->SetText(std::string_view(line, static_cast<size_t>(end - line)));
}

} // namespace lj
