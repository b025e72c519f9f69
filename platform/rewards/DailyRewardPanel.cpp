#include "DailyRewardPanel.h"

#include "DailyRewardCalendar.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <fmt/format.h>

namespace lj {

namespace {

const Vec4 kShade{0.05f, 0.07f, 0.12f, 0.92f};
const Vec4 kCell{0.2f, 0.25f, 0.36f, 1.0f};
const Vec4 kButton{0.93f, 0.94f, 0.97f, 1.0f};
const Vec4 kLight{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kDark{0.1f, 0.1f, 0.14f, 1.0f};
constexpr int kCellsPerRow = 7;

Text& AddText(Scene& ioScene, SceneObject& inParent, const char* inName, const Vec2& inAnchor, const Vec2& inPosition,
              const Vec2& inSize, float inFontSize, const Vec4& inColor) {
    SceneObject& object = ioScene.CreateObject(inName, &inParent);
    object.AddComponent<RectTransform>().Place(inAnchor, inPosition, inSize);
    Text& text = object.AddComponent<Text>();
    text.SetFontSize(inFontSize);
    text.SetColor(inColor);
    return text;
}

SceneObject& AddButton(Scene& ioScene, SceneObject& inParent, const char* inName, const char* inLabel,
                       const Vec2& inAnchor, const Vec2& inPosition, const Vec2& inSize) {
    SceneObject& object = ioScene.CreateObject(inName, &inParent);
    object.AddComponent<RectTransform>().Place(inAnchor, inPosition, inSize);
    object.AddComponent<Image>().SetColor(kButton);
    object.AddComponent<Button>();
    AddText(ioScene, object, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, inSize, 44.0f, kDark).SetText(inLabel);
    return object;
}

} // namespace

DailyRewardPanel& DailyRewardPanel::Create(Scene& ioScene, SceneObject& inParent, DailyRewardCalendar& ioCalendar) {
    SceneObject& root = ioScene.CreateObject("DailyRewardPanel", &inParent);
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Image>().SetColor(kShade);
    auto& panel = root.AddComponent<DailyRewardPanel>();
    panel.m_calendar = &ioCalendar;

    AddText(ioScene, root, "Title", {0.5f, 0.0f}, {0.0f, 120.0f}, {1400.0f, 120.0f}, 84.0f, kLight)
        .SetText("DAILY REWARD");

    SceneObject& days = ioScene.CreateObject("Days", &root);
    days.AddComponent<RectTransform>().Place({0.5f, 0.45f}, {0.0f, 0.0f}, {1760.0f, 560.0f});
    const int count = ioCalendar.DayCount();
    const int rows = (count + kCellsPerRow - 1) / kCellsPerRow;
    constexpr float kCellWidth = 230.0f, kCellHeight = 250.0f, kGap = 20.0f;
    for (int i = 0; i < count; ++i) {
        const int row = i / kCellsPerRow, column = i % kCellsPerRow;
        const int inRow = std::min(kCellsPerRow, count - row * kCellsPerRow);
        const float x = (static_cast<float>(column) - (inRow - 1) * 0.5f) * (kCellWidth + kGap);
        const float y = (static_cast<float>(row) - (rows - 1) * 0.5f) * (kCellHeight + kGap);
        SceneObject& cell = ioScene.CreateObject(fmt::format("Day{}", i + 1), &days);
        cell.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {x, y}, {kCellWidth, kCellHeight});
        Image& background = cell.AddComponent<Image>();
        background.SetColor(kCell);
        panel.m_cellImages.push_back(&background);
        panel.m_cellLabels.push_back(
            &AddText(ioScene, cell, "Label", {0.5f, 0.0f}, {0.0f, 36.0f}, {kCellWidth, 60.0f}, 40.0f, kLight));
        SceneObject& picture = ioScene.CreateObject("Picture", &cell);
        picture.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f});
        picture.AddComponent<Image>(ioCalendar.RewardOfDay(i + 1).picture).SetRaycastTarget(false);
        panel.m_cellRewards.push_back(
            &AddText(ioScene, cell, "Reward", {0.5f, 1.0f}, {0.0f, -36.0f}, {kCellWidth, 60.0f}, 34.0f, kLight));
    }

    panel.m_status = &AddText(ioScene, root, "Status", {0.5f, 1.0f}, {0.0f, -250.0f}, {1700.0f, 90.0f}, 52.0f, kLight);
    panel.m_claimButton =
        &AddButton(ioScene, root, "ClaimButton", "CLAIM", {0.5f, 1.0f}, {0.0f, -110.0f}, {420.0f, 130.0f});
    panel.m_claimButton->GetComponent<Button>()->BindClick(panel, &DailyRewardPanel::OnClaimButton);
    panel.m_closeButton =
        &AddButton(ioScene, root, "CloseButton", "CLOSE", {0.5f, 1.0f}, {0.0f, -110.0f}, {420.0f, 130.0f});
    panel.m_closeButton->GetComponent<Button>()->BindClick(panel, &DailyRewardPanel::OnCloseButton);

    SceneObject& popup = ioScene.CreateObject("RewardPopup", &root);
    popup.AddComponent<RectTransform>().Stretch();
    popup.AddComponent<Image>().SetColor(kShade);
    SceneObject& popupPicture = ioScene.CreateObject("Picture", &popup);
    popupPicture.AddComponent<RectTransform>().Place({0.5f, 0.4f}, {0.0f, 0.0f}, {260.0f, 260.0f});
    panel.m_rewardPopupImage = &popupPicture.AddComponent<Image>();
    panel.m_rewardPopupImage->SetRaycastTarget(false);
    panel.m_rewardPopupText =
        &AddText(ioScene, popup, "Message", {0.5f, 0.62f}, {0.0f, 0.0f}, {1600.0f, 110.0f}, 64.0f, kLight);
    AddButton(ioScene, popup, "OkButton", "OK", {0.5f, 1.0f}, {0.0f, -140.0f}, {360.0f, 130.0f})
        .GetComponent<Button>()
        ->BindClick(panel, &DailyRewardPanel::OnPopupOkButton);
    popup.SetActive(false);
    panel.m_rewardPopup = &popup;
    return panel;
}

