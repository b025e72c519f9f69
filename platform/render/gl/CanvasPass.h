#pragma once

#include "ShaderProgram.h"
#include "core/Math.h"
#include "render/Font.h"
#include "render/FontTextMeasure.h"
#include "render/TextLayout.h"
#include "ui/Rect.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lj {

class FrameLook;
class Scene;
class SceneObject;
class UiSystem;
class GpuTextures;
class SpriteLibrary;
class Texture;
struct UiPlacement;

// Draws the interface on top of the 3D view: every shown element of the scene's UiSystem, back to
// front, reading the rectangles the ui service computes. Images (sprites, colours, shapes, fills),
// texts from the font's atlases, the pressed and not-pressable looks of buttons, a default look for
// sliders without pictures and the arrow of dropdowns.
//
// A frame is laid out first (Prepare, no GL) and drawn after the 3D view (Draw): in between, the
// renderer asks what the interface hides and which camera pictures it shows, and skips the rest.
class CanvasPass {
public:
    bool Init(const std::string& inFontPath);
    void Release();
    void Forget();

    // Gathers this frame's quads from ioScene's UiSystem, laid out on a screen of that size.
    void Prepare(Scene& ioScene, int inScreenWidth, int inScreenHeight);
    // True when the prepared interface covers the whole screen with an opaque image (a splash, a
    // full-screen panel): nothing drawn under it can show.
    bool CoversScreen() const { return m_covered; }
    // True when a visible image of the prepared interface shows inTexture (a camera's picture).
    bool Shows(const Texture& inTexture) const;

    struct Counts {
        int drawCalls = 0;
        int quads = 0;
    };
    // Draws what Prepare gathered, from the topmost full-screen cover on, into the bound framebuffer.
    Counts Draw(int inScreenWidth, int inScreenHeight, GpuTextures& ioTextures);
    // Tells ioLook what the prepared interface shows: its quads, their pictures and the cover.
    void Describe(FrameLook& ioLook) const;
    // Programs built so far (a new screen's first shapes build theirs as they are first drawn).
    int Builds() const { return m_builds; }

private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
        Vec4 local; // from the rect's centre, half size
        Vec4 shape; // kind, radius, radial, fill
    };
    // Program variants, by what a quad needs: a texture lookup, a shape cut from the rectangle, a
    // radial fill.
    enum Feature : unsigned { kTexturedFeature = 1, kRoundedFeature = 2, kEllipseFeature = 4, kRadialFeature = 8 };
    static constexpr size_t kVariantCount = 16;
    struct Batch {
        const std::shared_ptr<Texture>* texture; // null: none
        unsigned features;
        int first;
        int count;
    };
    struct Variant {
        ShaderProgram program;
        bool tried = false;
        GLint screen = -1;
        GLint texture = -1;
    };
    struct ShownTarget {
        const Texture* texture;
        size_t vertex; // where its quad starts
    };
    enum Kind { kTextured = 0, kRounded = 1, kEllipse = 2 };

    void Visit(SceneObject& ioObject, const UiPlacement& inPlacement, const SpriteLibrary* inSprites);
    void AddQuad(const Rect& inRect, const Vec2& inUvMin, const Vec2& inUvMax, const Vec4& inColor,
                 const std::shared_ptr<Texture>* inTexture, int inKind = kTextured, float inRadius = 0.0f,
                 float inRadial = 0.0f, float inFill = 1.0f, const Rect* inShapeRect = nullptr);
    void AddText(std::string_view inText, float inPixelSize, const Rect& inRect, int inAlignment, const Vec4& inColor);
    const std::shared_ptr<Texture>* ResolveSprite(const Scene& inScene, const std::string& inName,
                                                  const SpriteLibrary* inSprites);
    // The variant with those features, built if needed; nullptr when it does not build.
    Variant* Select(unsigned inFeatures);

    std::array<Variant, kVariantCount> m_variants;
    int m_builds = 0;
    GLuint m_vao = 0;
    GLuint m_buffer = 0;
    size_t m_capacity = 0;
    Vec2 m_screen{0.0f};
    std::vector<Vertex> m_vertices;
    std::vector<Batch> m_batches;
    std::vector<ShownTarget> m_shownTargets;
    // Whether an opaque quad covers the screen, and the first vertex of the topmost such quad.
    bool m_covered = false;
    size_t m_coverVertex = 0;
    std::vector<std::string> m_warnedSprites;
    Font m_font;
    TextLayout m_layout;
    FontTextMeasure m_measure{m_font};
    const UiSystem* m_ui = nullptr;
};

} // namespace lj
