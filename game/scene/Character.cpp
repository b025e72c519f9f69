#include "Character.h"

#include "LedgeTemplates.h"
#include "RenderLayers.h"
#include "Sounds.h"

#include "animation/Animator.h"
#include "animation/CharacterStateMachine.h"
#include "animation/ParticleEffect.h"
#include "animation/ParticleScaler.h"
#include "animation/Trail.h"
#include "audio/AudioSource.h"
#include "core/Scene.h"
#include "game/audio/JetpackHissRelease.h"
#include "game/camera/CameraRotate.h"
#include "game/camera/RotateObject.h"
#include "game/feedback/ControlsOverWay.h"
#include "game/feedback/WayGuide.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/CollisionCheck.h"
#include "game/player/EdgeGuard.h"
#include "game/player/ExplosionPhysicsForce.h"
#include "game/player/JumpAim.h"
#include "game/player/LandingMarker.h"
#include "game/player/LipCatch.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/ThirdPersonUserControl.h"
#include "game/player/ThrustAim.h"
#include "game/results/CompanionFollow.h"
#include "game/results/PlayerCompanionHandler.h"
#include "game/screens/UIManager.h"
#include "physics/CapsuleCollider.h"
#include "physics/RigidBody.h"
#include "render/BlobShadow.h"
#include "render/MeshRenderer.h"
#include "render/Texture.h"

#include <string>

