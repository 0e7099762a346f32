/*
 * Draws a toy from its model: the outline, then the installed parts placed in proportion to the
 * outline's size, and after a delay the part offered for dragging. DrawReward drives this and
 * counts its calls, so that a delayed offer runs only when no later draw has happened. The offered
 * part grows in with touch off; once grown it can be touched, and a timer counts down to the hand
 * that shows the drag. Beginning a drag stops that timer and hand. A picture goes back to the
 * resource loader when another replaces it on its widget.
 */
#include "rewards/reward.h"

#include <algorithm>

#include "activities/common/scene_object_extended_method.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_texture.h"
#include "resources/graphic_coefficient.h"
#include "resources/resources_loader_base.h"
#include "rewards/drag_and_drop_object.h"
#include "rewards/common/reward_model.h"
#include "storage/options_provider.h"
#include "timing/dispatcher_timer.h"
#include "timing/easing_functions.h"
#include "timing/storyboard.h"
#include "timing/vector3_animation.h"
#include "ui_kit/drag_hand_hint.h"

namespace {

// A missing loader and a missing picture are both logged and give null, which ShowPixelPerfect
// accepts: the widget then has no picture.
engine::TexturePtr LoadPicture(const std::string& path) {
  if (!EntryPointBase::ResourcesLoader) {
    engine::LogError("Reward: no resource loader for " + path);
    return nullptr;
  }
  engine::TexturePtr texture = EntryPointBase::ResourcesLoader->Load<engine::Texture>(path);
  if (!texture) engine::LogError("Reward: missing picture " + path);
  return texture;
}

// Null textures and a missing loader are ignored, so callers can pass whatever a widget holds.
void Release(const engine::TexturePtr& texture) {
  if (texture && EntryPointBase::ResourcesLoader) EntryPointBase::ResourcesLoader->Unload(Asset(texture));
}

// The texture's pixel size divided by the graphic coefficient, each side truncated.
void ShowPixelPerfect(engine::UiTexture& widget, const engine::TexturePtr& texture) {
  // A texture that is shown again must not be released, as it would be unloaded while the widget
  // is about to use it.
  if (widget.GetTexture() && widget.GetTexture() != texture) Release(widget.GetTexture());
  widget.SetTexture(texture);
  if (!texture) return;
  // The full pixel size is set anew before the division, so drawing twice does not shrink the
  // widget twice. A width of 301 with a coefficient of 2 gives 150.5, truncated to 150.
  widget.MakePixelPerfect();
  const float k = GraphicCoefficient::GetCoefficient();
  widget.SetSize(static_cast<int>(static_cast<float>(widget.Width()) / k),
                 static_cast<int>(static_cast<float>(widget.Height()) / k));
}

}  // namespace

std::string Reward::FolderOf(const RewardModel& model) { return "Images/_RewWorkshop/Reward" + model.Id(); }

void Reward::OnCreate() {
  Component::OnCreate();
  BindTargetPart();
}

void Reward::BindTargetPart() {
  DragAndDropObject* target = TargetPart.Get();
  // Nothing to do for the target already connected; DrawReward calls this each time, and a second
  // connection would raise the events twice.
  if (target == _subscribedTarget.Get()) return;
  _attached.Disconnect();
  _dragBegan.Disconnect();
  _subscribedTarget = TargetPart;
  if (!target) return;
  _attached = target->AttachedToDestination.Connect(this, [this] { OnTargetPartAttached(); });
  _dragBegan = target->DragBegan.Connect(this, [this](engine::Component*) { StopHindHand(); });
}

// Virtual, so a subclass can act before the event is raised or in place of it.
void Reward::OnTargetPartAttached() { TargetPartAttached.Raise(this); }

// The index counts in the toy's part order, which PlacesParts shares. It is -1 when there is no
// toy, no offered part, or no part with that id.
int Reward::TargetPartIndex() const {
  if (!_currentReward || !_targetPartId) return -1;
  const auto& parts = _currentReward->Parts();
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].Id() == *_targetPartId) return static_cast<int>(i);
  return -1;
}

void Reward::OnUpdate() {
  Component::OnUpdate();
  DragAndDropObject* target = TargetPart.Get();
  const int i = TargetPartIndex();
  // The toy may have more parts than the board has places, so the index is checked against
  // PlacesParts too.
  if (!target || i < 0 || i >= static_cast<int>(PlacesParts.size())) return;
  // The destination is a world position, refreshed on each update so that it follows the place
  // when the page moves.
  if (engine::SceneObject* place = PlacesParts[i].Get())
    target->DestinationPointPosition = glm::vec2(place->Position());
}

