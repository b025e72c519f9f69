#include "CanvasPass.h"

#include "GpuTextures.h"
#include "Shaders.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "render/Camera.h"
#include "render/FrameLook.h"
#include "render/RenderList.h"
#include "render/SpriteLibrary.h"
#include "ui/Button.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/PointerHandler.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiPlacement.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lj {

namespace {

// The weights add up to 1, so white gives 1 and a grey gives its own value. ButtonLook uses the
// result as a target grey, AddText as a test for light text.
float Luminance(const Vec4& inColor) { return 0.299f * inColor.r + 0.587f * inColor.g + 0.114f * inColor.b; }

// A button that cannot be pressed goes grey and faint; one held down goes a shade darker.
Vec4 ButtonLook(const Button& inButton, Vec4 inColor) {
    // Tested before the held state, so a button that is both disabled and held looks disabled.
    if (!inButton.IsInteractable()) {
        const float grey = Luminance(inColor);
        // Pure opaque red (1, 0, 0) has grey 0.299; moving 65% towards it and darkening gives
        // about (0.46, 0.17, 0.17) with alpha 0.6.
        return Vec4(glm::mix(Vec3(inColor), Vec3(grey), 0.65f) * 0.85f, inColor.a * 0.6f);
    }
    if (inButton.IsHeldDown()) return Vec4(Vec3(inColor) * 0.78f, inColor.a);
    return inColor;
}

} // namespace

bool CanvasPass::Init(const std::string& inFontPath) {
    if (Select(kRoundedFeature) == nullptr) return false;
    gl.GenVertexArrays(1, &m_vao);
    gl.GenBuffers(1, &m_buffer);
    gl.BindVertexArray(m_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto at = [](size_t inOffset) { return reinterpret_cast<void*>(inOffset); };
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, local)));
    gl.EnableVertexAttribArray(4);
    gl.VertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, shape)));
    gl.BindVertexArray(0);
    m_capacity = 0;
    m_vertices.reserve(6 * 1024);
    m_batches.reserve(128);
    m_shownTargets.reserve(8);
    // The font is plain CPU data: kept across a lost context, read once.
    if (!m_font.IsLoaded()) m_font.LoadDefault(inFontPath);
    return true;
}

// Deletes the GL names while the GL functions are loaded, then lets Forget zero them, so a second
// call deletes neither again.
void CanvasPass::Release() {
    if (gl.IsLoaded()) {
        if (m_vao != 0) gl.DeleteVertexArrays(1, &m_vao);
        if (m_buffer != 0) gl.DeleteBuffers(1, &m_buffer);
    }
    for (Variant& variant : m_variants) variant.program.Release();
    Forget();
}

void CanvasPass::Forget() {
    m_font.ForgetAtlases();
    for (Variant& variant : m_variants) {
        variant.program.Forget();
        variant.tried = false;
    }
    m_vao = m_buffer = 0;
    m_capacity = 0;
}

CanvasPass::Variant* CanvasPass::Select(unsigned inFeatures) {
    Variant& variant = m_variants[inFeatures];
    if (!variant.tried) {
        variant.tried = true;
        ++m_builds;
        // In the order of the Feature bits.
        const std::string defines = VariantDefines(inFeatures, {"TEXTURED", "ROUNDED", "ELLIPSE", "RADIAL"});
        if (variant.program.Build("canvas", shaders::kCanvasVertex, shaders::kCanvasFragment, defines)) {
            variant.screen = variant.program.Uniform("uScreen");
            variant.texture = variant.program.Uniform("uTexture");
        } else if (inFeatures != 0) {
            Log::Warning("Canvas: shader variant {} did not build; those quads are not drawn", inFeatures);
        }
    }
    return variant.program.IsValid() ? &variant : nullptr;
}

// Compares by address, and counts only pictures at or above the topmost cover. Without a cover
// m_coverVertex is 0, so every recorded picture counts.
bool CanvasPass::Shows(const Texture& inTexture) const {
    for (const ShownTarget& shown : m_shownTargets)
        if (shown.texture == &inTexture && shown.vertex >= m_coverVertex) return true;
    return false;
}

