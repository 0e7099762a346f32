#pragma once
// Writes serialized fields of components by name for field tracks of animation clips. By default
// it goes through the engine's field registry (TypeRegistry); tests may install their own.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;

class ComponentFieldAccess {
 public:
  virtual ~ComponentFieldAccess() = default;
  // An opaque key for the component's field, valid for the program's lifetime; null with *error set
  // when the component's type has no such field.
  virtual const void* FindField(Component& component, const std::string& field, std::string* error) = 0;
  virtual bool GetField(Component& component, const void* field, nlohmann::json* value, std::string* error) = 0;
  virtual bool SetField(Component& component, const void* field, const nlohmann::json& value,
                        std::string* error) = 0;
};

// The access field tracks use: the one installed (not owned), else the field registry's; null
// when there is neither (field tracks then log once and stay inert).
ComponentFieldAccess* GetComponentFieldAccess();
// Null goes back to the field registry's access.
void SetComponentFieldAccess(ComponentFieldAccess* access);

}  // namespace engine
