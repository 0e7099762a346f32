/*
 * Turns JSON scene files and templates into live objects in a Scene, entirely or not at all. Text
 * is parsed into a SceneDocument whose top level is checked, and documents read from files are
 * cached by name. A Build then works in two passes: it creates objects and components while
 * recording ids, then sets the component fields, so a reference may point forward. Top objects
 * stay inactive until both passes succeed; if an error was recorded they are destroyed instead.
 * Problems are gathered as "file: pointer: message" strings, so one load can report many.
 */
#include "engine/serialize/scene_loader.h"

#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include <SDL.h>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/json_text.h"
#include "engine/serialize/type_registry.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The top object has depth 0, so an object at depth 64 is still built and one at depth 65 is
// refused. The limit bounds the recursion of Build::Object, included files too.
constexpr int kMaxObjectDepth = 64;

struct LoaderState {
  std::string root;
  // Keyed by the file name as the caller wrote it, not by the resolved path. std::less<> lets find
  // take a string_view without building a string.
  std::map<std::string, std::shared_ptr<const SceneDocument>, std::less<>> cache;
};

// Built on the first call and shared by all SceneLoader functions.
LoaderState& State() {
  static LoaderState state;
  return state;
}

std::string Token(std::string_view key) {
  // Appending, not `"/" + token`: GCC 12 at -O3 warns falsely (-Wrestrict) of the latter.
  std::string token = "/";
  token += JsonPointerToken(key);
  return token;
}

void LogAll(const std::vector<std::string>& errors) {
  for (const auto& e : errors) LogError("SceneLoader: " + e);
}

// The error pointer is written without a test, so callers must pass one.
bool ReadFileText(const std::string& path, std::string& out, std::string* error) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    *error = std::string("cannot open (") + SDL_GetError() + ")";
    return false;
  }
  out.clear();
  // Reads in blocks until a read yields nothing, so the size need not be known in advance.
  char buffer[16384];
  size_t n;
  while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) out.append(buffer, n);
  SDL_RWclose(rw);
  return true;
}

// The document's top level: {"objects": [...], "templates": {"name": {...}}}, both optional.
bool CheckTopLevel(const SceneDocument& doc, std::vector<std::string>& errors) {
  // The vector may already hold the caller's errors, so success is judged by whether it grew.
  const size_t before = errors.size();
  if (!doc.json.is_object()) {
    errors.push_back(doc.file + ": /: expected object with \"objects\" and \"templates\", got " + JsonKindName(doc.json));
    return false;
  }
  for (const auto& item : doc.json.items()) {
    if (item.key() == "objects") {
      if (!item.value().is_array())
        errors.push_back(doc.file + ": /objects: expected array, got " + JsonKindName(item.value()));
    } else if (item.key() == "templates") {
      if (!item.value().is_object())
        errors.push_back(doc.file + ": /templates: expected object, got " + JsonKindName(item.value()));
    } else {
      errors.push_back(doc.file + ": " + Token(item.key()) + ": unknown key (expected \"objects\" or \"templates\")");
    }
  }
  return errors.size() == before;
}

std::shared_ptr<const SceneDocument> ParseDocument(std::string_view text, std::string_view file,
                                                   std::vector<std::string>& errors) {
  // A null result means at least one error was added. A document that is returned has an object at
  // the top, with "objects" an array and "templates" an object where present; the code below
  // indexes them without testing again.
  auto doc = std::make_shared<SceneDocument>();
  doc->file = std::string(file);
  std::string parseError;
  if (!ParseJson(text, doc->json, &parseError)) {
    errors.push_back(doc->file + ": " + parseError);
    return nullptr;
  }
  if (!CheckTopLevel(*doc, errors)) return nullptr;
  return doc;
}