namespace {

// Position and scale are local to ioParent, so a scaled parent would stretch the part as well.
// Callers therefore hang parts under unscaled group objects such as the pack, a drone or a ring,
// and keep each shape's scale on the part itself.
lj::SceneObject& Part(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, lj::PrimitiveMesh inMesh,
                      const lj::Vec3& inPosition, const lj::Vec3& inScale, const lj::Material& inMaterial) {
    lj::SceneObject& part = ioScene.CreateObject(inName, &ioParent);
    part.GetTransform().SetLocalPosition(inPosition);
    part.GetTransform().SetLocalScale(inScale);
    part.AddComponent<lj::MeshRenderer>(inMesh, inMaterial);
    return part;
}

lj::Material Fabric(const char* inName, const lj::Vec4& inColour) {
    lj::Material material;
    material.SetMainTexture(lj::Texture::Fabric(inName, inColour));
    return material;
}

// Builds one downward flame at the nozzle's sideways offset inX. At 60 particles a second living
// 0.35 seconds, about 21 are alive at once, well inside the capacity of 48; raise the capacity if
// rate or lifetime grows much.
lj::ParticleEffect& Flame(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, float inX) {
    lj::SceneObject& nozzle = ioScene.CreateObject(inName, &ioParent);
    nozzle.GetTransform().SetLocalPosition({inX, -0.34f, 0.0f});
    lj::ParticleEffect::Settings flame;
    flame.capacity = 48;
    flame.emissionRate = 60.0f;
    flame.lifetime = 0.35f;
    flame.speed = 3.5f;
    flame.spreadDegrees = 12.0f;
    flame.direction = {0.0f, -1.0f, 0.0f};
    flame.startSize = 0.22f;
    flame.endSize = 0.04f;
    flame.startColour = {1.0f, 0.85f, 0.35f, 1.0f};
    flame.endColour = {1.0f, 0.25f, 0.05f, 0.0f};
    // Being shown does not start the flame. The motor receives both effects as LeftJetPack and
    // RightJetPack.
    flame.playOnShow = false;
    // The sign of inX picks the seed: -0.14 gives 3 and 0.14 gives 5, so the two flames do not
    // share one random sequence.
    flame.seed = inX < 0.0f ? 3u : 5u;
    return nozzle.AddComponent<lj::ParticleEffect>(flame);
}

// The jetpack on the character's back: two cylinders with their heads on top, the two nozzles'
// flames and the trail between them.
struct JetPackParts {
    // The whole pack, which PlayerControllerHandler receives; the other three pointers go to the
    // motor.
    lj::SceneObject* root;
    lj::ParticleEffect* left;
    lj::ParticleEffect* right;
    lj::Trail* trail;
};

// Builds the pack under ioModel, so it moves with the menu pose. The two cylinders and two heads
// are also stored in ioReferences, one pointer per part, while the flames and trail are returned
// for the motor.
JetPackParts AuthorJetPack(lj::Scene& ioScene, lj::SceneObject& ioModel, ReferenceManager& ioReferences) {
    lj::SceneObject& pack = ioScene.CreateObject("JetPack", &ioModel);
    pack.GetTransform().SetLocalPosition({0.0f, 0.92f, -0.34f});
    const lj::Material body = Fabric("JetPackBody", {0.78f, 0.80f, 0.84f, 1.0f});
    const lj::Material head = Fabric("JetPackHead", {0.92f, 0.28f, 0.20f, 1.0f});
    ioReferences.JetPackBodyCylinder1 = &Part(ioScene, pack, "JetPackBodyCylinder1", lj::PrimitiveMesh::Cylinder,
                                              {-0.14f, 0.0f, 0.0f}, {0.22f, 0.56f, 0.22f}, body);
    ioReferences.JetPackBodyCylinder2 = &Part(ioScene, pack, "JetPackBodyCylinder2", lj::PrimitiveMesh::Cylinder,
                                              {0.14f, 0.0f, 0.0f}, {0.22f, 0.56f, 0.22f}, body);
    ioReferences.JetPackHead1 = &Part(ioScene, pack, "JetPackHead1", lj::PrimitiveMesh::Cone, {-0.14f, 0.38f, 0.0f},
                                      {0.22f, 0.2f, 0.22f}, head);
    ioReferences.JetPackHead2 =
        &Part(ioScene, pack, "JetPackHead2", lj::PrimitiveMesh::Cone, {0.14f, 0.38f, 0.0f}, {0.22f, 0.2f, 0.22f}, head);

    // The trail stays null here because its object is created below; it is filled in before the
    // struct is returned.
    JetPackParts parts{&pack, &Flame(ioScene, pack, "LeftJetFlame", -0.14f),
                       &Flame(ioScene, pack, "RightJetFlame", 0.14f), nullptr};
    lj::SceneObject& trailObject = ioScene.CreateObject("Trail", &pack);
    trailObject.GetTransform().SetLocalPosition({0.0f, -0.36f, 0.0f});
    lj::Trail::Settings trail;
    trail.time = 0.45f;
    trail.capacity = 48;
    trail.startWidth = 0.35f;
    trail.startColour = {1.0f, 1.0f, 1.0f, 0.8f};
    trail.endColour = {0.7f, 0.85f, 1.0f, 0.0f};
    parts.trail = &trailObject.AddComponent<lj::Trail>(trail);
    return parts;
}

// The sparkles hang from the character itself instead of its model, so the menu pose does not sway
// them.
lj::SceneObject& AuthorTeleportSparkles(lj::Scene& ioScene, lj::SceneObject& ioCharacter) {
    lj::SceneObject& sparkles = ioScene.CreateObject("TelePortPartilces", &ioCharacter);
    sparkles.GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});
    // Starts inactive. PlayerControllerHandler is given this object, not the effect on it.
    sparkles.SetActive(false);
    lj::ParticleEffect::Settings settings;
    settings.capacity = 96;
    // The burst of 40 plus 80 a second over a 0.5 second life comes to about 80 live particles,
    // which fits the capacity of 96.
    settings.burstCount = 40;
    settings.emissionRate = 80.0f;
    settings.lifetime = 0.5f;
    settings.speed = 2.0f;
    settings.spreadDegrees = 180.0f;
    settings.startSize = 0.12f;
    settings.startColour = {0.55f, 0.85f, 1.0f, 1.0f};
    settings.endColour = {0.85f, 0.55f, 1.0f, 0.0f};
    settings.seed = 17;
    sparkles.AddComponent<lj::ParticleEffect>(settings);
    return sparkles;
}

