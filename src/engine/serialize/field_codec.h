/*
 * Maps a C++ field type to a FieldKind at compile time, then reads JSON into such a field or
 * writes it back out. ReadValue and WriteValue branch on that kind: simple values are handled
 * here, lists recurse per element, and enums, structs, colours, references and templates go to
 * non-template helpers that receive a type_index or plain pointers. One FieldReader travels
 * through a whole read; its pointer follows the position in the JSON and its error list collects
 * every Fail, so a reader returns false and leaves the reason there. FieldHints go down unchanged
 * to list elements, while structs are read and written without them.
 */
#pragma once
// Conversion between C++ field values and JSON, chosen from the C++ type at compile time. Used by
// the field registry (type_registry.h); game code rarely needs this header directly.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/serialize/asset_path.h"
#include "engine/serialize/json_text.h"
#include "engine/serialize/template_ref.h"

namespace engine {

class Scene;
struct SceneDocument;

// Color is the one kind KindOf does not return, because a glm::vec4 needs its hint to become one;
// HintedKindOf adds that step, and likewise turns a hinted std::string into Asset.
enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Enum,
  Vec2,
  Vec3,
  Vec4,
  Color,         // glm::vec4 registered AsColor: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1
  List,          // std::vector of any kind
  Struct,        // a plain struct registered with RegisterStruct
  ObjectRef,     // Handle<SceneObject>
  ComponentRef,  // Handle<SomeComponent>
  TemplateRef,
  Asset,         // AssetPath, or a std::string registered AsAsset
};
const char* FieldKindName(FieldKind kind);

// Per-field presentation of values whose C++ type does not say it all.
struct FieldHints {
  bool color = false;  // glm::vec4 values are colours
  bool asset = false;  // std::string values are asset paths
  // The sane values of a number (each component of a vector), on top of the magnitude bound.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minExclusive = false;  // min itself is refused (a size that must be more than 0)
  // Lets readers skip CheckRange when both limits are still infinite. Setting min to 0 is enough
  // to make this true; minExclusive alone is not, so it has no effect without a limit.
  bool Bounded() const { return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity(); }
};

struct FieldError {
  // The caller puts its own position in front: "/speed" reported under
  // "/objects/0/components/1/fields" becomes "/objects/0/components/1/fields/speed".
  std::string pointer;  // JSON pointer relative to where reading started
  std::string message;
};

// Reading context: where in the JSON we are, the errors so far, and what references resolve
// against (the ids of the file being built, or the scene for "$path" references).
class FieldReader {
 public:
  struct Target {
    SceneObject* object = nullptr;
    Component* component = nullptr;  // set when the id names a component; object is its owner
  };
  using IdTable = std::unordered_map<std::string, Target>;

  // Borrowed, like scene below: the table has to outlive the reads that use it.
  const IdTable* ids = nullptr;
  Scene* scene = nullptr;
  std::shared_ptr<const SceneDocument> document;  // the file, for "#name" templates
  bool checkTemplates = false;                    // verify that referenced templates exist
  std::vector<FieldError> errors;

  // Copies the pointer as it stands, so it must be called between the Push and Pop of the value at
  // fault. It does not stop anything; the caller still has to return false.
  void Fail(std::string message) { errors.push_back({_pointer, std::move(message)}); }
  // Remembers the length before the token so that Pop need not search for a slash. With "/a"
  // (length 2), Push("b/c") stores 2 and gives "/a/b~1c"; Pop cuts back to 2 characters.
  void Push(std::string_view token) {
    _marks.push_back(_pointer.size());
    _pointer += '/';
    _pointer += JsonPointerToken(token);
  }
  void Push(size_t index) { Push(std::to_string(index)); }
  // Needs a matching Push; with no mark left, back() is undefined. Each return path between the
  // two has to keep them paired, or later errors carry a wrong position.
  void Pop() {
    _pointer.resize(_marks.back());
    _marks.pop_back();
  }
  const std::string& Pointer() const { return _pointer; }

 private:
  std::string _pointer;
  // Lengths of _pointer before each open Push, innermost last.
  std::vector<size_t> _marks;
};

// Writing context: ids to write references with; without them references are written as paths.
struct FieldWriter {
  const std::unordered_map<const Entity*, std::string>* ids = nullptr;
};

