/*
 * Turns the owner's position and rotation and the camera's own settings into matrices, and
 * converts between world points and screen pixels. The matrices and the pixel viewport are worked
 * out anew on each call, so a moved object or resized screen shows at the next one. WorldToScreen
 * and ScreenToWorld meet in the same eye space, and ScreenPointToRay builds on the latter.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/creation_index.h"
#include "engine/scene_object.h"

namespace engine {

// Matches exactly, case included. LayerBit turns the -1 into an empty mask, so SeesLayer is false
// for it.
int LayerByName(std::string_view name) {
  if (name == "Default") return layers::Default;
  if (name == "UI") return layers::Ui;
  if (name == "3DObject") return layers::Object3D;
  return -1;
}

Camera::Camera() : _creationIndex(NextCreationIndex()) {}

PixelRect Camera::PixelViewport() const {
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  return {_viewport.x * w, _viewport.y * h, _viewport.z * w, _viewport.w * h};
}

float Camera::ViewportAspect() const {
  const PixelRect r = PixelViewport();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  glm::mat4 world(1.0f);
  // The object's scale is left out. Without an owner the camera sits at the origin, unturned.
  if (const SceneObject* o = Owner()) world = glm::translate(glm::mat4(1.0f), o->Position()) * glm::mat4_cast(o->Rotation());
  // Our cameras look along +z; eye space looks along -z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = ViewportAspect();
  if (_projection == ProjectionType::Perspective)
    return glm::perspective(glm::radians(_fov), aspect, _near, _far);
  return glm::ortho(-_orthoSize * aspect, _orthoSize * aspect, -_orthoSize, _orthoSize, _near, _far);
}

glm::vec3 Camera::Forward() const {
  const SceneObject* o = Owner();
  return o ? glm::normalize(o->Rotation() * glm::vec3(0, 0, 1)) : glm::vec3(0, 0, 1);
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world) const {
  const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * eye;
  // Keeps the division finite for a point level with the eye, where a perspective w is 0.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  const PixelRect vp = PixelViewport();
  return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.width, vp.y + (ndc.y * 0.5f + 0.5f) * vp.height, -eye.z};
}

glm::vec3 Camera::ScreenToWorld(const glm::vec3& screen) const {
  const PixelRect vp = PixelViewport();
  // In a viewport 800 wide starting at 0, screen x 600 gives 600 / 800 * 2 - 1 = 0.5. An empty
  // viewport counts as its centre, 0.
  const float nx = vp.width > 0 ? (screen.x - vp.x) / vp.width * 2.0f - 1.0f : 0.0f;
  const float ny = vp.height > 0 ? (screen.y - vp.y) / vp.height * 2.0f - 1.0f : 0.0f;
  const float aspect = ViewportAspect();
  glm::vec3 eye;
  if (_projection == ProjectionType::Perspective) {
    const float t = std::tan(glm::radians(_fov) * 0.5f);
    eye = glm::vec3(nx * t * aspect, ny * t, -1.0f) * screen.z;
  } else {
    eye = {nx * _orthoSize * aspect, ny * _orthoSize, -screen.z};
  }
  return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(eye, 1.0f));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  Ray r;
  if (_projection == ProjectionType::Perspective) {
    r.origin = Owner() ? Owner()->Position() : glm::vec3(0.0f);
    // At distance 0 the point would be the eye itself, leaving no direction to normalise.
    r.direction = glm::normalize(ScreenToWorld({screen, 1.0f}) - r.origin);
  } else {
    r.origin = ScreenToWorld({screen, _near});
    r.direction = Forward();
  }
  return r;
}

// Measured in lengths of ray.direction: from z = -10 along +z, the plane z = 0 gives 10 / 1 = 10;
// from z = 10 it gives -10.
float IntersectPlane(const Ray& ray, const glm::vec3& point, const glm::vec3& normal) {
  const float denom = glm::dot(ray.direction, normal);
  if (std::abs(denom) < 1e-8f) return -1.0f;
  return glm::dot(point - ray.origin, normal) / denom;
}

}  // namespace engine
