/*
 * Draws a named atlas sprite as one quad or as a grid of up to nine. The atlas is either handed
 * over or named by a path, and GetAtlas loads the latter on demand, so drawing or asking for the
 * sprite may trigger the load. Setters only store state and mark the widget changed; the geometry
 * is worked out in AppendSpriteQuads from the widget's rectangle, the borders or trim, the flips
 * and a crop.
 */
#include "engine/ui/ui_sprite.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"

namespace engine {

void UiSprite::SetAtlas(std::shared_ptr<Atlas> atlas) {
  _atlas = std::move(atlas);
  // An empty path marks the atlas as handed over: OnDisable then keeps it, since it could not be
  // loaded again from here.
  _atlasPath.clear();
  CheckSprite();
  MarkAsChanged();
}

void UiSprite::SetAtlasPath(std::string path) {
  _atlas.reset();
  _atlasPath = std::move(path);
  MarkAsChanged();
}

const std::shared_ptr<Atlas>& UiSprite::GetAtlas() const {
  // With no main device yet this returns null, and the next call tries again.
  if (!_atlas && !_atlasPath.empty()) {
    if (RenderDevice* device = RenderDevice::Main()) {
      _atlas = device->Textures().LoadAtlas(_atlasPath);
      CheckSprite();
    }
  }
  return _atlas;
}

void UiSprite::OnDisable() {
  Widget::OnDisable();
  // Loaded again when shown again; the cache frees a sheet no widget holds.
  if (!_atlasPath.empty()) _atlas.reset();
}

void UiSprite::SetSpriteName(const std::string& name) {
  if (name == _spriteName) return;
  _spriteName = name;
  if (_atlas) CheckSprite();  // an atlas not loaded yet checks the name when it loads
  MarkAsChanged();
}

void UiSprite::CheckSprite() const {
  if (_atlas && !_spriteName.empty() && !_atlas->Find(_spriteName))
    LogError("UiSprite: atlas '" + _atlas->Name() + "' has no sprite '" + _spriteName + "'");
}

const Sprite* UiSprite::GetSprite() const {
  if (_spriteName.empty()) return nullptr;
  const std::shared_ptr<Atlas>& atlas = GetAtlas();
  return atlas ? atlas->Find(_spriteName) : nullptr;
}

void UiSprite::SetDrawType(SpriteDrawType t) {
  _drawType = t;
  MarkAsChanged();
}

void UiSprite::SetFlip(bool x, bool y) {
  _flipX = x;
  _flipY = y;
  MarkAsChanged();
}

// Reads the sprite through GetSprite, so it may load the atlas; with no sprite the size stays as
// it is.
void UiSprite::MakePixelPerfect() {
  if (const Sprite* s = GetSprite()) SetSize(s->sourceSize.x, s->sourceSize.y);
}

void UiSprite::BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice&) {
  AppendSpriteQuads(out, LocalRect(), glm::vec4(0.0f));
}

