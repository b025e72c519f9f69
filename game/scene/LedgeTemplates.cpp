#include "LedgeTemplates.h"

#include "core/Scene.h"
#include "game/level/BoxLedge.h"
#include "game/level/CoinLedge.h"
#include "game/level/Ledge.h"

namespace {

// A ledge root scaled to one grid cell, with the anchor the character stands on. The children
// live in the root's scaled space, so their sizes are divided by the root's scale.
lj::SceneObject& AuthorLedgeRoot(lj::Scene& ioScene, const char* inName, const LevelTuning& inTuning) {
    lj::SceneObject& root = ioScene.CreateTemplate(inName);
    root.SetTag("Ledge");
    root.GetTransform().SetLocalScale({inTuning.ledgeWidth, inTuning.ledgeThickness, inTuning.ledgeWidth});
    lj::SceneObject& anchor = ioScene.CreateObject("PlayerPosition", &root);
    // Half the thickness is the top face; the character's feet go a little above it.
    anchor.GetTransform().SetLocalPosition({0.0f, 0.5f + 0.05f / inTuning.ledgeThickness, 0.0f});
    root.AddComponent<Ledge>().PlayerPosition = &anchor.GetTransform();
    return root;
}

// A child of a ledge of the given world size, standing on the ledge's top face at local (x, z).
lj::SceneObject& AuthorOnTop(lj::Scene& ioScene, lj::SceneObject& ioLedge, const char* inName, float inLocalX,
                             float inLocalZ, float inWorldSize, const LevelTuning& inTuning) {
    lj::SceneObject& item = ioScene.CreateObject(inName, &ioLedge);
    const float heightAboveTop = inWorldSize * 0.5f + 0.1f;
    item.GetTransform().SetLocalPosition({inLocalX, 0.5f + heightAboveTop / inTuning.ledgeThickness, inLocalZ});
    item.GetTransform().SetLocalScale(
        {inWorldSize / inTuning.ledgeWidth, inWorldSize / inTuning.ledgeThickness, inWorldSize / inTuning.ledgeWidth});
    return item;
}

} // namespace

LedgeTemplates AuthorLedgeTemplates(lj::Scene& ioScene, const LevelTuning& inTuning) {
    LedgeTemplates templates;
    templates.normal = &AuthorLedgeRoot(ioScene, "Ledge", inTuning);

    templates.box = &AuthorLedgeRoot(ioScene, "LedgeBox", inTuning);
    lj::SceneObject& box = AuthorOnTop(ioScene, *templates.box, "Box", 0.0f, 0.2f, 0.9f, inTuning);
    box.SetTag("HitBox");
    templates.box->AddComponent<BoxLedge>().MyBox = &box;

    templates.coin = &AuthorLedgeRoot(ioScene, "LedgeCoin", inTuning);
    auto& coins = templates.coin->AddComponent<CoinLedge>();
    for (int i = 0; i < 3; ++i) {
        lj::SceneObject& coin =
            AuthorOnTop(ioScene, *templates.coin, "Coin", -0.3f + 0.3f * static_cast<float>(i), 0.0f, 0.6f, inTuning);
        coin.SetTag("Coin");
        coins.MyCoins.push_back(&coin);
    }
    return templates;
}
