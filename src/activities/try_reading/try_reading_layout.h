#pragma once
// The two screens of the try-reading activity share this base: a skateboard picture in the middle
// and four corner answers. Only one layout is active at a time; the page switches them.
#include <vector>

#include "activities/common/list_words.h"
#include "activities/try_reading/corners_manager.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/ui_texture.h"

namespace engine {
class TypeRegistry;
}

class TryReadingLayout : public engine::Component {
 public:
  static constexpr int CornersFadeMilliseconds = 700;

  const char* TypeName() const override { return "TryReadingLayout"; }

  engine::Handle<engine::UiTexture> SkateTexture;
  engine::Handle<::CornersManager> CornersManager;

  // The skateboard back where the layout starts from.
  virtual void SetSkateOnPlace();
  virtual void SetCorners(const std::vector<SkateAnimal>& animals) = 0;
  // Shows the layout's answers: the corners appear and fade in.
  virtual void ShowLayout() = 0;
  // Ends the layout's animations at once, without their follow-ups.
  virtual void CancelAnimations();
  virtual void SetTouchStatus(bool enableTouches);

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  // Corners on, transparent, then fading in.
  void ShowCorners();
};
