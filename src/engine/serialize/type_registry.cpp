/*
 * Converts between JSON and the fields of registered C++ types, and keeps the tables that find
 * those types by name or by C++ type. Reading enters at TypeInfo::Read or FieldInfo::Set, goes
 * through the field's reader function and ends in the detail functions, which report faults to the
 * FieldReader and return false. Writing goes the other way with a FieldWriter. The run-time
 * setters give their reader a scene but no ids or document, so references then go by path. Struct
 * and enum types are looked up when used, so they may be registered after the fields that hold
 * them.
 */
#include "engine/serialize/type_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/hex.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/serialize/scene_loader.h"

namespace engine {

using json = nlohmann::json;

// With no default case, a compiler can warn when a new kind lacks a text; such a value comes out
// as "?".
const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Double: return "double";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return "enum";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Vec4: return "vec4";
    case FieldKind::Color: return "color";
    case FieldKind::List: return "list";
    case FieldKind::Struct: return "struct";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::TemplateRef: return "template";
    case FieldKind::Asset: return "asset path";
  }
  return "?";
}

namespace {

std::string JoinErrors(const std::string& prefix, const std::vector<FieldError>& errors) {
  std::string out;
  for (const auto& e : errors) {
    if (!out.empty()) out += "; ";
    out += prefix + e.pointer + ": " + e.message;
  }
  return out;
}

// Walks up to the topmost object and leaves that one's name out: for root > menu > button the path
// is "menu/button". The topmost object itself, like null, gives an empty path.
std::string ObjectPath(const SceneObject* o) {
  std::string path;
  for (; o && o->Parent(); o = o->Parent()) path = path.empty() ? o->Name() : o->Name() + "/" + path;
  return path;
}

}  // namespace

// ---------------------------------------------------------------- value codecs (non-template)
namespace detail {

// Falls back to the compiler's own spelling for an unregistered type, so the result suits messages
// but is not a stable key.
std::string TypeNameOf(std::type_index type) {
  if (const TypeInfo* t = TypeRegistry::Instance().Find(type)) return t->Name();
  if (const EnumInfo* e = TypeRegistry::Instance().FindEnum(type)) return e->Name();
  return type.name();
}

// The unsigned test comes first because is_number_integer is also true for unsigned values, and
// reading a large one as int64_t would wrap. A value above INT64_MAX that max permits is handed
// over as the negative number with the same bits. The unsigned branch does not compare with min,
// so min must not be above zero.
bool ReadInteger(const json& j, int64_t min, uint64_t max, int64_t& out, FieldReader& r) {
  if (j.is_number_unsigned()) {
    const uint64_t v = j.get<uint64_t>();
    if (v > max) {
      r.Fail("int " + std::to_string(v) + " out of range");
      return false;
    }
    out = static_cast<int64_t>(v);
    return true;
  }
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    // The v > 0 test keeps negative numbers away from the cast: with min -128 and max 127, -1
    // would turn into 18446744073709551615 and be refused.
    if (v < min || (v > 0 && static_cast<uint64_t>(v) > max)) {
      r.Fail("int " + std::to_string(v) + " out of range");
      return false;
    }
    out = v;
    return true;
  }
  // A number such as 3.0 is refused here too, since the JSON library stores it as a float.
  r.Fail(std::string("expected int, got ") + JsonKindName(j));
  return false;
}

bool ReadNumber(const json& j, double& out, FieldReader& r) {
  if (!j.is_number()) {
    r.Fail(std::string("expected number, got ") + JsonKindName(j));
    return false;
  }
  out = j.get<double>();
  // Written as a negated comparison so that NaN fails as well. By now out has been overwritten, so
  // callers may use it only after a true result.
  if (!(std::abs(out) <= MaxSceneMagnitude)) {
    r.Fail("number " + j.dump() + " is beyond any sane scene value (at most " + std::to_string(static_cast<int>(MaxSceneMagnitude)) + " either way)");
    return false;
  }
  return true;
}

