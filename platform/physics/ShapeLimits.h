#pragma once

// Limits shared by the collider shapes. Internal to the physics service.

namespace lj::shape_limits {

// A shape scaled to nothing still needs some size for Bullet's algorithms to stay sound.
inline constexpr float kMinExtent = 0.001f;
// Bullet's usual box margin.
inline constexpr float kBoxMargin = 0.04f;

} // namespace lj::shape_limits
