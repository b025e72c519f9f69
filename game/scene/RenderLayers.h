#pragma once

// Render layers the scene's cameras tell apart.
namespace layers {
// Decoration far from the level, which the minimap leaves out.
inline constexpr int kScenery = 1;
// Marks drawn only on the minimap (boxes, coins, the character's heading), never in the world.
inline constexpr int kMinimapOnly = 2;
} // namespace layers
