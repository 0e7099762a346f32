#pragma once
// The field registry: every component type (and every plain struct and enum used in fields)
// registers once, by an explicit call, its name, its base type, how to add it to an object and
// its fields. The scene loader, run-time setting of fields by name (page settings, per-language
// values, animation tracks) and enum reflection all go through it.
//
//   void RegisterMyTypes(engine::TypeRegistry& r) {
//     r.RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Happy", Mood::Happy}});
//     r.RegisterStruct<Slot>("Slot").Field("Path", &Slot::path).AsAsset().Field("Count", &Slot::count);
//     r.RegisterComponent<Face, engine::Widget>("Face")
//         .Field("Mood", &Face::GetMood, &Face::SetMood)  // getter and setter
//         .Field("Slots", &Face::slots);                  // a member
//   }
//
// The kind of a field follows from its C++ type (field_codec.h lists them). Fields are applied
// in registration order, base type first, whatever the order of the JSON keys: register a field
// that clamps another (a minimum size) before it.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/serialize/field_codec.h"

namespace engine {

// No number a scene gives (a position, size, font size, time) is larger: the largest screens are a
// few thousand UI units wide. A larger one is a mistake that would draw nothing, or too much.
constexpr double MaxSceneMagnitude = 1e6;

class TypeInfo;
class TypeRegistry;
template <class T>
class TypeBuilder;

class EnumInfo {
 public:
  struct Member {
    std::string name;
    int64_t value;
  };

  const std::string& Name() const { return _name; }
  std::type_index CppType() const { return _type; }
  const std::vector<Member>& Members() const { return _members; }
  std::optional<int64_t> ValueOf(std::string_view name) const;
  // The first member with this value; null when none has it.
  const std::string* NameOf(int64_t value) const;

 private:
  friend class TypeRegistry;
  EnumInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}
  std::string _name;
  std::type_index _type;
  std::vector<Member> _members;
};

class FieldInfo {
 public:
  const std::string& Name() const { return _name; }
  FieldKind Kind() const { return _kind; }
  // For lists, the kind of the elements (of the innermost list); otherwise Kind().
  FieldKind ElementKind() const { return _elementKind; }
  const TypeInfo& Owner() const { return *_owner; }
  // The C++ type of the value (what SetValue/GetValue take).
  std::type_index ValueType() const { return _valueType; }
  bool IsReadOnly() const { return !_read; }
  // The enum of an enum field (or list of them); null otherwise or when not registered.
  const EnumInfo* Enum() const;
  // The struct type of a struct field (or list of them), or the component type a reference
  // points to; null otherwise or when not registered.
  const TypeInfo* ElementType() const;

  // ---- on a component (its type must be the owner type or derive from it)
  // Sets the field from a JSON value; on failure the field is unchanged and the error says why
  // (logged instead when error is null). References take null or {"$path": "a/b"} here.
  bool Set(Component& component, const nlohmann::json& value, std::string* error = nullptr) const;
  // Sets the field from text: strings, asset paths, template references, enum names and colours
  // as written ("TopLeft", "#ff8000"), everything else as JSON ("3", "true", "[1, 2]").
  bool SetFromString(Component& component, std::string_view text, std::string* error = nullptr) const;
  nlohmann::json Get(const Component& component) const;

  // Typed access without JSON (per-frame animation tracks): V must be exactly ValueType().
  template <class V>
  bool SetValue(Component& component, const V& value) const {
    void* instance = TypedInstance(component, typeid(V), "SetValue");
    if (!instance || !_setTyped) return false;
    _setTyped(instance, &value);
    return true;
  }
  template <class V>
  std::optional<V> GetValue(const Component& component) const {
    void* instance = TypedInstance(const_cast<Component&>(component), typeid(V), "GetValue");
    if (!instance) return std::nullopt;
    V out{};
    _getTyped(instance, &out);
    return out;
  }

  // ---- on an instance of the owner type (structs, the loader)
  bool Read(void* instance, const nlohmann::json& value, FieldReader& reader) const;
  nlohmann::json Write(const void* instance, FieldWriter& writer) const;

 private:
  template <class T>
  friend class TypeBuilder;
  void* TypedInstance(Component& component, std::type_index type, const char* operation) const;

  std::string _name;
  const TypeInfo* _owner = nullptr;
  FieldKind _kind = FieldKind::Int;
  FieldKind _elementKind = FieldKind::Int;
  FieldHints _hints;
  std::type_index _valueType = typeid(void);
  std::type_index _elementType = typeid(void);
  std::function<bool(void*, const nlohmann::json&, FieldReader&, const FieldHints&)> _read;
  std::function<nlohmann::json(const void*, FieldWriter&, const FieldHints&)> _write;
  std::function<void(void*, const void*)> _setTyped;
  std::function<void(const void*, void*)> _getTyped;
};

