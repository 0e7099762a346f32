/*
 * Instantiates the templates in list order and keeps the first copy that holds a hint of exactly
 * the requested type.
 */
#include "ui_kit/hand_hint_factory.h"

#include <string>
#include <typeinfo>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"

HandHintBase* HandHintFactory::CreateHint(const std::type_info& type) {
  // A template's hint type is known only once built: each is built in turn until one matches.
  for (const engine::TemplateRef& ref : HintTemplates) {
    engine::SceneObject* copy = ref.Instantiate(Owner());
    if (!copy) continue;
    for (HandHintBase* hint : copy->GetComponentsInChildren<HandHintBase>(true)) {
      // typeid of the dereferenced pointer gives the dynamic type, so a class derived from the
      // requested one does not match, and the static_cast in CreateHint<T> is exact.
      if (typeid(*hint) != type) continue;
      copy->SetLocalScale(glm::vec3(1.0f));
      copy->SetLocalPosition(glm::vec3(0.0f));
      return hint;
    }
    // The copy already stands under the owner, so a template that does not match must be removed
    // again.
    GetScene()->Destroy(copy);
  }
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(std::type_index(type));
  engine::LogError(std::string("HandHintFactory: no template holds a ") + (info ? info->Name().c_str() : type.name()));
  return nullptr;
}
