#pragma once

#include "DailyRewardPanelModel.h"

#include "core/Component.h"
#include "core/Math.h"

#include <memory>
#include <vector>

namespace lj {

class DailyRewardCalendar;
class Image;
class Scene;
class SceneObject;
class Text;

// The look of the daily-reward panel: one cell per day, the status line, the claim and close
// buttons, and the reward pop-up that the game's claim handler fills. It shows what its
// DailyRewardPanelModel works out, redrawn every frame while shown (the countdown ticks and the
// panel turns claimable by itself).
//
// Make it with Create (at authoring); the widgets are plain ui elements, named for the play
// harness: "ClaimButton", "CloseButton", "Status", "Days/Day1".. (each with its "Claimed" tick, and a
// "Days/Day1Glow".. behind it for today), "RewardPopup".
class DailyRewardPanel : public ComponentOf<DailyRewardPanel> {
public:
    DailyRewardPanel() = default;
    DailyRewardPanel(const DailyRewardPanel& inOther) = default;

    // Authors the panel under inParent (a canvas) for inCalendar's days: a full-screen object
    // "DailyRewardPanel" carrying this component. The pop-up starts hidden.
    static DailyRewardPanel& Create(Scene& ioScene, SceneObject& inParent, DailyRewardCalendar& ioCalendar);

    // The calendar shown; null: DailyRewardCalendar::Shared() when the panel first runs.
    void SetCalendar(DailyRewardCalendar* inCalendar) { m_calendar = inCalendar; }
    // Today's cell takes this colour and glows; claimed cells are marked with a tick in a colour of
    // their own; cells not yet due keep the one they were made with.
    const Vec4& ClaimColor() const { return m_claimColor; }
    void SetClaimColor(const Vec4& inColor) { m_claimColor = inColor; }
    // A cell's amount is followed by its unit. Read when the panel first runs.
    void SetShowUnitNames(bool inShow) { m_showUnitNames = inShow; }

    // The widgets, made by Create; they live as long as the panel's object.
    Text* Status() const { return m_status; }
    SceneObject* ClaimButton() const { return m_claimButton; }
    SceneObject* CloseButton() const { return m_closeButton; }
    // Day inDay's cell (from 1): background, "Day n" label, reward text; null outside the days.
    Image* CellImage(int32_t inDay) const { return Cell(m_cellImages, inDay); }
    Text* CellLabel(int32_t inDay) const { return Cell(m_cellLabels, inDay); }
    Text* CellReward(int32_t inDay) const { return Cell(m_cellRewards, inDay); }
    // The reward pop-up that the game's claim handler shows and fills; hidden by its OK button.
    SceneObject* RewardPopup() const { return m_rewardPopup; }
    Image* RewardPopupImage() const { return m_rewardPopupImage; }
    Text* RewardPopupText() const { return m_rewardPopupText; }

    // The claim button: claims the due day (the calendar's listeners show the pop-up and pay).
    void OnClaimButton();
    // The close button: hides the panel's object.
    void OnCloseButton();
    // The pop-up's button: hides the pop-up.
    void OnPopupOkButton();

    // What is shown, for tests; null before the panel first ran.
    const DailyRewardPanelModel* Model() const { return m_model.get(); }

    void OnFirstRun() override;
    void OnShow() override;
    void OnFrame() override;
    void RemapReferences(const CloneMap& inMap) override;

private:
    template <class T>
    static T* Cell(const std::vector<T*>& inCells, int32_t inDay) {
        return inDay >= 1 && static_cast<size_t>(inDay) <= inCells.size() ? inCells[static_cast<size_t>(inDay - 1)]
                                                                          : nullptr;
    }
    void Redraw();

    DailyRewardCalendar* m_calendar = nullptr;
    Vec4 m_claimColor{0.98f, 0.76f, 0.2f, 1.0f};
    bool m_showUnitNames = true;
    Text* m_status = nullptr;
    SceneObject* m_claimButton = nullptr;
    SceneObject* m_closeButton = nullptr;
    std::vector<Image*> m_cellImages;
    std::vector<Text*> m_cellLabels;
    std::vector<Text*> m_cellRewards;
    std::vector<SceneObject*> m_cellGlows;
    std::vector<SceneObject*> m_cellTicks;
    std::vector<Image*> m_cellPictures;
    SceneObject* m_rewardPopup = nullptr;
    Image* m_rewardPopupImage = nullptr;
    Text* m_rewardPopupText = nullptr;
    // Made when the panel first runs; a copy makes its own then.
    std::shared_ptr<DailyRewardPanelModel> m_model;
    std::vector<Vec4> m_cellBackgrounds;
};

} // namespace lj