// Depth-first search of "objects" for the object with the given id.
const json* FindById(const json& objects, const std::string& id, std::string pointer, std::string& found) {
  // Each object is compared before its children, and the first match wins. A hit in the first
  // child of the second top object gives "/objects/1/children/0". Ids of components are not
  // considered, and include entries are not followed.
  if (!objects.is_array()) return nullptr;
  for (size_t i = 0; i < objects.size(); ++i) {
    const json& o = objects[i];
    if (!o.is_object()) continue;
    const std::string here = pointer + "/" + std::to_string(i);
    if (auto it = o.find("id"); it != o.end() && it->is_string() && it->get_ref<const std::string&>() == id) {
      found = here;
      return &o;
    }
    if (auto kids = o.find("children"); kids != o.end())
      if (const json* hit = FindById(*kids, id, here + "/children", found)) return hit;
  }
  return nullptr;
}

// The subtree a reference names: the file's single object, a named template, or an object id.
const json* FindTemplate(const SceneDocument& doc, const std::string& name, std::string& pointer, std::string* error) {
  const json* objects = doc.json.contains("objects") ? &doc.json["objects"] : nullptr;
  // Without a name the file must have exactly one top-level object; none or several is an error,
  // as there would be no telling which is meant.
  if (name.empty()) {
    if (objects && objects->size() == 1) {
      pointer = "/objects/0";
      return &(*objects)[0];
    }
    if (error)
      *error = "template '" + doc.file + "': the file has " + std::to_string(objects ? objects->size() : 0) +
               " top-level objects; name one with '#name'";
    return nullptr;
  }
  // Named templates are searched first, so a template hides an object whose id is the same.
  if (auto t = doc.json.find("templates"); t != doc.json.end()) {
    if (auto it = t->find(name); it != t->end()) {
      pointer = "/templates" + Token(name);
      return &*it;
    }
  }
  if (objects)
    if (const json* hit = FindById(*objects, name, "/objects", pointer)) return hit;
  if (error) *error = "template '" + doc.file + "#" + name + "': no template or object id '" + name + "' in the file";
  return nullptr;
}

// One build: a file's objects, or one template copy. Ids are scoped to the build.
class Build {
 public:
  Build(Scene& scene, std::shared_ptr<const SceneDocument> doc) : _scene(scene), _doc(std::move(doc)) {
    // The starting file counts as being included already, which catches a file that includes
    // itself directly.
    _including.push_back(_doc->file);
  }

  // Creates the object, its components and its children, inactive; fields come in ApplyFields.
  // A top object is deactivated before anything is added and its file flag returned in `active`.
  SceneObject* Object(const json& j, const std::string& pointer, SceneObject* parent, bool top, bool templateRoot,
                      bool& active, int depth = 0) {
    // Most mistakes are recorded and the work goes on, so that one load shows as many as possible.
    // A null return is preceded by an Error each time; Instantiate relies on that when it uses the
    // object after finding no errors.
    if (!j.is_object()) {
      Error(pointer, std::string("expected object, got ") + JsonKindName(j));
      return nullptr;
    }
    if (depth > kMaxObjectDepth) {
      Error(pointer, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return nullptr;
    }
    static const char* const kKeys[] = {"id", "name", "active", "layer", "position", "rotation", "scale",
                                        "components", "children"};
    for (const auto& item : j.items()) {
      bool known = false;
      for (const char* k : kKeys) known = known || item.key() == k;
      if (!known) Error(pointer + Token(item.key()), "unknown key");
    }

    // A name of the wrong type falls back to this default too; the recorded error makes the caller
    // discard the object later.
    std::string name = "Object";
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string()) {
        name = it->get<std::string>();
      } else {
        Error(pointer + "/name", std::string("expected string, got ") + JsonKindName(*it));
      }
    }
    SceneObject* o = _scene.CreateObject(name, parent);
    if (!o) {
      Error(pointer, "cannot create the object under its parent");
      return nullptr;
    }
    // From here until the caller applies the file's flag, components are added and their fields
    // set under an inactive object.
    if (top) o->SetActive(false);