void Reward::DrawReward(std::shared_ptr<RewardModel> model, bool proposeAddNewPart, const std::string& targetPartId) {
  BindTargetPart();  // TargetPart may have been set after creation
  _currentReward = std::move(model);
  // Counted before the null check, so that a draw without a toy also cancels an offer still
  // waiting.
  ++_drawCount;
  if (!_currentReward) {
    engine::LogError("Reward: DrawReward without a toy");
    _targetPartId.reset();
    HideTargetPart();
    return;
  }
  // The outline comes first, because DrawPieces measures the places by the outline's new size.
  DrawOutline();
  DrawPieces(targetPartId);
  if (proposeAddNewPart) {
    _targetPartId = targetPartId;
    engine::Handle<Reward> self(this);
    const int draw = _drawCount;
    SceneObjectExtendedMethod::PerformAfterDelay(
        Owner(),
        [self, draw] {
          // With two draws inside the delay, the first callback holds 1, finds the count at 2 and
          // does nothing; only the second one offers its part.
          if (Reward* r = self.Get(); r && r->_drawCount == draw) r->ShowTargetPart();
        },
        TimeSpan::FromSeconds(ShowTargetPartDelaySeconds));
  } else {
    _targetPartId.reset();
    HideTargetPart();
  }
}

void Reward::DrawOutline() {
  engine::UiTexture* outline = Outline.Get();
  if (!outline) {
    engine::LogError("Reward: no Outline");
    return;
  }
  ShowPixelPerfect(*outline, LoadPicture(FolderOf(*_currentReward) + "/outline"));
}

void Reward::DrawPieces(const std::optional<std::string>& noDrawPartId) {
  if (!_currentReward) return;
  engine::UiTexture* outline = Outline.Get();
  const float w = outline ? static_cast<float>(outline->Width()) : 0.0f;
  const float h = outline ? static_cast<float>(outline->Height()) : 0.0f;
  const std::string folder = FolderOf(*_currentReward);
  const glm::vec2 contour = _currentReward->ContourSize;
  const auto& parts = _currentReward->Parts();
  if (parts.size() > Parts.size() || parts.size() > PlacesParts.size())
    engine::LogError("Reward: toy " + _currentReward->Id() + " has more parts than the board has places");
  // The smallest of the three sizes keeps each index below valid; parts beyond it are logged above
  // and not drawn.
  const size_t count = std::min({parts.size(), Parts.size(), PlacesParts.size()});
  for (size_t i = 0; i < count; ++i) {
    const RewardPart& part = parts[i];
    engine::SceneObject* place = PlacesParts[i].Get();
    const glm::vec2 r = part.Position() / contour;
    // For a contour of 400 by 200, a part at (100, 50) gives r = (0.25, 0.25). On an outline drawn
    // 200 by 100 the place lands at x = 50 - 100 = -50 and y = 25.
    if (place) place->SetLocalPosition({r.x * w - w / 2.0f, r.y * h, 0.0f});
    engine::UiTexture* widget = Parts[i].Get();
    if (!widget) continue;
    const bool active = part.IsInstalled() && (!noDrawPartId || part.Id() != *noDrawPartId);
    widget->Owner()->SetActive(active);
    ShowPixelPerfect(*widget, LoadPicture(folder + "/" + part.ImageName()));
    // The same offset for each part keeps the depth order the model gives them.
    widget->SetDepth(part.Depth() + 10);
    widget->MarkAsChanged();
    if (active && place) widget->Owner()->SetLocalPosition(place->LocalPosition());
  }
  // Widgets beyond this toy's parts may still show parts of a larger toy drawn before, so they are
  // switched off.
  for (size_t i = count; i < Parts.size(); ++i)
    if (engine::UiTexture* widget = Parts[i].Get()) widget->Owner()->SetActive(false);
}

void Reward::HideTargetPart() {
  if (DragAndDropObject* target = TargetPart.Get()) target->Owner()->SetActive(false);
}

