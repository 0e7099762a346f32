#pragma once
// The four corner answers of a layout, shown and faded together: the manager's object holds a
// WidgetPanel whose alpha multiplies every corner's (a widget's own alpha does not reach its
// children). One fade runs at a time: a new one replaces the one running, so a right answer
// during the fade-in never leaves a second fade behind.
#include <functional>
#include <vector>

#include "activities/common/list_words.h"
#include "activities/try_reading/ui_corner_answer.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/widget_panel.h"
#include "timing/storyboard.h"

namespace engine {
class TypeRegistry;
}

class CornersManager : public engine::Component {
 public:
  const char* TypeName() const override { return "CornersManager"; }

  std::vector<engine::Handle<UICornerAnswer>> CornerButtons;
  // Sender: the clicked corner.
  engine::Event<engine::Component*> OnClickedCorner;

  // Corner i shows animals[i]: its helmet caption, or its head.
  void SetCorners(const std::vector<SkateAnimal>& animals, bool helmets);
  void SetCornersTouchStatus(bool enableTouch);
  void SetCornersActive(bool value);
  // Fades the corners' alpha linearly; onComplete runs when it has ended (not when replaced or
  // cancelled). Returns the fade's storyboard.
  Storyboard* AnimateAlphaCorners(float from, float to, int durationMsec, std::function<void()> onComplete = {});
  // Ends every fade at once, without completion.
  void CancelAnimations();
  float Alpha() const;
  void SetAlpha(float alpha);
  // The corner showing rightAnimal; null when none does.
  UICornerAnswer* GetCorrectCornerCoordinates(const SkateAnimal& rightAnimal) const;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Handle<engine::WidgetPanel> _panel;
  engine::Handle<Storyboard> _fade;
};