// The burst where a box is collected; its explosion sounds and, at later levels, pushes.
lj::SceneObject& AuthorPickupEffect(lj::Scene& ioScene) {
    // Made as a template, not a live object: CollisionCheck holds this one as its effect.
    lj::SceneObject& effect = ioScene.CreateTemplate("BoxPickupEffect");
    lj::ParticleEffect::Settings burst;
    burst.capacity = 64;
    burst.burstCount = 48;
    // With no steady emission, the burst of 48 is the entire effect, and it fits the capacity of
    // 64.
    burst.emissionRate = 0.0f;
    burst.duration = 0.1f;
    burst.lifetime = 0.8f;
    burst.speed = 4.0f;
    burst.spreadDegrees = 70.0f;
    burst.startSize = 0.18f;
    burst.startColour = {1.0f, 0.8f, 0.3f, 1.0f};
    burst.endColour = {0.9f, 0.4f, 0.1f, 0.0f};
    burst.gravityModifier = 0.6f;
    burst.seed = 29;
    effect.AddComponent<lj::ParticleEffect>(burst);
    effect.AddComponent<lj::ParticleScaler>().multiplier = 1.0f;
    effect.AddComponent<ExplosionPhysicsForce>();
    return effect;
}

// Small hovering drones, one per price; each follows the character beside its shoulder.
void AuthorCompanions(lj::Scene& ioScene, lj::SceneObject& ioCharacter, PlayerCompanionHandler& ioHandler) {
    const lj::Vec4 colours[] = {{0.30f, 0.85f, 0.45f, 1.0f},
                                {0.95f, 0.75f, 0.20f, 1.0f},
                                {0.65f, 0.45f, 0.95f, 1.0f},
                                {0.95f, 0.40f, 0.55f, 1.0f}};
    const lj::PrimitiveMesh shells[] = {lj::PrimitiveMesh::Sphere, lj::PrimitiveMesh::Cube, lj::PrimitiveMesh::Capsule,
                                        lj::PrimitiveMesh::Cone};
    lj::Material eye({0.9f, 1.0f, 1.0f, 1.0f});
    eye.SetEmissive(true);
    const lj::Material rotor({0.2f, 0.22f, 0.26f, 1.0f});
    // One drone is made per price, while colours and shells are picked by i % 4. A fifth price
    // would still work, but its drone would look like the first one.
    for (size_t i = 0; i < kCompanionPrices.size(); ++i) {
        const std::string name = "Companion" + std::to_string(i);
        lj::SceneObject& drone = ioScene.CreateObject(name);
        drone.SetActive(false);
        // The drone has no parent, so its local position is a world position. The offset is turned
        // through the character's transform, which must already hold its start position and yaw;
        // afterwards CompanionFollow keeps the drone near, not parenting.
        const lj::Vec3 start = ioCharacter.GetTransform().TransformPoint({0.75f, 1.7f, -1.2f});
        drone.GetTransform().SetLocalPosition(start);
        auto& follow = drone.AddComponent<CompanionFollow>();
        follow.target = &ioCharacter.GetTransform();
        // Beside the shoulder, out of the camera's line of sight.
        follow.distance = 1.2f;
        follow.height = 1.7f;

        lj::Material shell;
        shell.SetMainTexture(lj::Texture::Fabric(name, colours[i % 4]));
        shell.SetGlossiness(0.6f);
        // The capsule shell gets its own scale, lower in y than in x and z, where the other shapes
        // use an even 0.36.
        const bool tall = shells[i % 4] == lj::PrimitiveMesh::Capsule;
        Part(ioScene, drone, "Shell", shells[i % 4], {0.0f, 0.0f, 0.0f},
             tall ? lj::Vec3(0.3f, 0.2f, 0.3f) : lj::Vec3(0.36f), shell);
        Part(ioScene, drone, "Eye", lj::PrimitiveMesh::Sphere, {0.0f, 0.04f, 0.17f}, lj::Vec3(0.12f), eye);
        // The spin sits on an unscaled object of its own, so the blade turns while the shell and
        // eye stay still.
        lj::SceneObject& spinner = ioScene.CreateObject("Rotor", &drone);
        spinner.GetTransform().SetLocalPosition({0.0f, 0.26f, 0.0f});
        spinner.AddComponent<RotateObject>().RotationSpeed = 720.0f;
        Part(ioScene, spinner, "Blade", lj::PrimitiveMesh::Cube, {0.0f, 0.0f, 0.0f}, {0.5f, 0.02f, 0.06f}, rotor);

        // The entry's number is the index into kCompanionPrices, so reordering the prices also
        // changes which drone each number means.
        ioHandler.Companions.push_back({static_cast<int32_t>(i), kCompanionPrices[i], &drone});
    }
}