void Reward::ShowTargetPart() {
  DragAndDropObject* target = TargetPart.Get();
  const int i = TargetPartIndex();
  // Reached when the scene has no target or the id is not among the toy's parts; nothing is
  // offered then.
  if (!target || i < 0) {
    engine::Log("Reward: the toy has no part " + _targetPartId.value_or("<none>") + " to offer");
    return;
  }
  const RewardPart& part = _currentReward->Parts()[i];
  // InitWithImage releases the picture of the previous offer.
  _targetPartTexture = LoadPicture(FolderOf(*_currentReward) + "/" + part.ImageName());
  glm::vec2 destination{0.0f};
  if (i < static_cast<int>(PlacesParts.size()))
    if (engine::SceneObject* place = PlacesParts[i].Get()) destination = glm::vec2(place->Position());
  const engine::Widget* background = Background.Get();
  target->InitWithImage(_targetPartTexture, background ? background->Owner()->LocalScale().x : 1.0f, destination);

  engine::SceneObject* targetObject = target->Owner();
  if (auto* box = targetObject->GetComponent<engine::TouchBox>()) box->SetEnabled(false);  // until grown
  auto grow = std::make_shared<Vector3Animation>();
  grow->Duration = TimeSpan::FromSeconds(GrowSeconds);
  // Growth starts from the scale the object has after InitWithImage. Only x and y go to 1; z keeps
  // its value.
  grow->From = targetObject->LocalScale();
  grow->To = glm::vec3(1.0f, 1.0f, grow->From.z);
  auto ease = std::make_shared<BackEase>();
  // With EaseOut the part grows beyond its final size and then settles back to it.
  ease->Amplitude = 2.5f;
  ease->SetEasingMode(EasingMode::EaseOut);
  grow->SetEasingFunction(ease);
  grow->Tick += [h = engine::Handle<engine::SceneObject>(targetObject)](const glm::vec3& v) {
    if (engine::SceneObject* o = h.Get()) o->SetLocalScale(v);
  };
  auto* board = targetObject->AddComponent<Storyboard>();
  board->Children.push_back(grow);
  Connect(board->Completed, [this](engine::Component*) {
    // Looked up again, as the target may have gone while it grew.
    DragAndDropObject* t = TargetPart.Get();
    if (!t) return;
    if (auto* box = t->Owner()->GetComponent<engine::TouchBox>()) box->SetEnabled(true);
    t->UpdateBorderRectangle();
    float delay = HintDelaySeconds;
    // The very first hint comes after 4 seconds instead of 9. The flag is set when the countdown
    // starts, not when the hand appears; without options the longer delay is used.
    if (OptionsProvider* options = Application::AppOptions.get(); options && !options->WorkshopHandHintShowed()) {
      delay = FirstHintDelaySeconds;
      options->SetWorkshopHandHintShowed(true);
    }
    StartHintHand(delay);
  });
  board->Begin();
}

void Reward::StartHintHand(float delaySeconds) {
  // Stopping first leaves at most one countdown or hand running.
  StopHindHand();
  if (!TargetPart) return;
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromSeconds(delaySeconds);
  timer->IsLooped = false;
  timer->DestroyOnDisable = true;
  _hintHandDt = engine::Handle<DispatcherTimer>(timer);
  Connect(timer->Tick, [this](engine::Component* sender) {
    // Each hint adds a new timer component, so a timer that has fired removes itself.
    if (sender) sender->GetScene()->Destroy(sender);
    PlayHintHand();
  });
  timer->Begin();
}

void Reward::PlayHintHand() {
  DragHandHint* hand = HintHand.Get();
  DragAndDropObject* target = TargetPart.Get();
  if (!hand || !target) {
    engine::LogError("Reward: no HintHand or TargetPart for the hint");
    return;
  }
  // Both ends as they are now (the page may have moved since the delay began), and all the way:
  // the hand shows where the part goes, not a point between.
  const glm::vec2 from(target->Owner()->Position());
  const glm::vec2 to = target->DestinationPointPosition;
  hand->Init(from, to, TimeSpan::FromSeconds(HintMoveSeconds), target->Owner(), true, TimeSpan::FromSeconds(0.2),
             {0.1f, 0.1f}, false);
  engine::Handle<DragAndDropObject> part(target);
  // Sends the part back to its initial place when the hand lets go; a handle is held because the
  // part may be gone by then.
  hand->Unpressed = [part] {
    if (DragAndDropObject* p = part.Get()) p->SetToInitPlace();
  };
  hand->Play();
}

// Covers both stages of the hint, the hand already moving and the countdown still waiting, so
// callers need not know which one is under way.
void Reward::StopHindHand() {
  if (DragHandHint* hand = HintHand.Get()) hand->Stop();
  if (DispatcherTimer* timer = _hintHandDt.Get()) GetScene()->Destroy(timer);
  _hintHandDt.Reset();
}

// Each widget is cleared along with its release, so that it does not keep an unloaded picture. The
// next DrawReward loads the pictures again.
void Reward::UnloadTextures() {
  if (engine::UiTexture* outline = Outline.Get()) {
    Release(outline->GetTexture());
    outline->ClearTexture();
  }
  for (auto& handle : Parts)
    if (engine::UiTexture* widget = handle.Get()) {
      Release(widget->GetTexture());
      widget->ClearTexture();
    }
  Release(_targetPartTexture);
  _targetPartTexture.reset();
}

void Reward::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Reward>("Reward")
      .Field("Background", &Reward::Background)
      .Field("HintHand", &Reward::HintHand)
      .Field("Outline", &Reward::Outline)
      .Field("Parts", &Reward::Parts)
      .Field("PlacesParts", &Reward::PlacesParts)
      .Field("TargetPart", &Reward::TargetPart);
}
