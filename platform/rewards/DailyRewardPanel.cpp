/*
 * Builds the daily-reward panel as a tree of scene objects and keeps what it shows in step with
 * the calendar. Create lays out the shade, the card with one cell a day, the two buttons and the
 * hidden pop-up, and leaves pointers to the parts that change in the panel. OnFirstRun then makes
 * the model from the calendar and writes the fixed texts, after which OnShow and OnFrame poll the
 * model and call Redraw only when it reports a change. The per-day vectors run in parallel: slot i
 * belongs to day i + 1 in each of them. A click on the claim button goes to the model and is
 * followed by a redraw.
 */
#include "DailyRewardPanel.h"

#include "DailyRewardCalendar.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace lj {

namespace {

// The game's interface look: a dark blue card on a dark shade, warm buttons, gold titles.
const Vec4 kShade{0.0f, 0.0f, 0.0f, 0.78f};
const Vec4 kCard{0.06f, 0.10f, 0.22f, 1.0f};
const Vec4 kCell{0.14f, 0.20f, 0.34f, 1.0f};
const Vec4 kClaimedCell{0.10f, 0.34f, 0.30f, 1.0f};
const Vec4 kTodayGlow{1.0f, 0.86f, 0.30f, 1.0f};
const Vec4 kButton{0.98f, 0.67f, 0.16f, 1.0f};
const Vec4 kLight{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kTitle{1.0f, 0.86f, 0.30f, 1.0f};
const Vec4 kCheck{0.55f, 1.0f, 0.62f, 1.0f};
constexpr const char* kRounded = "shape:rounded";
// Cells per row: one row of seven in landscape, rows of four in portrait.
constexpr int kCellsPerRow = 7;
// Also sets the portrait height of the card and of its cell container, through the row count
// worked out in Create.
constexpr int kPortraitCellsPerRow = 4;
// Seven cells with six gaps make 7 * 240 - 20 = 1660, the landscape width of the container, and
// four make 940, its portrait width. The glow reaches 14 beyond its cell on each side, less than
// the gap of 20, so it stays clear of the neighbouring cells.
constexpr float kCellWidth = 220.0f, kCellHeight = 280.0f, kGap = 20.0f, kGlow = 14.0f;

SceneObject& AddElement(Scene& ioScene, SceneObject& inParent, const char* inName, const Vec2& inAnchor,
                        const Vec2& inPosition, const Vec2& inSize) {
    SceneObject& object = ioScene.CreateObject(inName, &inParent);
    object.AddComponent<RectTransform>().Place(inAnchor, inPosition, inSize);
    return object;
}

// Gives an element a second placement for portrait. The object must already have its
// RectTransform, as those from AddElement do, because the pointer is used unchecked.
void Portrait(SceneObject& ioObject, const Vec2& inAnchor, const Vec2& inPosition, const Vec2& inSize) {
    ioObject.GetComponent<RectTransform>()->PlacePortrait(inAnchor, inPosition, inSize);
}

Text& AddText(Scene& ioScene, SceneObject& inParent, const char* inName, const Vec2& inAnchor, const Vec2& inPosition,
              const Vec2& inSize, float inFontSize, const Vec4& inColor) {
    Text& text = AddElement(ioScene, inParent, inName, inAnchor, inPosition, inSize).AddComponent<Text>();
    text.SetFontSize(inFontSize);
    text.SetColor(inColor);
    return text;
}

// The label is a child inset by 24 by 12 in all, so a button of 420 by 150 leaves its text 396 by
// 138. The caller binds the click itself.
SceneObject& AddButton(Scene& ioScene, SceneObject& inParent, const char* inName, const char* inLabel,
                       const Vec2& inAnchor, const Vec2& inPosition, const Vec2& inSize) {
    SceneObject& object = AddElement(ioScene, inParent, inName, inAnchor, inPosition, inSize);
    object.AddComponent<Image>(kRounded).SetColor(kButton);
    object.AddComponent<Button>();
    AddText(ioScene, object, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, inSize - Vec2(24.0f, 12.0f), 56.0f, kLight)
        .SetText(inLabel);
    return object;
}

// Where day inIndex (from 0) of inCount sits in its container, centred, inPerRow to a row.
Vec2 CellPosition(int inIndex, int inCount, int inPerRow) {
    // Rounds up, so a part-filled row counts. With 7 days at 4 to a row there are (7 + 3) / 4 = 2
    // rows; index 5 falls in row 1, column 1.
    const int rows = (inCount + inPerRow - 1) / inPerRow;
    const int row = inIndex / inPerRow, column = inIndex % inPerRow;
    // The last row may be short and is centred on its own count. For index 5 of 7 it holds 3
    // cells, so x is (1 - 1) * 240 = 0 and y is (1 - 0.5) * 300 = 150.
    const int inRow = std::min(inPerRow, inCount - row * inPerRow);
    return {(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * (kCellWidth + kGap),
            (static_cast<float>(row) - static_cast<float>(rows - 1) * 0.5f) * (kCellHeight + kGap)};
}

} // namespace

DailyRewardPanel& DailyRewardPanel::Create(Scene& ioScene, SceneObject& inParent, DailyRewardCalendar& ioCalendar) {
    SceneObject& root = ioScene.CreateObject("DailyRewardPanel", &inParent);
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Image>().SetColor(kShade);
    auto& panel = root.AddComponent<DailyRewardPanel>();
    // Set here so that OnFirstRun uses this calendar and does not look for the shared one.
    panel.m_calendar = &ioCalendar;

    SceneObject& content = ioScene.CreateObject("Content", &root);
    // Only the content keeps to the safe area; the shade on the root still stretches over the
    // whole parent.
    content.AddComponent<RectTransform>().Stretch().SetFitsSafeArea(true);
    const int count = ioCalendar.DayCount();
    // Seven days take 2 rows, which gives a container 600 high and a portrait card of 780 + 600 =
    // 1380.
    const int portraitRows = (count + kPortraitCellsPerRow - 1) / kPortraitCellsPerRow;
    const float portraitDaysHeight = static_cast<float>(portraitRows) * (kCellHeight + kGap);
    SceneObject& card = AddElement(ioScene, content, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {1700.0f, 960.0f});
    Portrait(card, {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 780.0f + portraitDaysHeight});
    card.AddComponent<Image>(kRounded).SetColor(kCard);

    AddText(ioScene, card, "Title", {0.5f, 0.0f}, {0.0f, 40.0f}, {900.0f, 110.0f}, 76.0f, kTitle)
        .SetText("DAILY REWARD");

    SceneObject& days = AddElement(ioScene, card, "Days", {0.5f, 0.0f}, {0.0f, 190.0f}, {1660.0f, kCellHeight + kGap});
    Portrait(days, {0.5f, 0.0f}, {0.0f, 180.0f}, {940.0f, portraitDaysHeight});
    // Each pass adds exactly one entry to each of the six per-day vectors. Skipping one for some
    // day would shift the later days onto the wrong cells.
    for (int i = 0; i < count; ++i) {
        const Vec2 at = CellPosition(i, count, kCellsPerRow);
        const Vec2 portraitAt = CellPosition(i, count, kPortraitCellsPerRow);
        // Today's glow, a rim drawn behind its cell.
        SceneObject& glow = AddElement(ioScene, days, fmt::format("Day{}Glow", i + 1).c_str(), {0.5f, 0.5f}, at,
                                       {kCellWidth + kGlow * 2.0f, kCellHeight + kGlow * 2.0f});
        Portrait(glow, {0.5f, 0.5f}, portraitAt, {kCellWidth + kGlow * 2.0f, kCellHeight + kGlow * 2.0f});
        glow.AddComponent<Image>(kRounded).SetColor(kTodayGlow);
        glow.GetComponent<Image>()->SetRaycastTarget(false);
        // Stays hidden until Redraw finds that this day is due.
        glow.SetActive(false);
        panel.m_cellGlows.push_back(&glow);

        SceneObject& cell =
            AddElement(ioScene, days, fmt::format("Day{}", i + 1).c_str(), {0.5f, 0.5f}, at, {kCellWidth, kCellHeight});
        Portrait(cell, {0.5f, 0.5f}, portraitAt, {kCellWidth, kCellHeight});
        Image& background = cell.AddComponent<Image>(kRounded);
        background.SetColor(kCell);
        panel.m_cellImages.push_back(&background);
        panel.m_cellLabels.push_back(
            &AddText(ioScene, cell, "Label", {0.5f, 0.0f}, {0.0f, 12.0f}, {kCellWidth - 20.0f, 52.0f}, 38.0f, kLight));
        SceneObject& picture = AddElement(ioScene, cell, "Picture", {0.5f, 0.5f}, {0.0f, -4.0f}, {140.0f, 140.0f});
        // RewardOfDay counts days from 1, and i + 1 stays within DayCount, so the empty prize is
        // not met here. The picture is chosen once; later redraws change only its colour.
        Image& art = picture.AddComponent<Image>(ioCalendar.RewardOfDay(i + 1).picture);
        art.SetRaycastTarget(false);
        panel.m_cellPictures.push_back(&art);
        panel.m_cellRewards.push_back(&AddText(ioScene, cell, "Reward", {0.5f, 1.0f}, {0.0f, -12.0f},
                                               {kCellWidth - 20.0f, 52.0f}, 34.0f, kLight));
        // A claimed day carries a tick in its corner.
        Text& tick = AddText(ioScene, cell, "Claimed", {1.0f, 0.0f}, {-8.0f, 8.0f}, {56.0f, 56.0f}, 48.0f, kCheck);
        tick.SetText("\u2713");
        tick.Owner().SetActive(false);
        panel.m_cellTicks.push_back(&tick.Owner());
    }

    panel.m_status = &AddText(ioScene, card, "Status", {0.5f, 1.0f}, {0.0f, -230.0f}, {1600.0f, 90.0f}, 46.0f, kLight);
    Portrait(panel.m_status->Owner(), {0.5f, 1.0f}, {0.0f, -230.0f}, {900.0f, 130.0f});
    // Shares its place and size with the close button below. Redraw keeps exactly one of the two
    // active, so they do not cover each other.
    panel.m_claimButton =
        &AddButton(ioScene, card, "ClaimButton", "CLAIM", {0.5f, 1.0f}, {0.0f, -50.0f}, {420.0f, 150.0f});
    panel.m_claimButton->GetComponent<Button>()->BindClick(panel, &DailyRewardPanel::OnClaimButton);
    panel.m_closeButton =
        &AddButton(ioScene, card, "CloseButton", "CLOSE", {0.5f, 1.0f}, {0.0f, -50.0f}, {420.0f, 150.0f});
    panel.m_closeButton->GetComponent<Button>()->BindClick(panel, &DailyRewardPanel::OnCloseButton);

    // The pop-up: a card of its own over a shade that hides the calendar's text beneath.
    SceneObject& popup = ioScene.CreateObject("RewardPopup", &root);
    popup.AddComponent<RectTransform>().Stretch();
    popup.AddComponent<Image>().SetColor(kShade);
    SceneObject& popupContent = ioScene.CreateObject("Content", &popup);
    popupContent.AddComponent<RectTransform>().Stretch().SetFitsSafeArea(true);
    SceneObject& popupCard = AddElement(ioScene, popupContent, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 720.0f});
    popupCard.AddComponent<Image>(kRounded).SetColor(kCard);
    SceneObject& popupPicture =
        AddElement(ioScene, popupCard, "Picture", {0.5f, 0.0f}, {0.0f, 50.0f}, {260.0f, 260.0f});
    panel.m_rewardPopupImage = &popupPicture.AddComponent<Image>();
    panel.m_rewardPopupImage->SetRaycastTarget(false);
    panel.m_rewardPopupText =
        &AddText(ioScene, popupCard, "Message", {0.5f, 0.0f}, {0.0f, 330.0f}, {840.0f, 140.0f}, 56.0f, kTitle);
    AddButton(ioScene, popupCard, "OkButton", "OK", {0.5f, 1.0f}, {0.0f, -50.0f}, {320.0f, 150.0f})
        .GetComponent<Button>()
        ->BindClick(panel, &DailyRewardPanel::OnPopupOkButton);
    popup.SetActive(false);
    panel.m_rewardPopup = &popup;
    return panel;
}

// A calendar set beforehand wins over the shared one. With neither, m_model stays null, and the
// show, frame and claim handlers test for that and do nothing.
void DailyRewardPanel::OnFirstRun() {
    if (m_calendar == nullptr) {
        if (!DailyRewardCalendar::HasShared()) {
            Log::Warning("daily reward panel \"{}\": no calendar; the panel stays empty", Owner().Name());
            return;
        }
        m_calendar = &DailyRewardCalendar::Shared();
    }
    // The cells' own colours must be read before the first Redraw paints over them. A null image
    // still gets an entry, white, so that the indices match m_cellImages.
    m_cellBackgrounds.clear();
    for (Image* image : m_cellImages) m_cellBackgrounds.push_back(image != nullptr ? image->Color() : Vec4(1.0f));
    m_model = std::make_shared<DailyRewardPanelModel>(*m_calendar, m_showUnitNames);
    // Labels and reward texts are written only here, since Redraw leaves them alone. Days without
    // a matching text are passed over: with five labels and seven days, days 6 and 7 get none.
    for (const auto& cell : m_model->Cells()) {
        const size_t i = static_cast<size_t>(cell.day - 1);
        if (i < m_cellLabels.size() && m_cellLabels[i] != nullptr) m_cellLabels[i]->SetText(cell.label);
        if (i < m_cellRewards.size() && m_cellRewards[i] != nullptr) m_cellRewards[i]->SetText(cell.rewardText);
    }
    Redraw();
}

void DailyRewardPanel::OnShow() {
    // Straight away, so a panel opened after a day away never shows yesterday for a frame.
    if (m_model && m_model->Refresh()) Redraw();
}

void DailyRewardPanel::OnFrame() {
    // The model is asked every frame, but texts and colours are touched only when Refresh returns
    // true.
    if (m_model && m_model->Refresh()) Redraw();
}

// Needs m_model to be set, as it is used unchecked; the callers make sure of it. The scene
// pointers may be null, and those parts are then left out.
void DailyRewardPanel::Redraw() {
    if (m_status != nullptr) m_status->SetText(m_model->StatusText());
    if (m_claimButton != nullptr) m_claimButton->SetActive(m_model->IsClaimable());
    if (m_closeButton != nullptr) m_closeButton->SetActive(!m_model->IsClaimable());
    for (const auto& cell : m_model->Cells()) {
        const size_t i = static_cast<size_t>(cell.day - 1);
        // A day without a cell image is skipped whole, its glow, tick and picture included.
        if (i >= m_cellImages.size() || m_cellImages[i] == nullptr) continue;
        // Today glows in the claim colour; a claimed day is marked and its coins fade; the days
        // to come keep their own colour.
        const bool due = cell.state == DayCellState::Due;
        const bool claimed = cell.state == DayCellState::Claimed;
        // m_cellBackgrounds is read without a bounds check of its own. That holds because
        // OnFirstRun gave it the same length as m_cellImages, so images added later would need
        // their colours recorded too.
        m_cellImages[i]->SetColor(due ? m_claimColor : claimed ? kClaimedCell : m_cellBackgrounds[i]);
        if (i < m_cellGlows.size() && m_cellGlows[i] != nullptr) m_cellGlows[i]->SetActive(due);
        if (i < m_cellTicks.size() && m_cellTicks[i] != nullptr) m_cellTicks[i]->SetActive(claimed);
        if (i < m_cellPictures.size() && m_cellPictures[i] != nullptr)
            m_cellPictures[i]->SetColor({1.0f, 1.0f, 1.0f, claimed ? 0.45f : 1.0f});
    }
}

void DailyRewardPanel::OnClaimButton() {
    // The redraw follows whether or not the claim went through, so the buttons and cells show the
    // outcome at once without waiting for the next frame's Refresh.
    if (m_model) m_model->Claim();
    if (m_model) Redraw();
}

// Switches off the panel's root object but keeps the model, which OnShow brings up to date when
// the panel is opened again.
void DailyRewardPanel::OnCloseButton() { Owner().SetActive(false); }

void DailyRewardPanel::OnPopupOkButton() {
    // Hides the pop-up alone; the calendar beneath stays open.
    if (m_rewardPopup != nullptr) m_rewardPopup->SetActive(false);
}

// Points a cloned panel at its own copies of the parts, where it would otherwise redraw those of
// the panel it was cloned from. A new member that points into the panel's tree has to be added
// here. m_cellBackgrounds holds plain colours and m_calendar is no part of the tree, so neither is
// remapped.
void DailyRewardPanel::RemapReferences(const CloneMap& inMap) {
    inMap.Remap(m_status);
    inMap.Remap(m_claimButton);
    inMap.Remap(m_closeButton);
    inMap.Remap(m_cellImages);
    inMap.Remap(m_cellLabels);
    inMap.Remap(m_cellRewards);
    inMap.Remap(m_cellGlows);
    inMap.Remap(m_cellTicks);
    inMap.Remap(m_cellPictures);
    inMap.Remap(m_rewardPopup);
    inMap.Remap(m_rewardPopupImage);
    inMap.Remap(m_rewardPopupText);
}

} // namespace lj