// Lists the edges along each axis, then makes a quad from each pair of neighbouring edges: one
// cell for a simple sprite, three by three for a sliced one, less those that are empty or cropped
// away.
void UiSprite::AppendSpriteQuads(std::vector<DrawQuad>& out, const glm::vec4& rect, const glm::vec4& crop) const {
  const Sprite* s = GetSprite();
  if (!s || !s->texture) return;
  const glm::vec4 uvb = s->UvBounds();  // left, top, right, bottom
  // Edges along one axis: positions and texture coordinates, from low to high.
  struct Axis {
    float pos[4];
    float uv[4];
    int count;
  };
  auto axis = [](float lo, float size, float uvLo, float uvHi, float insetLo, float insetHi, int borderLo,
                 int borderHi, float texSize, bool sliced) {
    Axis a{};
    if (sliced && (borderLo > 0 || borderHi > 0)) {
      // Borders keep their pixel size until the widget is too small, then shrink together.
      float bl = static_cast<float>(borderLo), bh = static_cast<float>(borderHi);
      // Borders of 20 and 20 in a size of 30 give k = 0.75, so each becomes 15 and the middle is
      // left with no width.
      if (bl + bh > size && bl + bh > 0) {
        const float k = size / (bl + bh);
        bl *= k;
        bh *= k;
      }
      // One texel as a signed step from uvLo towards uvHi, negative where the coordinates run
      // downwards. The steps below use the unscaled borders, so a shrunken border still shows its
      // whole strip of the picture: 8 texels of a 256 wide texture are 0.03125.
      const float du = (uvHi > uvLo ? 1.0f : -1.0f) / texSize;
      a.pos[0] = lo, a.pos[1] = lo + bl, a.pos[2] = lo + size - bh, a.pos[3] = lo + size;
      a.uv[0] = uvLo, a.uv[1] = uvLo + borderLo * du, a.uv[2] = uvHi - borderHi * du, a.uv[3] = uvHi;
      a.count = 4;
    } else {
      // Insets are fractions of the widget: 0.1 and 0.2 of a size of 100 leave the picture from lo
      // + 10 to lo + 80.
      a.pos[0] = lo + insetLo * size, a.pos[1] = lo + size - insetHi * size;
      a.uv[0] = uvLo, a.uv[1] = uvHi;
      a.count = 2;
    }
    return a;
  };
  const bool sliced = _drawType == SpriteDrawType::Sliced && s->HasBorder();
  const glm::vec4 trim = sliced ? glm::vec4(0.0f) : s->TrimInsets();
  // The vertical axis runs bottom to top, so it starts from the bottom coordinate. A flip swaps
  // the coordinates and, below, the borders and trims too, or the margins would stay on the wrong
  // side of the mirrored picture.
  float uL = uvb.x, uR = uvb.z, vB = uvb.w, vT = uvb.y;
  if (_flipX) std::swap(uL, uR);
  if (_flipY) std::swap(vB, vT);
  const int bl = _flipX ? s->border.z : s->border.x, br = _flipX ? s->border.x : s->border.z;
  const int bb = _flipY ? s->border.w : s->border.y, bt = _flipY ? s->border.y : s->border.w;
  const float tl = _flipX ? trim.z : trim.x, tr = _flipX ? trim.x : trim.z;
  const float tb = _flipY ? trim.w : trim.y, tt = _flipY ? trim.y : trim.w;
  Axis ax = axis(rect.x, rect.z, uL, uR, tl, tr, bl, br, float(s->texture->Width()), sliced);
  Axis ay = axis(rect.y, rect.w, vB, vT, tb, tt, bb, bt, float(s->texture->Height()), sliced);

  // Fill cropping: clamp each cell to the kept region, interpolating texture coordinates.
  const float keepX0 = rect.x + crop.x * rect.z, keepX1 = rect.x + rect.z - crop.z * rect.z;
  // With rect.y = -50, a height of 100 and a top crop of 0.25, the kept region runs from -50 to
  // 25.
  const float keepY0 = rect.y + crop.y * rect.w, keepY1 = rect.y + rect.w - crop.w * rect.w;
  auto clampCell = [](float p0, float p1, float u0, float u1, float k0, float k1, float& o0, float& o1, float& ou0,
                      float& ou1) {
    o0 = std::max(p0, k0);
    o1 = std::min(p1, k1);
    // Drops cells outside the kept region as well as those without size, such as the middle
    // between shrunken borders.
    if (o1 <= o0) return false;
    const float span = p1 - p0;
    // The picture is cut, not squeezed: a cell from 0 to 100 with u from 0 to 0.5, cropped at 50,
    // ends at u = 0.25.
    ou0 = span > 0 ? u0 + (u1 - u0) * (o0 - p0) / span : u0;
    ou1 = span > 0 ? u0 + (u1 - u0) * (o1 - p0) / span : u1;
    return true;
  };
  const glm::vec4 color = Color();
  for (int j = 0; j + 1 < ay.count; ++j) {
    for (int i = 0; i + 1 < ax.count; ++i) {
      float x0, x1, u0, u1, y0, y1, v0, v1;
      if (!clampCell(ax.pos[i], ax.pos[i + 1], ax.uv[i], ax.uv[i + 1], keepX0, keepX1, x0, x1, u0, u1)) continue;
      if (!clampCell(ay.pos[j], ay.pos[j + 1], ay.uv[j], ay.uv[j + 1], keepY0, keepY1, y0, y1, v0, v1)) continue;
      // RectQuad takes uv as left, top, right, bottom; v0 is the bottom edge here.
      out.push_back(RectQuad({x0, y0, x1 - x0, y1 - y0}, {u0, v1, u1, v0}, color, s->texture.get()));
    }
  }
}

}  // namespace engine
