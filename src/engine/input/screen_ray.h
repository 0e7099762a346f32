#pragma once
// Rays from screen points, for hit tests of things that are not flat on the UI plane (objects
// seen through a perspective camera). A camera implements ScreenRayProvider; the touch dispatcher
// only needs this interface, so hit testing does not depend on the renderer.
#include <glm/glm.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // need not be normalised; distances are in its units
  float tMin = 0.0f;
  float tMax = 1e30f;
  glm::vec3 At(float t) const { return origin + direction * t; }
};

class ScreenRayProvider {
 public:
  virtual ~ScreenRayProvider() = default;
  // The ray through a screen point (pixels, origin bottom-left). False when the point lies outside
  // the provider's viewport, so it sees nothing there.
  virtual bool ScreenPointToRay(glm::vec2 screenPx, Ray& ray) const = 0;
};

// The world camera: orthographic, size 1, at the origin (see Screen). Its rays are lines along z,
// so anything on the UI plane or in front of or behind it is hit.
Ray OrthographicScreenRay(glm::vec2 screenPx);

// Intersection of a ray with a box given in some object's local space (centre, size; a zero size
// on an axis is a flat rectangle), the object placed by localToWorld (rotation, scale allowed).
// On a hit, t is the ray parameter where the ray enters the box, in world units of the ray.
bool IntersectRayBox(const Ray& worldRay, const glm::mat4& localToWorld, const glm::vec3& center,
                     const glm::vec3& size, float& t);

}  // namespace engine
