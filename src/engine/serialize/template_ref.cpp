/*
 * Creates template references and builds from them: a reference with a builder calls it, any other
 * goes through SceneLoader.
 */
#include "engine/serialize/template_ref.h"

#include "engine/serialize/scene_loader.h"

namespace engine {

TemplateRef::TemplateRef(std::string file, std::string name, std::shared_ptr<const SceneDocument> document)
    : _file(std::move(file)), _name(std::move(name)), _document(std::move(document)) {}

TemplateRef TemplateRef::FromBuilder(Builder build, std::string name) {
  TemplateRef t;
  t._name = std::move(name);
  // An empty function is not stored, so a non-null _builder can be called. Copies share the
  // pointer, which keeps them equal.
  if (build) t._builder = std::make_shared<const Builder>(std::move(build));
  return t;
}

std::string TemplateRef::ToString() const {
  if (!IsSet()) return {};
  if (_builder) return _name;
  return _name.empty() ? _file : _file + "#" + _name;
}

SceneObject* TemplateRef::Instantiate(SceneObject* parent) const {
  if (_builder) return (*_builder)(parent);
  return SceneLoader::Instantiate(*this, parent);
}

}  // namespace engine
