#include "engine/render/camera.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/core/enabled_components.h"
#include "engine/core/scene_object.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

// Eye space of GL looks down -z; ours looks along the object's +z. Flipping z maps one onto the other.
const Mat4 kFlipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));

// A distance this close to the camera's plane has no perspective projection.
constexpr float kMinProjectedDepth = 1e-6f;

}  // namespace

Camera* Camera::Main() {
  return EnabledComponents<Camera>::First();
}

void Camera::OnEnable() {
  EnabledComponents<Camera>::Join(*this);
}

void Camera::OnDisable() {
  EnabledComponents<Camera>::Leave(*this);
}

Vec4 Camera::PixelRect() const {
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  return {rect.x * width, rect.y * height, rect.z * width, rect.w * height};
}

float Camera::Aspect() const {
  const Vec4 pixels = PixelRect();
  if (pixels.w <= 0.0f || pixels.z <= 0.0f) return 1.0f;
  return pixels.z / pixels.w;
}

Mat4 Camera::ViewMatrix() const {
  // The camera's scale never distorts the view: only its world position and rotation count.
  const SceneObject& owner = Owner();
  const Mat4 world = glm::translate(Mat4(1.0f), owner.Position()) * glm::mat4_cast(owner.Rotation());
  return kFlipZ * glm::affineInverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (orthographic) {
    const float halfWidth = orthographicSize * aspect;
    return glm::orthoRH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClip, farClip);
  }
  return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

// Both conversions work in the camera's own frame (x right, y up, z = distance along the view direction)
// rather than through the projection matrix: the result is exact and does not depend on the clip planes.

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
  const Vec4 pixels = PixelRect();
  const float width = pixels.z > 0.0f ? pixels.z : 1.0f;
  const float height = pixels.w > 0.0f ? pixels.w : 1.0f;
  const float ndcX = (screenPoint.x - pixels.x) / width * 2.0f - 1.0f;
  const float ndcY = (screenPoint.y - pixels.y) / height * 2.0f - 1.0f;
  const float distance = screenPoint.z;

  float halfHeight = orthographicSize;
  if (!orthographic) halfHeight = distance * std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec3 local(ndcX * halfHeight * Aspect(), ndcY * halfHeight, distance);

  const SceneObject& owner = Owner();
  return owner.Position() + owner.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
  const SceneObject& owner = Owner();
  const Vec3 local = glm::inverse(owner.Rotation()) * (worldPoint - owner.Position());
  const float distance = local.z;

  float halfHeight = orthographicSize;
  if (!orthographic) {
    // A point on the camera's plane has no image; it is reported at the centre rather than at infinity.
    if (std::fabs(distance) < kMinProjectedDepth)
      halfHeight = 0.0f;
    else
      halfHeight = distance * std::tan(glm::radians(fieldOfView) * 0.5f);
  }
  float ndcX = 0.0f;
  float ndcY = 0.0f;
  if (halfHeight != 0.0f) {
    ndcX = local.x / (halfHeight * Aspect());
    ndcY = local.y / halfHeight;
  }

  const Vec4 pixels = PixelRect();
  return {pixels.x + (ndcX + 1.0f) * 0.5f * pixels.z, pixels.y + (ndcY + 1.0f) * 0.5f * pixels.w, distance};
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
  const SceneObject& owner = Owner();
  Ray ray;
  if (orthographic) {
    // Every ray of an orthographic view is parallel to the view direction; this one starts on the
    // camera's plane so that its distances equal depths.
    ray.origin = ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    ray.direction = owner.Forward();
    return ray;
  }
  ray.origin = owner.Position();
  ray.direction = glm::normalize(ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1.0f}) - ray.origin);
  return ray;
}

}  // namespace engine
