/*
 * Copies the player's x, z and heading every frame, leaving the height of its own object alone.
 */
#include "Minimap.h"

#include "core/Transform.h"

void Minimap::OnAfterFrame() {
    lj::Transform& transform = GetTransform();
    const lj::Vec3 player = Player->Position();
    transform.SetPosition(lj::Vec3(player.x, transform.Position().y, player.z));
    transform.SetRotation(lj::Euler(90.0f, lj::EulerAngles(Player->Rotation()).y, 0.0f));
}
