#pragma once

#include "RenderList.h"
#include "Texture.h"
#include "core/Component.h"
#include "core/Math.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lj {

class Scene;

// Part of the target a camera draws into, as fractions of its width and height from the top-left.
struct Viewport {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

// A view into the scene from its object's placement, looking along the object's forward (+z) with
// its up (+y) up. Cameras draw in order of Depth() (lower first); one with a target texture draws
// into it (the minimap) and the others onto the screen.
class Camera : public ComponentOf<Camera>, public RenderListed {
public:
    enum class ClearMode { Sky, SolidColor, DepthOnly };

    ~Camera() override;

    // The first shown and enabled camera flagged main in inScene, or nullptr.
    static Camera* Main(const Scene& inScene);

    bool IsMain() const { return m_isMain; }
    void SetMain(bool inIsMain) { m_isMain = inIsMain; }

    // Vertical field of view, degrees (perspective only).
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float inDegrees);
    // On a tall screen the vertical field alone leaves a narrow slice of the world across: with
    // a least horizontal field set (0: none), the vertical one widens on screens narrower than
    // it would give, up to the limit. The vertical field used at an aspect (width / height):
    float FieldOfViewAt(float inAspect) const;
    void SetLeastHorizontalFieldOfView(float inDegrees, float inVerticalLimit);
    // Clip distances, world units; near is kept above 0 and far beyond near.
    float NearClip() const { return m_near; }
    float FarClip() const { return m_far; }
    void SetClipPlanes(float inNear, float inFar);

    bool IsOrthographic() const { return m_orthographic; }
    void SetOrthographic(bool inOrthographic) { m_orthographic = inOrthographic; }
    // Half the view's height in world units (orthographic only).
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float inHalfHeight);

    ClearMode GetClearMode() const { return m_clearMode; }
    void SetClearMode(ClearMode inMode) { m_clearMode = inMode; }
    // Used by ClearMode::SolidColor, and behind the sky when the scene has none.
    const Vec4& ClearColor() const { return m_clearColor; }
    void SetClearColor(const Vec4& inColor) { m_clearColor = inColor; }

    float Depth() const { return m_depth; }
    void SetDepth(float inDepth) { m_depth = inDepth; }
    const Viewport& GetViewport() const { return m_viewport; }
    void SetViewport(const Viewport& inViewport);
    // Bit n set: renderers on layer n are drawn. All layers by default.
    uint32_t CullingMask() const { return m_cullingMask; }
    void SetCullingMask(uint32_t inMask) { m_cullingMask = inMask; }

    // Draws into a new texture of this size, named inName, instead of the screen (the minimap).
    // Materials can show TargetTexture(); canvas images show it once it is added to the scene's
    // SpriteLibrary under that name. 0 x 0 goes back to the screen.
    void SetTargetSize(int inWidth, int inHeight, std::string inName = "CameraTarget");
    const std::shared_ptr<Texture>& TargetTexture() const { return m_target; }
    void SetTargetTexture(std::shared_ptr<Texture> inTarget);

    // World to view space (x right, y up, z forward, in world units).
    Mat4 ViewMatrix() const;
    // View space to clip space for a target of that width / height.
    Mat4 ProjectionMatrix(float inAspect) const;
    // Where a world point shows: x, y as fractions of the viewport from its top-left, z the
    // distance in front of the camera (negative behind it).
    Vec3 WorldToViewportPoint(const Vec3& inWorldPoint, float inAspect) const;

    void OnShow() override;
    void OnHide() override;

private:
    bool m_isMain = false;
    float m_fieldOfView = 60.0f;
    float m_leastHorizontal = 0.0f;
    float m_verticalLimit = 179.0f;
    float m_near = 0.3f;
    float m_far = 600.0f;
    bool m_orthographic = false;
    float m_orthographicSize = 10.0f;
    ClearMode m_clearMode = ClearMode::Sky;
    Vec4 m_clearColor{0.53f, 0.75f, 0.95f, 1.0f};
    float m_depth = 0.0f;
    Viewport m_viewport;
    uint32_t m_cullingMask = 0xffffffffu;
    std::shared_ptr<Texture> m_target;
};

} // namespace lj