class TypeInfo {
 public:
  const std::string& Name() const { return _name; }
  std::type_index CppType() const { return _type; }
  const TypeInfo* Base() const { return _base; }
  bool IsComponent() const { return _isComponent; }
  // This type or one derived from other.
  bool IsA(const TypeInfo& other) const;

  // Components with a default constructor can be added by name.
  bool CanCreate() const { return static_cast<bool>(_factory); }
  Component* AddTo(SceneObject& object) const;

  // A field of this type or of a base type.
  const FieldInfo* FindField(std::string_view name) const;
  // Every field, base type first, each type's in registration order.
  std::vector<const FieldInfo*> Fields() const;
  const std::vector<std::unique_ptr<FieldInfo>>& OwnFields() const { return _fields; }

  // The component as this type (null when it is not one).
  void* Cast(Component& component) const { return _cast ? _cast(component) : nullptr; }

  // ---- all fields at once, from or to a JSON object keyed by field name
  // Unknown keys are errors; known ones are applied in registration order.
  bool Read(void* instance, const nlohmann::json& fields, FieldReader& reader) const;
  nlohmann::json Write(const void* instance, FieldWriter& writer) const;
  bool SetFields(Component& component, const nlohmann::json& fields, std::string* error = nullptr) const;
  nlohmann::json GetFields(const Component& component) const;

 private:
  friend class TypeRegistry;
  template <class T>
  friend class TypeBuilder;

  std::string _name;
  std::type_index _type = typeid(void);
  const TypeInfo* _base = nullptr;
  bool _isComponent = false;
  std::function<Component*(SceneObject&)> _factory;
  std::function<void*(Component&)> _cast;
  std::function<void*(void*)> _toBase;  // instance of this type -> the same object as its base type
  std::vector<std::unique_ptr<FieldInfo>> _fields;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}

  // A data member (of T or of a base of T).
  template <class M>
    requires std::is_member_object_pointer_v<M>
  TypeBuilder& Field(std::string name, M member) {
    using V = std::remove_cvref_t<decltype(std::declval<T&>().*member)>;
    return Add<V>(
        std::move(name), [member](const T& o) -> const V& { return o.*member; },
        [member](T& o, const V& v) { o.*member = v; }, true);
  }
  // A getter and a setter: member functions (`&T::Depth`, `&T::SetDepth`) or callables taking
  // (const T&) and (T&, value).
  template <class G, class S>
  TypeBuilder& Field(std::string name, G getter, S setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    return Add<V>(
        std::move(name), [getter](const T& o) -> V { return std::invoke(getter, o); },
        [setter](T& o, const V& v) { std::invoke(setter, o, v); }, true);
  }
  // Readable by name, never set (the loader reports setting it as an error).
  template <class G>
  TypeBuilder& ReadOnly(std::string name, G getter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    return Add<V>(
        std::move(name), [getter](const T& o) -> V { return std::invoke(getter, o); },
        [](T&, const V&) {}, false);
  }
  // The last field's glm::vec4 values are colours.
  TypeBuilder& AsColor() {
    if (auto* f = Last()) {
      f->_hints.color = true;
      if (f->_kind == FieldKind::Vec4) f->_kind = FieldKind::Color;
      if (f->_elementKind == FieldKind::Vec4) f->_elementKind = FieldKind::Color;
    }
    return *this;
  }
  // The last field's strings are asset paths.
  TypeBuilder& AsAsset() {
    if (auto* f = Last()) {
      f->_hints.asset = true;
      if (f->_kind == FieldKind::String) f->_kind = FieldKind::Asset;
      if (f->_elementKind == FieldKind::String) f->_elementKind = FieldKind::Asset;
    }
    return *this;
  }

  // The last field's numbers (each component of a vector) lie in [min, max]; with Above, min
  // itself is refused too. A value outside is a load error naming the field.
  TypeBuilder& Range(double min, double max) {
    if (auto* f = Last()) {
      f->_hints.min = min;
      f->_hints.max = max;
    }
    return *this;
  }
  TypeBuilder& Above(double min, double max = std::numeric_limits<double>::infinity()) {
    Range(min, max);
    if (auto* f = Last()) f->_hints.minExclusive = true;
    return *this;
  }

  TypeInfo& Info() { return _info; }

 private:
  FieldInfo* Last() { return _info._fields.empty() ? nullptr : _info._fields.back().get(); }

  template <class V, class Get, class Set>
  TypeBuilder& Add(std::string name, Get get, Set set, bool writable) {
    (void)detail::KindOf<V>();  // rejects unsupported types at compile time
    auto f = std::make_unique<FieldInfo>();
    f->_name = std::move(name);
    f->_owner = &_info;
    f->_kind = detail::KindOf<V>();
    f->_elementKind = detail::KindOf<typename detail::Innermost<V>::Type>();
    f->_valueType = typeid(V);
    f->_elementType = typeid(typename detail::Innermost<V>::Type);
    if constexpr (detail::IsHandle<typename detail::Innermost<V>::Type>::value)
      f->_elementType = typeid(typename detail::IsHandle<typename detail::Innermost<V>::Type>::Target);
    if (writable) {
      f->_read = [get, set](void* instance, const nlohmann::json& j, FieldReader& r, const FieldHints& h) {
        T& o = *static_cast<T*>(instance);
        V value = get(o);  // structs start from their current value: absent keys stay as they are
        if (!detail::ReadValue(j, value, r, h)) return false;
        set(o, value);
        return true;
      };
      f->_setTyped = [set](void* instance, const void* value) {
        set(*static_cast<T*>(instance), *static_cast<const V*>(value));
      };
    }
    f->_write = [get](const void* instance, FieldWriter& w, const FieldHints& h) {
      return detail::WriteValue<V>(get(*static_cast<const T*>(instance)), w, h);
    };
    f->_getTyped = [get](const void* instance, void* out) { *static_cast<V*>(out) = get(*static_cast<const T*>(instance)); };
    _info._fields.push_back(std::move(f));
    return *this;
  }

  TypeInfo& _info;
};

