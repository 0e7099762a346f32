// Checks the drawn art in the built resources: every atlas entry and every shipped picture loads
// and shows something, the sprites the pages name are in their atlases, the page backgrounds are
// wide enough for the widest screen, and Gusto's rig fits his atlas and pictures.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "activities/common/required_content.h"
#include "resources.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
using content_test::Join;
using content_test::ResourcesDir;

// A missing file and malformed text both come back as nullopt. The false argument turns off parse
// exceptions, so callers can add the failure to their problem list or assert on it instead of
// having the test thrown out midway.
std::optional<json> ReadJsonIfValid(const fs::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

// The two flags are independent: a picture whose pixels all have alpha 128 sets AnyOpaque and
// leaves AnyTransparent false, while a cut-out with clear margins sets both.
struct PictureInfo {
  int Width = 0, Height = 0;
  bool AnyOpaque = false;       // some pixel has alpha above zero
  bool AnyTransparent = false;  // some pixel is fully transparent
};

// Loads a picture as the game does and reads its alpha; an error text when it cannot.
std::optional<PictureInfo> Inspect(const fs::path& path, std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = path.string() + ": " + IMG_GetError();
    return std::nullopt;
  }
  // Conversion gives four bytes per pixel in the order R, G, B, A whatever the file's own format,
  // which is what lets the loop below read alpha at byte 3 of each pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Released before the result of the conversion is checked, so the failure return below does not
  // leak it.
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = path.string() + ": " + SDL_GetError();
    return std::nullopt;
  }
  PictureInfo info{rgba->w, rgba->h};
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, which counts bytes and may be larger than w * 4 when rows are
    // padded.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8 alpha = row[x * 4 + 3];
      info.AnyOpaque |= alpha > 0;
      info.AnyTransparent |= alpha == 0;
    }
  }
  SDL_FreeSurface(rgba);
  return info;
}

// The suite starts SDL once for all its tests, while the resources folder is looked up again
// before each one. Most tests gather their findings in a list of problems and assert that it is
// empty at the end, so one run reports every bad asset and not just the first.
class Art : public testing::Test {
protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // No subsystem flag is passed: the tests only decode and convert surfaces in memory, which
    // needs no window.
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    IMG_Init(IMG_INIT_PNG);
  }
  static void TearDownTestSuite() {
    IMG_Quit();
    SDL_Quit();
  }
  void SetUp() override {
    const auto dir = ResourcesDir();
    // A skip in SetUp also keeps the test body from running, so a body can count on _dir being
    // set.
    if (!dir) GTEST_SKIP() << "GAME_RESOURCES_DIR is not set: no content to check";
    _dir = *dir;
  }

  // Sprite name -> picture file, for one packed atlas; problems go to `problems`.
  std::map<std::string, fs::path> AtlasEntries(const std::string& atlas, std::vector<std::string>& problems) {
    std::map<std::string, fs::path> entries;
    const fs::path file = _dir / "Atlases" / (atlas + ".json");
    const auto doc = ReadJsonIfValid(file);
    // The keys are tested from the outside in, because indexing a const json with an absent key is
    // undefined. The early return gives an empty map, so a caller sees every sprite of this atlas
    // as missing.
    if (!doc || !doc->contains("pack") || !(*doc)["pack"].contains("pictures")) {
      problems.push_back(file.string() + ": missing, not JSON, or without pack.pictures");
      return entries;
    }
    for (const json& p : (*doc)["pack"]["pictures"]) {
      const std::string path = p.value("path", "");
      // Without a name the sprite takes the file's stem, so a path of "a/b.png" gives "b". The
      // other tests derive names by the same rule, and the lookups between them depend on that.
      const std::string name = p.value("name", fs::path(path).stem().string());
      // On a duplicate name emplace keeps the first picture, and the second is only reported.
      if (!entries.emplace(name, file.parent_path() / path).second) problems.push_back(atlas + ": " + name + " twice");
    }
    return entries;
  }

  std::vector<std::string> Atlases() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(_dir / "Atlases"))
      if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    return names;
  }

  fs::path _dir;
};
}  // namespace

