#pragma once
// A direct accessor for the image of one component type, so the settings need no named field.
#include <functional>
#include <memory>
#include <variant>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

// The kind of value an accessor handles.
enum class ResourceType { Texture, Sprite, Material };

// An image value: none, a texture, a sprite or a material.
using ResourceValue = std::variant<std::monostate, engine::TexturePtr, engine::Sprite, std::shared_ptr<engine::Material>>;

struct AccessResources {
  std::function<void(engine::Component&, const ResourceValue&)> SetResources;
  std::function<ResourceValue(const engine::Component&)> GetResources;
  ResourceType Type = ResourceType::Texture;
};