    active = true;
    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean()) {
        active = it->get<bool>();
      } else {
        Error(pointer + "/active", std::string("expected bool, got ") + JsonKindName(*it));
      }
    }
    // Objects below the top can take their own flag at once, because the top object above them is
    // still inactive.
    if (!top) o->SetActive(active);

    // A template copy takes the parent's layer and an identity local transform.
    if (!templateRoot) {
      // Takes a whole number within 32 bits, tested before the narrowing get<int>, or a name for
      // which LayerByName gives 0 or more.
      if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_number_integer() && it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX) {
          o->SetLayer(it->get<int>());
        } else if (it->is_string() && LayerByName(it->get<std::string>()) >= 0) {
          o->SetLayer(LayerByName(it->get<std::string>()));
        } else {
          Error(pointer + "/layer", std::string("expected int, got ") + JsonKindName(*it));
        }
      }
      // One variable serves all three reads; it is used only after ReadVector returns true. An
      // absent key therefore leaves the value the new object came with.
      glm::vec3 v;
      if (ReadVector(j, "position", pointer, 0.0f, false, v)) o->SetLocalPosition(v);
      if (ReadVector(j, "rotation", pointer, 0.0f, true, v)) o->SetLocalEulerAngles(v);
      if (ReadVector(j, "scale", pointer, 1.0f, true, v)) o->SetLocalScale(v);
    }

    // A null component marks the id as naming the object itself.
    if (auto it = j.find("id"); it != j.end()) AddId(*it, pointer + "/id", {o, nullptr});

    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) {
        Error(pointer + "/components", std::string("expected array, got ") + JsonKindName(*it));
      } else {
        for (size_t i = 0; i < it->size(); ++i)
          AddComponent((*it)[i], pointer + "/components/" + std::to_string(i), *o);
      }
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        Error(pointer + "/children", std::string("expected array, got ") + JsonKindName(*it));
      } else {
        for (size_t i = 0; i < it->size(); ++i) {
          const json& child = (*it)[i];
          const std::string at = pointer + "/children/" + std::to_string(i);
          // The "include" key alone decides how an entry is treated. It is recognised among
          // children but not in the top-level "objects" array, where it is reported as an unknown
          // key.
          if (child.is_object() && child.contains("include")) {
            Include(child, at, o, depth + 1);
            continue;
          }
          bool childActive = true;
          Object(child, at, o, false, false, childActive, depth + 1);
        }
      }
    }
    return o;
  }

  // {"include": "pages/x.json"} among children: that file's objects become children here, in the
  // same build, so ids are shared across the files (and must be unique across them).
  void Include(const json& j, const std::string& pointer, SceneObject* parent, int depth) {
    if (j.size() != 1) {
      Error(pointer, "an include entry has the one key \"include\"");
      return;
    }
    const json& file = j["include"];
    if (!file.is_string()) {
      Error(pointer + "/include", std::string("expected string, got ") + JsonKindName(file));
      return;
    }
    const std::string& name = file.get_ref<const std::string&>();
    // Compares with the chain of files now open, so a.json including b.json including a.json is
    // stopped at the second a.json.
    for (const auto& f : _including) {
      if (f == name) {
        Error(pointer + "/include", "'" + name + "' includes itself");
        return;
      }
    }
    // Collected apart from the build's errors so that each can be reported again at the include
    // entry that asked for the file.
    std::vector<std::string> errors;
    auto doc = SceneLoader::Document(name, &errors);
    if (!doc) {
      for (const auto& e : errors) Error(pointer + "/include", e);
      return;
    }
    // Error and AddComponent take the current file from _doc, so it is swapped while the included
    // objects are built and must be put back afterwards; otherwise later messages would name the
    // wrong file.
    auto outer = std::move(_doc);
    _doc = doc;
    _including.push_back(name);
    if (auto objects = doc->json.find("objects"); objects != doc->json.end()) {
      // Only the file's "objects" are brought in; its templates are not built here. The depth is
      // carried on rather than restarted, so nesting through files counts against the same limit.
      for (size_t i = 0; i < objects->size(); ++i) {
        bool active = true;
        Object((*objects)[i], "/objects/" + std::to_string(i), parent, false, false, active, depth);
      }
    }
    // Removed once done, so the same file may be included again by a sibling. Any id in it would
    // then be a duplicate.
    _including.pop_back();
    _doc = std::move(outer);
  }

  // Sets every component's fields, now that every id of the build exists.
  void ApplyFields() {
    // Call it once, after the last Object call: a field that names an id added later would not
    // resolve.
    FieldReader reader;
    reader.ids = &_ids;
    reader.scene = &_scene;
    reader.checkTemplates = true;
    for (const auto& p : _pending) {
      Component* c = p.component.Get();
      // The handle gives null when its component no longer exists; there is nothing left to fill.
      if (!c) continue;
      // The reader is reused, so without this the errors of earlier components would be reported
      // again under this one.
      reader.errors.clear();
      // A "#name" template refers to the file the component was written in, which for an included
      // object is not the file the build started from.
      reader.document = p.doc;
      p.type->Read(p.type->Cast(*c), *p.fields, reader);
      // Errors come back relative to "fields", so the component's own pointer goes in front,
      // together with its own file.
      for (const auto& e : reader.errors) ErrorIn(*p.doc, p.pointer + e.pointer, e.message);
    }
  }

  std::vector<std::string>& Errors() { return _errors; }

 private:
  struct Pending {
    Handle<Component> component;
    const TypeInfo* type;
    // Points into the JSON owned by doc below. Holding doc keeps it valid even if the cache is
    // cleared before the fields are read.
    const json* fields;
    std::string pointer;
    std::shared_ptr<const SceneDocument> doc;
  };

  void Error(const std::string& pointer, const std::string& message) { ErrorIn(*_doc, pointer, message); }
  void ErrorIn(const SceneDocument& doc, const std::string& pointer, const std::string& message) {
    _errors.push_back(doc.file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message);
  }

  void AddId(const json& id, const std::string& pointer, FieldReader::Target target) {
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) {
      Error(pointer, std::string("expected a non-empty id string, got ") + JsonKindName(id));
      return;
    }
    // Objects and components share one table, so the two cannot use the same id. emplace keeps the
    // first entry, and the later one is reported.
    if (!_ids.emplace(id.get<std::string>(), target).second)
      Error(pointer, "duplicate id '" + id.get<std::string>() + "'");
  }

  // [x, y] or [x, y, z]; a single number is z for rotations and uniform for scales.
  bool ReadVector(const json& j, const char* key, const std::string& pointer, float defaultZ, bool scalarAllowed,
                  glm::vec3& out) {
    auto it = j.find(key);
    // An absent key gives false without an error; the caller then sets nothing.
    if (it == j.end()) return false;
    const json& v = *it;
    const std::string here = pointer + "/" + key;
    // A number as a float, or an error at its pointer.
    auto number = [this](const json& n, const std::string& at, float& f) {
      if (!n.is_number()) {
        Error(at, std::string("expected number, got ") + JsonKindName(n));
        return false;
      }
      const double d = n.get<double>();
      // The negated form also refuses NaN. The magnitude is tested as a double, before the
      // narrowing to float.
      if (!(std::abs(d) <= MaxSceneMagnitude)) {
        Error(at, "number " + n.dump() + " is beyond any sane scene value (at most " + std::to_string(static_cast<int>(MaxSceneMagnitude)) + " either way)");
        return false;
      }
      f = static_cast<float>(d);
      return true;
    };
    if (scalarAllowed && v.is_number()) {
      float f = 0.0f;
      if (!number(v, here, f)) return false;
      // A rotation of 90 becomes (0, 0, 90), while a scale of 2 becomes (2, 2, 2).
      out = std::string_view(key) == "rotation" ? glm::vec3(0.0f, 0.0f, f) : glm::vec3(f);
      return true;
    }
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) {
      Error(here, std::string("expected [x, y] or [x, y, z]") + (scalarAllowed ? " or a number" : "") + ", got " +
                      (v.is_array() ? "an array of " + std::to_string(v.size()) + " values" : std::string(JsonKindName(v))));
      return false;
    }
    // The third value stands unless the array supplies it: position [1, 2] gives (1, 2, 0), and
    // scale [2, 3] gives (2, 3, 1), so a flat scale does not squash z to nothing.
    float f[3] = {0.0f, 0.0f, defaultZ};
    bool ok = true;
    // The call stands before && ok so that every bad number is reported, not just the first.
    for (size_t i = 0; i < v.size(); ++i) ok = number(v[i], here + "/" + std::to_string(i), f[i]) && ok;
    if (ok) out = glm::vec3(f[0], f[1], f[2]);
    return ok;
  }

  // Checks the type fully before touching the object, so an unknown type adds nothing to it. The
  // component is created here, but its fields are only queued for ApplyFields.
  void AddComponent(const json& j, const std::string& pointer, SceneObject& o) {
    if (!j.is_object()) {
      Error(pointer, std::string("expected object, got ") + JsonKindName(j));
      return;
    }
    for (const auto& item : j.items())
      if (item.key() != "type" && item.key() != "id" && item.key() != "fields")
        Error(pointer + Token(item.key()), "unknown key (expected \"type\", \"id\" or \"fields\")");
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
      Error(pointer + "/type", typeIt == j.end() ? std::string("missing component type")
                                                 : std::string("expected string, got ") + JsonKindName(*typeIt));
      return;
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || !type->IsComponent()) {
      Error(pointer + "/type", "unknown component type '" + typeName + "'");
      return;
    }
    if (!type->CanCreate()) {
      Error(pointer + "/type", "component type '" + typeName + "' cannot be created by name");
      return;
    }
    Component* c = type->AddTo(o);
    if (!c) {
      Error(pointer, "cannot add " + typeName);
      return;
    }
    if (auto it = j.find("id"); it != j.end()) AddId(*it, pointer + "/id", {&o, c});
    // Without "fields" nothing is queued and the component keeps the values it was created with.
    // The shape of "fields" is not checked here but left to the type's Read.
    if (auto it = j.find("fields"); it != j.end()) _pending.push_back({c, type, &*it, pointer + "/fields", _doc});
  }

  Scene& _scene;
  std::shared_ptr<const SceneDocument> _doc;
  FieldReader::IdTable _ids;
  std::vector<Pending> _pending;
  std::vector<std::string> _errors;
  // Names of the files being built, outermost first; the last is the current one.
  std::vector<std::string> _including;
};