namespace detail {

using json = nlohmann::json;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsFloatVec : std::false_type {};
// Matches float vectors alone. A glm::ivec2 or glm::dvec3 is not caught here and, being a class,
// counts as a struct.
template <glm::length_t N, glm::qualifier Q>
struct IsFloatVec<glm::vec<N, float, Q>> : std::true_type {
  static constexpr int size = N;
};

// The innermost element type of nested vectors (the type an enum or struct lookup needs).
template <class T>
struct Innermost {
  using Type = T;
};
// Peels one vector per step: std::vector<std::vector<E>> goes to std::vector<E>, then to E, where
// the primary template stops.
template <class T, class A>
struct Innermost<std::vector<T, A>> {
  using Type = typename Innermost<T>::Type;
};

// What is left once each class type with a kind of its own is excluded. A new class type with its
// own FieldKind must be added here as well as in KindOf.
template <class T>
constexpr bool kIsStruct = std::is_class_v<T> && !IsVector<T>::value && !IsHandle<T>::value &&
                           !IsFloatVec<T>::value && !std::is_same_v<T, std::string> &&
                           !std::is_same_v<T, AssetPath> && !std::is_same_v<T, TemplateRef>;

template <class T>
constexpr FieldKind KindOf() {
  // Has to come before the integral test, since std::is_integral_v<bool> is true and a bool would
  // otherwise become an Int.
  if constexpr (std::is_same_v<T, bool>) {
    return FieldKind::Bool;
  } else if constexpr (std::is_enum_v<T>) {
    return FieldKind::Enum;
  } else if constexpr (std::is_integral_v<T>) {
    return FieldKind::Int;
  } else if constexpr (std::is_same_v<T, float>) {
    return FieldKind::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    return FieldKind::Double;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return FieldKind::String;
  } else if constexpr (std::is_same_v<T, AssetPath>) {
    return FieldKind::Asset;
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    return FieldKind::TemplateRef;
  } else if constexpr (IsFloatVec<T>::value) {
    static_assert(IsFloatVec<T>::size >= 2, "glm::vec1 is not a field type");
    return IsFloatVec<T>::size == 2 ? FieldKind::Vec2 : IsFloatVec<T>::size == 3 ? FieldKind::Vec3 : FieldKind::Vec4;
  } else if constexpr (IsHandle<T>::value) {
    using Target = typename IsHandle<T>::Target;
    static_assert(std::is_same_v<Target, SceneObject> || std::is_base_of_v<Component, Target>,
                  "references are Handle<SceneObject> or Handle<a component type>");
    return std::is_same_v<Target, SceneObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
  } else if constexpr (IsVector<T>::value) {
    return FieldKind::List;
  } else {
    // Reached by types that matched nothing above, so a raw pointer, for example, stops the build
    // with this message. Registration of a struct cannot be seen at compile time and is not
    // checked here.
    static_assert(kIsStruct<T> && std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "unsupported field type: use bool, integers, float, double, std::string, an enum, "
                  "glm::vec2/3/4, AssetPath, TemplateRef, Handle<...>, std::vector of these, or a "
                  "default-constructible struct registered with RegisterStruct");
    return FieldKind::Struct;
  }
}

// Kind with the field's hints applied.
template <class T>
constexpr FieldKind HintedKindOf(const FieldHints& hints) {
  // The kind is fixed per type; only the hint test happens at run time. A hint that does not fit
  // the type is ignored, and a std::vector<glm::vec4> hinted as color still reports List.
  constexpr FieldKind k = KindOf<T>();
  if (hints.color && k == FieldKind::Vec4) return FieldKind::Color;
  if (hints.asset && k == FieldKind::String) return FieldKind::Asset;
  return k;
}

// Non-template halves, in type_registry.cpp.
std::string TypeNameOf(std::type_index type);
// The lower bound is signed and the upper unsigned, so one function can take the limits of integer
// types from int64_t to uint64_t.
bool ReadInteger(const json& j, int64_t min, uint64_t max, int64_t& out, FieldReader& r);
bool ReadNumber(const json& j, double& out, FieldReader& r);
bool ReadFloats(const json& j, float* out, int count, FieldReader& r);
// False (with the reason) when v is outside the field's sane values.
bool CheckRange(double v, const FieldHints& hints, FieldReader& r);
bool ReadColor(const json& j, glm::vec4& out, FieldReader& r);
json WriteColor(const glm::vec4& c);
bool ReadAssetPath(const json& j, std::string& out, FieldReader& r);
bool ReadEnumValue(std::type_index type, const json& j, int64_t& out, FieldReader& r);
json WriteEnumValue(std::type_index type, int64_t value);
bool ReadStructValue(std::type_index type, void* instance, const json& j, FieldReader& r);
json WriteStructValue(std::type_index type, const void* instance, FieldWriter& w);
// Resolves null, {"$ref": id} or {"$path": "a/b"}; isNull tells an explicit null apart.
bool ReadReference(const json& j, FieldReader& r, FieldReader::Target& out, bool& isNull);
json WriteReference(const SceneObject* object, const Component* component, FieldWriter& w);
bool ReadTemplateRef(const json& j, TemplateRef& out, FieldReader& r);
json WriteTemplateRef(const TemplateRef& ref);

template <class T>
bool ReadValue(const json& j, T& out, FieldReader& r, const FieldHints& hints);
template <class T>
json WriteValue(const T& v, FieldWriter& w, const FieldHints& hints);

template <class T>
bool ReadHandle(const json& j, Handle<T>& out, FieldReader& r) {
  // Resolution is left to ReadReference; this part decides whether the thing found suits T. An
  // explicit null clears the handle and counts as success, while a wrong target is an error and
  // leaves the handle as it was.
  FieldReader::Target t;
  bool isNull = false;
  if (!ReadReference(j, r, t, isNull)) return false;
  if (isNull) {
    out = nullptr;
    return true;
  }
  if constexpr (std::is_same_v<T, SceneObject>) {
    if (t.component) {
      r.Fail("expected a reference to an object, it names a component");
      return false;
    }
    out = t.object;
  } else {
    T* target = nullptr;
    if (t.component) {
      // The id may name a component of another type, in which case the cast gives null and the
      // error below names the actual type. A component derived from T is accepted.
      target = dynamic_cast<T*>(t.component);
    } else if (t.object) {
      // An id or path that names an object also works for a component handle: the object is asked
      // for its own T.
      target = t.object->template GetComponent<T>();
    }
    if (!target) {
      r.Fail("expected a reference to a " + TypeNameOf(typeid(T)) +
             (t.component ? std::string(", it names a ") + t.component->TypeName()
                          : ", the object '" + (t.object ? t.object->Name() : std::string()) + "' has none"));
      return false;
    }
    out = target;
  }
  return true;
}

template <class T>
bool ReadValue(const json& j, T& out, FieldReader& r, const FieldHints& hints) {
  // Returns true once the value is stored. The branches that do their own work assign out last, so
  // a refused value leaves the field untouched; asset paths, templates, colours and structs hand
  // out straight to their helper.
  constexpr FieldKind kind = KindOf<T>();
  if constexpr (kind == FieldKind::Bool) {
    if (!j.is_boolean()) {
      r.Fail(std::string("expected bool, got ") + JsonKindName(j));
      return false;
    }
    out = j.template get<bool>();
    return true;
  } else if constexpr (kind == FieldKind::Enum) {
    int64_t v = 0;
    if (!ReadEnumValue(typeid(T), j, v, r)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (kind == FieldKind::Int) {
    int64_t v = 0;
    // Passes T's own limits, 0 and 255 for a uint8_t, so that the cast back to T further down has
    // a value that fits.
    if (!ReadInteger(j, static_cast<int64_t>(std::numeric_limits<T>::min()),
                     static_cast<uint64_t>(std::numeric_limits<T>::max()), v, r))
      return false;
    if (hints.Bounded() && !CheckRange(static_cast<double>(v), hints, r)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (kind == FieldKind::Float || kind == FieldKind::Double) {
    double v = 0;
    if (!ReadNumber(j, v, r)) return false;
    if constexpr (kind == FieldKind::Float) {
      // Written as a negated <= so that NaN, which fails every comparison, is refused too. A
      // number such as 1e39 is a valid double but exceeds the largest float, about 3.4e38.
      if (!(std::abs(v) <= std::numeric_limits<float>::max())) {
        r.Fail("number " + j.dump() + " out of range for float");
        return false;
      }
    }
    if (hints.Bounded() && !CheckRange(v, hints, r)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (kind == FieldKind::String) {
    if (hints.asset) return ReadAssetPath(j, out, r);
    if (!j.is_string()) {
      r.Fail(std::string("expected string, got ") + JsonKindName(j));
      return false;
    }
    out = j.template get<std::string>();
    return true;
  } else if constexpr (kind == FieldKind::Asset) {
    return ReadAssetPath(j, out.path, r);
  } else if constexpr (kind == FieldKind::TemplateRef) {
    return ReadTemplateRef(j, out, r);
  } else if constexpr (kind == FieldKind::Vec2 || kind == FieldKind::Vec3 || kind == FieldKind::Vec4) {
    if constexpr (kind == FieldKind::Vec4) {
      // Must be tested before the plain float path, because a colour may also be written as a
      // "#rrggbb" string.
      if (hints.color) return ReadColor(j, out, r);
    }
    T v{0.0f};
    if (!ReadFloats(j, &v[0], IsFloatVec<T>::size, r)) return false;
    if (hints.Bounded()) {
      bool inRange = true;
      for (int i = 0; i < IsFloatVec<T>::size; ++i) {
        r.Push(static_cast<size_t>(i));
        // CheckRange stands on the left of && so that it runs for each component even after one
        // has failed. With max 1, [2, 0.5, 3] is checked in full, with "/0" and "/2" as the
        // positions of the bad numbers.
        inRange = CheckRange(v[i], hints, r) && inRange;
        r.Pop();
      }
      if (!inRange) return false;
    }
    out = v;
    return true;
  } else if constexpr (kind == FieldKind::ObjectRef || kind == FieldKind::ComponentRef) {
    return ReadHandle(j, out, r);
  } else if constexpr (kind == FieldKind::List) {
    using E = typename IsVector<T>::Element;
    if (!j.is_array()) {
      r.Fail(std::string("expected array, got ") + JsonKindName(j));
      return false;
    }
    // Elements go into a fresh list, so one bad element leaves the old list whole instead of half
    // replaced. An empty array is valid and empties the field.
    T items;
    items.reserve(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      // Value-initialised, so a number that fails to read is 0 here, not garbage.
      E item{};
      r.Push(i);
      ok = ReadValue(j[i], item, r, hints) && ok;  // keep going: report every bad element
      r.Pop();
      items.push_back(std::move(item));
    }
    if (ok) out = std::move(items);
    return ok;
  } else {
    // The type_index is all the helper has to tell what the void pointer refers to, so the two
    // must come from the same T.
    return ReadStructValue(typeid(T), &out, j, r);
  }
}

template <class T>
json WriteValue(const T& v, FieldWriter& w, const FieldHints& hints) {
  // Follows the same kinds as ReadValue. Hints matter here for colours alone: a std::string hinted
  // as an asset is written as the plain string it holds.
  constexpr FieldKind kind = KindOf<T>();
  if constexpr (kind == FieldKind::Bool || kind == FieldKind::Int || kind == FieldKind::Float ||
                kind == FieldKind::Double || kind == FieldKind::String) {
    return json(v);
  } else if constexpr (kind == FieldKind::Enum) {
    return WriteEnumValue(typeid(T), static_cast<int64_t>(v));
  } else if constexpr (kind == FieldKind::Asset) {
    return json(v.path);
  } else if constexpr (kind == FieldKind::TemplateRef) {
    return WriteTemplateRef(v);
  } else if constexpr (kind == FieldKind::Vec2 || kind == FieldKind::Vec3 || kind == FieldKind::Vec4) {
    if constexpr (kind == FieldKind::Vec4) {
      if (hints.color) return WriteColor(v);
    }
    json a = json::array();
    for (int i = 0; i < IsFloatVec<T>::size; ++i) a.push_back(v[i]);
    return a;
  } else if constexpr (kind == FieldKind::ObjectRef) {
    return WriteReference(v.Get(), nullptr, w);
  } else if constexpr (kind == FieldKind::ComponentRef) {
    // A handle that gives no component is passed on as two nulls; the owner is looked up only when
    // there is a component to ask.
    const Component* c = v.Get();
    return WriteReference(c ? c->Owner() : nullptr, c, w);
  } else if constexpr (kind == FieldKind::List) {
    using E = typename IsVector<T>::Element;
    // Starts as an explicit array because a default json is null, and an empty list would then be
    // written as null, which ReadValue refuses for a list.
    json a = json::array();
    for (const auto& item : v) a.push_back(WriteValue<E>(item, w, hints));
    return a;
  } else {
    return WriteStructValue(typeid(T), &v, w);
  }
}

}  // namespace detail
}  // namespace engine