// The upper bound is inclusive; the lower one is too unless minExclusive is set. With min 0
// exclusive and no upper limit, 0 fails with "value 0 out of range (more than 0)".
bool CheckRange(double v, const FieldHints& h, FieldReader& r) {
  auto text = [](double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", d);
    return std::string(buffer);
  };
  // Negated comparisons make NaN count as too low instead of slipping through.
  const bool low = h.minExclusive ? !(v > h.min) : !(v >= h.min);
  if (!low && v <= h.max) return true;
  std::string range;
  if (h.max == std::numeric_limits<double>::infinity()) range = (h.minExclusive ? "more than " : "at least ") + text(h.min);
  else if (h.min == -std::numeric_limits<double>::infinity()) range = "at most " + text(h.max);
  else range = (h.minExclusive ? "more than " + text(h.min) + " and at most " : "between " + text(h.min) + " and ") + text(h.max);
  r.Fail("value " + text(v) + " out of range (" + range + ")");
  return false;
}

// Needs room for count floats in out. It carries on after a bad element so that each one is
// reported under its own index, which means good elements are already written when it returns
// false.
bool ReadFloats(const json& j, float* out, int count, FieldReader& r) {
  if (!j.is_array() || j.size() != static_cast<size_t>(count)) {
    r.Fail("expected an array of " + std::to_string(count) + " numbers, got " +
           (j.is_array() ? "an array of " + std::to_string(j.size()) : std::string(JsonKindName(j))));
    return false;
  }
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    if (!j[i].is_number()) {
      r.Push(static_cast<size_t>(i));
      r.Fail(std::string("expected number, got ") + JsonKindName(j[i]));
      r.Pop();
      ok = false;
    } else if (const double d = j[i].get<double>(); !(std::abs(d) <= MaxSceneMagnitude)) {
      r.Push(static_cast<size_t>(i));
      r.Fail("number " + j[i].dump() + " is beyond any sane scene value (at most " + std::to_string(static_cast<int>(MaxSceneMagnitude)) + " either way)");
      r.Pop();
      ok = false;
    } else {
      out[i] = static_cast<float>(d);
    }
  }
  return ok;
}

bool ReadColor(const json& j, glm::vec4& out, FieldReader& r) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    const auto c = !s.empty() && s[0] == '#' ? ParseHexColor(std::string_view(s).substr(1)) : std::nullopt;
    if (!c) {
      r.Fail("expected colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
      return false;
    }
    out = *c;
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Starting from ones makes a three-number array opaque: [0.5, 0, 0] gets alpha 1. Reading into
    // a local leaves out unchanged when an element is bad. Numbers outside 0 to 1 are accepted
    // here, unlike in the hex form.
    glm::vec4 c(1.0f);
    if (!ReadFloats(j, &c[0], static_cast<int>(j.size()), r)) return false;
    out = c;
    return true;
  }
  r.Fail(std::string("expected colour (\"#rrggbb[aa]\" or [r, g, b(, a)]), got ") + JsonKindName(j));
  return false;
}

