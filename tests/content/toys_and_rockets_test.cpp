// Checks the toy catalogue "RewardsData" and the rocket models "Rockets" as built: their shape is
// the one the game parses, every picture they name loads, the toy parts placed the way the
// workshop places them rebuild the toy's outline, and the rocket stages stack on their base.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
using content_test::Join;

constexpr size_t MinToys = 12;
constexpr size_t MinRockets = 6;
constexpr int PartsPerToy = 6;
// The rocket scene sizes the assembled picture to the base's width and this many times as high.
constexpr double AssembledRatio = 1.9116;
const std::vector<std::string> AssembledRocketIds{"3", "4"};

json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) return json::value_t::discarded;
  return json::parse(in, nullptr, false);
}

bool IsNumberPair(const json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A picture as the game's loader would find it, in RGBA byte order so that alpha is byte 3.
Surface LoadRgba(const fs::path& base) {
  SDL_Surface* loaded = IMG_Load((base.string() + ".png").c_str());
  if (!loaded) return nullptr;
  Surface rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(loaded);
  return rgba;
}

uint8_t AlphaAt(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

// Whether any pixel within `radius` of (x, y) is painted.
bool PaintedNear(const SDL_Surface* s, int x, int y, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < s->w && py < s->h && AlphaAt(s, px, py) > 0) return true;
    }
  return false;
}

class ImageLibrary : public testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    IMG_Init(IMG_INIT_PNG);
  }
  static void TearDownTestSuite() {
    IMG_Quit();
    SDL_Quit();
  }
};

std::string ToyFolder(const json& toy) { return "Images/_RewWorkshop/Reward" + toy["id"].get<std::string>(); }
std::string RocketFolder(const json& model) { return "Images/_Rocket/rocket" + model["id"].get<std::string>(); }
}  // namespace

