#pragma once
// Builds scene objects from scene and template files (JSON; the format is in docs/scene_format.md).
//
// The loader is strict: an unknown component type, field or key, an unresolved reference or a
// value of the wrong type is an error naming the file and the JSON path, e.g.
//   menu.json: /objects/2/components/0/fields/Depth: expected int, got string
// It reports every error of the file and then builds nothing (what it had built is destroyed
// before any component ran). It never throws, whatever the text.
//
// Lifecycle: a build happens inactive — objects, then components, then every field (so
// references by id resolve across the whole file), then the top-level objects are activated as
// the file says. Components therefore see their fields set in OnCreate.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/serialize/template_ref.h"

namespace engine {

class Scene;
class SceneObject;

// A parsed file, shared by the template references that point into it.
struct SceneDocument {
  std::string file;  // as named, relative to the scene root
  nlohmann::json json;
};

struct LoadResult {
  std::vector<SceneObject*> objects;  // the file's top-level objects, in order; empty on error
  std::vector<std::string> errors;    // "file: /json/pointer: message", one per fault
  bool Ok() const { return errors.empty(); }
};

class SceneLoader {
 public:
  // The folder every scene and template path is relative to. Paths that leave it ("..",
  // absolute paths) are rejected with a log line.
  static void SetRoot(std::string root);
  static const std::string& Root();

  // Builds the file's "objects" as children of parent (the scene root when null).
  static LoadResult Load(Scene& scene, std::string_view file, SceneObject* parent = nullptr);
  // The same from text; fileName names it in errors and in its "#name" template references.
  static LoadResult LoadFromString(Scene& scene, std::string_view text, std::string_view fileName,
                                   SceneObject* parent = nullptr);
  // Builds a new copy of a template as the last child of parent (see TemplateRef::Instantiate).
  static SceneObject* Instantiate(const TemplateRef& ref, SceneObject* parent,
                                  std::vector<std::string>* errors = nullptr);
  // Every error of a file, its templates included, without leaving anything in the scene.
  static std::vector<std::string> Validate(Scene& scene, std::string_view file);

  // The parsed file (read once, then cached); null with errors when unreadable or malformed.
  static std::shared_ptr<const SceneDocument> Document(std::string_view file, std::vector<std::string>* errors);
  static void ClearCache();

  // Whether the reference names a template that exists; on success `document` is its file.
  static bool CheckTemplate(const TemplateRef& ref, std::string* error,
                            std::shared_ptr<const SceneDocument>* document = nullptr);
  // The file's path on disk, or nothing (and why) when it leaves the root.
  static std::optional<std::string> ResolvePath(std::string_view file, std::string* error);
};

}  // namespace engine
