#include "ui_kit/pop_up_base.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/navigation_control.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "timing/double_animation.h"
#include "timing/easing_functions.h"
#include "timing/storyboard.h"

namespace {
// Objects to destroy once the frame is over: a popup switched off by its page's deactivation
// cannot destroy itself while the activation walk is going through it.
class PopUpDestroyQueue : public engine::SceneSystem {
 public:
  explicit PopUpDestroyQueue(engine::Scene& scene) : _scene(scene) {}
  void Add(engine::SceneObject* object) { _objects.emplace_back(object); }
  void OnFrameEnd() override {
    auto objects = std::move(_objects);
    _objects.clear();
    for (auto& h : objects)
      if (h) _scene.Destroy(h.Get());
  }

 private:
  engine::Scene& _scene;
  std::vector<engine::Handle<engine::SceneObject>> _objects;
};
}  // namespace

void PopUpBase::OnCreate() {
  Component::OnCreate();
  if (AnimateOpenClose && ObjectForOpenCloseAnimation()) StartRoutine(AnimateOpenRoutine());
}

float PopUpBase::DropDistance() const {
  const float scaleY = Owner() ? Owner()->LocalScale().y : 1.0f;
  // A popup scaled to nothing is invisible: it has nowhere to slide from.
  if (std::abs(scaleY) < 1e-6f) return 0.0f;
  return engine::Screen::UiVirtualHeight / scaleY;
}

engine::Routine PopUpBase::AnimateOpenRoutine() {
  // Hidden by standing where the drop starts, above the screen: deactivating it would also stop
  // this routine when the popup slides its own object.
  engine::Handle<engine::SceneObject> moved(ObjectForOpenCloseAnimation());
  const float restX = moved ? moved->LocalPosition().x : 0.0f;
  if (moved) moved->SetLocalPosition(glm::vec3(restX, DropDistance(), 0.0f));
  co_await engine::EndOfFrame();
  if (!moved || _closing) co_return;
  if (!AnimateOpenClose) {
    moved->SetLocalPosition(glm::vec3(restX, 0.0f, 0.0f));
    co_return;
  }
  const float drop = DropDistance();
  moved->SetLocalPosition(glm::vec3(restX, drop, 0.0f));
  _openStoryboard = Animate(drop, 0.0f, true);
}

Storyboard* PopUpBase::Animate(float from, float to, bool opening) {
  engine::SceneObject* moved = ObjectForOpenCloseAnimation();
  auto ease = std::make_shared<BackEase>();
  ease->Amplitude = opening ? OpenAmplitude : CloseAmplitude;
  ease->SetEasingMode(opening ? EasingMode::EaseOut : EasingMode::EaseIn);

  auto slide = std::make_shared<DoubleAnimation>();
  slide->Duration = TimeSpan::FromSeconds(OpenCloseSeconds);
  slide->From = from;
  slide->To = to;
  slide->SetEasingFunction(ease);
  slide->Tick += [h = engine::Handle<engine::SceneObject>(moved)](float y) {
    if (h) h->SetLocalPosition(glm::vec3(h->LocalPosition().x, y, 0.0f));
  };

  auto progress = std::make_shared<DoubleAnimation>();
  progress->Duration = TimeSpan::FromSeconds(OpenCloseSeconds);
  progress->From = 0.0f;
  progress->To = 1.0f;
  progress->SetEasingFunction(ease);
  progress->Tick += [self = engine::Handle<PopUpBase>(this), opening](float v) {
    if (self) self->EnableDisableAnimationTick.Raise(opening ? v : 1.0f - v);
  };

  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(slide);
  board->Children.push_back(progress);
  if (!opening) {
    board->Completed += [self = engine::Handle<PopUpBase>(this)](engine::Component*) {
      if (self) self->RunCloseCallback();
    };
  }
  board->Begin();
  return board;
}

void PopUpBase::Close(std::function<void()> onComplete) {
  if (_closing) {
    // Already on its way out: the new caller is told at the same moment as the first.
    if (onComplete) {
      _onPopupDestroy = [first = std::move(_onPopupDestroy), second = std::move(onComplete)] {
        if (first) first();
        second();
      };
    }
    return;
  }
  _closing = true;
  _onPopupDestroy = std::move(onComplete);
  engine::SceneObject* moved = ObjectForOpenCloseAnimation();
  if (!AnimateOpenClose || !moved || !Owner()->ActiveInHierarchy()) {
    RunCloseCallback();
    return;
  }
  DisableTouches();
  // An opening still under way stops where it is; the close starts from the resting place.
  if (Storyboard* opening = _openStoryboard.Get()) GetScene()->Destroy(opening);
  moved->SetLocalPosition(glm::vec3(moved->LocalPosition().x, 0.0f, 0.0f));
  _closeStoryboard = Animate(0.0f, -DropDistance(), false);
}

void PopUpBase::RunCloseCallback() {
  std::function<void()> callback = std::move(_onPopupDestroy);
  _onPopupDestroy = nullptr;
  if (callback) callback();
}

void PopUpBase::OnDisable() {
  Component::OnDisable();
  // Switched off before the close ended: the page's clean-up still runs, once.
  RunCloseCallback();
}

void PopUpBase::OnDestroy() {
  Component::OnDestroy();
  LeavePage();
  OnClosedEvent();
}

NavigationControl* PopUpBase::OwnerPage() const {
  engine::SceneObject* parent = Owner() ? Owner()->Parent() : nullptr;
  return parent ? parent->GetComponentInParent<NavigationControl>() : nullptr;
}

void PopUpBase::LeavePage() {
  NavigationControl* page = OwnerPage();
  if (!page) return;
  std::erase_if(page->PopUps, [this](const engine::Handle<PopUpBase>& p) { return !p || p.Get() == this; });
}

void PopUpBase::DestroyAtFrameEnd() {
  engine::Scene* scene = GetScene();
  if (!scene || !Owner() || Owner()->IsDestroyed()) return;
  auto* queue = scene->GetSystem<PopUpDestroyQueue>();
  if (!queue) queue = scene->AddSystem<PopUpDestroyQueue>(*scene);
  queue->Add(Owner());
}
