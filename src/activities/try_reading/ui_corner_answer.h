#pragma once
// One of the four answers in the screen's corners: an animal's head, or a helmet captioned with
// its name. A click raises Clicked with the corner as sender. The corner's first child shows the
// picture (an atlas sprite) and is named after the animal it shows.
#include <optional>

#include "activities/common/list_words.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/touch_listener.h"

namespace engine {
class TypeRegistry;
class UiSprite;
}  // namespace engine

class UICornerAnswer : public engine::Component, public engine::TouchListener {
 public:
  const char* TypeName() const override { return "UICornerAnswer"; }

  engine::Event<engine::Component*> Clicked;
  std::optional<SkateAnimal> Animal;

  void SetEnableTouch(bool enable);
  // The sprite of the first child; null when the corner has none.
  engine::UiSprite* Picture() const;

  void OnClick() override;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;

 private:
  engine::Handle<engine::TouchBox> _touchBox;
};
