/*
 * Passes the corners' clicks on as one event, gives each corner its animal and picture, and fades
 * the group through the alpha of the panel on its own object. A fade is a storyboard component
 * added to that object for each call, after the storyboards already there are destroyed. Entries
 * of the corner list may be empty, and the methods that walk it skip those.
 */
#include "activities/try_reading/corners_manager.h"

#include <memory>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/ui_sprite.h"
#include "timing/double_animation.h"

void CornersManager::OnCreate() {
  Component::OnCreate();
  _panel = Owner()->GetComponent<engine::WidgetPanel>();
  if (!_panel) engine::LogError("CornersManager: no WidgetPanel on " + Owner()->Name() + " to fade the corners with");
}

void CornersManager::OnStart() {
  Component::OnStart();
  engine::Handle<CornersManager> self(this);
  for (const auto& corner : CornerButtons) {
    if (!corner) continue;
    // The subscription lives in the corner, so it captures a handle that is tested at click time
    // instead of a bare this.
    corner->Clicked += [self](engine::Component* sender) {
      if (self) self->OnClickedCorner.Raise(sender);
    };
  }
}

void CornersManager::SetCorners(const std::vector<SkateAnimal>& animals, bool helmets) {
  for (size_t i = 0; i < CornerButtons.size(); ++i) {
    UICornerAnswer* corner = CornerButtons[i].Get();
    if (!corner) continue;
    if (i >= animals.size()) {
      // With three animals for four corners the last corner loses its animal, so it can no longer
      // match in GetCorrectCornerCoordinates.
      corner->Animal.reset();
      continue;
    }
    corner->Animal = animals[i];
    if (engine::UiSprite* picture = corner->Picture()) {
      picture->SetSpriteName(helmets ? animals[i].GetHelmetCaptionImageName() : animals[i].GetHeadImageName());
      // Named after what it shows, so that a script can aim at an answer ("Heads/cat").
      picture->Owner()->SetName(animals[i].Name());
    }
  }
}

void CornersManager::SetCornersTouchStatus(bool enableTouch) {
  for (const auto& corner : CornerButtons)
    if (corner) corner->SetEnableTouch(enableTouch);
}

void CornersManager::SetCornersActive(bool value) {
  for (const auto& corner : CornerButtons)
    if (corner) corner->Owner()->SetActive(value);
}

// Without a panel nothing can fade the corners, so they count as opaque.
float CornersManager::Alpha() const { return _panel ? _panel->Alpha() : 1.0f; }

void CornersManager::SetAlpha(float alpha) {
  if (engine::WidgetPanel* panel = _panel.Get()) {
    panel->SetAlpha(alpha);
    panel->SetDirty();
  }
}

Storyboard* CornersManager::AnimateAlphaCorners(float from, float to, int durationMsec,
                                                std::function<void()> onComplete) {
  CancelAnimations();
  // Set before the board begins, so the corners already stand at the start value when the first
  // tick comes.
  SetAlpha(from);
  auto fade = std::make_shared<DoubleAnimation>();
  fade->From = from;
  fade->To = to;
  fade->Duration = TimeSpan::FromMilliseconds(durationMsec);
  engine::Handle<CornersManager> self(this);
  fade->Tick += [self](float alpha) {
    if (self) self->SetAlpha(alpha);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(fade);
  board->Completed += [self, onComplete = std::move(onComplete)](engine::Component* sender) {
    // Cleared before onComplete, which may start a new fade, and only while it still names the
    // board that has ended.
    if (self && self->_fade.Get() == sender) self->_fade.Reset();
    if (onComplete) onComplete();
  };
  _fade = board;
  board->Begin();
  return board;
}

void CornersManager::CancelAnimations() {
  _fade.Reset();
  engine::Scene* scene = GetScene();
  // Takes every storyboard on this object, not just the one in _fade.
  for (Storyboard* board : Owner()->GetComponents<Storyboard>()) scene->Destroy(board);
}

UICornerAnswer* CornersManager::GetCorrectCornerCoordinates(const SkateAnimal& rightAnimal) const {
  for (const auto& corner : CornerButtons)
    if (corner && corner->Animal && corner->Animal->Name() == rightAnimal.Name()) return corner.Get();
  return nullptr;
}

void CornersManager::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<CornersManager>("CornersManager").Field("CornerButtons", &CornersManager::CornerButtons);
}