json WriteColor(const glm::vec4& c) {
  // Hex when it is exact, so files keep the colours authors wrote; numbers otherwise.
  int bytes[4];
  for (int i = 0; i < 4; ++i) {
    const bool inByteRange = c[i] >= 0.0f && c[i] <= 1.0f;  // false for NaN too
    // The range test has to come first, because lround has no defined result for NaN or for values
    // too large for a long.
    bytes[i] = inByteRange ? static_cast<int>(std::lround(c[i] * 255.0f)) : 0;
    // Converts the byte back and compares exactly. 0.2 becomes 51, and 51/255 gives 0.2 again, so
    // hex will do; 0.5 becomes 128, which gives about 0.502, so the colour is written as four
    // numbers.
    if (!inByteRange || static_cast<float>(bytes[i]) / 255.0f != c[i]) return json::array({c.r, c.g, c.b, c.a});
  }
  // Room for '#', eight digits and the terminating zero.
  char text[10];
  if (bytes[3] == 255) {
    std::snprintf(text, sizeof text, "#%02x%02x%02x", bytes[0], bytes[1], bytes[2]);
  } else {
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  return json(text);
}

// An empty path is accepted and stored without the folder check. Whether the asset exists is not
// tested here.
bool ReadAssetPath(const json& j, std::string& out, FieldReader& r) {
  if (!j.is_string()) {
    r.Fail(std::string("expected asset path, got ") + JsonKindName(j));
    return false;
  }
  std::string s = j.get<std::string>();
  if (!s.empty() && !Resources::IsSafeRelativePath(s)) {
    r.Fail("asset path '" + s + "' leaves the resources folder");
    return false;
  }
  out = std::move(s);
  return true;
}

// Accepts a member's name or its number. A number has to equal a registered member, so a
// combination of flags passes only if it is a member itself. The message for an unknown name lists
// the known ones.
bool ReadEnumValue(std::type_index type, const json& j, int64_t& out, FieldReader& r) {
  const EnumInfo* e = TypeRegistry::Instance().FindEnum(type);
  if (!e) {
    r.Fail("enum type " + std::string(type.name()) + " is not registered");
    return false;
  }
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (auto v = e->ValueOf(name)) {
      out = *v;
      return true;
    }
    std::string known;
    for (auto& m : e->Members()) known += (known.empty() ? "" : ", ") + m.name;
    r.Fail("'" + name + "' is not a member of " + e->Name() + " (" + known + ")");
    return false;
  }
  if (j.is_number_integer()) {
    // Large unsigned numbers are clamped because a plain conversion would wrap:
    // 18446744073709551615 would become -1 and could match a member with that value.
    const int64_t v = j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                          ? INT64_MAX
                          : j.get<int64_t>();
    if (!e->NameOf(v)) {
      r.Fail(std::to_string(v) + " is not a value of " + e->Name());
      return false;
    }
    out = v;
    return true;
  }
  r.Fail(std::string("expected ") + e->Name() + " (name or int), got " + JsonKindName(j));
  return false;
}

// A value without a registered name is written as its number, so the output still shows what the
// field held.
json WriteEnumValue(std::type_index type, int64_t value) {
  const EnumInfo* e = TypeRegistry::Instance().FindEnum(type);
  const std::string* name = e ? e->NameOf(value) : nullptr;
  return name ? json(*name) : json(value);
}

// The instance must be an object of exactly this type, since its fields are reached through an
// untyped pointer. Nested structs come back here through their own fields' readers.
bool ReadStructValue(std::type_index type, void* instance, const json& j, FieldReader& r) {
  const TypeInfo* t = TypeRegistry::Instance().Find(type);
  if (!t) {
    r.Fail("struct type " + std::string(type.name()) + " is not registered");
    return false;
  }
  return t->Read(instance, j, r);
}

json WriteStructValue(std::type_index type, const void* instance, FieldWriter& w) {
  const TypeInfo* t = TypeRegistry::Instance().Find(type);
  return t ? t->Write(instance, w) : json();
}

// A null reference returns true with isNull set and out untouched, so callers must test isNull
// before using out. The size checks demand that "$ref" or "$path" is the object's sole key; with
// an extra key the value is refused as no reference.
bool ReadReference(const json& j, FieldReader& r, FieldReader::Target& out, bool& isNull) {
  isNull = false;
  if (j.is_null()) {
    isNull = true;
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("$ref")) {
    const json& id = j["$ref"];
    if (!id.is_string()) {
      r.Push("$ref");
      r.Fail(std::string("expected id string, got ") + JsonKindName(id));
      r.Pop();
      return false;
    }
    const std::string name = id.get<std::string>();
    // Ids have meaning only within the file being loaded. The reader made by FieldInfo::Set or
    // TypeInfo::SetFields has none, so a "$ref" ends here.
    if (!r.ids) {
      r.Fail("reference '" + name + "' by id needs a scene file; use {\"$path\": \"a/b\"} at run time");
      return false;
    }
    auto it = r.ids->find(name);
    if (it == r.ids->end()) {
      r.Fail("unresolved reference '" + name + "'");
      return false;
    }
    out = it->second;
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("$path")) {
    const json& path = j["$path"];
    if (!path.is_string()) {
      r.Push("$path");
      r.Fail(std::string("expected object path, got ") + JsonKindName(path));
      r.Pop();
      return false;
    }
    // Without a scene no path can be found, and the reference fails like one to a missing object.
    SceneObject* o = r.scene ? r.scene->Find(path.get<std::string>()) : nullptr;
    if (!o) {
      r.Fail("no object at path '" + path.get<std::string>() + "'");
      return false;
    }
    // A path names an object and no component, so the second part of the target stays null for the
    // caller to deal with.
    out = {o, nullptr};
    return true;
  }
  r.Fail(std::string("expected reference ({\"$ref\": id} or null), got ") + JsonKindName(j));
  return false;
}

