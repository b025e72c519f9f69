#pragma once

#include "core/Component.h"
#include "core/SceneObject.h"
#include "game/screens/GameScreen.h"
#include "game/screens/UIManager.h"
#include "ui/RectTransform.h"

#include <gtest/gtest.h>

// What the screen tests read off the live screens.

// The component T on the created screen, shown or not.
template <class T>
T& HandlerOf(GameScreens inScreen) {
    T* handler = UIManager::Instance()->UIScreensReferences.at(inScreen)->GetComponent<T>();
    EXPECT_NE(handler, nullptr) << "the screen carries no such component";
    return *handler;
}

// The element the screen's entrance animation moves or scales.
inline lj::RectTransform& AnimatedRect(GameScreens inScreen) {
    return *UIManager::Instance()->UIScreensReferences.at(inScreen)->MyRect;
}

// Counts how often the object it sits on is shown and hidden: the screens' on-show logic runs
// exactly as often.
class ShowCounter : public lj::ComponentOf<ShowCounter> {
public:
    int shows = 0;
    int hides = 0;
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
};

inline ShowCounter& CountShows(GameScreens inScreen) {
    return UIManager::Instance()->UIScreensReferences.at(inScreen)->Owner().AddComponent<ShowCounter>();
}