// A flat target lying on a surface: a wide translucent disc with a bright middle.
lj::SceneObject& AuthorRing(lj::Scene& ioScene, const char* inName, const lj::Vec4& inOuter, const lj::Vec4& inInner,
                            float inSize) {
    // The ring is a root object and starts inactive, so it does not inherit the character's
    // movement or turning.
    lj::SceneObject& ring = ioScene.CreateObject(inName);
    ring.SetActive(false);
    lj::Material outer(inOuter);
    outer.SetEmissive(true);
    lj::Material inner(inInner);
    inner.SetEmissive(true);
    Part(ioScene, ring, "Outer", lj::PrimitiveMesh::Cylinder, {0.0f, 0.0f, 0.0f}, {inSize, 0.02f, inSize}, outer)
        .GetComponent<lj::MeshRenderer>()
        ->SetCastShadow(false);
    // Raised by 0.01 so that its top face lies above the outer disc's and the two do not flicker.
    // It is 0.4 of the outer size: 0.44 across for the 1.1 landing ring.
    Part(ioScene, ring, "Inner", lj::PrimitiveMesh::Cylinder, {0.0f, 0.01f, 0.0f},
         {inSize * 0.4f, 0.02f, inSize * 0.4f}, inner)
        .GetComponent<lj::MeshRenderer>()
        ->SetCastShadow(false);
    return ring;
}

// Where the character will come down, the lip before a drop, and the line from the feet down.
void AuthorDepthCues(lj::Scene& ioScene, lj::SceneObject& ioCharacter) {
    auto& cues = ioCharacter.AddComponent<LandingMarker>();
    cues.LandingRing = &AuthorRing(ioScene, "LandingRing", {0.25f, 0.95f, 1.0f, 0.7f}, {1.0f, 1.0f, 1.0f, 0.95f}, 1.1f);
    cues.EdgeRing = &AuthorRing(ioScene, "EdgeRing", {1.0f, 0.35f, 0.15f, 0.75f}, {1.0f, 0.85f, 0.3f, 0.95f}, 0.7f);
    lj::SceneObject& line = ioScene.CreateObject("DropLine");
    line.SetActive(false);
    lj::Material column({1.0f, 1.0f, 1.0f, 0.45f});
    column.SetEmissive(true);
    Part(ioScene, line, "Column", lj::PrimitiveMesh::Cylinder, {0.0f, -0.5f, 0.0f}, {0.05f, 1.0f, 0.05f}, column)
        .GetComponent<lj::MeshRenderer>()
        ->SetCastShadow(false);
    cues.DropLine = &line;

    // The way on the first missions: a beacon of light on the next ledge, a mark where to jump.
    auto& way = ioCharacter.AddComponent<WayGuide>();
    const lj::Vec4 wayGreen{0.45f, 1.0f, 0.35f, 0.7f};
    lj::SceneObject& beacon = AuthorRing(ioScene, "WayBeacon", wayGreen, {0.9f, 1.0f, 0.8f, 0.95f}, 1.0f);
    lj::Material light({0.55f, 1.0f, 0.45f, 0.45f});
    light.SetEmissive(true);
    Part(ioScene, beacon, "Light", lj::PrimitiveMesh::Cylinder, {0.0f, 2.0f, 0.0f}, {0.35f, 4.0f, 0.35f}, light)
        .GetComponent<lj::MeshRenderer>()
        ->SetCastShadow(false);
    way.Beacon = &beacon;
    way.TakeOff = &AuthorRing(ioScene, "WayTakeOff", wayGreen, {0.9f, 1.0f, 0.8f, 0.95f}, 0.6f);
    lj::Material dotLight({0.6f, 1.0f, 0.45f, 1.0f});
    dotLight.SetEmissive(true);
    constexpr int kArcDots = 9;
    for (int i = 0; i < kArcDots; ++i) {
        lj::SceneObject& dot = ioScene.CreateObject("WayArcDot");
        dot.SetActive(false);
        Part(ioScene, dot, "Dot", lj::PrimitiveMesh::Sphere, {0.0f, 0.0f, 0.0f}, {0.22f, 0.22f, 0.22f}, dotLight)
            .GetComponent<lj::MeshRenderer>()
            ->SetCastShadow(false);
        way.ArcDots.push_back(&dot);
    }
    ioCharacter.AddComponent<ControlsOverWay>();
}

} // namespace

