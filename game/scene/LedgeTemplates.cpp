#include "LedgeTemplates.h"

#include "RenderLayers.h"

#include "core/Scene.h"
#include "game/camera/HangingRock.h"
#include "game/camera/RotateObject.h"
#include "game/level/BoxLedge.h"
#include "game/level/CoinLedge.h"
#include "game/level/Ledge.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "render/MeshRenderer.h"
#include "render/Texture.h"

#include <memory>

namespace {

// The looks are made once and shared by every ledge: textures are large, materials are copies.
struct LedgeLooks {
    lj::Material rock;      // the slab: rock sides with a grass lip, grass on top
    lj::Material underside; // the hanging rock below it
    lj::Material crate;
    lj::Material gold;
    lj::Material padRing;  // the start pad's glowing ring
    lj::Material boxMark;  // minimap: a box still to collect
    lj::Material doneMark; // minimap: a box collected
    lj::Material coinMark; // minimap: a coin still to collect
};

const LedgeLooks& Looks() {
    static const LedgeLooks looks = [] {
        LedgeLooks l;
        l.rock.SetMainTexture(lj::Texture::GrassOnRock("LedgeSide"));
        l.rock.SetTopTexture(lj::Texture::Grass("LedgeTop"));
        l.rock.SetBoxMapping(true);
        l.underside.SetMainTexture(lj::Texture::Noise("LedgeUnderside", {0.36f, 0.31f, 0.27f, 1.0f},
                                                      {0.55f, 0.49f, 0.42f, 1.0f}, 128, 6.0f, 21));
        l.crate.SetMainTexture(lj::Texture::WoodPlanks("Crate"));
        l.gold.SetMainTexture(lj::Texture::Gold("Coin"));
        l.gold.SetGlossiness(0.85f);
        l.padRing = lj::Material({0.35f, 0.85f, 1.0f, 1.0f});
        l.padRing.SetEmissive(true);
        l.boxMark = lj::Material({1.0f, 0.78f, 0.1f, 1.0f});
        l.boxMark.SetEmissive(true);
        l.doneMark = lj::Material({0.55f, 0.58f, 0.62f, 1.0f});
        l.doneMark.SetEmissive(true);
        l.coinMark = lj::Material({1.0f, 0.95f, 0.55f, 1.0f});
        l.coinMark.SetEmissive(true);
        return l;
    }();
    return looks;
}

// The solid slab the character stands on, tagged "Ledge" by the caller, and its rock underneath.
void AuthorSlab(lj::Scene& ioScene, lj::SceneObject& ioRoot, const LevelTuning& inTuning) {
    ioRoot.AddComponent<lj::BoxCollider>();
    ioRoot.AddComponent<lj::MeshRenderer>(lj::PrimitiveMesh::Cube, Looks().rock);
    lj::SceneObject& underside = ioScene.CreateObject("Underside", &ioRoot);
    const float depth = inTuning.undersideDepth;
    underside.GetTransform().SetLocalPosition({0.0f, -0.5f - depth * 0.5f / inTuning.ledgeThickness, 0.0f});
    underside.GetTransform().SetLocalRotation(lj::Euler(180.0f, 0.0f, 0.0f));
    const float width = inTuning.undersideWidth;
    underside.GetTransform().SetLocalScale({width, depth / inTuning.ledgeThickness, width});
    underside.AddComponent<lj::MeshRenderer>(lj::PrimitiveMesh::Cone, Looks().underside).SetCastShadow(false);
    underside.AddComponent<HangingRock>();
}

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
    AuthorSlab(ioScene, root, inTuning);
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

// A flat mark seen only by the minimap's camera, of a world size, inHeight above inParent's origin,
// under a parent scaled by inParentScale.
void AuthorMinimapMark(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, lj::PrimitiveMesh inMesh,
                       float inWorldSize, float inHeight, const lj::Vec3& inParentScale, const lj::Material& inLook) {
    lj::SceneObject& mark = ioScene.CreateObject(inName, &ioParent);
    mark.GetTransform().SetLocalPosition({0.0f, inHeight / inParentScale.y, 0.0f});
    mark.GetTransform().SetLocalScale(
        {inWorldSize / inParentScale.x, 0.1f / inParentScale.y, inWorldSize / inParentScale.z});
    auto& renderer = mark.AddComponent<lj::MeshRenderer>(inMesh, inLook);
    renderer.SetLayer(layers::kMinimapOnly);
    renderer.SetCastShadow(false);
}

} // namespace