const std::shared_ptr<Texture>* CanvasPass::ResolveSprite(const Scene& inScene, const std::string& inName,
                                                          const SpriteLibrary* inSprites) {
    if (inSprites != nullptr)
        if (const std::shared_ptr<Texture>* found = inSprites->Find(inName)) return found;
    // A camera drawing into a texture offers it under the texture's name (the minimap).
    for (const Camera* camera : RenderList<Camera>::ItemsIn(inScene))
        if (camera->TargetTexture() && camera->TargetTexture()->Name() == inName) {
            m_shownTargets.push_back({camera->TargetTexture().get(), m_vertices.size()});
            return &camera->TargetTexture();
        }
    if (std::find(m_warnedSprites.begin(), m_warnedSprites.end(), inName) == m_warnedSprites.end()) {
        m_warnedSprites.push_back(inName);
        Log::Warning("Canvas: no sprite named '{}'; its images show their plain colour", inName);
    }
    return nullptr;
}

void CanvasPass::AddQuad(const Rect& inRect, const Vec2& inUvMin, const Vec2& inUvMax, const Vec4& inColor,
                         const std::shared_ptr<Texture>* inTexture, int inKind, float inRadius, float inRadial,
                         float inFill, const Rect* inShapeRect) {
    if (inRect.width <= 0.0f || inRect.height <= 0.0f || inColor.a <= 0.0f) return;
    // A plain colour is a rectangle rounded by nothing: drawn by the rounded shapes' program, a
    // screen's first frame builds two programs, not three (a compile each, and their memory).
    const bool plain = inTexture == nullptr && inKind == kTextured && inRadial <= 0.5f;
    const unsigned features = (inTexture != nullptr ? kTexturedFeature : 0u) |
                              (inKind == kRounded || plain ? kRoundedFeature : 0u) |
                              (inKind == kEllipse ? kEllipseFeature : 0u) | (inRadial > 0.5f ? kRadialFeature : 0u);
    // A plain opaque colour over the whole screen hides everything drawn before it.
    if (plain && inColor.a >= 0.999f && inRect.x <= 0.0f && inRect.y <= 0.0f && inRect.x + inRect.width >= m_screen.x &&
        inRect.y + inRect.height >= m_screen.y) {
        m_covered = true;
        m_coverVertex = m_vertices.size();
    }
    if (m_batches.empty() || m_batches.back().texture != inTexture || m_batches.back().features != features)
        m_batches.push_back({inTexture, features, static_cast<int>(m_vertices.size()), 0});
    // The shape is measured on its whole rectangle even when a fill draws only part of it.
    const Rect& shape = inShapeRect != nullptr ? *inShapeRect : inRect;
    const Vec2 center = shape.Center();
    const Vec2 half = shape.Size() * 0.5f;
    const Vec4 params(static_cast<float>(inKind), inRadius, inRadial, inFill);
    auto corner = [&](float inX, float inY, float inU, float inV) {
        const Vec2 p(inX, inY);
        m_vertices.push_back({p, Vec2(inU, inV), inColor, Vec4(p - center, half), params});
    };
    const Vec2 lo = inRect.Min();
    const Vec2 hi = inRect.Max();
    corner(lo.x, lo.y, inUvMin.x, inUvMin.y);
    corner(hi.x, lo.y, inUvMax.x, inUvMin.y);
    corner(hi.x, hi.y, inUvMax.x, inUvMax.y);
    corner(lo.x, lo.y, inUvMin.x, inUvMin.y);
    corner(hi.x, hi.y, inUvMax.x, inUvMax.y);
    corner(lo.x, hi.y, inUvMin.x, inUvMax.y);
    m_batches.back().count += 6;
}