TEST_F(Art, EveryAtlasEntryLoadsShowsSomethingAndFitsItsPivotAndBorder) {
  std::vector<std::string> problems;
  // Atlases() iterates this folder and would throw if it were absent, so the check turns that into
  // an ordinary failure.
  ASSERT_TRUE(fs::is_directory(_dir / "Atlases"));
  for (const std::string& atlas : Atlases()) {
    const auto doc = ReadJsonIfValid(_dir / "Atlases" / (atlas + ".json"));
    ASSERT_TRUE(doc) << atlas;
    // The call adds duplicate names to the problems, and its map is used only for the emptiness
    // check. The loop below walks the JSON itself, since it needs each picture's pivot and border
    // and should also inspect a picture whose name is a duplicate.
    const auto entries = AtlasEntries(atlas, problems);
    EXPECT_FALSE(entries.empty()) << atlas;
    for (const json& p : (*doc)["pack"]["pictures"]) {
      const fs::path file = _dir / "Atlases" / p.value("path", "");
      const std::string where = atlas + ": " + p.value("name", file.stem().string());
      std::string error;
      const auto info = Inspect(file, error);
      if (!info) {
        problems.push_back(where + ": " + error);
        continue;
      }
      if (!info->AnyOpaque) problems.push_back(where + ": fully transparent");
      if (p.contains("pivot")) {
        // A pivot is a fraction of the picture's size, with both edges allowed: 0 and 1 pass, 1.01
        // does not.
        const auto pivot = p["pivot"].get<std::vector<float>>();
        if (pivot.size() != 2 || pivot[0] < 0 || pivot[0] > 1 || pivot[1] < 0 || pivot[1] > 1)
          problems.push_back(where + ": pivot outside the picture");
      }
      if (p.contains("border")) {
        const auto b = p["border"].get<std::vector<int>>();  // left, bottom, right, top
        // At least one pixel must remain between opposite borders. For a picture 100 wide, left 40
        // and right 59 leave one column and pass; 40 and 60 leave none and fail.
        if (b.size() != 4 || b[0] + b[2] >= info->Width || b[1] + b[3] >= info->Height)
          problems.push_back(where + ": slice borders leave no middle");
      }
    }
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(Art, EverySpriteThePagesNameIsInItsAtlas) {
  std::vector<std::string> problems;
  std::map<std::string, std::map<std::string, fs::path>> atlases;
  for (const RequiredSprite& sprite : RequiredContent::Sprites()) {
    // Each atlas is read once, on the first sprite that names it, so its own problems are listed
    // once however many sprites refer to it.
    if (!atlases.contains(sprite.Atlas)) atlases[sprite.Atlas] = AtlasEntries(sprite.Atlas, problems);
    if (!atlases[sprite.Atlas].contains(sprite.Name)) problems.push_back(sprite.Atlas + ": no sprite " + sprite.Name);
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(Art, EveryShippedPictureLoadsAndShowsSomething) {
  std::vector<std::string> problems;
  int checked = 0;
  for (const char* folder : {"Images/UI", "Images/Menus", "Images/Gusto", "Images/Backgrounds", "Images/Splash",
                             "Images/Workshop"}) {
    // The iterator below would throw on a missing folder; reporting it here lets the remaining
    // folders still be checked.
    if (!fs::is_directory(_dir / folder)) {
      problems.push_back(std::string(folder) + ": missing");
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(_dir / folder)) {
      if (entry.path().extension() != ".png") continue;
      ++checked;
      std::string error;
      const auto info = Inspect(entry.path(), error);
      if (!info)
        problems.push_back(error);
      else if (!info->AnyOpaque)
        problems.push_back(entry.path().string() + ": fully transparent");
    }
  }
  // Folders that exist but hold no .png would leave the problem list empty, so the count keeps the
  // test from passing without having looked at a picture.
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(Art, PagePicturesCoverTheWidestScreenAndCutoutsKeepTheirCorners) {
  // Backgrounds fill a 19.5:9 screen at 1080 high; the garage adds the 1690-unit pan between its
  // rooms. Buttons and sprites need transparent corners, or they would show as boxes.
  struct Case {
    const char* Path;
    // 1080 * 19.5 / 9 = 2340 units, and the garage needs 1690 + 2340 = 4030. Zero sets no demand
    // on the width.
    int MinWidth;
    // True asks for a height of exactly 1080 and no pixel of alpha 0; false asks for at least one
    // such pixel. Partly transparent pixels count for neither.
    bool Opaque;
  };
  const Case cases[] = {
      {"Images/Backgrounds/main_menu", 2340, true}, {"Images/Backgrounds/game_menu", 2340, true},
      {"Images/Backgrounds/workshop", 2340, true},  {"Images/Backgrounds/garage", 1690 + 2340, true},
      {"Images/Splash/splash", 2340, true},         {"Images/Splash/loading", 2340, true},
      {"Images/UI/button_home", 0, false},          {"Images/UI/balloon", 0, false},
      {"Images/Menus/button_play", 0, false},       {"Images/Menus/title", 0, false},
      {"Images/Gusto/gusto_standing", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    std::string error;
    const auto info = Inspect(_dir / (std::string(c.Path) + ".png"), error);
    ASSERT_TRUE(info) << error;
    EXPECT_GE(info->Width, c.MinWidth);
    if (c.Opaque) {
      EXPECT_EQ(info->Height, 1080);
      EXPECT_FALSE(info->AnyTransparent) << "a background with holes";
    } else {
      EXPECT_TRUE(info->AnyTransparent) << "a cut-out without transparent margins";
    }
  }
}

TEST_F(Art, GustoRigNamesItsAtlasSpritesAndFormsOneTree) {
  const auto rig = ReadJsonIfValid(_dir / RequiredContent::GustoRig());
  ASSERT_TRUE(rig) << "cannot read " << RequiredContent::GustoRig();
  std::vector<std::string> problems;
  // Only the last part of the rig's atlas path is kept, because AtlasEntries adds the folder and
  // the .json ending itself.
  const std::string atlasName = fs::path(rig->value("atlas", "")).filename().string();
  const auto atlas = AtlasEntries(atlasName, problems);
  const json& sprites = (*rig)["sprites"];

  // Part name to parent name, where an empty parent marks a root.
  std::map<std::string, std::string> parentOf;
  std::set<int> depths;
  for (const json& part : (*rig)["parts"]) {
    const std::string name = part.value("name", "");
    if (!parentOf.emplace(name, part.value("parent", "")).second) problems.push_back("part " + name + " twice");
    depths.insert(part.value("depth", -1));
    const auto choices = part["sprites"].get<std::vector<std::string>>();
    // The default sprite has to be the first of the part's choices, not merely one of them.
    if (choices.empty() || choices.front() != part.value("sprite", "")) problems.push_back(name + ": default sprite");
    for (const std::string& sprite : choices) {
      if (!atlas.contains(sprite)) {
        problems.push_back(name + ": " + sprite + " is not in the atlas");
        continue;
      }
      std::string error;
      const auto info = Inspect(atlas.at(sprite), error);
      if (!info) {
        problems.push_back(error);
        continue;
      }
      const json& s = sprites[sprite];
      if (s["size"] != json::array({info->Width, info->Height})) problems.push_back(sprite + ": size differs from its picture");
      const auto pivot = s["pivot"].get<std::vector<float>>();
      // A joint outside its own picture would swing the part around empty space.
      if (pivot[0] < 0 || pivot[0] > 1 || pivot[1] < 0 || pivot[1] > 1) problems.push_back(sprite + ": pivot outside");
    }
  }
  // The set drops repeats: five parts with two at the same depth give 4 against 5. A part without
  // a depth counts as -1, so two of those collide as well.
  EXPECT_EQ(depths.size(), parentOf.size()) << "every part needs a depth of its own";
  for (const auto& [name, parent] : parentOf) {
    // Walking up must end at the root within as many steps as there are parts.
    std::string at = parent;
    // With n parts a sound chain reaches the empty parent in at most n - 1 steps. If A and B are
    // each other's parent, the walk from A goes B, A, B and stops at the step limit with a name
    // still in hand, which the check after the loop reports as a loop.
    for (size_t steps = 0; !at.empty() && steps <= parentOf.size(); ++steps) {
      const auto up = parentOf.find(at);
      if (up == parentOf.end()) {
        problems.push_back(name + ": unknown parent " + at);
        // Clearing the name ends the walk and keeps an unknown parent from being reported as a
        // loop too.
        at.clear();
      } else {
        at = up->second;
      }
    }
    if (!at.empty()) problems.push_back(name + ": its parents form a loop");
  }
  for (const std::string& pose : RequiredContent::GustoPoses()) {
    if (!(*rig)["poses"].contains(pose)) problems.push_back("pose " + pose + " missing from the rig");
    for (const auto& [part, sprite] : (*rig)["poses"][pose]["sprites"].items())
      if (!parentOf.contains(part)) problems.push_back(pose + ": unknown part " + part);
    std::string error;
    // Besides its entry in the rig, each pose must have a whole picture of its own under the same
    // name.
    const auto info = Inspect(_dir / "Images" / "Gusto" / (pose + ".png"), error);
    if (!info) problems.push_back(error);
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The sheets packed by the content build: every picture of the pack is a sprite of its sheet, of its
// own size, with its pivot and border, holding exactly its pixels, and no two sprites overlap.
TEST_F(Art, EveryAtlasIsShippedPackedWithEachPictureExactlyInItsSprite) {
  std::vector<std::string> problems;
  for (const std::string& atlas : Atlases()) {
    const auto doc = ReadJsonIfValid(_dir / "Atlases" / (atlas + ".json"));
    ASSERT_TRUE(doc) << atlas;
    if (!doc->contains("texture") || !doc->contains("sprites")) {
      problems.push_back(atlas + ": not packed (no texture and sprites beside its pack)");
      continue;
    }
    SDL_Surface* loaded = IMG_Load((_dir / "Atlases" / (*doc)["texture"].get<std::string>()).c_str());
    if (!loaded) {
      problems.push_back(atlas + ": its sheet does not load");
      continue;
    }
    SDL_Surface* sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const json& sprites = (*doc)["sprites"];
    // Rectangles already seen on this sheet. Each new one is compared with the earlier ones, so a
    // pair is tested once.
    std::vector<SDL_Rect> taken;
    for (const json& p : (*doc)["pack"]["pictures"]) {
      const fs::path file = _dir / "Atlases" / p.value("path", "");
      const std::string name = p.value("name", file.stem().string());
      const std::string where = atlas + ": " + name;
      if (!sprites.contains(name)) {
        problems.push_back(where + ": no sprite in the sheet");
        continue;
      }
      const json& s = sprites[name];
      for (const char* field : {"pivot", "border"})
        if (p.contains(field) && s.value(field, json()) != p[field]) problems.push_back(where + ": " + field + " differs");
      const auto r = s["rect"].get<std::vector<int>>();
      // The order is x, y, width, height in sheet pixels. Sprites that merely share an edge do not
      // intersect: one at x 0 with width 10 and another at x 10 are fine.
      const SDL_Rect rect{r[0], r[1], r[2], r[3]};
      for (const SDL_Rect& other : taken)
        if (SDL_HasIntersection(&rect, &other)) problems.push_back(where + ": overlaps another sprite");
      taken.push_back(rect);
      SDL_Surface* own = IMG_Load(file.c_str());
      SDL_Surface* picture = own ? SDL_ConvertSurfaceFormat(own, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
      if (own) SDL_FreeSurface(own);
      // A picture that failed to load or convert is null and lands in this branch. The bounds
      // tests also come before any pixel is read, since the comparison below would otherwise run
      // past the sheet's right or bottom edge.
      if (!picture || picture->w != rect.w || picture->h != rect.h || rect.x + rect.w > sheet->w ||
          rect.y + rect.h > sheet->h) {
        problems.push_back(where + ": the sprite is not the picture's size or lies off the sheet");
      } else {
        int differing = 0;
        for (int y = 0; y < rect.h; ++y) {
          const auto* a = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
          // The same picture row inside the sheet: down by the sprite's y, then right by x * 4
          // bytes. Each surface uses its own pitch, as their widths differ.
          const auto* b = static_cast<const Uint8*>(sheet->pixels) + (rect.y + y) * sheet->pitch + rect.x * 4;
          for (int x = 0; x < rect.w * 4; x += 4)
            // A fully transparent pixel shows nothing whatever its colour.
            if ((a[x + 3] != 0 || b[x + 3] != 0) && std::memcmp(a + x, b + x, 4) != 0) ++differing;
        }
        if (differing > 0) problems.push_back(where + ": " + std::to_string(differing) + " pixels differ from the picture");
      }
      if (picture) SDL_FreeSurface(picture);
    }
    SDL_FreeSurface(sheet);
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}