TEST(ToyCatalogue, HasTheShapeTheRewardsModelParses) {
  REQUIRE_RESOURCES(dir);
  const json toys = ReadJson(dir / "RewardsData.json");
  ASSERT_TRUE(toys.is_array()) << "RewardsData.json is missing or not a JSON array";
  EXPECT_GE(toys.size(), MinToys);
  std::vector<std::string> problems;
  std::set<std::string> toyIds;
  for (const json& toy : toys) {
    const std::string id = toy.value("id", json()).is_string() ? toy["id"].get<std::string>() : "?";
    auto fail = [&problems, &id](const std::string& what) { problems.push_back("toy " + id + ": " + what); };
    if (!toy.contains("id") || !toy["id"].is_string() || id.empty()) fail("no string id");
    if (!toyIds.insert(id).second) fail("id used twice");
    if (!toy.contains("name") || !toy["name"].is_string() || toy["name"].get<std::string>().empty()) fail("no name");
    const json contour = toy.value("contourSize", json());
    if (!IsNumberPair(contour) || contour[0].get<double>() <= 0 || contour[1].get<double>() <= 0) {
      fail("contourSize is not two positive numbers");
      continue;
    }
    const json pieces = toy.value("pieces", json());
    if (!pieces.is_array() || pieces.size() != PartsPerToy) {
      fail("expected " + std::to_string(PartsPerToy) + " pieces");
      continue;
    }
    std::set<std::string> partIds, images;
    for (const json& piece : pieces) {
      if (!piece.contains("id") || !piece["id"].is_string() || !piece.contains("image") || !piece["image"].is_string() ||
          !piece.contains("depth") || !piece["depth"].is_number() || !IsNumberPair(piece.value("location", json()))) {
        fail("a piece lacks id, image, depth or location: " + piece.dump());
        continue;
      }
      partIds.insert(piece["id"].get<std::string>());
      images.insert(piece["image"].get<std::string>());
      const double x = piece["location"][0].get<double>(), y = piece["location"][1].get<double>();
      if (x < 0 || y < 0 || x > contour[0].get<double>() || y > contour[1].get<double>())
        fail("piece " + piece["id"].get<std::string>() + " lies outside the contour");
    }
    if (partIds != std::set<std::string>{"1", "2", "3", "4", "5", "6"}) fail("part ids are not \"1\" to \"6\"");
    if (images.size() != PartsPerToy) fail("two parts share a picture");
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(ImageLibrary, EveryToyPictureLoads) {
  REQUIRE_RESOURCES(dir);
  const json toys = ReadJson(dir / "RewardsData.json");
  ASSERT_TRUE(toys.is_array());
  std::vector<std::string> problems;
  for (const json& toy : toys) {
    // The outline and the parts are what the workshop loads; the assembled picture is the
    // garage's and the blueprint the select-toy page's card.
    std::vector<std::string> names{"outline", "assembled", "blueprint"};
    for (const json& piece : toy["pieces"]) names.push_back(piece["image"].get<std::string>());
    for (const std::string& name : names) {
      const fs::path base = dir / ToyFolder(toy) / name;
      if (!LoadRgba(base)) problems.push_back(base.string() + ".png: " + IMG_GetError());
    }
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The workshop draws the outline pixel-perfect with its pivot at the bottom centre, and puts each
// part's centre at (r.x * W - W / 2, r.y * H) from it, r = location / contourSize (y up). Drawn so,
// the parts must stay within the outline and cover its shape; a part off by a few pixels leaves
// a rim of outline showing and paints beside it.
TEST_F(ImageLibrary, ToyPartsPlacedAsTheWorkshopPlacesThemCoverTheOutline) {
  REQUIRE_RESOURCES(dir);
  const json toys = ReadJson(dir / "RewardsData.json");
  ASSERT_TRUE(toys.is_array());
  std::vector<std::string> problems;
  for (const json& toy : toys) {
    const std::string name = toy["name"].get<std::string>();
    const Surface outline = LoadRgba(dir / ToyFolder(toy) / "outline");
    if (!outline) {
      problems.push_back(name + ": no outline");
      continue;
    }
    const int w = outline->w, h = outline->h;
    std::vector<uint8_t> covered(static_cast<size_t>(w) * h, 0);
    long paintedOutside = 0, painted = 0;
    double rectArea = 0;
    for (const json& piece : toy["pieces"]) {
      const Surface part = LoadRgba(dir / ToyFolder(toy) / piece["image"].get<std::string>());
      if (!part) {
        problems.push_back(name + ": no picture for part " + piece["id"].get<std::string>());
        continue;
      }
      const double cx = piece["location"][0].get<double>() / toy["contourSize"][0].get<double>() * w - w / 2.0;
      const double cy = piece["location"][1].get<double>() / toy["contourSize"][1].get<double>() * h;
      const double left = cx - part->w / 2.0, bottom = cy - part->h / 2.0;
      rectArea += static_cast<double>(part->w) * part->h;
      if (left < -w / 2.0 - 0.5 || left + part->w > w / 2.0 + 0.5 || bottom < -0.5 || bottom + part->h > h + 0.5)
        problems.push_back(name + ": part " + piece["id"].get<std::string>() + " reaches outside the outline");
      // Part pixel (px, py), rows from the top, lands on outline pixel (ox, oy), rows from the top.
      const int offsetX = static_cast<int>(std::lround(left + w / 2.0));
      const int offsetY = static_cast<int>(std::lround(h - (bottom + part->h)));
      for (int py = 0; py < part->h; ++py)
        for (int px = 0; px < part->w; ++px) {
          if (AlphaAt(part.get(), px, py) < 128) continue;
          ++painted;
          const int ox = px + offsetX, oy = py + offsetY;
          if (ox >= 0 && oy >= 0 && ox < w && oy < h && AlphaAt(outline.get(), ox, oy) > 0) {
            covered[static_cast<size_t>(oy) * w + ox] = 1;
          } else if (!PaintedNear(outline.get(), ox, oy, 2)) {
            ++paintedOutside;
          }
        }
    }
    long shape = 0, bare = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (AlphaAt(outline.get(), x, y) >= 128) {
          ++shape;
          bare += covered[static_cast<size_t>(y) * w + x] ? 0 : 1;
        }
    if (shape == 0 || bare > shape / 500)
      problems.push_back(name + ": " + std::to_string(bare) + " of " + std::to_string(shape) +
                         " outline pixels stay bare when every part is on");
    // The outline lies one pixel inside the toy's edge: a part may paint beside it only there.
    if (painted == 0 || paintedOutside > painted / 1000)
      problems.push_back(name + ": " + std::to_string(paintedOutside) + " of " + std::to_string(painted) +
                         " part pixels fall beside the outline");
    if (rectArea < 0.6 * w * h) problems.push_back(name + ": the parts fill too little of the outline's frame");
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST(RocketModels, HaveTheShapeTheRocketSceneNeeds) {
  REQUIRE_RESOURCES(dir);
  const json models = ReadJson(dir / "Rockets.json");
  ASSERT_TRUE(models.is_array()) << "Rockets.json is missing or not a JSON array";
  EXPECT_GE(models.size(), MinRockets);
  std::vector<std::string> problems;
  std::set<std::string> ids;
  for (const json& model : models) {
    const std::string id = model.value("id", json()).is_string() ? model["id"].get<std::string>() : "?";
    auto fail = [&problems, &id](const std::string& what) { problems.push_back("rocket " + id + ": " + what); };
    if (!ids.insert(id).second) fail("id used twice");
    const json ignition = model.value("ignitionRelativePositionYInBase", json());
    if (!ignition.is_number() || ignition.get<double>() < -0.5 || ignition.get<double>() > 0)
      fail("the flame is not in the base's lower half");
    const json pieces = model.value("pieces", json());
    if (!pieces.is_array() || pieces.size() != 4) {
      fail("expected the base and three stages");
      continue;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
      const json& piece = pieces[i];
      const json size = piece.value("size", json());
      if (!piece.contains("image") || !piece["image"].is_string() || !IsNumberPair(size) ||
          !piece.contains("positionYInRocket") || !piece["positionYInRocket"].is_number() ||
          !piece.contains("labelRelativePosition") || !piece["labelRelativePosition"].is_number()) {
        fail("piece " + std::to_string(i) + " lacks image, size, positionYInRocket or labelRelativePosition");
        continue;
      }
      if (size[0].get<double>() <= 0 || size[1].get<double>() <= 0) fail("piece " + std::to_string(i) + " has no size");
      if (std::abs(piece["labelRelativePosition"].get<double>()) >= 0.5)
        fail("the label of piece " + std::to_string(i) + " is off the piece");
      if ((piece["image"] == "base") != (i == 0)) fail("the base must be first, and only first");
    }
  }
  for (const std::string& id : AssembledRocketIds)
    if (!ids.contains(id)) problems.push_back("no rocket " + id + " (the one with assembled pictures)");
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Places are the base's centre raised by positionYInRocket; with centre pivots each stage must sit
// right on the one below it, and no stage may be wider than the base that carries it.
TEST(RocketModels, StagesStackOnTheBase) {
  REQUIRE_RESOURCES(dir);
  const json models = ReadJson(dir / "Rockets.json");
  ASSERT_TRUE(models.is_array());
  std::vector<std::string> problems;
  for (const json& model : models) {
    const json& pieces = model["pieces"];
    if (!pieces.is_array() || pieces.size() != 4) continue;  // reported by the shape test
    double top = pieces[0]["size"][1].get<double>() / 2;
    const double baseWidth = pieces[0]["size"][0].get<double>();
    for (size_t k = 1; k < pieces.size(); ++k) {
      const double height = pieces[k]["size"][1].get<double>();
      const double bottom = pieces[k]["positionYInRocket"].get<double>() - height / 2;
      if (std::abs(bottom - top) > 1.0)
        problems.push_back("rocket " + model["id"].get<std::string>() + ": stage " + std::to_string(k) + " starts at " +
                           std::to_string(bottom) + ", the piece below ends at " + std::to_string(top));
      if (pieces[k]["size"][0].get<double>() > baseWidth)
        problems.push_back("rocket " + model["id"].get<std::string>() + ": stage " + std::to_string(k) + " is wider than the base");
      top = bottom + height;
    }
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The scene stretches each piece's picture to the data's size, shows the crumble pieces in fixed
// widgets and the assembled pictures in a frame of the base's width by AssembledRatio times it:
// a picture of another shape would be drawn squashed.
TEST_F(ImageLibrary, EveryRocketPictureLoadsInTheShapeItIsShownIn) {
  REQUIRE_RESOURCES(dir);
  const json models = ReadJson(dir / "Rockets.json");
  ASSERT_TRUE(models.is_array());
  std::vector<std::string> problems;
  auto shapeProblem = [](const fs::path& base, double width, double height) -> std::string {
    const Surface s = LoadRgba(base);
    if (!s) return base.string() + ".png: " + IMG_GetError();
    const double ratio = (static_cast<double>(s->w) / s->h) / (width / height);
    if (std::abs(ratio - 1.0) > 0.01)
      return base.string() + ".png: " + std::to_string(s->w) + "x" + std::to_string(s->h) + ", shown as " +
             std::to_string(width) + "x" + std::to_string(height);
    return {};
  };
  int crumbleW = 0, crumbleH = 0;
  for (const json& model : models) {
    const fs::path folder = dir / RocketFolder(model);
    double baseWidth = 0;
    for (const json& piece : model["pieces"]) {
      const double w = piece["size"][0].get<double>(), h = piece["size"][1].get<double>();
      if (piece["image"] == "base") baseWidth = w;
      if (std::string p = shapeProblem(folder / piece["image"].get<std::string>(), w, h); !p.empty()) problems.push_back(p);
    }
    for (int j = 1; j <= 4; ++j) {
      const fs::path crumble = folder / ("crumble" + std::to_string(j));
      const Surface s = LoadRgba(crumble);
      if (!s) {
        problems.push_back(crumble.string() + ".png: " + IMG_GetError());
        continue;
      }
      if (crumbleW == 0) crumbleW = s->w, crumbleH = s->h;
      if (s->w != crumbleW || s->h != crumbleH) problems.push_back(crumble.string() + ".png: not the size of the others");
    }
    const std::string id = model["id"].get<std::string>();
    if (std::find(AssembledRocketIds.begin(), AssembledRocketIds.end(), id) == AssembledRocketIds.end()) continue;
    for (int k = 1; k <= 3; ++k)
      if (std::string p = shapeProblem(folder / "assembled" / std::to_string(k), baseWidth,
                                       std::floor(baseWidth * AssembledRatio));
          !p.empty())
        problems.push_back(p);
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}
