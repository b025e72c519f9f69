#pragma once

#include "Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lj {

// The pictures canvas images name by their sprite: textures registered under their own name, and
// a few shapes the renderer draws itself, crisp at any size:
//   "shape:rounded"  a rectangle with rounded corners (a quarter of its shorter side)
//   "shape:pill"     fully rounded ends
//   "shape:circle"   a disc (an ellipse in a rectangle that is not square)
// An empty sprite is a plain rectangle, and a camera drawing into a texture (the minimap) offers
// that texture under its name without being added here. Set it on the scene as a service:
//   scene.SetService<lj::SpriteLibrary>(&sprites);
// Main thread only; the library keeps its textures alive.
class SpriteLibrary {
public:
    enum class Shape { None, Rounded, Pill, Circle };

    // Registers inTexture under its Name(), replacing what had that name.
    void Add(std::shared_ptr<Texture> inTexture);
    // The texture of that name, or null.
    const std::shared_ptr<Texture>* Find(std::string_view inName) const;
    // The built-in shape a sprite name stands for (None for any other name).
    static Shape ShapeOf(std::string_view inName);

    size_t Count() const { return m_textures.size(); }

private:
    std::vector<std::shared_ptr<Texture>> m_textures;
};

} // namespace lj