void DailyRewardPanel::OnFirstRun() {
    if (m_calendar == nullptr) {
        m_calendar = GetScene().Service<DailyRewardCalendar>();
        if (m_calendar == nullptr) {
            Log::Warning("daily reward panel \"{}\": no calendar; the panel stays empty", Owner().Name());
            return;
        }
    }
    m_cellBackgrounds.clear();
    for (Image* image : m_cellImages) m_cellBackgrounds.push_back(image != nullptr ? image->Color() : Vec4(1.0f));
    m_model = std::make_shared<DailyRewardPanelModel>(*m_calendar, m_showUnitNames);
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
    if (m_model && m_model->Refresh()) Redraw();
}

void DailyRewardPanel::Redraw() {
    if (m_status != nullptr) m_status->SetText(m_model->StatusText());
    if (m_claimButton != nullptr) m_claimButton->SetActive(m_model->IsClaimable());
    if (m_closeButton != nullptr) m_closeButton->SetActive(!m_model->IsClaimable());
    for (const auto& cell : m_model->Cells()) {
        const size_t i = static_cast<size_t>(cell.day - 1);
        if (i >= m_cellImages.size() || m_cellImages[i] == nullptr) continue;
        m_cellImages[i]->SetColor(cell.state == DayCellState::NotYetDue ? m_cellBackgrounds[i] : m_claimColor);
    }
}

void DailyRewardPanel::OnClaimButton() {
    if (m_model) m_model->Claim();
    if (m_model) Redraw();
}

void DailyRewardPanel::OnCloseButton() { Owner().SetActive(false); }

void DailyRewardPanel::OnPopupOkButton() {
    if (m_rewardPopup != nullptr) m_rewardPopup->SetActive(false);
}

void DailyRewardPanel::RemapReferences(const CloneMap& inMap) {
    inMap.Remap(m_status);
    inMap.Remap(m_claimButton);
    inMap.Remap(m_closeButton);
    inMap.Remap(m_cellImages);
    inMap.Remap(m_cellLabels);
    inMap.Remap(m_cellRewards);
    inMap.Remap(m_rewardPopup);
    inMap.Remap(m_rewardPopupImage);
    inMap.Remap(m_rewardPopupText);
}

} // namespace lj
