#pragma once
// The toolkit's balloon: a widget panel with the digit sprite Seconds and the word sprite Suffix
// ("second" / "seconds") on the Text object, over the Background.
#include <functional>
#include <string>

#include "app/ui_child_lock_banner_balloon_base.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/widget_panel.h"

// The words of every balloon in the current language, where the scene keeps them out of the
// balloon's template (a localizer sets them); the balloons read the enabled one.
class ChildLockWords : public engine::Component {
 public:
  const char* TypeName() const override { return "ChildLockWords"; }

  std::string SingularSuffixSprite = "singular_suffix";
  std::string PluralSuffixSprite = "plural_suffix";
  // The atlas of the two sprites; empty: the Suffix sprite's own.
  std::string SuffixAtlas;

  static ChildLockWords* Current();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class UIChildLockBannerBalloon : public UIChildLockBannerBalloonBase {
 public:
  const char* TypeName() const override { return "UIChildLockBannerBalloon"; }

  engine::Handle<engine::UiSprite> Seconds;
  engine::Handle<engine::UiSprite> Suffix;
  // The sprites of the words after the number; ChildLockWords, when the scene has one, wins.
  std::string SingularSuffixSprite = "singular_suffix";
  std::string PluralSuffixSprite = "plural_suffix";
  std::string SuffixAtlas;

  void Init() override;
  void DrawBanner(UIButtonLockableBase* button) override;
  void SetSeconds(unsigned seconds) override;
  void SetSuffix(unsigned seconds) override;
  void MakeRightBottom() override;
  void MakeLeftBottom() override;
  void MakeLeftTop() override;
  void MakeRightTop() override;
  void CreateHideAnimation() override;

  engine::WidgetPanel* Panel() const { return _panel.Get(); }

 protected:
  bool CanShow() const override { return static_cast<bool>(_panel); }

 private:
  void Orient(glm::vec3 banner, glm::vec3 text, bool anchorAtTop);
  // The background picture's height in the balloon's own units; 0 without one.
  float BackgroundHeight() const;

  engine::Handle<engine::WidgetPanel> _panel;
  // The world y the balloon's tip sits at, from the button's world corners (BL, TL, TR, BR).
  std::function<float(const engine::Widget&)> _getYPosition;
};
