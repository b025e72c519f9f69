#include "Camera.h"

#include "RenderList.h"
#include "core/CheckedValue.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include <algorithm>

namespace lj {

Camera::~Camera() { RenderList<Camera>::Remove(this); }

Camera* Camera::Main(const Scene& inScene) {
    for (Camera* camera : RenderList<Camera>::ItemsIn(inScene))
        if (camera->m_isMain && camera->IsRunning()) return camera;
    return nullptr;
}

void Camera::SetFieldOfView(float inDegrees) {
    m_fieldOfView = InRangeOr(inDegrees, 1.0f, 179.0f, m_fieldOfView, "camera field of view (degrees)");
}

void Camera::SetLeastHorizontalFieldOfView(float inDegrees, float inVerticalLimit) {
    m_leastHorizontal =
        InRangeOr(inDegrees, 0.0f, 179.0f, m_leastHorizontal, "camera least horizontal field (degrees)");
    m_verticalLimit =
        InRangeOr(inVerticalLimit, 1.0f, 179.0f, m_verticalLimit, "camera vertical field limit (degrees)");
}

float Camera::FieldOfViewAt(float inAspect) const {
    if (m_leastHorizontal <= 0.0f || !(inAspect > 0.0f)) return m_fieldOfView;
    const float needed = glm::degrees(2.0f * std::atan(std::tan(glm::radians(m_leastHorizontal) * 0.5f) / inAspect));
    return std::max(m_fieldOfView, std::min(needed, std::max(m_verticalLimit, m_fieldOfView)));
}

void Camera::SetClipPlanes(float inNear, float inFar) {
    // Written as negated comparisons so that NaN, which fails every comparison, is refused too.
    if (!(inNear > 0.0f) || !(inFar > inNear)) {
        Log::Warning("Camera: clip planes {}..{} need 0 < near < far, keeping {}..{}", inNear, inFar, m_near, m_far);
        return;
    }
    m_near = inNear;
    m_far = inFar;
}

void Camera::SetOrthographicSize(float inHalfHeight) {
    if (!(inHalfHeight > 0.0f)) {
        Log::Warning("Camera: orthographic size {} must be above 0, keeping {}", inHalfHeight, m_orthographicSize);
        return;
    }
    m_orthographicSize = inHalfHeight;
}

void Camera::SetViewport(const Viewport& inViewport) {
    Viewport v = inViewport;
    v.x = std::clamp(v.x, 0.0f, 1.0f);
    v.y = std::clamp(v.y, 0.0f, 1.0f);
    // The size is cut to what is left beyond the corner: x 0.75 with width 0.5 keeps 0.25, and x 1
    // leaves nothing, which is refused below.
    v.width = std::clamp(v.width, 0.0f, 1.0f - v.x);
    v.height = std::clamp(v.height, 0.0f, 1.0f - v.y);
    if (v.width <= 0.0f || v.height <= 0.0f) {
        Log::Warning("Camera: viewport {}x{} at ({}, {}) is empty, keeping the old one", inViewport.width,
                     inViewport.height, inViewport.x, inViewport.y);
        return;
    }
    m_viewport = v;
}

void Camera::SetTargetSize(int inWidth, int inHeight, std::string inName) {
    if (inWidth <= 0 || inHeight <= 0) {
        m_target.reset();
        return;
    }
    m_target = Texture::RenderTarget(std::move(inName), inWidth, inHeight);
}

void Camera::SetTargetTexture(std::shared_ptr<Texture> inTarget) {
    // A null texture passes this test and clears the target.
    if (inTarget && !inTarget->IsRenderTarget()) {
        Log::Warning("Camera: texture '{}' is not a render target; make one with Texture::RenderTarget",
                     inTarget->Name());
        return;
    }
    m_target = std::move(inTarget);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The camera's frame with unit axes: a scaled parent must not squash the view.
    const Mat4 rotation = glm::mat4_cast(glm::conjugate(glm::normalize(t.Rotation())));
    // The conjugate of a unit quaternion is its inverse. The translation applies first, so a point
    // is moved relative to the camera and then turned.
    return glm::translate(rotation, -t.Position());
}

Mat4 Camera::ProjectionMatrix(float inAspect) const {
    const float aspect = inAspect > 0.0f ? inAspect : 1.0f;
    // View space looks along +z, so the left-handed forms apply.
    if (m_orthographic) {
        const float h = m_orthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, m_near, m_far);
    }
    return glm::perspectiveLH_NO(glm::radians(FieldOfViewAt(aspect)), aspect, m_near, m_far);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& inWorldPoint, float inAspect) const {
    const Vec4 view = ViewMatrix() * Vec4(inWorldPoint, 1.0f);
    const Vec4 clip = ProjectionMatrix(inAspect) * view;
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc = Vec2(clip) / w;
    // NDC has y up and the viewport has y down: NDC (0, 1) becomes (0.5, 0), the middle of the top
    // edge.
    return Vec3(ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, view.z);
}

void Camera::OnShow() { RenderList<Camera>::Of(GetScene()).Add(this); }

void Camera::OnHide() { RenderList<Camera>::Remove(this); }

} // namespace lj
