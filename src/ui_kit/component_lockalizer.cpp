/*
 * Picks a value by language and writes it through the field registry into a field known only by
 * name. Init drives the whole path: it finds the field, asks GetObject for the value, turns that
 * into JSON, checks its kind and sets it. GetObject relies on two parallel lists, languages and
 * values, matched by index, and falls back to DefaultValue when no match can be made.
 */
#include "ui_kit/component_lockalizer.h"

#include <algorithm>

#include "app/entry_point_base.h"
#include "engine/log.h"
#include "engine/scene_object.h"

nlohmann::json SerializableValue::Value() const {
  using nlohmann::json;
  // Reads n consecutive floats from the first component, so n must not exceed the size of the
  // vector passed.
  auto vec = [](const float* v, int n) {
    json a = json::array();
    for (int i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
  };
  switch (Type) {
    case SerializeType::Int: return IntValue;
    case SerializeType::Boolean: return BooleanValue;
    case SerializeType::Color: return vec(&ColorValue[0], 4);
    case SerializeType::Object: return ObjectValue;
    case SerializeType::Vector2: return vec(&Vector2Value[0], 2);
    case SerializeType::Vector3: return vec(&Vector3Vaulue[0], 3);
    case SerializeType::Vector4: return vec(&Vector4Value[0], 4);
    case SerializeType::Float: return FloatValue;
    case SerializeType::String: return StringValue;
    case SerializeType::Enum: return EnumValue;
    case SerializeType::Curve: {
      // Made an array explicitly: a default json is null, and Init would then refuse an empty
      // curve instead of writing an empty list.
      json keys = json::array();
      for (const CurveKey& k : CurveValue) keys.push_back({{"Time", k.Time}, {"Value", k.Value}});
      return keys;
    }
  }
  // Reached when Type holds a number outside the enumerators, which a cast can produce; Init
  // treats null as a misfit.
  return nullptr;
}

namespace {
// Whether a value of this kind may go into a field of that kind (the registry would otherwise
// turn a number into a bool or a float into an int without a word).
bool Fits(SerializeType type, engine::FieldKind kind) {
  using K = engine::FieldKind;
  // No default label, so a compiler can warn when a new SerializeType is not handled here. Numbers
  // are matched strictly: an Int value is refused by a Float field, and a Float value by an Int
  // field.
  switch (type) {
    case SerializeType::Int: return kind == K::Int;
    case SerializeType::Boolean: return kind == K::Bool;
    // Colours and four-component vectors both travel as arrays of four floats, so either fits the
    // other's field.
    case SerializeType::Color: return kind == K::Color || kind == K::Vec4;
    case SerializeType::Object:
      return kind == K::Asset || kind == K::ObjectRef || kind == K::ComponentRef || kind == K::TemplateRef;
    case SerializeType::Vector2: return kind == K::Vec2;
    case SerializeType::Vector3: return kind == K::Vec3;
    case SerializeType::Vector4: return kind == K::Vec4 || kind == K::Color;
    case SerializeType::Float: return kind == K::Float || kind == K::Double;
    case SerializeType::String: return kind == K::String || kind == K::Asset;
    case SerializeType::Enum: return kind == K::Enum;
    // Checks just that the field is a list; whether its elements can take Time and Value pairs is
    // left to Set.
    case SerializeType::Curve: return kind == K::List;
  }
  return false;
}
}  // namespace

void ComponentLockalizer::OnEnable() {
  engine::Component::OnEnable();
  // The result is dropped because Init logs its own failures. A language change while enabled does
  // not reach this, so Init has to be called again then.
  Init();
}

AppLocalizer* ComponentLockalizer::Source() const {
  // An explicit Localizer wins, even when the entry point's object has one too.
  if (AppLocalizer* own = Localizer.Get()) return own;
  EntryPointBase* entry = EntryPointBase::Current.Get();
  return entry && entry->Owner() ? entry->Owner()->GetComponent<AppLocalizer>() : nullptr;
}

// Returns a reference into this component, to DefaultValue or to an element of LocalizationValues,
// so it must not be kept across changes to either.
const SerializableValue& ComponentLockalizer::GetObject() const {
  const AppLocalizer* source = Source();
  // IsDefaultValues has to be asked before GetCurrentLanguage, which would log "Default" as an
  // unknown language. A missing source ends here too, without a log entry.
  if (!source || source->IsDefaultValues()) return DefaultValue;
  const std::optional<Language> language = source->GetCurrentLanguage();
  if (!language) return DefaultValue;
  // With English and Italian listed in that order, Italian gives index 1 and so
  // LocalizationValues[1]. If a language is listed twice, the first entry counts. A language not
  // listed takes the default quietly.
  auto it = std::find(LanguageObjectPair.begin(), LanguageObjectPair.end(), *language);
  if (it == LanguageObjectPair.end()) return DefaultValue;
  const auto index = static_cast<size_t>(it - LanguageObjectPair.begin());
  // Just the harmful mismatch is caught, and only when the chosen language falls past the end.
  // Surplus values are ignored.
  if (index >= LocalizationValues.size()) {
    engine::LogError("ComponentLockalizer: LanguageObjectPair is longer than LocalizationValues on '" +
                     (Owner() ? Owner()->Name() : std::string()) + "'; the default value is used");
    return DefaultValue;
  }
  return LocalizationValues[index];
}

bool ComponentLockalizer::Init() {
  engine::Component* target = TargetComponent.Get();
  const std::string where = Owner() ? Owner()->Name() : std::string();
  if (!target || TargetField.empty()) {
    engine::LogError("ComponentLockalizer: the target component and the target field must be set ('" + where + "')");
    return false;
  }
  // Looked up by the target's registered type; an unregistered type gives null and is reported
  // below like a missing field.
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Of(*target);
  const engine::FieldInfo* field = type ? type->FindField(TargetField) : nullptr;
  if (!field) {
    engine::LogError("ComponentLockalizer: " + std::string(target->TypeName()) + " has no field '" + TargetField + "' ('" +
                     where + "')");
    return false;
  }
  const SerializableValue& chosen = GetObject();
  nlohmann::json value = chosen.Value();
  // Tested on the value as stored, before the wrapping below turns a reference's string into an
  // object. DefaultValue goes through the same test, so it must fit the field as well.
  if (value.is_null() || !Fits(chosen.Type, field->Kind())) {
    engine::LogError("ComponentLockalizer: the value for " + TargetField + " is not of the field's kind " +
                     engine::FieldKindName(field->Kind()) + " ('" + where + "')");
    return false;
  }
  // Scene references are written as an object holding the path: "Page/Title" becomes {"$path":
  // "Page/Title"}. Asset and template fields keep the plain string.
  if (chosen.Type == SerializeType::Object &&
      (field->Kind() == engine::FieldKind::ObjectRef || field->Kind() == engine::FieldKind::ComponentRef))
    value = nlohmann::json{{"$path", chosen.ObjectValue}};
  std::string error;
  // A value of the right kind can still be refused here, and Set then supplies the message for the
  // log.
  if (!field->Set(*target, value, &error)) {
    engine::LogError("ComponentLockalizer: " + error + " ('" + where + "')");
    return false;
  }
  return true;
}

void ComponentLockalizer::RegisterType(engine::TypeRegistry& r) {
  r.RegisterEnum<SerializeType>("SerializeType", {{"Int", SerializeType::Int},
                                                  {"Boolean", SerializeType::Boolean},
                                                  {"Color", SerializeType::Color},
                                                  {"Object", SerializeType::Object},
                                                  {"Vector2", SerializeType::Vector2},
                                                  {"Vector3", SerializeType::Vector3},
                                                  {"Vector4", SerializeType::Vector4},
                                                  {"Float", SerializeType::Float},
                                                  {"String", SerializeType::String},
                                                  {"Enum", SerializeType::Enum},
                                                  {"Curve", SerializeType::Curve}});
  r.RegisterStruct<CurveKey>("CurveKey").Field("Time", &CurveKey::Time).Field("Value", &CurveKey::Value);
  // These names are the keys a scene's values are stored under, so "Vector3Vaulue" must keep its
  // spelling for existing scenes to load.
  r.RegisterStruct<SerializableValue>("SerializableValue")
      .Field("Type", &SerializableValue::Type)
      .Field("IntValue", &SerializableValue::IntValue)
      .Field("BooleanValue", &SerializableValue::BooleanValue)
      .Field("ColorValue", &SerializableValue::ColorValue)
      .AsColor()
      .Field("ObjectValue", &SerializableValue::ObjectValue)
      .Field("Vector2Value", &SerializableValue::Vector2Value)
      .Field("Vector3Vaulue", &SerializableValue::Vector3Vaulue)
      .Field("Vector4Value", &SerializableValue::Vector4Value)
      .Field("FloatValue", &SerializableValue::FloatValue)
      .Field("StringValue", &SerializableValue::StringValue)
      .Field("EnumValue", &SerializableValue::EnumValue)
      .Field("CurveValue", &SerializableValue::CurveValue);
  // The key "AppLocalizer" is bound to the member called Localizer; the other keys equal their
  // members' names.
  r.RegisterComponent<ComponentLockalizer>("ComponentLockalizer")
      .Field("AppLocalizer", &ComponentLockalizer::Localizer)
      .Field("DefaultValue", &ComponentLockalizer::DefaultValue)
      .Field("FieldType", &ComponentLockalizer::FieldType)
      .Field("LanguageObjectPair", &ComponentLockalizer::LanguageObjectPair)
      .Field("LocalizationValues", &ComponentLockalizer::LocalizationValues)
      .Field("TargetField", &ComponentLockalizer::TargetField)
      .Field("TargetComponent", &ComponentLockalizer::TargetComponent);
}