// Lays the text out in the shared m_layout, whose glyphs are replaced by the next call, and copies
// them into quads at once. One atlas serves the whole text, so its quads can share a batch.
void CanvasPass::AddText(std::string_view inText, float inPixelSize, const Rect& inRect, int inAlignment,
                         const Vec4& inColor) {
    m_layout.Build(m_font, inText, inPixelSize, inRect, static_cast<TextAlignment>(inAlignment));
    const GlyphAtlas* atlas = m_layout.Atlas();
    if (atlas == nullptr || m_layout.Glyphs().empty()) return;
    const std::shared_ptr<Texture>* texture = &atlas->texture;
    // Light text gets a soft shadow so it reads over the bright sky.
    if (Luminance(inColor) > 0.75f && inColor.a > 0.5f) {
        // The shadow moves by 6% of the text size, in whole pixels and at least one: 40 gives 2.4,
        // rounded to 2, and 10 gives 0.6, rounded to 1.
        const Vec2 offset(0.0f, std::max(1.0f, std::round(inPixelSize * 0.06f)));
        const Vec4 shadow(0.05f, 0.08f, 0.15f, 0.35f * inColor.a);
        // All shadows go in before the first glyph, so no shadow darkens a neighbouring letter.
        for (const PlacedGlyph& g : m_layout.Glyphs())
            AddQuad({g.min.x + offset.x, g.min.y + offset.y, g.max.x - g.min.x, g.max.y - g.min.y}, g.uvMin, g.uvMax,
                    shadow, texture);
    }
    for (const PlacedGlyph& g : m_layout.Glyphs())
        AddQuad({g.min.x, g.min.y, g.max.x - g.min.x, g.max.y - g.min.y}, g.uvMin, g.uvMax, inColor, texture);
}

