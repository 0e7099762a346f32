#include "engine/serialize/template_ref.h"

#include "engine/serialize/scene_loader.h"

namespace engine {

TemplateRef::TemplateRef(std::string file, std::string name, std::shared_ptr<const SceneDocument> document)
    : _file(std::move(file)), _name(std::move(name)), _document(std::move(document)) {}

std::string TemplateRef::ToString() const {
  if (!IsSet()) return {};
  return _name.empty() ? _file : _file + "#" + _name;
}

SceneObject* TemplateRef::Instantiate(SceneObject* parent) const { return SceneLoader::Instantiate(*this, parent); }

}  // namespace engine
