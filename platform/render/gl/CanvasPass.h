#pragma once

#include "ShaderProgram.h"
#include "core/Math.h"
#include "render/Font.h"
#include "render/TextLayout.h"
#include "ui/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace lj {

class Scene;
class SceneObject;
class GpuTextures;
class SpriteLibrary;
class Texture;
struct UiPlacement;

// Draws the interface on top of the 3D view: every shown element of the scene's UiSystem, back to
// front, reading the rectangles the ui service computes. Images (sprites, colours, shapes, fills),
// texts from the font's atlases, the pressed and not-pressable looks of buttons, a default look for
// sliders without pictures and the arrow of dropdowns.
class CanvasPass {
public:
    bool Init(const std::string& inFontPath);
    void Release();
    void Forget();

    struct Counts {
        int drawCalls = 0;
        int quads = 0;
    };
    Counts Draw(Scene& ioScene, int inScreenWidth, int inScreenHeight, GpuTextures& ioTextures);

private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
        Vec4 local; // from the rect's centre, half size
        Vec4 shape; // kind, radius, radial, fill
    };
    struct Batch {
        const std::shared_ptr<Texture>* texture; // null: white
        int first;
        int count;
    };
    enum Kind { kTextured = 0, kRounded = 1, kEllipse = 2 };

    void Visit(SceneObject& ioObject, const UiPlacement& inPlacement, const SpriteLibrary* inSprites);
    void AddQuad(const Rect& inRect, const Vec2& inUvMin, const Vec2& inUvMax, const Vec4& inColor,
                 const std::shared_ptr<Texture>* inTexture, int inKind = kTextured, float inRadius = 0.0f,
                 float inRadial = 0.0f, float inFill = 1.0f, const Rect* inShapeRect = nullptr);
    void AddText(std::string_view inText, float inPixelSize, const Rect& inRect, int inAlignment, const Vec4& inColor);
    const std::shared_ptr<Texture>* ResolveSprite(const Scene& inScene, const std::string& inName,
                                                  const SpriteLibrary* inSprites);

    ShaderProgram m_program;
    GLuint m_vao = 0;
    GLuint m_buffer = 0;
    size_t m_capacity = 0;
    std::vector<Vertex> m_vertices;
    std::vector<Batch> m_batches;
    std::vector<std::string> m_warnedSprites;
    Font m_font;
    TextLayout m_layout;
};

} // namespace lj