// Builds a file's objects (and test-builds its templates); on error destroys it all again.
LoadResult BuildDocument(Scene& scene, const std::shared_ptr<const SceneDocument>& doc, SceneObject* parent,
                         bool keep) {
  LoadResult result;
  // No parent means the scene's root object.
  if (!parent) parent = scene.Root();
  if (parent->IsDestroyed()) {
    result.errors.push_back(doc->file + ": the parent object is destroyed");
    return result;
  }
  Build build(scene, doc);
  std::vector<SceneObject*> roots;
  // Runs parallel to roots, holding the flag the file asked for. Both grow together, so a top
  // object that failed leaves no gap.
  std::vector<bool> active;
  if (auto objects = doc->json.find("objects"); objects != doc->json.end()) {
    for (size_t i = 0; i < objects->size(); ++i) {
      bool a = true;
      if (SceneObject* o = build.Object((*objects)[i], "/objects/" + std::to_string(i), parent, true, false, a)) {
        roots.push_back(o);
        active.push_back(a);
      }
    }
  }
  // Runs after the last top object, so fields in the first one can refer to ids in the last.
  build.ApplyFields();
  result.errors = std::move(build.Errors());

  // Templates are built only when instantiated; building each once here, inactive, reports their
  // errors with the file's instead of at some later instantiation.
  if (auto templates = doc->json.find("templates"); templates != doc->json.end() && !templates->empty()) {
    SceneObject* holder = scene.CreateObject("template check", scene.Root());
    holder->SetActive(false);
    for (const auto& item : templates->items()) {
      // Each template gets a Build of its own, so two templates may use the same ids and neither
      // sees those of the file's objects.
      Build t(scene, doc);
      bool a = true;
      t.Object(item.value(), "/templates" + Token(item.key()), holder, true, true, a);
      t.ApplyFields();
      for (auto& e : t.Errors()) result.errors.push_back(std::move(e));
    }
    // Takes all the test copies with it, since each was created under holder.
    scene.Destroy(holder);
  }

  // Destroying the top objects is enough, as everything else was built beneath them.
  // result.objects is still empty here, so a failed or check-only run hands out no pointers to
  // destroyed objects.
  if (!result.errors.empty() || !keep) {
    for (SceneObject* o : roots) scene.Destroy(o);
    return result;
  }
  // Activation waits until every object has its fields, so the first one to become active does not
  // meet half-built neighbours.
  for (size_t i = 0; i < roots.size(); ++i) {
    roots[i]->SetActive(active[i]);
    result.objects.push_back(roots[i]);
  }
  return result;
}

}  // namespace

