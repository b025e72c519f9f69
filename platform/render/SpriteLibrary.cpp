/*
 * Keeps shared textures in one list that is searched by name from the front, and maps the fixed
 * shape names to an enum without touching that list.
 */
#include "SpriteLibrary.h"

#include "core/Log.h"

namespace lj {

void SpriteLibrary::Add(std::shared_ptr<Texture> inTexture) {
    if (!inTexture) {
        Log::Warning("SpriteLibrary: a null texture was not added");
        return;
    }
    for (auto& existing : m_textures) {
        if (existing->Name() == inTexture->Name()) {
            // Replacing in place keeps names unique, so Find has one possible match.
            existing = std::move(inTexture);
            return;
        }
    }
    m_textures.push_back(std::move(inTexture));
}

// The result points into m_textures: a later Add may move the elements or swap the texture behind
// it, so use it at once.
const std::shared_ptr<Texture>* SpriteLibrary::Find(std::string_view inName) const {
    for (const auto& texture : m_textures)
        if (texture->Name() == inName) return &texture;
    return nullptr;
}

SpriteLibrary::Shape SpriteLibrary::ShapeOf(std::string_view inName) {
    if (inName == "shape:rounded") return Shape::Rounded;
    if (inName == "shape:pill") return Shape::Pill;
    if (inName == "shape:circle") return Shape::Circle;
    return Shape::None;
}

} // namespace lj
