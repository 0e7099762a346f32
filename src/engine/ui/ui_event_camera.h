#pragma once
// Makes the Camera on its object one of the touch dispatcher's event cameras: boxes in
// TouchSpace::Perspective on the layers the camera draws are hit through it, inside its viewport
// only. It is one while the component is enabled on an active object and the camera is enabled,
// so a page that switches its objects off takes its camera's touches with it.
#include "engine/component.h"
#include "engine/input/screen_ray.h"

namespace engine {

class Camera;
class TouchDispatcher;

class UiEventCamera : public Component, public ScreenRayProvider {
 public:
  const char* TypeName() const override { return "UiEventCamera"; }

  // Higher goes first; boxes on the UI plane count as 0.
  int Priority = 1;

  bool ScreenPointToRay(glm::vec2 screenPx, Ray& ray) const override;
  // Registered with the scene's dispatcher now.
  bool IsRegistered() const { return _dispatcher != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The dispatcher may come after the scene's objects: registers once it is there.
  void OnUpdate() override;

 private:
  Camera* OwnCamera() const;
  void Register();
  void Unregister();

  TouchDispatcher* _dispatcher = nullptr;
};

}  // namespace engine
