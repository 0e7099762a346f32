#include "engine/input/screen_ray.h"

#include <algorithm>
#include <cmath>

#include "engine/screen.h"

namespace engine {

Ray OrthographicScreenRay(glm::vec2 screenPx) {
  const glm::vec2 w = Screen::ScreenToWorld(screenPx);
  Ray r;
  r.origin = {w.x, w.y, 0.0f};
  r.direction = {0.0f, 0.0f, 1.0f};
  r.tMin = -1e30f;
  r.tMax = 1e30f;
  return r;
}

bool IntersectRayBox(const Ray& worldRay, const glm::mat4& localToWorld, const glm::vec3& center,
                     const glm::vec3& size, float& t) {
  // A singular transform (a scale of zero) has no area to hit.
  if (std::abs(glm::determinant(glm::mat3(localToWorld))) < 1e-20f) return false;
  const glm::mat4 toLocal = glm::inverse(localToWorld);
  // The same parameter t walks the local ray, so t stays comparable between boxes.
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(worldRay.origin, 1.0f));
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(worldRay.direction, 0.0f));
  const glm::vec3 half = glm::abs(size) * 0.5f;
  // Tolerance for flat boxes and edges: rounding must not make a point on the edge miss.
  const float eps = 1e-4f * std::max({half.x, half.y, half.z, 1e-3f});
  float enter = worldRay.tMin;
  float leave = worldRay.tMax;
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = center[axis] - half[axis] - eps;
    const float hi = center[axis] + half[axis] + eps;
    if (std::abs(d[axis]) < 1e-12f) {
      if (o[axis] < lo || o[axis] > hi) return false;
      continue;
    }
    float t1 = (lo - o[axis]) / d[axis];
    float t2 = (hi - o[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  t = enter;
  return true;
}

}  // namespace engine
