/*
 * Gives animation field tracks access to component fields through the type registry, unless
 * another access has been installed. A caller looks a field up once with FindField and passes the
 * opaque key it gets to GetField and SetField, which skip the name lookup.
 */
#include "engine/anim/component_field_access.h"

#include <nlohmann/json.hpp>

#include "engine/component.h"

#include "engine/serialize/type_registry.h"

namespace engine {
namespace {

class RegistryFieldAccess final : public ComponentFieldAccess {
 public:
  const void* FindField(Component& component, const std::string& field, std::string* error) override {
    const TypeInfo* type = TypeRegistry::Instance().Of(component);
    if (!type) {
      *error = std::string("the type ") + component.TypeName() + " is not registered";
      return nullptr;
    }
    const FieldInfo* f = type->FindField(field);
    if (!f) {
      *error = "no field '" + field + "'";
      return nullptr;
    }
    // Refused at lookup, so a track on such a field fails when it is resolved rather than at each
    // write.
    if (f->IsReadOnly()) {
      *error = "the field is read-only";
      return nullptr;
    }
    return f;
  }
  bool GetField(Component& component, const void* field, nlohmann::json* value, std::string*) override {
    *value = static_cast<const FieldInfo*>(field)->Get(component);
    return true;
  }
  bool SetField(Component& component, const void* field, const nlohmann::json& value, std::string* error) override {
    // The key is cast back unchecked, so it must come from this class's own FindField.
    return static_cast<const FieldInfo*>(field)->Set(component, value, error);
  }
};

ComponentFieldAccess* DefaultAccess() {
  static RegistryFieldAccess access;
  return &access;
}

// Not owned: an installed access must outlive its use here. Null selects the registry's.
ComponentFieldAccess* g_installed = nullptr;

}  // namespace

ComponentFieldAccess* GetComponentFieldAccess() { return g_installed ? g_installed : DefaultAccess(); }
void SetComponentFieldAccess(ComponentFieldAccess* access) { g_installed = access; }

}  // namespace engine
