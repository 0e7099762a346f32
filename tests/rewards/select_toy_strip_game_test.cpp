// The select-toy strip on the real game scene and content, played through scripted touches at the
// screen shapes the game meets (4:3, 16:10, 19.5:9): flung to either end and let go, the strip
// comes to rest with the end card wholly on screen, so every toy of the catalogue can be chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/host/app_host.h"
#include "engine/host/host_options.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/widget.h"
#include "game_root.h"
#include "rewards/rewards_select_toy_page.h"
#include "rewards/select_toy_blueprint.h"
#include "ui_kit/strip_manager.h"

namespace fs = std::filesystem;

namespace {

struct StripShape {
  const char* size;
  const char* name;
};

enum class End { First, Last };

struct Case {
  StripShape shape;
  End end;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.shape.name) + (info.param.end == End::First ? "_First" : "_Last");
}

// The card's horizontal extent on screen, in pixels from the left.
struct Extent {
  float left = 0.0f, right = 0.0f;
};

Extent ScreenExtent(const SelectToyBlueprint* card) {
  const auto* widget = card->Owner()->GetComponent<engine::Widget>();
  Extent e{1e9f, -1e9f};
  for (const glm::vec3& corner : widget->WorldCorners()) {
    const float x = engine::Screen::WorldToScreen(glm::vec2(corner)).x;
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
  }
  return e;
}

class SelectToyStripGameTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const char* resources = std::getenv("GAME_RESOURCES_DIR");
    if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
      GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
    _resources = resources;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    _folder = fs::temp_directory_path() / ("select_toy_strip_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(_folder);
    fs::create_directories(_folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(_folder, ignored);
  }

  // A fresh install's road to the select-toy page, then flings towards `end` and a rest.
  fs::path WriteScript(End end) const {
    std::ostringstream s;
    s << "0 wait @Main_Menu_Page/Play_Button\n"
         "+4.5 tap @Main_Menu_Page/Play_Button\n"
         "+0 wait @Select_Toy_Page/Card_2 40\n"
         "+2.5 wait @Select_Toy_Page/Card_2\n";
    // A finger moving right shows the first cards; moving left, the last ones.
    const char* from = end == End::First ? "15% 50%" : "85% 50%";
    const char* to = end == End::First ? "85% 50%" : "15% 50%";
    for (int i = 0; i < 16; ++i) s << "+0.1 drag " << from << " " << to << " 0.25\n";
    const fs::path path = _folder / "strip.txt";
    std::ofstream(path) << s.str();
    return path;
  }

  std::string _resources;
  fs::path _folder;
};

TEST_P(SelectToyStripGameTest, TheEndCardComesToRestWhollyOnScreen) {
  const Case c = GetParam();
  std::string error;
  auto options = engine::ParseHostOptions({"--headless", "--size", c.shape.size, "--seconds", "120",
                                           "--quit-after-script", "4", "--seed", "3", "--data",
                                           (_folder / "data").string(), "--resources", _resources, "--script",
                                           WriteScript(c.end).string()},
                                          &error);
  ASSERT_TRUE(options) << error;
  engine::LogCapture log;
  engine::AppHost host(*options);
  bool seen = false;
  Extent extent;
  bool gliding = true;
  float width = 0.0f;
  host.SetAfterFrame([&](engine::Scene& scene) {
    auto pages = scene.Root()->GetComponentsInChildren<RewardsSelectToyPage>(true);
    if (pages.empty() || !pages.front()->Owner()->ActiveInHierarchy()) return;
    RewardsSelectToyPage* page = pages.front();
    const SelectToyBlueprint* card = (c.end == End::First ? page->Toys.front() : page->Toys.back()).Get();
    if (!card) return;
    seen = true;
    extent = ScreenExtent(card);
    gliding = page->StripManager->IsGliding();
    width = static_cast<float>(engine::Screen::Width());
  });
  ASSERT_EQ(host.Run(BuildGameScene), 0);
  ASSERT_TRUE(seen) << "the select-toy page never showed";
  for (const auto& e : log.Errors()) ADD_FAILURE() << "logged: " << e;
  EXPECT_FALSE(gliding) << "the strip is still moving when the run ends";
  EXPECT_GE(extent.left, 0.0f) << "the card spans " << extent.left << ".." << extent.right << " of " << width;
  EXPECT_LE(extent.right, width) << "the card spans " << extent.left << ".." << extent.right << " of " << width;
}

// Small screens of each shape: the strip's geometry follows the shape, and small frames are quick.
constexpr StripShape FourThree{"384x288", "FourThree"};
constexpr StripShape SixteenTen{"384x240", "SixteenTen"};
constexpr StripShape Tall{"468x216", "NineteenAndAHalfNine"};

INSTANTIATE_TEST_SUITE_P(Shapes, SelectToyStripGameTest,
                         ::testing::Values(Case{FourThree, End::First}, Case{FourThree, End::Last},
                                           Case{SixteenTen, End::First}, Case{SixteenTen, End::Last},
                                           Case{Tall, End::First}, Case{Tall, End::Last}),
                         CaseName);

}  // namespace
