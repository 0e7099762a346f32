/*
 * Lays out real folders under the temp directory and checks which one FindResourcesDir picks as
 * the content folder. The option comes first, even when its folder does not exist. Next come a
 * resources folder beside the executable and the game's own folder under a neighbouring share,
 * then the compiled-in folder, which is returned even if it is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/host/resource_dirs.h"

namespace fs = std::filesystem;
using engine::FindResourcesDir;

namespace {

// A throwaway tree holding the folders a case lays out, relative to its root.
class ResourceTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not share a tree.
    root_ = fs::temp_directory_path() /
            ("resource_dirs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left behind.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string At(const std::string& rel) const { return (root_ / rel).lexically_normal().string(); }
  fs::path root_;
};

TEST_F(ResourceTree, FindsTheContentOfEachLayoutInOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> folders;  // made under the root
    std::vector<std::string> files;    // plain files made under the root
    std::string exeDir;                // relative to the root; a trailing slash as SDL gives it
    std::string option;                // empty: none given
    std::string expected;              // relative to the root; "compiled" for the compiled-in folder
  };
  const std::vector<Case> cases = {
      {"installed under games", {"usr/games", "usr/share/readgame"}, {}, "usr/games/", "", "usr/share/readgame"},
      {"installed under bin", {"opt/x/bin", "opt/x/share/readgame"}, {}, "opt/x/bin/", "", "opt/x/share/readgame"},
      {"a copied build keeps its content beside it", {"copy/resources", "share/readgame"}, {}, "copy/", "",
       "copy/resources"},
      {"a developer build falls back to the compiled-in folder", {"build", "compiled"}, {}, "build/", "", "compiled"},
      {"the option wins over an installed tree", {"usr/games", "usr/share/readgame"}, {}, "usr/games/", "mine",
       "mine"},
      {"another game's share folder is not ours", {"usr/games", "usr/share/othergame"}, {}, "usr/games/", "",
       "compiled"},
      {"a file is not a folder", {"usr/games", "usr/share"}, {"usr/share/readgame"}, "usr/games/", "", "compiled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one root. Without this, usr/share/readgame from the first row would still be
    // there for the row that expects only another game's folder.
    fs::remove_all(root_);
    for (const auto& f : c.folders) fs::create_directories(root_ / f);
    for (const auto& f : c.files) std::ofstream(root_ / f) << "x";
    const std::string compiled = At("compiled");
    // At("") would give the root itself, and the finder would take that as an option given.
    const std::string option = c.option.empty() ? "" : At(c.option);
    const std::string expected = c.expected == "compiled" ? compiled : At(c.expected);
    // Paths are compared as text, so the result must be normalized: going up from usr/games and
    // into share has to read as plain usr/share/readgame.
    EXPECT_EQ(FindResourcesDir(option, At(c.exeDir) + "/", "readgame", compiled), expected);
  }
}

TEST(ResourceDirs, WithoutAnExecutableFolderOnlyTheCompiledInOneIsLeft) {
  // Both the folder beside the executable and the share folder are worked out from its path, so an
  // empty path leaves one candidate.
  EXPECT_EQ(engine::ResourceCandidates("", "readgame", "/x/resources"), std::vector<std::string>{"/x/resources"});
  EXPECT_EQ(FindResourcesDir("", "", "readgame", "/no/such/folder"), "/no/such/folder");
}

}  // namespace