void SceneLoader::SetRoot(std::string root) {
  while (root.size() > 1 && (root.back() == '/' || root.back() == '\\')) root.pop_back();
  // "assets//" was cut to "assets" above, while a lone "/" is kept. The cache must go with the old
  // root, because its keys are relative names that now mean other files.
  State().root = std::move(root);
  ClearCache();
}

const std::string& SceneLoader::Root() { return State().root; }

std::optional<std::string> SceneLoader::ResolvePath(std::string_view file, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = std::string(file) + ": " + why;
    return std::nullopt;
  };
  if (file.empty()) return fail("empty path");
  // The second character is tested for a colon to catch drive paths such as "C:x".
  if (file[0] == '/' || file[0] == '\\' || (file.size() > 1 && file[1] == ':'))
    return fail("absolute path; paths are relative to the scene root '" + Root() + "'");
  size_t start = 0;
  while (start <= file.size()) {
    // Compares whole segments, split at either kind of slash: "a/../b" is refused but "a..b/c" is
    // accepted. This works on the text alone and does not look at the disk.
    const size_t end = file.find_first_of("/\\", start);
    if (file.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "..")
      return fail("path leaves the scene root '" + Root() + "'");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return Root().empty() ? std::string(file) : Root() + "/" + std::string(file);
}

