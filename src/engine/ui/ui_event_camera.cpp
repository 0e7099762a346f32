/*
 * Offers the Camera on the same object to the current TouchDispatcher as a source of touch rays.
 * Enabling tries to register and each update tries again until both camera and dispatcher exist;
 * disabling or destroying withdraws it.
 */
#include "engine/ui/ui_event_camera.h"

#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/touch_dispatcher.h"

namespace engine {

Camera* UiEventCamera::OwnCamera() const { return Owner() ? Owner()->GetComponent<Camera>() : nullptr; }

bool UiEventCamera::ScreenPointToRay(glm::vec2 screenPx, Ray& ray) const {
  const Camera* camera = OwnCamera();
  // Checked on each request, so switching the camera off stops its hits while the registration
  // stays.
  if (!camera || !camera->IsActiveAndEnabled() || !IsActiveAndEnabled()) return false;
  if (!camera->ViewportContains(screenPx)) return false;
  ray = camera->ScreenPointToRay(screenPx);
  return true;
}

void UiEventCamera::Register() {
  if (_dispatcher) return;
  Camera* camera = OwnCamera();
  TouchDispatcher* dispatcher = TouchDispatcher::Current();
  if (!camera || !dispatcher) return;
  // Mask and priority are read only here: later changes reach the dispatcher at the next
  // registration.
  dispatcher->AddEventCamera(this, camera->CullingMask(), Priority);
  _dispatcher = dispatcher;
}

void UiEventCamera::Unregister() {
  if (_dispatcher) _dispatcher->RemoveEventCamera(this);
  _dispatcher = nullptr;
}

void UiEventCamera::OnEnable() {
  Component::OnEnable();
  Register();
}

void UiEventCamera::OnDisable() {
  Unregister();
  Component::OnDisable();
}

void UiEventCamera::OnDestroy() {
  Unregister();
  Component::OnDestroy();
}

void UiEventCamera::OnUpdate() {
  Component::OnUpdate();
  Register();
}

}  // namespace engine
