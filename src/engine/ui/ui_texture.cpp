/*
 * Draws a texture, or the part of it chosen by _uvRect, as a single quad over the widget. The
 * texture is set directly or named by a path that GetTexture loads when first needed; setting one
 * way undoes the other.
 */
#include "engine/ui/ui_texture.h"

#include "engine/log.h"
#include "engine/render/texture_cache.h"

namespace engine {

const TexturePtr& UiTexture::GetTexture() const {
  // A failed load is remembered until SetTexturePath is called again. A missing device is not
  // counted as a failure, so a later call can still load.
  if (!_texture && !_texturePath.empty() && !_pathFailed) {
    if (RenderDevice* device = RenderDevice::Main()) {
      _texture = device->Textures().Load(_texturePath);
      _pathFailed = !_texture;
    }
  }
  return _texture;
}

void UiTexture::SetTexture(TexturePtr texture) {
  _texture = std::move(texture);
  _texturePath.clear();
  MarkAsChanged();
}

void UiTexture::SetTexturePath(std::string path) {
  _texture.reset();
  _texturePath = std::move(path);
  _pathFailed = false;
  MarkAsChanged();
}

void UiTexture::OnDisable() {
  Widget::OnDisable();
  // Loaded again when shown again; the cache frees a picture nothing holds.
  if (!_texturePath.empty()) _texture.reset();
}

// Loads at once, unlike SetTexturePath. A failed load still goes through SetTexture, so the former
// picture and path are gone; without a device both are kept.
bool UiTexture::LoadTexture(const std::string& path, glm::ivec2 svgSize) {
  RenderDevice* device = RenderDevice::Main();
  if (!device) {
    LogError("UiTexture::LoadTexture: no render device for '" + path + "'");
    return false;
  }
  TexturePtr t = device->Textures().Load(path, svgSize);
  SetTexture(t);
  return static_cast<bool>(t);
}

void UiTexture::SetMaterial(std::shared_ptr<Material> material) {
  _material = std::move(material);
  MarkAsChanged();
}

void UiTexture::SetUvRect(const glm::vec4& r) {
  _uvRect = r;
  MarkAsChanged();
}

void UiTexture::MakePixelPerfect() {
  const TexturePtr& t = GetTexture() ? GetTexture() : (_material ? _material->MainTexture() : _texture);
  if (t) SetSize(t->Width(), t->Height());
}

void UiTexture::BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice&) {
  const Texture* t = Material::Resolve(GetTexture(), _material.get());
  if (!t) return;
  // uv rect is bottom-left based; texture coordinates are top-left based.
  const glm::vec4 uv{_uvRect.x, 1.0f - (_uvRect.y + _uvRect.w), _uvRect.x + _uvRect.z, 1.0f - _uvRect.y};
  // A _uvRect of (0, 0.5, 1, 0.5), the upper half, gives left 0, top 0, right 1, bottom 0.5.
  out.push_back(RectQuad(LocalRect(), uv, Color(), t));
}

}  // namespace engine