LedgeTemplates AuthorLedgeTemplates(lj::Scene& ioScene, const LevelTuning& inTuning) {
    LedgeTemplates templates;
    templates.normal = &AuthorLedgeRoot(ioScene, "Ledge", inTuning);

    templates.box = &AuthorLedgeRoot(ioScene, "LedgeBox", inTuning);
    lj::SceneObject& box = AuthorOnTop(ioScene, *templates.box, "Box", 0.0f, 0.2f, 0.9f, inTuning);
    box.SetTag("HitBox");
    // Twice the crate across and four times its height: landing beside it, running past within an
    // arm's length or flying over it at a hop's height takes it. The crate stands on a 3-wide
    // ledge, so a trigger the crate's own size made a player steer the last metre on the lip, and
    // the lip is where falls come from. Downward the trigger ends inside the slab.
    auto& boxTrigger = box.AddComponent<lj::BoxCollider>();
    boxTrigger.SetSize(lj::Vec3(2.0f, 4.0f, 2.0f));
    boxTrigger.SetTrigger(true);
    box.AddComponent<lj::MeshRenderer>(lj::PrimitiveMesh::Cube, Looks().crate);
    templates.box->AddComponent<BoxLedge>().MyBox = &box;
    // On the minimap: a large gold square while the box waits, grey once it is taken (the gold one
    // goes with the box).
    const lj::Vec3 ledgeScale(inTuning.ledgeWidth, inTuning.ledgeThickness, inTuning.ledgeWidth);
    AuthorMinimapMark(ioScene, *templates.box, "MinimapDone", lj::PrimitiveMesh::Cube, inTuning.ledgeWidth * 0.7f, 1.5f,
                      ledgeScale, Looks().doneMark);
    AuthorMinimapMark(ioScene, box, "MinimapBox", lj::PrimitiveMesh::Cube, inTuning.ledgeWidth * 1.5f, 1.5f,
                      lj::Vec3(0.9f), Looks().boxMark);

    templates.coin = &AuthorLedgeRoot(ioScene, "LedgeCoin", inTuning);
    auto& coins = templates.coin->AddComponent<CoinLedge>();
    for (int i = 0; i < 3; ++i) {
        lj::SceneObject& coin =
            AuthorOnTop(ioScene, *templates.coin, "Coin", -0.3f + 0.3f * static_cast<float>(i), 0.0f, 0.6f, inTuning);
        coin.SetTag("Coin");
        auto& coinTrigger = coin.AddComponent<lj::SphereCollider>();
        coinTrigger.SetRadius(0.7f);
        coinTrigger.SetTrigger(true);
        // The trigger stays still; only the gold face spins, standing on its edge.
        lj::SceneObject& spin = ioScene.CreateObject("Spin", &coin);
        spin.AddComponent<RotateObject>().RotationSpeed = 180.0f;
        lj::SceneObject& face = ioScene.CreateObject("Face", &spin);
        face.GetTransform().SetLocalRotation(lj::Euler(90.0f, 0.0f, 0.0f));
        face.GetTransform().SetLocalScale({1.0f, 0.12f, 1.0f});
        face.AddComponent<lj::MeshRenderer>(lj::PrimitiveMesh::Cylinder, Looks().gold);
        AuthorMinimapMark(ioScene, coin, "MinimapCoin", lj::PrimitiveMesh::Cylinder, 1.0f, 1.2f, lj::Vec3(0.6f),
                          Looks().coinMark);
        coins.MyCoins.push_back(&coin);
    }
    return templates;
}

lj::SceneObject& AuthorStartPad(lj::Scene& ioScene, const LevelTuning& inTuning, const lj::Vec3& inCentre) {
    lj::SceneObject& pad = ioScene.CreateObject("StartPad");
    pad.SetTag("Ledge");
    pad.GetTransform().SetLocalPosition(inCentre);
    pad.GetTransform().SetLocalScale({inTuning.startPadWidth, inTuning.ledgeThickness, inTuning.startPadWidth});
    lj::SceneObject& anchor = ioScene.CreateObject("PlayerPosition", &pad);
    anchor.GetTransform().SetLocalPosition({0.0f, 0.5f + 0.05f / inTuning.ledgeThickness, 0.0f});
    pad.AddComponent<Ledge>().PlayerPosition = &anchor.GetTransform();
    AuthorSlab(ioScene, pad, inTuning);

    lj::SceneObject& ring = ioScene.CreateObject("Ring", &pad);
    ring.GetTransform().SetLocalPosition({0.0f, 0.5f + 0.01f / inTuning.ledgeThickness, 0.0f});
    ring.GetTransform().SetLocalScale({0.8f, 0.01f / inTuning.ledgeThickness, 0.8f});
    ring.AddComponent<lj::MeshRenderer>(lj::PrimitiveMesh::Cylinder, Looks().padRing).SetCastShadow(false);
    return pad;
}
