#pragma once

#include "Texture.h"
#include "core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lj {

// How an object's surface looks. Plain value: every MeshRenderer owns its own copy, so changing
// one renderer's material never changes another's (the character's five coloured parts).
// Colours are RGBA in 0..1 as they show on screen; an alpha below 1 draws the object blended,
// after the opaque ones.
class Material {
public:
    Material() = default;
    explicit Material(const Vec4& inBaseColor) : m_baseColor(inBaseColor) {}

    // Multiplies the texture (white when there is none).
    const Vec4& BaseColor() const { return m_baseColor; }
    void SetBaseColor(const Vec4& inColor) { m_baseColor = inColor; }

    // The surface image; nullptr draws the base colour alone.
    const std::shared_ptr<Texture>& MainTexture() const { return m_mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> inTexture) { m_mainTexture = std::move(inTexture); }

    // Optional image for faces that look up (grass on a ledge's top); the others keep the main one.
    const std::shared_ptr<Texture>& TopTexture() const { return m_topTexture; }
    void SetTopTexture(std::shared_ptr<Texture> inTexture) { m_topTexture = std::move(inTexture); }

    // Texture repeats across a face.
    const Vec2& Tiling() const { return m_tiling; }
    void SetTiling(const Vec2& inTiling) { m_tiling = inTiling; }

    // Texture coordinates from the object's own size instead of the mesh: a stretched ledge keeps
    // square texels and its grass lip stays along the top edge of each side.
    bool BoxMapping() const { return m_boxMapping; }
    void SetBoxMapping(bool inBoxMapping) { m_boxMapping = inBoxMapping; }

    // Unlit: drawn in its own colour whatever the light (glows, flames, markers). Fog still applies.
    bool Emissive() const { return m_emissive; }
    void SetEmissive(bool inEmissive) { m_emissive = inEmissive; }

    // 0 matte .. 1 polished: strength and tightness of the light's highlight.
    float Glossiness() const { return m_glossiness; }
    void SetGlossiness(float inGlossiness) { m_glossiness = inGlossiness; }

    bool IsTransparent() const { return m_baseColor.a < 0.999f; }

    // Named values read by shaders that know them (the sky's "_Rotation", in degrees). Setting an
    // existing name allocates nothing, so it is fine once per frame.
    void SetFloat(std::string_view inName, float inValue);
    // inFallback when the name was never set.
    float GetFloat(std::string_view inName, float inFallback = 0.0f) const;
    bool HasFloat(std::string_view inName) const;

private:
    Vec4 m_baseColor{1.0f};
    std::shared_ptr<Texture> m_mainTexture;
    std::shared_ptr<Texture> m_topTexture;
    Vec2 m_tiling{1.0f};
    bool m_boxMapping = false;
    bool m_emissive = false;
    float m_glossiness = 0.15f;
    std::vector<std::pair<std::string, float>> m_floats;
};

} // namespace lj
