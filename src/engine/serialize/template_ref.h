#pragma once
// A reference to a template: a scene file, or a named subtree of one. Each Instantiate builds the
// template anew from its JSON, so references inside it resolve inside the new copy.
//
// Written in a file as a string: "popups/popup.json" (the file's single object),
// "popups/kit.json#confirm" (a named subtree of that file) or "#confirm" (one of the file being
// loaded). Paths are relative to the scene root folder (SceneLoader::SetRoot).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
struct SceneDocument;

class TemplateRef {
 public:
  using Builder = std::function<SceneObject*(SceneObject* parent)>;

  TemplateRef() = default;
  // A template built by code (scenes made in code, tests): each Instantiate calls the builder.
  static TemplateRef FromBuilder(Builder build, std::string name = "built in code");
  explicit TemplateRef(std::string file, std::string name = {}, std::shared_ptr<const SceneDocument> document = nullptr);

  bool IsSet() const { return !_file.empty() || !_name.empty() || _builder; }
  // The file, relative to the scene root.
  const std::string& File() const { return _file; }
  // The named subtree; empty for the file's single top-level object.
  const std::string& Name() const { return _name; }
  // "file#name", or "file" without a name; empty when not set.
  std::string ToString() const;

  // Builds a new copy as the last child of parent: local zero, no rotation, scale one, the
  // parent's layer, active as the file says. Errors are logged; returns null on failure.
  SceneObject* Instantiate(SceneObject* parent) const;

  // The parsed file, when the loader has it already (always for "#name" references).
  const std::shared_ptr<const SceneDocument>& Document() const { return _document; }

  bool operator==(const TemplateRef& other) const {
    return _file == other._file && _name == other._name && _builder == other._builder;
  }

 private:
  std::string _file;
  std::string _name;
  std::shared_ptr<const SceneDocument> _document;
  std::shared_ptr<const Builder> _builder;
};

}  // namespace engine