// Prefers the id of the exact target, the component if there is one. Without ids, or when the
// target has none, it writes the path of the object, also for a component reference.
json WriteReference(const SceneObject* object, const Component* component, FieldWriter& w) {
  if (!object) return json();
  if (w.ids) {
    // The cast gives both branches the common type Entity, which the id table is searched by.
    const Entity* target = component ? static_cast<const Entity*>(component) : object;
    if (auto it = w.ids->find(target); it != w.ids->end()) return json{{"$ref", it->second}};
  }
  return json{{"$path", ObjectPath(object)}};
}

// Null and the empty string both mean "not set". Otherwise the text is split at the first '#':
// "kit.json#confirm" gives file "kit.json" and name "confirm", while "#confirm" gives an empty
// file, meaning the document being loaded.
bool ReadTemplateRef(const json& j, TemplateRef& out, FieldReader& r) {
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
    out = TemplateRef();
    return true;
  }
  if (!j.is_string()) {
    r.Fail(std::string("expected template (\"file.json\", \"file.json#name\" or \"#name\"), got ") + JsonKindName(j));
    return false;
  }
  const std::string& s = j.get_ref<const std::string&>();
  const size_t hash = s.find('#');
  // Without a '#', hash is npos and substr returns the whole text as the file.
  std::string file = s.substr(0, hash);
  std::string name = hash == std::string::npos ? std::string() : s.substr(hash + 1);
  if (hash != std::string::npos && name.empty()) {
    r.Fail("template '" + s + "' names no subtree after '#'");
    return false;
  }
  std::shared_ptr<const SceneDocument> doc;
  if (file.empty()) {
    if (!r.document) {
      r.Fail("template '" + s + "' refers into its own file, which a value set at run time does not have");
      return false;
    }
    doc = r.document;
    // Storing the real file name makes the reference complete, so it still means the same
    // template, and prints in full, outside this document.
    file = doc->file;
  } else if (r.document && r.document->file == file) {
    // The text names the file being loaded, so its parsed document is used directly.
    doc = r.document;
  }
  TemplateRef ref(file, name, doc);
  if (r.checkTemplates) {
    std::string error;
    if (!SceneLoader::CheckTemplate(ref, &error, &doc)) {
      r.Fail(error);
      return false;
    }
    // CheckTemplate has put the template's file into doc, so the reference is rebuilt to hold that
    // document.
    ref = TemplateRef(file, name, doc);
  }
  out = std::move(ref);
  return true;
}

// An unset reference becomes null, which ReadTemplateRef turns back into an unset one.
json WriteTemplateRef(const TemplateRef& ref) { return ref.IsSet() ? json(ref.ToString()) : json(); }

}  // namespace detail

// ---------------------------------------------------------------- EnumInfo

std::optional<int64_t> EnumInfo::ValueOf(std::string_view name) const {
  for (const auto& m : _members)
    if (m.name == name) return m.value;
  return std::nullopt;
}

// When several members share a value, the first registered one gives the name. The pointer leads
// into _members and is valid only as long as that list is unchanged.
const std::string* EnumInfo::NameOf(int64_t value) const {
  for (const auto& m : _members)
    if (m.value == value) return &m.name;
  return nullptr;
}

// ---------------------------------------------------------------- FieldInfo

