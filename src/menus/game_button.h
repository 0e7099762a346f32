#pragma once
// One activity button of the game menu. On creation it becomes a navigation button to its
// activity page; its checkmark (a child with an atlas sprite and an audio source) shows, in the
// colour of the toy being built, once that activity has no part of the toy left to give.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "app/ui_button_navigation_base.h"
#include "engine/ui/ui_sprite.h"

class PageBase;

class GameButton : public engine::Component {
 public:
  const char* TypeName() const override { return "GameButton"; }

  // The checkmark: an atlas sprite named "checkmark" + toy id, and the sound it makes on showing.
  engine::Handle<engine::SceneObject> Checkmark;
  // The activity page this button opens.
  engine::Handle<PageBase> TargetPage;
  // The activity whose parts this button stands for (a page type name such as "RocketPage");
  // empty: the target page's own type. Lets a stand-in page (the coming-soon page) keep the
  // checkmark of the activity it stands for.
  std::string Activity;
  // Names the target page's object among the entry point's pages when TargetPage is not set (a
  // page kept in a template file of its own cannot refer to another page).
  std::string TargetPageName;

  // The activity's type name as the rewards table knows it.
  std::string ActivityType() const;
  // The first part of the toy being built that the activity still has to give, "-1" when none
  // (or when no toy is being built).
  std::string GetPieceId() const;
  // Shows or hides the checkmark for the toy being built; a checkmark that appears pulses and
  // plays its sound on the next timer tick.
  void DrawCheckmark();
  // Scales the object up to 1.4 and back, 0.5 s each way.
  static void AnimateZoomInZoomOut(engine::SceneObject* objectToAnimate);

  UIButtonNavigateTo* NavigationButton() const { return _navigation.Get(); }
  // The sprite name the button had when it was created.
  const std::string& SourceName() const { return _sourceName; }
  // TargetPage, or the page named TargetPageName once the entry point knows its pages.
  PageBase* ResolveTargetPage();

 protected:
  void OnCreate() override;

 private:
  void CelebrateCheckmarkOnNextTick();

  engine::Handle<engine::UiSprite> _sprite;
  std::string _sourceName;
  engine::Handle<UIButtonNavigateTo> _navigation;
};