std::shared_ptr<const SceneDocument> SceneLoader::Document(std::string_view file, std::vector<std::string>* errors) {
  auto& cache = State().cache;
  // A hit skips both the path check and the disk, so a file changed since then is not seen until
  // ClearCache.
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::vector<std::string> local;
  std::vector<std::string>& out = errors ? *errors : local;
  std::string error;
  auto path = ResolvePath(file, &error);
  if (!path) {
    LogError("SceneLoader: rejected " + error);
    out.push_back(std::move(error));
    return nullptr;
  }
  std::string text;
  if (!ReadFileText(*path, text, &error)) {
    out.push_back(std::string(file) + ": " + error);
    return nullptr;
  }
  auto doc = ParseDocument(text, file, out);
  // Only good documents are kept, so a file that failed is read again on the next call.
  if (doc) cache.emplace(std::string(file), doc);
  return doc;
}

// Documents still in use live on through their shared_ptr; the cache merely gives up its own.
void SceneLoader::ClearCache() { State().cache.clear(); }

LoadResult SceneLoader::Load(Scene& scene, std::string_view file, SceneObject* parent) {
  LoadResult result;
  auto doc = Document(file, &result.errors);
  // Replacing result loses nothing: Document adds no errors when it returns a document.
  if (doc) result = BuildDocument(scene, doc, parent, true);
  LogAll(result.errors);
  return result;
}