const EnumInfo* FieldInfo::Enum() const {
  // Null both for a field of another kind and for an enum that is not registered; Check relies on
  // the second case.
  return _elementKind == FieldKind::Enum ? TypeRegistry::Instance().FindEnum(_elementType) : nullptr;
}

const TypeInfo* FieldInfo::ElementType() const {
  return _elementKind == FieldKind::Struct || _elementKind == FieldKind::ComponentRef
             ? TypeRegistry::Instance().Find(_elementType)
             : nullptr;
}

// A field without a reader function is read-only, and trying to set it is an error, not a silent
// skip.
bool FieldInfo::Read(void* instance, const json& value, FieldReader& reader) const {
  if (!_read) {
    reader.Fail("field '" + _name + "' of " + _owner->Name() + " is read-only");
    return false;
  }
  return _read(instance, value, reader, _hints);
}

json FieldInfo::Write(const void* instance, FieldWriter& writer) const { return _write(instance, writer, _hints); }

// Cast gives the address of the owner type's part of the component, or null when the component is
// of another type. The caller gets the errors in error when it passed one; otherwise they are
// logged.
bool FieldInfo::Set(Component& component, const json& value, std::string* error) const {
  std::string message;
  if (void* instance = _owner->Cast(component)) {
    FieldReader reader;
    reader.scene = component.GetScene();
    if (Read(instance, value, reader)) return true;
    message = JoinErrors(_owner->Name() + "." + _name, reader.errors);
  } else {
    message = _owner->Name() + "." + _name + ": the component is a " + component.TypeName();
  }
  if (error) {
    *error = std::move(message);
  } else {
    LogError("FieldInfo::Set: " + message);
  }
  return false;
}

bool FieldInfo::SetFromString(Component& component, std::string_view text, std::string* error) const {
  json value;
  // These kinds take the text as it stands, so 12 or true typed into a string field stays text. A
  // colour does so only with a leading '#'; "[1, 0, 0]" is parsed as JSON.
  const bool asText = _kind == FieldKind::String || _kind == FieldKind::Asset || _kind == FieldKind::TemplateRef ||
                      (_kind == FieldKind::Color && !text.empty() && text[0] == '#');
  if (asText) {
    value = std::string(text);
  } else {
    std::string parseError;
    // An enum may be given either way: "2" parses as a number, while a bare word such as Left is
    // not JSON and is then tried as a name.
    if (!ParseJson(text, value, &parseError)) {
      if (_kind == FieldKind::Enum) {
        value = std::string(text);  // a member name
      } else {
        const std::string message = _owner->Name() + "." + _name + ": '" + std::string(text) + "' is not a " +
                                    FieldKindName(_kind) + " value (" + parseError + ")";
        if (error) {
          *error = message;
        } else {
          LogError("FieldInfo::SetFromString: " + message);
        }
        return false;
      }
    }
  }
  return Set(component, value, error);
}

// The const_cast is needed because Cast takes a mutable component; the result is only read. A
// component of the wrong type gives null JSON. The writer has no ids, so references come out as
// paths.
json FieldInfo::Get(const Component& component) const {
  const void* instance = _owner->Cast(const_cast<Component&>(component));
  if (!instance) return json();
  FieldWriter writer;
  return Write(instance, writer);
}

// Guards typed access through a void pointer: the type must match exactly, with no conversion, so
// asking for an int on a float field logs an error and returns null.
void* FieldInfo::TypedInstance(Component& component, std::type_index type, const char* operation) const {
  if (type != _valueType) {
    LogError(std::string("FieldInfo::") + operation + ": " + _owner->Name() + "." + _name + " holds a " +
             FieldKindName(_kind) + " (" + _valueType.name() + "), not " + type.name());
    return nullptr;
  }
  void* instance = _owner->Cast(component);
  if (!instance)
    LogError(std::string("FieldInfo::") + operation + ": " + _owner->Name() + "." + _name + " set on a " +
             component.TypeName());
  return instance;
}

// ---------------------------------------------------------------- TypeInfo

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Compares addresses, which works because the registry keeps one TypeInfo per registered type. A
  // type counts as being itself.
  for (const TypeInfo* t = this; t; t = t->_base)
    if (t == &other) return true;
  return false;
}

