#pragma once
// An object template: something that builds a new scene object (with its subtree and components)
// below a parent. The JSON scene loader implements it for stored templates; scenes built in code
// wrap a function.
#include <functional>
#include <memory>
#include <utility>

namespace engine {
class SceneObject;
}

class ObjectTemplate {
 public:
  virtual ~ObjectTemplate() = default;
  // Builds a copy below parent (never null) and returns it; null when it cannot be built.
  virtual engine::SceneObject* Instantiate(engine::SceneObject* parent) const = 0;
};

// Templates are shared: one setting may be instantiated many times, by many owners.
using ObjectTemplateRef = std::shared_ptr<const ObjectTemplate>;

class FunctionTemplate final : public ObjectTemplate {
 public:
  using Builder = std::function<engine::SceneObject*(engine::SceneObject* parent)>;
  explicit FunctionTemplate(Builder build) : _build(std::move(build)) {}
  static ObjectTemplateRef Make(Builder build) { return std::make_shared<FunctionTemplate>(std::move(build)); }

  engine::SceneObject* Instantiate(engine::SceneObject* parent) const override {
    return _build ? _build(parent) : nullptr;
  }

 private:
  Builder _build;
};