class TypeRegistry {
 public:
  struct NoBase {};

  // The process-wide registry; the engine's own types are registered on first use.
  static TypeRegistry& Instance();

  // A component type; Base is Component or another registered component type.
  template <class T, class Base = Component>
  TypeBuilder<T> RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Base, T>);
    TypeInfo& info = NewType(std::move(name), typeid(T), typeid(Base), true);
    info._cast = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
    if constexpr (!std::is_same_v<T, Base>)
      info._toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info._factory = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
    return TypeBuilder<T>(info);
  }
  // A plain struct used as a field value (default-constructible and copyable).
  template <class T, class Base = NoBase>
  TypeBuilder<T> RegisterStruct(std::string name) {
    static_assert(!std::is_base_of_v<Component, T>, "components use RegisterComponent");
    constexpr bool hasBase = !std::is_same_v<Base, NoBase>;
    TypeInfo& info = NewType(std::move(name), typeid(T), hasBase ? std::type_index(typeid(Base)) : std::type_index(typeid(void)), false);
    if constexpr (hasBase) {
      static_assert(std::is_base_of_v<Base, T>);
      info._toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    return TypeBuilder<T>(info);
  }
  template <class E>
  EnumInfo& RegisterEnum(std::string name, std::initializer_list<std::pair<std::string_view, E>> members) {
    static_assert(std::is_enum_v<E>);
    std::vector<EnumInfo::Member> list;
    for (auto& [memberName, value] : members) list.push_back({std::string(memberName), static_cast<int64_t>(value)});
    return NewEnum(std::move(name), typeid(E), std::move(list));
  }

  // ---- lookup
  const TypeInfo* Find(std::string_view typeName) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  // The registered type of the component's run-time type (null when that type is unregistered).
  const TypeInfo* Of(const Component& component) const;

  const EnumInfo* FindEnum(std::string_view enumName) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  template <class E>
  const EnumInfo* FindEnum() const {
    return FindEnum(std::type_index(typeid(E)));
  }

  // Registration faults: fields whose enum or struct type is not registered. Empty when sound.
  std::vector<std::string> Check() const;

 private:
  TypeRegistry();
  TypeInfo& NewType(std::string name, std::type_index type, std::type_index base, bool isComponent);
  EnumInfo& NewEnum(std::string name, std::type_index type, std::vector<EnumInfo::Member> members);

  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> _types;
  std::unordered_map<std::type_index, const TypeInfo*> _typesByCpp;
  std::map<std::string, std::unique_ptr<EnumInfo>, std::less<>> _enums;
  std::unordered_map<std::type_index, const EnumInfo*> _enumsByCpp;
  std::vector<std::unique_ptr<TypeInfo>> _rejectedTypes;  // duplicate registrations, kept inert
  std::vector<std::unique_ptr<EnumInfo>> _rejectedEnums;
};

// The engine's component types (in engine_types.cpp: one line per type).
void RegisterEngineTypes(TypeRegistry& registry);

// Enum reflection shorthands; they need the enum registered.
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  const EnumInfo* e = TypeRegistry::Instance().FindEnum<E>();
  if (!e) return std::nullopt;
  auto v = e->ValueOf(name);
  return v ? std::optional<E>(static_cast<E>(*v)) : std::nullopt;
}
template <class E>
std::string EnumToName(E value) {
  const EnumInfo* e = TypeRegistry::Instance().FindEnum<E>();
  const std::string* name = e ? e->NameOf(static_cast<int64_t>(value)) : nullptr;
  return name ? *name : std::string();
}

}  // namespace engine
