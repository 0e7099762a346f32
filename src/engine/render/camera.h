#pragma once
// A camera component: what part of the scene (layer mask) it draws, into which part of the screen
// (normalised viewport, origin bottom-left), in which order (depth), and how it projects.
// Cameras look along their object's +z axis with +y up, so a camera at the origin sees the
// plane z = 0 with x to the right, as Screen assumes.
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/input/screen_ray.h"  // Ray: cameras make them, touch boxes test them
#include "engine/screen.h"

namespace engine {

namespace layers {
constexpr int Default = 0;
constexpr int Ui = 5;
// 3D objects drawn by a camera of their own (the world camera's mask leaves it out).
constexpr int Object3D = 9;
}  // namespace layers
// The layer a scene names: "Default", "UI" or "3DObject"; -1 for any other name.
int LayerByName(std::string_view name);
constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
constexpr uint32_t EverythingMask = 0xFFFFFFFFu;

enum class ProjectionType { Orthographic, Perspective };
enum class CameraClear { SolidColor, None };


class Camera : public Component {
 public:
  Camera();
  const char* TypeName() const override { return "Camera"; }

  ProjectionType Projection() const { return _projection; }
  void SetProjection(ProjectionType p) { _projection = p; }
  float OrthographicSize() const { return _orthoSize; }  // half the view height in world units
  void SetOrthographicSize(float s) { _orthoSize = s; }
  float FieldOfView() const { return _fov; }  // vertical, degrees
  void SetFieldOfView(float degrees) { _fov = degrees; }
  float NearClip() const { return _near; }
  float FarClip() const { return _far; }
  void SetClipPlanes(float nearClip, float farClip) {
    _near = nearClip;
    _far = farClip;
  }

  // x, y, width, height as fractions of the screen, origin bottom-left.
  const glm::vec4& Viewport() const { return _viewport; }
  void SetViewport(const glm::vec4& normalised) { _viewport = normalised; }
  PixelRect PixelViewport() const;

  uint32_t CullingMask() const { return _cullingMask; }
  void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
  bool SeesLayer(int layer) const { return (_cullingMask & LayerBit(layer)) != 0; }
  int Depth() const { return _depth; }  // lower draws first
  void SetDepth(int d) { _depth = d; }
  CameraClear Clear() const { return _clear; }
  void SetClear(CameraClear c) { _clear = c; }
  const glm::vec4& ClearColor() const { return _clearColor; }
  void SetClearColor(const glm::vec4& c) { _clearColor = c; }

  // ---- matrices (eye space is right-handed, looking down -z)
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
  float ViewportAspect() const;
  glm::vec3 Forward() const;

  // ---- conversions; screen points are pixels with origin bottom-left (touch positions)
  // x, y: the screen point; z: distance in front of the camera along its forward axis.
  glm::vec3 WorldToScreen(const glm::vec3& world) const;
  // The inverse: screen.z is the distance in front of the camera.
  glm::vec3 ScreenToWorld(const glm::vec3& screen) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  bool ViewportContains(const glm::vec2& screen) const { return PixelViewport().Contains(screen); }

  uint64_t CreationIndex() const { return _creationIndex; }

 private:
  ProjectionType _projection = ProjectionType::Orthographic;
  float _orthoSize = 1.0f;
  float _fov = 60.0f;
  float _near = 0.3f;
  float _far = 1000.0f;
  glm::vec4 _viewport{0.0f, 0.0f, 1.0f, 1.0f};
  uint32_t _cullingMask = EverythingMask & ~LayerBit(layers::Ui);
  int _depth = 0;
  CameraClear _clear = CameraClear::SolidColor;
  glm::vec4 _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  uint64_t _creationIndex;
};

// Ray against the plane through `point` with `normal`; the distance along the ray, or a negative
// number when it misses (parallel or behind).
float IntersectPlane(const Ray& ray, const glm::vec3& point, const glm::vec3& normal);

}  // namespace engine
