/*
 * Runs the picture on the skateboard: which one is shown, where it stands and whether a tap on it
 * says a name. One picture is held at a time, and a ride is a storyboard that moves the
 * skateboard's local x. ShowOnSkate turns the voice on and ShowOnSkateInHelmet turns it off.
 * CancelAnimations brings the layout back to rest, with no ride, rolling sound, picture or voice.
 */
#include "activities/try_reading/helmets_layout.h"

#include <memory>

#include "app/application.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "media/media_player.h"
#include "resources/resources_loader_base.h"
#include "timing/double_animation.h"
#include "timing/easing_functions.h"

void HelmetsLayout::OnCreate() {
  TryReadingLayout::OnCreate();
  engine::UiTexture* skate = SkateTexture.Get();
  if (!skate) return;
  if (auto* box = skate->Owner()->GetComponent<engine::TouchBox>()) {
    engine::Handle<HelmetsLayout> self(this);
    box->Clicked += [self](engine::TouchBox&) {
      if (self) self->OnSkateClicked();
    };
  }
}

void HelmetsLayout::OnSkateClicked() {
  if (_currentAnimalName.empty() || !_voiceAnimalOnSkate) return;
  if (MediaPlayer* media = Application::MediaPlayer.get()) media->PlaySound(SkateAnimal(_currentAnimalName).GetSoundName(), true);
}

void HelmetsLayout::SetCorners(const std::vector<SkateAnimal>& animals) {
  if (::CornersManager* corners = CornersManager.Get()) corners->SetCorners(animals, true);
}

void HelmetsLayout::ShowLayout() { ShowCorners(); }

float HelmetsLayout::EnterX() const {
  const engine::UiTexture* skate = SkateTexture.Get();
  const float half = skate ? 0.5f * static_cast<float>(skate->Width()) : 0.0f;
  // Half the screen reaches its left edge, and half the picture more puts the animal wholly
  // outside. A screen 1000 wide and a picture 200 wide give -(500 + 100) = -600, and AwayX is then
  // 600.
  return -(0.5f * engine::Screen::UiWidth() + half);
}

float HelmetsLayout::AwayX() const { return -EnterX(); }

void HelmetsLayout::SetSkateOnPlace() {
  engine::UiTexture* skate = SkateTexture.Get();
  if (!skate) return;
  const glm::vec3 p = skate->Owner()->LocalPosition();
  // Unlike the base class, which puts the skateboard in the middle, this one waits outside the
  // screen for the ride in.
  skate->Owner()->SetLocalPosition({EnterX(), p.y, 0.0f});
}

void HelmetsLayout::ShowOnSkate(const SkateAnimal& animal) {
  _voiceAnimalOnSkate = true;
  _currentAnimalName = animal.Name();
  ShowPicture(animal.GetOnSkateImageName());
}

void HelmetsLayout::ShowOnSkateInHelmet(const SkateAnimal& animal) {
  _currentAnimalName.clear();
  _voiceAnimalOnSkate = false;
  ShowPicture(animal.GetInHelmetImageName());
}

void HelmetsLayout::ShowPicture(const std::string& name) {
  engine::UiTexture* skate = SkateTexture.Get();
  if (!skate) return;
  // The old picture is handed back before the next one is loaded, so the layout does not hold
  // both.
  UnloadPicture();
  ResourcesLoaderBase& loader = ResourcesLoaderBase::Current();
  loader.UnloadUnusedAssets();
  const std::string path = std::string(PathToAnimalsImages) + name;
  engine::TexturePtr texture = loader.Load<engine::Texture>(path);
  if (!texture) engine::LogError("HelmetsLayout: missing picture " + path);
  // A failed load arrives here as null. The previous picture is already cleared, so the wrong
  // animal does not stay on show.
  skate->SetTexture(texture);
}

void HelmetsLayout::UnloadPicture() {
  engine::UiTexture* skate = SkateTexture.Get();
  if (!skate || !skate->GetTexture()) return;
  // Kept in a local because the widget has let go of the texture by the time Unload needs it.
  engine::TexturePtr shown = skate->GetTexture();
  skate->ClearTexture();
  ResourcesLoaderBase::Current().Unload(Asset(shown));
}

Storyboard* HelmetsLayout::Ride(float from, float to, double seconds, bool easeIn) {
  engine::UiTexture* skate = SkateTexture.Get();
  if (!skate) return nullptr;
  // Two boards on the skateboard would both write its x, so the earlier ride goes first.
  if (Storyboard* previous = _ride.Get()) GetScene()->Destroy(previous);
  engine::SceneObject* object = skate->Owner();
  auto move = std::make_shared<DoubleAnimation>();
  move->From = from;
  move->To = to;
  move->Duration = TimeSpan::FromSeconds(seconds);
  if (easeIn) move->SetEasingFunction(std::make_shared<QuadraticEase>());
  move->Tick += [h = engine::Handle<engine::SceneObject>(object)](float x) {
    if (!h) return;
    const glm::vec3 p = h->LocalPosition();
    h->SetLocalPosition({x, p.y, p.z});
  };
  const glm::vec3 p = object->LocalPosition();
  // Moved to the start at once instead of waiting at its old place for the first tick.
  object->SetLocalPosition({from, p.y, p.z});
  auto* board = object->AddComponent<Storyboard>();
  board->Children.push_back(move);
  _ride = board;
  board->Begin();
  return board;
}

Storyboard* HelmetsLayout::AnimateOnSkateEnter() {
  Storyboard* board = Ride(EnterX(), StandX(), RideInSeconds, false);
  MediaPlayer* media = Application::MediaPlayer.get();
  if (!board || !media) return board;
  media->PlaySoundEffect(SkateboardMoveClip, false, true);
  // A ride that is destroyed does not complete, so CancelAnimations stops the clip itself. The
  // handler copies the clip's name and looks the player up again, and so needs nothing from this
  // layout.
  board->Completed += [clip = SkateboardMoveClip](engine::Component*) {
    if (MediaPlayer* player = Application::MediaPlayer.get()) player->StopSoundEffect(clip);
  };
  return board;
}

Storyboard* HelmetsLayout::AnimateOnSkateMoveAway() {
  Storyboard* board = Ride(StandX(), AwayX(), RideAwaySeconds, true);
  if (MediaPlayer* media = Application::MediaPlayer.get(); board && media)
    media->PlaySoundEffect(SkateboardMoveClip, false, false);
  return board;
}

void HelmetsLayout::CancelAnimations() {
  if (engine::UiTexture* skate = SkateTexture.Get()) {
    engine::Scene* scene = GetScene();
    // Clears all storyboards from the skateboard's object, whether or not _ride still names them.
    for (Storyboard* board : skate->Owner()->GetComponents<Storyboard>()) scene->Destroy(board);
  }
  _ride.Reset();
  if (MediaPlayer* media = Application::MediaPlayer.get()) media->StopSoundEffect(SkateboardMoveClip);
  UnloadPicture();
  _currentAnimalName.clear();
  _voiceAnimalOnSkate = false;
  TryReadingLayout::CancelAnimations();
}

void HelmetsLayout::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<HelmetsLayout, TryReadingLayout>("HelmetsLayout")
      .Field("SkateboardMoveClip", &HelmetsLayout::SkateboardMoveClip);
}