// Adds the parts of one element from back to front: focus rim, image, default slider, dropdown
// arrow, text. Moving a block changes what covers what, for instance a label and its button face.
void CanvasPass::Visit(SceneObject& ioObject, const UiPlacement& inPlacement, const SpriteLibrary* inSprites) {
    const Rect rect = inPlacement.ScreenRect();
    const Button* button = ioObject.GetComponent<Button>();
    const bool buttonLook = button != nullptr && button->IsEnabled();

    // The control that keys and pads would press: a bright rim just outside its edge, drawn first
    // so the control itself covers all but the rim.
    if (m_ui != nullptr && m_ui->Focused() != nullptr && &m_ui->Focused()->Owner() == &ioObject) {
        const float width = std::max(3.0f, 9.0f * inPlacement.scale.y);
        const Rect outer{rect.x - width, rect.y - width, rect.width + 2.0f * width, rect.height + 2.0f * width};
        const Image* face = ioObject.GetComponent<Image>();
        if (face != nullptr && face->Color().a >= 0.5f) {
            // Same corner rule as a Rounded image below, plus the rim width, so both corners share
            // a centre. A 200 by 80 face at scale 1 has radius 20 and its rim, 9 wide, has 29.
            const float radius =
                std::min(std::min(rect.width, rect.height) * 0.25f, 44.0f * inPlacement.scale.y) + width;
            AddQuad(outer, Vec2(0.0f), Vec2(1.0f), Vec4(1.0f), nullptr, kRounded, radius);
        } else {
            // A see-through face (a switch drawn by its picture) gets a frame, not a filled rim.
            const Vec4 rim(1.0f);
            AddQuad({outer.x, outer.y, outer.width, width}, Vec2(0.0f), Vec2(1.0f), rim, nullptr);
            AddQuad({outer.x, outer.y + outer.height - width, outer.width, width}, Vec2(0.0f), Vec2(1.0f), rim,
                    nullptr);
            // The side strips run between the top and bottom ones, so the corners are not drawn
            // twice.
            AddQuad({outer.x, outer.y + width, width, outer.height - 2.0f * width}, Vec2(0.0f), Vec2(1.0f), rim,
                    nullptr);
            AddQuad({outer.x + outer.width - width, outer.y + width, width, outer.height - 2.0f * width}, Vec2(0.0f),
                    Vec2(1.0f), rim, nullptr);
        }
    }

    const Image* image = ioObject.GetComponent<Image>();
    if (image != nullptr && image->IsEnabled()) {
        Vec4 color = image->Color();
        if (buttonLook) color = ButtonLook(*button, color);
        const std::string& sprite = image->Sprite();
        const SpriteLibrary::Shape shape = SpriteLibrary::ShapeOf(sprite);
        // Shape names are cut by the shader and need no picture, so they skip the lookup and its
        // warning, as does an empty name.
        const std::shared_ptr<Texture>* texture = sprite.empty() || shape != SpriteLibrary::Shape::None
                                                      ? nullptr
                                                      : ResolveSprite(ioObject.GetScene(), sprite, inSprites);
        int kind = kTextured;
        float radius = 0.0f;
        const float shorter = std::min(rect.width, rect.height);
        if (shape == SpriteLibrary::Shape::Rounded) {
            kind = kRounded;
            // A quarter of the short side suits a button; a big card keeps a modest corner.
            radius = std::min(shorter * 0.25f, 44.0f * inPlacement.scale.y);
        } else if (shape == SpriteLibrary::Shape::Pill) {
            kind = kRounded;
            radius = shorter * 0.5f;
        } else if (shape == SpriteLibrary::Shape::Circle) {
            // A round one is a rectangle rounded all the way: the cheaper of the two shapes.
            const bool round = std::abs(rect.width - rect.height) < 0.5f;
            // Sides within half a pixel count as equal: 40 by 40.4 becomes a rounded square of
            // radius 20, while 40 by 41 takes the ellipse, which needs no radius.
            kind = round ? kRounded : kEllipse;
            radius = round ? shorter * 0.5f : 0.0f;
        }
        const float fill = image->FillAmount();
        switch (image->GetFillMethod()) {
        case Image::FillMethod::None:
            AddQuad(rect, Vec2(0.0f), Vec2(1.0f), color, texture, kind, radius);
            break;
        case Image::FillMethod::Horizontal: {
            Rect part = rect;
            part.width = rect.width * fill;
            // Width and texture range shrink by the same fraction, so the picture is cropped, not
            // squeezed: 200 wide at 0.25 draws 50 with u up to 0.25. Passing the whole rect keeps
            // the rounded corners where the full bar has them.
            AddQuad(part, Vec2(0.0f), Vec2(fill, 1.0f), color, texture, kind, radius, 0.0f, 1.0f, &rect);
            break;
        }
        case Image::FillMethod::Radial:
            // The whole quad is sent, and the fill fraction goes along in its vertices for the
            // radial variant.
            AddQuad(rect, Vec2(0.0f), Vec2(1.0f), color, texture, kind, radius, 1.0f, fill);
            break;
        }
    }

    const Slider* slider = ioObject.GetComponent<Slider>();
    // Any Image component, even a disabled one, suppresses this default look.
    if (slider != nullptr && image == nullptr) {
        // A slider authored without pictures still reads as one: a track, its filled part, a knob.
        const float dim = slider->IsInteractable() ? 1.0f : 0.55f;
        const float trackHeight = std::max(4.0f, rect.height * 0.3f);
        const Rect track{rect.x, rect.Center().y - trackHeight * 0.5f, rect.width, trackHeight};
        AddQuad(track, Vec2(0.0f), Vec2(1.0f), Vec4(0.05f, 0.1f, 0.2f, 0.3f * dim), nullptr, kRounded,
                trackHeight * 0.5f);
        const float value = slider->NormalizedValue();
        Rect filled = track;
        filled.width = track.width * value;
        // The filled part is its own shape here, so its moving end is rounded too, unlike a
        // horizontal image fill. At value 0 it has no width and is dropped.
        AddQuad(filled, Vec2(0.0f), Vec2(1.0f), Vec4(0.25f, 0.7f, 1.0f, dim), nullptr, kRounded, trackHeight * 0.5f,
                0.0f, 1.0f, &filled);
        const float knob = rect.height * 0.85f;
        // The knob is centred on the value: in a 200 by 40 rect at 0.5 it is 34 wide and runs from
        // 83 to 117. At either end half of it sticks out of the rect.
        const Rect handle{rect.x + rect.width * value - knob * 0.5f, rect.Center().y - knob * 0.5f, knob, knob};
        AddQuad(handle, Vec2(0.0f), Vec2(1.0f), Vec4(1.0f, 1.0f, 1.0f, dim), nullptr, kRounded, knob * 0.5f);
    }

    const Dropdown* dropdown = ioObject.GetComponent<Dropdown>();
    if (dropdown != nullptr) {
        const Text* caption = dropdown->CaptionText();
        Vec4 color = caption != nullptr ? caption->Color() : Vec4(0.2f, 0.22f, 0.3f, 1.0f);
        if (!dropdown->IsInteractable()) color.a *= 0.5f;
        const float size = rect.height;
        // For a height of 40 the box starts 40 from the right edge and is 36 wide, which leaves a
        // gap of 4.
        const Rect arrow{rect.x + rect.width - size, rect.y, size * 0.9f, size};
        AddText(dropdown->IsOpen() ? "\u25B2" : "\u25BC", size * 0.38f, arrow,
                static_cast<int>(TextAlignment::MiddleCenter), color);
    }

    const Text* text = ioObject.GetComponent<Text>();
    if (text != nullptr && text->IsEnabled() && !text->GetText().empty()) {
        // m_measure is bound to m_font, the same font AddText lays out with, so fitting and
        // drawing use the same glyphs.
        const float size = m_ui != nullptr
                               ? text->FittedPixelSize(m_measure, rect, inPlacement.scale.y, m_ui->MinTextPixels())
                               : text->FontSize() * inPlacement.scale.y;
        AddText(text->GetText(), size, rect, static_cast<int>(text->Alignment()), text->Color());
    }
}