LoadResult SceneLoader::LoadFromString(Scene& scene, std::string_view text, std::string_view fileName,
                                       SceneObject* parent) {
  LoadResult result;
  // Not put in the cache. fileName appears in messages and in the check for files that include
  // themselves; it is not opened here.
  auto doc = ParseDocument(text, fileName, result.errors);
  if (doc) result = BuildDocument(scene, doc, parent, true);
  LogAll(result.errors);
  return result;
}

std::vector<std::string> SceneLoader::Validate(Scene& scene, std::string_view file) {
  std::vector<std::string> errors;
  auto doc = Document(file, &errors);
  // Builds everything for real in the given scene and destroys it again, since errors in fields
  // show up only when they are set. The errors go to the caller and are not logged here.
  if (doc) errors = BuildDocument(scene, doc, nullptr, false).errors;
  return errors;
}

bool SceneLoader::CheckTemplate(const TemplateRef& ref, std::string* error,
                                std::shared_ptr<const SceneDocument>* document) {
  if (!ref.IsSet()) {
    if (error) *error = "no template set";
    return false;
  }
  // A document carried by the reference is used first, which lets text that was never a file refer
  // to its own templates. Otherwise the named file comes from the cache or the disk.
  std::shared_ptr<const SceneDocument> doc = ref.Document();
  if (!doc) {
    std::vector<std::string> errors;
    doc = Document(ref.File(), &errors);
    if (!doc) {
      if (error) {
        *error = "template '" + ref.ToString() + "': ";
        for (size_t i = 0; i < errors.size(); ++i) *error += (i ? "; " : "") + errors[i];
      }
      return false;
    }
  }
  std::string pointer;
  if (!FindTemplate(*doc, ref.Name(), pointer, error)) return false;
  if (document) *document = doc;
  return true;
}

SceneObject* SceneLoader::Instantiate(const TemplateRef& ref, SceneObject* parent, std::vector<std::string>* errors) {
  std::vector<std::string> local;
  std::vector<std::string>& out = errors ? *errors : local;
  // The caller's vector may hold older errors; finish logs only those from this position on.
  const size_t before = out.size();
  auto finish = [&](SceneObject* result) {
    LogAll(std::vector<std::string>(out.begin() + static_cast<std::ptrdiff_t>(before), out.end()));
    return result;
  };
  if (!parent || parent->IsDestroyed() || !parent->GetScene()) {
    out.push_back("template '" + ref.ToString() + "': no live parent to instantiate under");
    return finish(nullptr);
  }
  std::shared_ptr<const SceneDocument> doc;
  std::string error;
  if (!CheckTemplate(ref, &error, &doc)) {
    out.push_back(std::move(error));
    return finish(nullptr);
  }
  std::string pointer;
  // Cannot be null: CheckTemplate has just found the same name in the same document, which is also
  // why no error pointer is passed.
  const json* subtree = FindTemplate(*doc, ref.Name(), pointer, nullptr);
  Scene& scene = *parent->GetScene();
  Build build(scene, doc);
  bool active = true;
  SceneObject* o = build.Object(*subtree, pointer, parent, true, true, active);
  build.ApplyFields();
  if (!build.Errors().empty()) {
    for (auto& e : build.Errors()) out.push_back(std::move(e));
    // Object may have failed outright and given null, or left a partial copy that has to be
    // removed.
    if (o) scene.Destroy(o);
    return finish(nullptr);
  }
  // No errors means Object returned an object, so o needs no test here.
  o->SetActive(active);
  return finish(o);
}

}  // namespace engine
