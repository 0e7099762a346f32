#pragma once
// A component that shows a sprite chosen by name (an atlas sprite of the widget toolkit, a world
// sprite renderer). Sprite tracks of animation clips write through it.
#include <string>

namespace engine {

class SpriteNameTarget {
 public:
  virtual ~SpriteNameTarget() = default;
  virtual void SetAnimatedSpriteName(const std::string& name) = 0;
};

}  // namespace engine
