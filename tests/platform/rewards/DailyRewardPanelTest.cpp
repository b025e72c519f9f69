/*
 * Puts the daily reward panel on a canvas in a real scene and works it as a player would, by
 * tapping buttons and letting time pass. A tap claims through the fixture's calendar, whose
 * listeners run within the tap, and the panel then shows the new state in its texts, colours and
 * visible children. While the panel stays open, a clock change reaches the screen with the next
 * frame; when it is shown again, it redraws at once. Build comes after any claims a test wants to
 * have behind it.
 */
#include "RewardsFixture.h"

#include "core/Scene.h"
#include "rewards/DailyRewardPanel.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

using namespace lj;
using namespace std::chrono_literals;

namespace {

// The panel on a canvas of a real scene with the ui service, over the fixture's calendar.
class PanelFixture : public RewardsFixture {
protected:
    // Called by each test instead of from SetUp, so that the calendar can be given a past first.
    // The closing frame lets the panel run once before anything is checked.
    void Build() {
        scene = std::make_unique<Scene>();
        ui = std::make_unique<UiSystem>(*scene);
        scene->SetService<UiSystem>(ui.get());
        scene->AddSystem(*ui);
        SceneObject& canvas = scene->CreateObject("DailyRewardCanvas");
        canvas.AddComponent<Canvas>();
        panel = &DailyRewardPanel::Create(*scene, canvas, *calendar);
        scene->AdvanceFrame(1.0f / 60.0f);
    }
    // The scene holds plain pointers to the ui system, so it goes first, while they still point at
    // something. Left to the members' own order, ui would be destroyed before scene. The base
    // teardown comes last because the panel was made over the base fixture's calendar.
    void TearDown() override {
        scene.reset();
        ui.reset();
        RewardsFixture::TearDown();
    }
    std::string StatusShown() const { return panel->Status()->GetText(); }
    // The path must name an existing child, since the result is used without a check.
    bool Shown(const char* inPath) const { return panel->Owner().FindChild(inPath)->IsActiveInScene(); }

    std::unique_ptr<Scene> scene;
    std::unique_ptr<UiSystem> ui;
    DailyRewardPanel* panel = nullptr;
};

} // namespace

TEST_F(PanelFixture, TappingClaimPaysTheDueDayAndTheCountdownTicksWhileShown) {
    Build();
    EXPECT_EQ(panel->CellLabel(3)->GetText(), "Day 3");
    EXPECT_EQ(panel->CellReward(3)->GetText(), "100 COINS");
    EXPECT_EQ(StatusShown(), "YOU CAN CLAIM YOUR REWARD!");
    EXPECT_TRUE(Shown("ClaimButton"));
    EXPECT_FALSE(Shown("CloseButton"));
    // Taken from day 2 before the claim, as the colour of a day still to come. Later checks need
    // it to tell three looks apart: due, claimed and not yet due.
    const Vec4 background = panel->CellImage(2)->Color();
    EXPECT_EQ(panel->CellImage(1)->Color(), panel->ClaimColor()) << "the due day";
    EXPECT_TRUE(Shown("Day1Glow")) << "today stands out";
    EXPECT_FALSE(Shown("Day2Glow"));
    EXPECT_FALSE(Shown("Claimed"));
    EXPECT_NE(background, panel->ClaimColor());

    int heard = 0;
    calendar->PrizeClaimed.AddListener([&](int32_t inDay) {
        heard = inDay;
        // What the game's claim handler does with the pop-up.
        panel->RewardPopup()->SetActive(true);
        panel->RewardPopupText()->SetText("REWARDED 50 COINS!");
    });
    ASSERT_TRUE(ui->TapButton(panel->Owner(), "ClaimButton"));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(Shown("RewardPopup"));
    ASSERT_TRUE(ui->TapButton(panel->Owner(), "OkButton"));
    EXPECT_FALSE(Shown("RewardPopup"));
    EXPECT_FALSE(Shown("ClaimButton"));
    EXPECT_TRUE(Shown("CloseButton"));
    // The clock has not moved since the claim, so the full 24 hours are left.
    EXPECT_EQ(StatusShown(), "COME BACK IN 24:00:00 FOR YOUR NEXT REWARD");
    EXPECT_NE(panel->CellImage(1)->Color(), panel->ClaimColor()) << "a claimed day no longer looks due";
    EXPECT_NE(panel->CellImage(1)->Color(), background) << "nor like a day to come";
    EXPECT_TRUE(panel->CellImage(1)->Owner().FindChild("Claimed")->IsActiveInScene()) << "its tick";
    EXPECT_FALSE(Shown("Day1Glow"));
    EXPECT_EQ(panel->CellImage(2)->Color(), background) << "not yet due keeps its own colour";

    clock.Advance(23h);
    // Advancing the clock does not touch the panel; the frame is what makes it read the time
    // again.
    scene->AdvanceFrame(1.0f / 60.0f);
    EXPECT_EQ(StatusShown(), "COME BACK IN 01:00:00 FOR YOUR NEXT REWARD");
    clock.Advance(1h);
    scene->AdvanceFrame(1.0f / 60.0f);
    EXPECT_TRUE(Shown("ClaimButton"));
    EXPECT_EQ(panel->CellImage(2)->Color(), panel->ClaimColor());
}

TEST_F(PanelFixture, ReopenedAfterTwoDaysItOffersDayOneAtOnce) {
    ASSERT_TRUE(calendar->Claim());
    // Past the wait but short of two days, so the second claim continues to day 2. Nothing is due
    // when the panel is built, which is why it has a close button to tap.
    clock.Advance(25h);
    ASSERT_TRUE(calendar->Claim()); // day 2
    Build();
    ASSERT_TRUE(ui->TapButton(panel->Owner(), "CloseButton"));
    EXPECT_FALSE(panel->Owner().IsActiveInScene());

    // 49 hours is over the two day limit, so day 1 is offered and not day 3.
    clock.Advance(49h);
    panel->Owner().SetActive(true);
    EXPECT_EQ(StatusShown(), "YOU CAN CLAIM YOUR REWARD!") << "redrawn as it is shown, before any frame";
    EXPECT_EQ(panel->Model()->DueDay(), 1);
}