void CanvasPass::Describe(FrameLook& ioLook) const {
    ioLook.Exact(m_vertices.data(), m_vertices.size() * sizeof(Vertex));
    for (const Batch& batch : m_batches) {
        const Texture* texture = batch.texture != nullptr ? batch.texture->get() : nullptr;
        ioLook.ExactValue(texture);
        ioLook.ExactValue(texture != nullptr ? texture->Revision() : 0u);
        ioLook.ExactValue(batch.features);
        ioLook.ExactValue(batch.first);
        ioLook.ExactValue(batch.count);
    }
    ioLook.ExactValue(m_covered);
    ioLook.ExactValue(m_coverVertex);
}

// Rebuilds the frame from nothing and makes no GL calls itself. Clearing keeps the vectors'
// memory, so a steady interface stops allocating.
void CanvasPass::Prepare(Scene& ioScene, int inScreenWidth, int inScreenHeight) {
    m_vertices.clear();
    m_batches.clear();
    m_shownTargets.clear();
    m_covered = false;
    m_coverVertex = 0;
    UiSystem* ui = ioScene.Service<UiSystem>();
    m_ui = ui;
    // The lists are already empty here, so Draw does nothing and CoversScreen is false for a scene
    // without an interface.
    if (ui == nullptr) return;
    // The interface lays itself out on the screen the renderer draws to.
    m_screen = Vec2(static_cast<float>(inScreenWidth), static_cast<float>(inScreenHeight));
    // Must precede the walk below, because Visit reads rectangles laid out for this size.
    if (ui->ScreenSize() != m_screen) ui->SetScreenSize(m_screen);
    m_font.BeginFrame();
    const SpriteLibrary* sprites = ioScene.Service<SpriteLibrary>();
    ui->ForEachInDrawOrder(
        [&](SceneObject& ioObject, const UiPlacement& inPlacement) { Visit(ioObject, inPlacement, sprites); });
}

CanvasPass::Counts CanvasPass::Draw(int inScreenWidth, int inScreenHeight, GpuTextures& ioTextures) {
    Counts counts;
    if (m_vertices.empty()) return counts;

    gl.BindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const size_t bytes = m_vertices.size() * sizeof(Vertex);
    if (bytes > m_capacity) {
        m_capacity = bytes * 3 / 2;
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
    }
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_vertices.data());

    gl.Viewport(0, 0, inScreenWidth, inScreenHeight);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(m_vao);
    auto cover = static_cast<int>(m_coverVertex);
    if (m_covered) {
        // The cover is one plain opaque quad over the whole screen: a clear to its colour paints
        // the same pixels for a fraction of the cost, with no program (the launch's first frame,
        // behind the splash, builds one fewer).
        const Vec4& colour = m_vertices[m_coverVertex].color;
        gl.ClearColor(colour.r, colour.g, colour.b, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        cover += 6;
        ++counts.drawCalls;
        ++counts.quads;
    }
    const Variant* current = nullptr;
    for (const Batch& batch : m_batches) {
        // Whatever lies under the topmost full-screen cover cannot show.
        const int first = std::max(batch.first, cover);
        const int count = batch.first + batch.count - first;
        if (count <= 0) continue;
        Variant* variant = Select(batch.features);
        if (variant == nullptr) continue;
        if (variant != current) {
            current = variant;
            variant->program.Use();
            gl.Uniform2f(variant->screen, m_screen.x, m_screen.y);
            gl.Uniform1i(variant->texture, 0);
        }
        if (batch.texture != nullptr) gl.BindTexture(GL_TEXTURE_2D, ioTextures.Get(*batch.texture));
        gl.DrawArrays(GL_TRIANGLES, first, count);
        ++counts.drawCalls;
        counts.quads += count / 6;
    }
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    return counts;
}

} // namespace lj