// The sum for middle comes to twice the ledge width. With ledges 3 wide and 1 thick and layers 3
// apart, the result is (6, 3.53, 6): the layer's centre at 3, half a thickness, then 0.03 of
// clearance so the feet start just above the surface.
lj::Vec3 CharacterStartPoint(const LevelTuning& inLevel) {
    // Halfway between the two corner cells along x and along z, on the start pad.
    const float middle = inLevel.ledgeWidth + (inLevel.ledgeWidth + inLevel.ledgeWidth) * 0.5f;
    return {middle, inLevel.layer_distance + inLevel.ledgeThickness * 0.5f + 0.03f, middle};
}

AuthoredCharacter AuthorCharacter(lj::Scene& ioScene, const CharacterTuning& inTuning, const LevelTuning& inLevel,
                                  UIManager& ioInterface, ReferenceManager& ioReferences) {
    const lj::Vec3 start = CharacterStartPoint(inLevel);
    // A hair below the corner cells' tops, so the two never flicker where they overlap.
    const float padDrop = 0.02f;
    AuthorStartPad(ioScene, inLevel, {start.x, inLevel.layer_distance - padDrop, start.z});

    lj::SceneObject& character = ioScene.CreateObject("Player");
    character.SetTag("Player");
    character.GetTransform().SetLocalPosition(start);
    character.GetTransform().SetLocalRotation(lj::Euler(0.0f, inTuning.yawDegrees, 0.0f));

    auto& body = character.AddComponent<lj::RigidBody>();
    body.SetMass(inTuning.mass);
    auto& capsule = character.AddComponent<lj::CapsuleCollider>();
    capsule.SetRadius(inTuning.capsuleRadius);
    capsule.SetHeight(inTuning.capsuleHeight);
    capsule.SetCentre({0.0f, inTuning.capsuleHeight * 0.5f, 0.0f});

    lj::CharacterAnimationSettings animation;
    animation.runSpeed = inTuning.runSpeed;
    character.AddComponent<lj::Animator>(lj::BuildCharacterController(animation));

    // The jetpack's hiss: a loop the motor starts with thrust, ended with a short release when
    // thrust is let go. Its loudness is set in its recipe.
    auto& hiss = character.AddComponent<lj::AudioSource>();
    hiss.SetClip(GameSounds().Clip(lj::SoundId::JetpackHiss));
    hiss.SetLoop(true);
    character.AddComponent<JetpackHissRelease>();

    // The visible model, swaying in its menu pose while the menus are up.
    lj::SceneObject& model = ioScene.CreateObject("Model", &character);
    auto& menuPose = model.AddComponent<lj::Animator>(lj::BuildMenuPoseController());
    lj::SceneObject& playerModel = ioScene.CreateObject("PlayerModel", &model);
    const lj::Material skin = Fabric("PlayerBody", {0.20f, 0.45f, 0.90f, 1.0f});
    const float height = inTuning.capsuleHeight;
    ioReferences.PlayerBody = &Part(ioScene, playerModel, "PlayerBody", lj::PrimitiveMesh::Capsule,
                                    {0.0f, height * 0.5f, 0.0f}, {0.6f, height * 0.5f, 0.6f}, skin);
    lj::Material visor({0.08f, 0.10f, 0.14f, 1.0f});
    visor.SetGlossiness(0.9f);
    Part(ioScene, playerModel, "Visor", lj::PrimitiveMesh::Sphere, {0.0f, height * 0.82f, 0.2f}, {0.42f, 0.2f, 0.26f},
         visor);
    const JetPackParts pack = AuthorJetPack(ioScene, model, ioReferences);
    lj::SceneObject& sparkles = AuthorTeleportSparkles(ioScene, character);

    lj::SceneObject& pivot = ioScene.CreateObject("CameraPivot", &character);
    pivot.AddComponent<CameraRotate>();
    // What the chase camera looks at: a point ahead of the character and above its head, tilted
    // nose-up, so the follow's offsets (back and up in this point's own frame) set the camera
    // low behind the character, looking over its shoulder along the way ahead instead of down
    // at its feet. It turns with the character and with the orbit.
    lj::SceneObject& look = ioScene.CreateObject("CameraLook", &pivot);
    look.GetTransform().SetLocalPosition(inTuning.cameraLookAhead);
    look.GetTransform().SetLocalRotation(lj::Euler(-inTuning.cameraLookTilt, 0.0f, 0.0f));

    auto& shadow = character.AddComponent<lj::BlobShadow>();
    shadow.SetRadius(0.45f);
    shadow.SetOffset({0.0f, 0.05f, 0.0f});

    auto& motor = character.AddComponent<ThirdPersonCharacter>();
    motor.m_JumpPower = inTuning.jumpPower;
    motor.m_ThurstPower = inTuning.thrustPower;
    motor.m_GravityMultiplier = inTuning.gravityMultiplier;
    motor.m_GroundCheckDistance = inTuning.groundCheckDistance;
    motor.JumpButton = ioInterface.JumpButton;
    motor.ThurstButton = ioInterface.ThurstButton;
    motor.LeftJetPack = pack.left;
    motor.RightJetPack = pack.right;
    motor.Trail = pack.trail;
    character.AddComponent<ThirdPersonUserControl>();
    character.AddComponent<LipCatch>().rimRadius = inTuning.capsuleRadius + 0.05f;
    character.AddComponent<EdgeGuard>();
    character.AddComponent<ThrustAim>();
    character.AddComponent<JumpAim>();

    auto& companions = character.AddComponent<PlayerCompanionHandler>();
    AuthorCompanions(ioScene, character, companions);

    auto& handler = character.AddComponent<PlayerControllerHandler>();
    handler.MyChildAnim = &menuPose;
    handler.thirdPersonCharacter = &motor;
    handler.companionHandler = &companions;
    handler.TelePortPartilces = &sparkles;
    handler.JetPack = pack.root;
    handler.PlayerModel = &playerModel;

    AuthorDepthCues(ioScene, character);
    // The heading on the minimap: an arrow above the character, pointing where it faces.
    lj::Material arrow({1.0f, 0.25f, 0.3f, 1.0f});
    arrow.SetEmissive(true);
    lj::SceneObject& heading = Part(ioScene, character, "MinimapHeading", lj::PrimitiveMesh::Cone, {0.0f, 4.0f, 0.4f},
                                    {2.4f, 3.6f, 0.3f}, arrow);
    heading.GetTransform().SetLocalRotation(lj::Euler(90.0f, 0.0f, 0.0f));
    heading.GetComponent<lj::MeshRenderer>()->SetLayer(layers::kMinimapOnly);
    heading.GetComponent<lj::MeshRenderer>()->SetCastShadow(false);
    character.AddComponent<CollisionCheck>().effect = &AuthorPickupEffect(ioScene);

    ioReferences.playerController = &handler;
    return {&handler, &character.GetTransform(), &pivot.GetTransform(), &look.GetTransform()};
}
