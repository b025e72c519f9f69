#include "Cameras.h"

#include "RenderLayers.h"

#include "core/Scene.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/Minimap.h"
#include "game/camera/RotateObject.h"
#include "game/camera/SkyBoxHandler.h"
#include "game/flow/ReferenceManager.h"
#include "game/screens/UIManager.h"
#include "render/Camera.h"
#include "render/FogSettings.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/Sky.h"
#include "render/Texture.h"

#include <cmath>
#include <string>

namespace {

using layers::kMinimapOnly;
using layers::kScenery;
// Wide enough that, standing on a ledge, the next ones and the boxes near them are in the frame.
constexpr float kRunFieldOfView = 66.0f;
// Held up right, a phone's screen would show a slice 40 degrees wide at that: at least 56 across
// (a 16:9 screen in landscape has 98), with the vertical field kept to 90 on the tallest screens.
constexpr float kLeastRunAcross = 56.0f;
constexpr float kTallestRunFieldOfView = 90.0f;
// Cells of the grid along one axis at the highest level (generator: base + Max_Rank div 10).
int ReachedCells(const LevelTuning& inLevel) {
    // The division is whole-numbered: with bases of 4 and 5 and a Max_Rank of 38, this gives 5 + 3
    // = 8 cells.
    return std::max(inLevel.BaseGridX, inLevel.BaseGridZ) + inLevel.Max_Rank / 10;
}

void AuthorMainCamera(lj::Scene& ioScene, const AuthoredCharacter& inCharacter, const LevelTuning& inLevel,
                      UIManager& ioInterface, ReferenceManager& ioReferences) {
    // The menu view: in front of the character, looking back past it, so that it stands in the
    // right third of the screen, clear of the menu's buttons in the middle.
    const lj::Transform& body = *inCharacter.body;
    const lj::Vec3 eye = body.TransformPoint({0.6f, 1.9f, 5.5f});
    const lj::Vec3 beside = body.TransformPoint({2.2f, 1.2f, 0.0f});
    lj::SceneObject& object = ioScene.CreateObject("MainCamera");
    object.GetTransform().SetLocalPosition(eye);
    object.GetTransform().SetLocalRotation(lj::LookRotation(beside - eye));
    auto& camera = object.AddComponent<lj::Camera>();
    camera.SetMain(true);
    camera.SetFieldOfView(kRunFieldOfView);
    camera.SetLeastHorizontalFieldOfView(kLeastRunAcross, kTallestRunFieldOfView);
    camera.SetClipPlanes(0.3f, 600.0f);
    camera.SetCullingMask(~(1u << kMinimapOnly));
    auto& follow = object.AddComponent<CameraFollow>();
    follow.target = inCharacter.cameraLook;
    follow.clearFrom = inCharacter.body;
    follow.hangingRockDepth = inLevel.undersideDepth;
    follow.hangingRockWidth = inLevel.undersideWidth;
    ioReferences.MainCamera = &follow;
    ioInterface.MainCamera = &object;
}

void AuthorMinimapCamera(lj::Scene& ioScene, const AuthoredCharacter& inCharacter) {
    lj::SceneObject& object = ioScene.CreateObject("MinimapCamera");
    const lj::Vec3 above = inCharacter.body->Position() + lj::Vec3(0.0f, 60.0f, 0.0f);
    object.GetTransform().SetLocalPosition(above);
    object.GetTransform().SetLocalRotation(lj::Euler(90.0f, 0.0f, 0.0f));
    auto& camera = object.AddComponent<lj::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(22.0f);
    // From 60 above the body, these planes take in everything from 59 above it to 140 below it.
    camera.SetClipPlanes(1.0f, 200.0f);
    camera.SetClearMode(lj::Camera::ClearMode::SolidColor);
    camera.SetClearColor({0.10f, 0.16f, 0.28f, 1.0f});
    camera.SetCullingMask(~(1u << kScenery));
    camera.SetDepth(-1.0f);
    camera.SetTargetSize(256, 256, "minimap"); // the minimap panel's image shows this texture by name
    object.AddComponent<Minimap>().Player = inCharacter.body;
}

void AuthorSky(lj::Scene& ioScene) {
    lj::SceneObject& sky = ioScene.CreateObject("Sky");
    sky.AddComponent<lj::Sky>();
    sky.AddComponent<SkyBoxHandler>();

    lj::SceneObject& sun = ioScene.CreateObject("Sun");
    sun.GetTransform().SetLocalRotation(lj::Euler(50.0f, -35.0f, 0.0f));
    sun.AddComponent<lj::Light>();

    auto& fog = ioScene.CreateObject("Fog").AddComponent<lj::FogSettings>();
    fog.SetColor({0.78f, 0.88f, 0.97f});
    // The range ends well short of the main camera's far plane at 600, so distant things fade into
    // the fog before they could be cut off.
    fog.SetRange(90.0f, 320.0f);
}

// A floating island far from the playing area, turning slowly about its own axis.
void AuthorIsland(lj::Scene& ioScene, int inIndex, const lj::Vec3& inPosition, float inSize, float inSpeed,
                  const lj::Material& inRock, const lj::Material& inTree, const lj::Material& inTrunk) {
    lj::SceneObject& island = ioScene.CreateObject("Island" + std::to_string(inIndex));
    island.GetTransform().SetLocalPosition(inPosition);
    island.AddComponent<RotateObject>().RotationSpeed = inSpeed;
    // Positions and scales are given for an island of size 1 and multiplied here, because the
    // island object itself is never scaled: at size 12 the crown's 0.65 becomes a height of 7.8.
    auto place = [&](const char* inName, lj::PrimitiveMesh inMesh, const lj::Vec3& inAt, const lj::Vec3& inScale,
                     const lj::Material& inMaterial, const lj::Quat& inTurn) {
        lj::SceneObject& part = ioScene.CreateObject(inName, &island);
        part.GetTransform().SetLocalPosition(inAt * inSize);
        part.GetTransform().SetLocalRotation(inTurn);
        part.GetTransform().SetLocalScale(inScale * inSize);
        auto& renderer = part.AddComponent<lj::MeshRenderer>(inMesh, inMaterial);
        // The minimap camera's mask leaves this layer out, so the islands appear only in the main
        // view.
        renderer.SetLayer(kScenery);
        renderer.SetCastShadow(false);
    };
    place("Top", lj::PrimitiveMesh::Cylinder, {0.0f, 0.0f, 0.0f}, {1.0f, 0.25f, 1.0f}, inRock, lj::IdentityRotation());
    // The cone is turned upside down so that the rock tapers downwards beneath the top.
    place("Root", lj::PrimitiveMesh::Cone, {0.0f, -0.7f, 0.0f}, {0.9f, 1.2f, 0.9f}, inRock,
          lj::Euler(180.0f, 0.0f, 0.0f));
    place("Trunk", lj::PrimitiveMesh::Cylinder, {0.15f, 0.3f, 0.1f}, {0.06f, 0.35f, 0.06f}, inTrunk,
          lj::IdentityRotation());
    place("Crown", lj::PrimitiveMesh::Cone, {0.15f, 0.65f, 0.1f}, {0.3f, 0.5f, 0.3f}, inTree, lj::IdentityRotation());
}

void AuthorScenery(lj::Scene& ioScene, const LevelTuning& inLevel) {
    lj::Material rock;
    rock.SetMainTexture(lj::Texture::GrassOnRock("IslandRock", 128, 41));
    rock.SetTopTexture(lj::Texture::Grass("IslandGrass", 128, 43));
    const lj::Material tree({0.22f, 0.55f, 0.25f, 1.0f});
    const lj::Material trunk({0.42f, 0.30f, 0.20f, 1.0f});

    // Around the middle of the largest level, well outside it.
    const float span = inLevel.ledgeWidth * 2.0f * static_cast<float>(ReachedCells(inLevel));
    const lj::Vec3 middle(span * 0.5f, inLevel.layer_distance + span * 0.25f, span * 0.5f);
    // A square's corner lies about 0.71 of its side from the middle, so 0.9 of the span plus 40
    // stays outside at any level size: a span of 64 puts the corners 45.3 out and the ring at
    // 97.6.
    const float ring = span * 0.9f + 40.0f;
    constexpr int kIslands = 7;
    for (int i = 0; i < kIslands; ++i) {
        // Everything about an island follows from i, so the scenery is the same at each launch and
        // takes no random draws. Island 5 stands at about 277 degrees, 16 above the middle, with
        // size 12 and speed -7. Heights repeat every 3 islands and sizes every 4, so no two of the
        // seven share both.
        const float angle = glm::radians(360.0f * static_cast<float>(i) / kIslands + 20.0f);
        const float height = -20.0f + 18.0f * static_cast<float>(i % 3);
        const lj::Vec3 at = middle + lj::Vec3(std::cos(angle) * ring, height, std::sin(angle) * ring);
        const float size = 9.0f + 3.0f * static_cast<float>(i % 4);
        const float speed = (i % 2 == 0 ? 1.0f : -1.0f) * (2.0f + static_cast<float>(i));
        AuthorIsland(ioScene, i, at, size, speed, rock, tree, trunk);
    }
}

} // namespace

void AuthorCameras(lj::Scene& ioScene, const AuthoredCharacter& inCharacter, const LevelTuning& inLevel,
                   UIManager& ioInterface, ReferenceManager& ioReferences) {
    AuthorMainCamera(ioScene, inCharacter, inLevel, ioInterface, ioReferences);
    AuthorMinimapCamera(ioScene, inCharacter);
    AuthorSky(ioScene);
    AuthorScenery(ioScene, inLevel);
}
