#pragma once
// A touch scene (1280 x 800, UI root) with the game's types registered and template files written
// to a folder of their own that the scene loader reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "../engine/input/touch_fixture.h"
#include "app/button_types.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/type_registry.h"
#include "ui_kit/ui_kit_types.h"

namespace gametest {

inline void RegisterGameTypesOnce() {
  static bool done = [] {
    RegisterButtonTypes(engine::TypeRegistry::Instance());
    RegisterUiKitTypes(engine::TypeRegistry::Instance());
    return true;
  }();
  (void)done;
}

// Template files in a temporary scene root, removed (and the loader's root restored) afterwards.
class TemplateFolder {
 public:
  TemplateFolder() : _savedRoot(engine::SceneLoader::Root()) {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() / ("game_templates_" + std::to_string(rd()));
    std::filesystem::create_directories(_path);
    engine::SceneLoader::SetRoot(_path.string());
    engine::SceneLoader::ClearCache();
  }
  ~TemplateFolder() {
    engine::SceneLoader::ClearCache();
    engine::SceneLoader::SetRoot(_savedRoot);
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  engine::TemplateRef Write(const std::string& name, const std::string& json) const {
    std::ofstream(_path / name) << json;
    return engine::TemplateRef(name);
  }

 private:
  std::string _savedRoot;
  std::filesystem::path _path;
};

class GameTouchFixture : public engine::touch_testing::TouchFixture {
 protected:
  GameTouchFixture() { RegisterGameTypesOnce(); }
  TemplateFolder templates;

  // Ticks until the scene clock has advanced by `seconds` more.
  void RunFor(double seconds) {
    const double end = scene.Time().time + seconds;
    while (scene.Time().time + 1e-9 < end) scene.Tick(Dt);
  }
  uint64_t NextFrame() const { return scene.Time().frameCount + 1; }
};

}  // namespace gametest
