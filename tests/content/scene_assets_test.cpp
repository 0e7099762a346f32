// Every picture and sound that a scene, animation or particle file names must exist in the built
// content, with one of the extensions the loaders try.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Walks the JSON tree depth first and appends matching string values to out. Object keys are not
// looked at, and a path named twice is added twice. The prefix must stand at the very start of the
// string.
void CollectPaths(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s.rfind("Images/", 0) == 0 || s.rfind("Sounds/", 0) == 0) out.push_back(s);
  } else if (j.is_array() || j.is_object()) {
    for (const auto& v : j) CollectPaths(v, out);
  }
}

bool Exists(const fs::path& root, const std::string& path) {
  const bool sound = path.rfind("Sounds/", 0) == 0;
  // The extension is appended, not substituted: "Sounds/a" is tried as is, then as "Sounds/a.ogg"
  // and "Sounds/a.wav". The empty one comes first for paths that already carry their extension.
  for (const char* ext : sound ? std::vector<const char*>{"", ".ogg", ".wav"} : std::vector<const char*>{"", ".png", ".svg"}) {
    if (fs::is_regular_file(root / (path + ext))) return true;
  }
  return false;
}

TEST(SceneAssets, EveryPathTheDataFilesNameIsBuilt) {
  const char* dir = std::getenv("GAME_RESOURCES_DIR");
  if (!dir || !fs::is_directory(dir)) GTEST_SKIP() << "GAME_RESOURCES_DIR is not set: no content to check";
  const fs::path root(dir);
  std::vector<std::string> missing;
  int files = 0;
  for (const char* folder : {"Scenes", "Anim", "Particles"}) {
    // A single absent folder is tolerated; the count of parsed files after the loops catches the
    // case where nothing was found at all.
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // Scene files allow comments.
      auto j = nlohmann::json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
      // With exceptions turned off, a parse error gives a discarded value, as an empty file does.
      // The first such file ends the test, before the missing paths gathered so far are reported.
      ASSERT_FALSE(j.is_discarded()) << entry.path() << " is not valid JSON";
      ++files;
      std::vector<std::string> paths;
      CollectPaths(j, paths);
      for (const auto& p : paths)
        if (!Exists(root, p)) missing.push_back(entry.path().filename().string() + ": " + p);
    }
  }
  EXPECT_GT(files, 0) << "no scene files in " << root;
  std::string list;
  for (const auto& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << "missing assets:" << list;
}

}  // namespace