Component* TypeInfo::AddTo(SceneObject& object) const {
  if (!_factory) {
    LogError("TypeInfo::AddTo: " + _name + " cannot be created by name");
    return nullptr;
  }
  return _factory(object);
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  // Searches from the derived type upwards, so a derived field hides a base field of the same
  // name.
  for (const TypeInfo* t = this; t; t = t->_base)
    for (const auto& f : t->_fields)
      if (f->Name() == name) return f.get();
  return nullptr;
}

// Lists base fields before derived ones, each type's in registration order, by collecting the
// chain upwards and walking it backwards.
std::vector<const FieldInfo*> TypeInfo::Fields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->_base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->_fields) out.push_back(f.get());
  return out;
}

// Unknown keys are reported first, but the known fields are still read, so one pass collects the
// faults of the whole object. Nothing is rolled back: after a false result, fields that were read
// successfully keep their new values.
bool TypeInfo::Read(void* instance, const json& fields, FieldReader& reader) const {
  if (!fields.is_object()) {
    reader.Fail(std::string("expected object of ") + _name + " fields, got " + JsonKindName(fields));
    return false;
  }
  bool ok = true;
  for (const auto& item : fields.items()) {
    if (!FindField(item.key())) {
      reader.Push(item.key());
      reader.Fail("unknown field '" + item.key() + "' of " + _name);
      reader.Pop();
      ok = false;
    }
  }
  // Base type first, each in registration order; the instance pointer follows the chain.
  std::vector<std::pair<const TypeInfo*, void*>> chain;
  void* p = instance;
  for (const TypeInfo* t = this; t; t = t->_base) {
    chain.emplace_back(t, p);
    // A base part can lie at another address than the object, as with multiple inheritance, so
    // each step up converts the pointer. A null _toBase leaves it as it is.
    if (t->_base) p = t->_toBase ? t->_toBase(p) : p;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const auto& f : it->first->_fields) {
      auto value = fields.find(f->Name());
      // A field absent from the JSON keeps its current value. Looping over the registered fields
      // makes the setting order independent of the key order in the file.
      if (value == fields.end()) continue;
      reader.Push(f->Name());
      // Read stands left of && so that it runs even after an earlier failure; the other way round,
      // later fields would be neither set nor checked.
      ok = f->Read(it->second, *value, reader) && ok;
      reader.Pop();
    }
  }
  return ok;
}

// Walks the chain as Read does, with the same pointer conversions. As base types go first, a
// derived field of the same name replaces the base value, in line with FindField.
json TypeInfo::Write(const void* instance, FieldWriter& writer) const {
  json out = json::object();
  std::vector<std::pair<const TypeInfo*, const void*>> chain;
  void* p = const_cast<void*>(instance);
  for (const TypeInfo* t = this; t; t = t->_base) {
    chain.emplace_back(t, p);
    if (t->_base) p = t->_toBase ? t->_toBase(p) : p;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : it->first->_fields) out[f->Name()] = f->Write(it->second, writer);
  return out;
}

// Sets several fields in one call, but not as a unit: when one is refused, those that were
// accepted stay set.
bool TypeInfo::SetFields(Component& component, const json& fields, std::string* error) const {
  std::string message;
  if (void* instance = Cast(component)) {
    FieldReader reader;
    reader.scene = component.GetScene();
    if (Read(instance, fields, reader)) return true;
    message = JoinErrors(_name, reader.errors);
  } else {
    message = _name + ": the component is a " + component.TypeName();
  }
  if (error) {
    *error = std::move(message);
  } else {
    LogError("TypeInfo::SetFields: " + message);
  }
  return false;
}

json TypeInfo::GetFields(const Component& component) const {
  const void* instance = Cast(const_cast<Component&>(component));
  if (!instance) return json();
  FieldWriter writer;
  return Write(instance, writer);
}

// ---------------------------------------------------------------- TypeRegistry

