#pragma once
// Per-language values of any field of any component, set in the scene: when enabled (and when
// Init is called again, after a language change) it writes the value for the application's
// current language into the target component's field, found by name in the field registry.
// Faults (no target, a field the component lacks, a value of the wrong kind, lists of different
// lengths, no language source) are logged; the field is then left as it was, or the default
// value is written where the language is what failed.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/serialize/type_registry.h"
#include "ui_kit/app_localizer.h"

enum class SerializeType { Int = 0, Boolean, Color, Object, Vector2, Vector3, Vector4, Float, String, Enum, Curve };

struct CurveKey {
  float Time = 0.0f;
  float Value = 0.0f;
};

struct SerializableValue {
  SerializeType Type = SerializeType::String;
  int IntValue = 0;
  bool BooleanValue = false;
  glm::vec4 ColorValue{1.0f};
  // An asset path, or the path of a scene object ("$path") for reference fields.
  std::string ObjectValue;
  glm::vec2 Vector2Value{0.0f};
  glm::vec3 Vector3Vaulue{0.0f};
  glm::vec4 Vector4Value{0.0f};
  float FloatValue = 0.0f;
  std::string StringValue;
  // The member's name.
  std::string EnumValue;
  std::vector<CurveKey> CurveValue;

  // The slot Type names, as the field registry reads values; null for a Type outside the list.
  nlohmann::json Value() const;
};

class ComponentLockalizer : public engine::Component {
 public:
  const char* TypeName() const override { return "ComponentLockalizer"; }

  engine::Handle<AppLocalizer> Localizer;
  SerializableValue DefaultValue;
  std::string FieldType;
  std::vector<Language> LanguageObjectPair;
  std::vector<SerializableValue> LocalizationValues;
  std::string TargetField;
  engine::Handle<engine::Component> TargetComponent;

  // Writes the current language's value; true when the field was set.
  bool Init();
  const SerializableValue& GetObject() const;
  // The language source: Localizer, else the one on the entry point's object (null: none).
  AppLocalizer* Source() const;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
};
