#pragma once
// One sprite rectangle read from a picture's metadata, before the sprite is made.
#include <string>

struct SpriteInfo {
  struct Rectangle {
    float x = 0.0f;  // left edge, pixels
    float y = 0.0f;  // bottom edge, pixels up from the picture's bottom
    float width = 0.0f;
    float height = 0.0f;
  };

  std::string Name;
  Rectangle Rect;
  // Pixels per unit; 0 when the metadata gave none for this sprite.
  float Size = 0.0f;
};
