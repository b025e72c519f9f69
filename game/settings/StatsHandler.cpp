/*
 * Switches the stats screen between its two panels and colours the tabs to match. OnShow and both
 * tab handlers set both panels and both tabs outright, so the result does not depend on which tab
 * was open before. The panels and buttons are used unchecked and must be wired before the first
 * showing.
 */
#include "StatsHandler.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "game/screens/UIManager.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

void StatsHandler::OnShow() {
    Leaderboard->SetActive(false);
    StatsScreen->SetActive(true);
    ColourTab(*StatsButton, ActiveColor);
    ColourTab(*LeaderboardButton, InactiveColor);
}

void StatsHandler::OnStatsButton() {
    ColourTab(*StatsButton, ActiveColor);
    ColourTab(*LeaderboardButton, InactiveColor);
    StatsScreen->SetActive(true);
    Leaderboard->SetActive(false);
}

void StatsHandler::OnLeaaderboardButton() {
    ColourTab(*StatsButton, InactiveColor);
    ColourTab(*LeaderboardButton, ActiveColor);
    StatsScreen->SetActive(false);
    Leaderboard->SetActive(true);
}

void StatsHandler::OnCloseButton() { UIManager::Instance()->DeActivateScreen(GameScreens::StatsScreen); }

// Image and label are handled apart: if one is missing, a warning is logged and the other still
// takes the colour.
void StatsHandler::ColourTab(lj::Button& ioTab, const lj::Vec4& inColor) {
    lj::SceneObject& tab = ioTab.Owner();
    if (lj::Image* image = tab.GetComponent<lj::Image>())
        image->SetColor(inColor);
    else
        lj::Log::Warning("stats tab \"{}\" has no image to colour", tab.Name());
    lj::Text* label = nullptr;
    // Takes the first child, in order, that yields a text and stops there; further labels keep
    // their colour.
    for (lj::Transform* child : tab.GetTransform().Children())
        if ((label = child->Object().GetComponentInChildren<lj::Text>()) != nullptr) break;
    if (label != nullptr)
        label->SetColor(inColor);
    else
        lj::Log::Warning("stats tab \"{}\" has no label to colour", tab.Name());
}

void StatsHandler::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(StatsScreen);
    inMap.Remap(Leaderboard);
    inMap.Remap(StatsButton);
    inMap.Remap(LeaderboardButton);
}
