#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/results/DailyRewardCalendarHolder.h"
#include "game/results/DailyRewardClaimHandler.h"
#include "game/results/RewardClaimListener.h"
#include "render/SpriteLibrary.h"
#include "render/Texture.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardCalendar.h"
#include "rewards/DailyRewardPanel.h"
#include "rewards/RealWallClock.h"
#include "storage/ProgressStore.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

// A week of coins, growing towards the seventh day so that coming back every day pays; each
// day's picture is a pile of coins that grows with it.
std::vector<lj::DailyReward> RewardWeek() {
    return {
        {"COINS", 20, "CoinPile1"},  {"COINS", 40, "CoinPile2"},  {"COINS", 60, "CoinPile3"},
        {"COINS", 80, "CoinPile4"},  {"COINS", 100, "CoinPile5"}, {"COINS", 150, "CoinPile6"},
        {"COINS", 250, "CoinPile7"},
    };
}

// A coin seen from a little above: a rim band and a face, each antialiased, laid over inUnder at
// the pixel whose centre is (inPx, inPy).
lj::Vec4 OverCoin(const lj::Vec4& inUnder, float inPx, float inPy, float inX, float inY, float inRadius) {
    const float squash = 0.42f;
    const float thickness = inRadius * 0.34f;
    const lj::Vec4 rim{0.72f, 0.46f, 0.08f, 1.0f};
    const lj::Vec4 face{1.0f, 0.80f, 0.22f, 1.0f};
    const lj::Vec4 shine{1.0f, 0.95f, 0.62f, 1.0f};
    const float px = inPx - inX;
    const float py = inPy - inY;
    // The face's ellipse, and the band below it down to the coin's underside.
    const float faceEdge = std::sqrt(px * px + (py / squash) * (py / squash)) - inRadius;
    const float sideY = std::clamp(py, 0.0f, thickness);
    const float sideEdge = std::sqrt(px * px + ((py - sideY) / squash) * ((py - sideY) / squash)) - inRadius;
    const float faceCover = std::clamp(0.5f - faceEdge, 0.0f, 1.0f);
    const float sideCover = std::clamp(0.5f - sideEdge, 0.0f, 1.0f);
    const float cover = std::max(faceCover, sideCover);
    if (cover <= 0.0f) return inUnder;
    lj::Vec4 colour = rim;
    if (faceCover > 0.0f) {
        const bool inner = faceEdge < -inRadius * 0.22f;
        colour = inner ? face : glm::mix(face, rim, 0.45f);
        if (inner && px < -inRadius * 0.15f && py < 0.0f) colour = glm::mix(colour, shine, 0.5f);
    }
    const float alpha = cover + inUnder.a * (1.0f - cover);
    const lj::Vec4 mixed = colour * cover + inUnder * (1.0f - cover);
    return {mixed.r, mixed.g, mixed.b, alpha};
}

// Day inDay's pile: more stacks, and taller ones, as the week goes on.
std::shared_ptr<lj::Texture> CoinPile(int inDay) {
    constexpr int kSize = 128;
    // Stack heights, back row first, left to right.
    static const std::array<std::vector<int>, 7> kStacks{{
        {1},
        {2},
        {2, 1},
        {3, 2},
        {2, 4, 2},
        {3, 5, 3},
        {4, 6, 5, 3},
    }};
    const std::vector<int>& stacks = kStacks[static_cast<size_t>(std::clamp(inDay, 1, 7) - 1)];
    const float radius = stacks.size() > 3 ? 17.0f : 21.0f;
    const float spacing = radius * 1.55f;
    const float firstX = kSize * 0.5f - spacing * static_cast<float>(stacks.size() - 1) * 0.5f;
    // Painted when first shown, each coin over those before it: most players see one pile a day.
    return std::make_shared<lj::Texture>(
        "CoinPile" + std::to_string(inDay), kSize, kSize, [stacks, radius, spacing, firstX](float inU, float inV) {
            const float px = inU * kSize;
            const float py = inV * kSize;
            lj::Vec4 pixel(0.0f);
            for (size_t s = 0; s < stacks.size(); ++s)
                for (int c = 0; c < stacks[s]; ++c)
                    pixel = OverCoin(pixel, px, py, firstX + spacing * static_cast<float>(s),
                                     100.0f - radius * 0.5f - 10.0f * c, radius);
            return pixel;
        });
}

void AddCoinPiles(lj::Scene& ioScene) {
    if (lj::SpriteLibrary* sprites = ioScene.Service<lj::SpriteLibrary>())
        for (int day = 1; day <= 7; ++day) sprites->Add(CoinPile(day));
}

const lj::WallClock& CalendarClock(const lj::Scene& inScene) {
    if (const lj::WallClock* clock = inScene.Service<lj::WallClock>()) return *clock;
    static const lj::RealWallClock s_systemClock;
    return s_systemClock;
}

} // namespace

DailyRewardObjects AuthorDailyReward(lj::Scene& ioScene) {
    // The root is switched on when the splash ends; the panel is what the menu's button opens and
    // its close button hides, so it can be opened again.
    AddCoinPiles(ioScene);
    lj::SceneObject& root = ioScene.CreateObject("DailyReward");
    root.SetActive(false);
    root.AddComponent<lj::RectTransform>().Stretch();
    ui::ScaleLikeThePhone(root.AddComponent<lj::Canvas>()).SetSortOrder(ui::kDailyRewardLayer);
    auto& holder = root.AddComponent<DailyRewardCalendarHolder>(ioScene, lj::ProgressStore::Current(),
                                                                CalendarClock(ioScene), RewardWeek());

    lj::DailyRewardPanel& panel = lj::DailyRewardPanel::Create(ioScene, root, holder.Calendar());
    lj::SceneObject& canvas = panel.Owner();
    canvas.SetName("DailyRewardCanvas");
    canvas.SetActive(false);
    // The panel's handler shows the pop-up; the listener after it pays, books and flushes.
    canvas.AddComponent<DailyRewardClaimHandler>();
    canvas.AddComponent<RewardClaimListener>();
    return {&root, &canvas};
}