TypeRegistry::TypeRegistry() {
  // Naming Component as its own base tells NewType that it has none. It is registered in the
  // constructor so that it is already there when the engine's types look up their base. Nothing
  // called from here may use Instance(), whose static object is still being built.
  auto root = RegisterComponent<Component, Component>("Component");
  root.Field("Enabled", &Component::Enabled, &Component::SetEnabled);
  root.Info()._factory = nullptr;  // a bare Component does nothing: never created by name
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  // Runs once, after the registry is complete. RegisterEngineTypes has to work on the registry it
  // is given, since calling Instance() from inside it would re-enter this initialisation.
  static const bool engineTypes = (RegisterEngineTypes(registry), true);
  (void)engineTypes;
  return registry;
}

TypeInfo& TypeRegistry::NewType(std::string name, std::type_index type, std::type_index base, bool isComponent) {
  auto info = std::make_unique<TypeInfo>();
  info->_name = name;
  info->_type = type;
  info->_isComponent = isComponent;
  // A base equal to the type itself, or void, means no base. Any other is looked up once, here, so
  // registering it later does not link it; the type then stays without base fields.
  if (base != type && base != std::type_index(typeid(void))) {
    info->_base = Find(base);
    if (!info->_base) LogError("TypeRegistry: the base type of " + name + " must be registered before it");
  }
  const bool nameTaken = _types.count(name) > 0;
  if (nameTaken || _typesByCpp.count(type) > 0) {
    LogError("TypeRegistry: " + name + (nameTaken ? " is already registered" : " registers a C++ type already registered") +
             "; this registration is ignored");
    // The rejected entry is kept alive so that the returned reference stays valid and the caller
    // can go on adding fields to it. It is in neither table, so lookups do not find it.
    _rejectedTypes.push_back(std::move(info));
    return *_rejectedTypes.back();
  }
  TypeInfo& ref = *info;
  // The raw pointer and ref are taken before the move below empties info. The object itself does
  // not move, so both remain valid.
  _typesByCpp[type] = info.get();
  _types.emplace(std::move(name), std::move(info));
  return ref;
}

// Treats duplicates as NewType does: the first registration wins, and the second is stored aside
// so that its reference can still be used.
EnumInfo& TypeRegistry::NewEnum(std::string name, std::type_index type, std::vector<EnumInfo::Member> members) {
  std::unique_ptr<EnumInfo> info(new EnumInfo(name, type));
  info->_members = std::move(members);
  if (_enums.count(name) > 0 || _enumsByCpp.count(type) > 0) {
    LogError("TypeRegistry: enum " + name + " is already registered; this registration is ignored");
    _rejectedEnums.push_back(std::move(info));
    return *_rejectedEnums.back();
  }
  EnumInfo& ref = *info;
  _enumsByCpp[type] = info.get();
  _enums.emplace(std::move(name), std::move(info));
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view typeName) const {
  auto it = _types.find(typeName);
  return it == _types.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = _typesByCpp.find(type);
  return it == _typesByCpp.end() ? nullptr : it->second;
}

// Looks up the object's actual class, not the declared one. The match is exact: a class that is
// not registered gives null even if its base is.
const TypeInfo* TypeRegistry::Of(const Component& component) const { return Find(std::type_index(typeid(component))); }

const EnumInfo* TypeRegistry::FindEnum(std::string_view enumName) const {
  auto it = _enums.find(enumName);
  return it == _enums.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = _enumsByCpp.find(type);
  return it == _enumsByCpp.end() ? nullptr : it->second;
}

// Meant to run after all registration, because a field may be declared before its enum or struct
// type. Looking at own fields is enough, as base types have entries of their own in _types.
std::vector<std::string> TypeRegistry::Check() const {
  std::vector<std::string> problems;
  for (const auto& [name, type] : _types) {
    for (const auto& f : type->OwnFields()) {
      if (f->ElementKind() == FieldKind::Enum && !f->Enum())
        problems.push_back(name + "." + f->Name() + ": its enum type is not registered");
      if (f->ElementKind() == FieldKind::Struct && !f->ElementType())
        problems.push_back(name + "." + f->Name() + ": its struct type is not registered");
    }
  }
  return problems;
}

}  // namespace engine
