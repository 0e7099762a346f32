// Every activity joins the game through one registration of its own folder: the scene types, the
// tasks managers, the toy part, the content and the services all follow from it.
#include "activities/common/activity_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "activities/common/required_content.h"
#include "app/application.h"
#include "engine/host/app_host.h"
#include "engine/scene.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/type_registry.h"
#include "game_root.h"
#include "menus/game_button.h"
#include "rewards/common/rewards_and_activities_relations.h"
#include "storage/options_provider.h"
#include "tiny/tiny_activity.h"

namespace fs = std::filesystem;

namespace {

// The tiny activity joins the game's registry for one test only: the content tests must not ask
// for its pictures and voices.
class TinyActivity : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes(engine::TypeRegistry::Instance());
    RegisterTinyActivity(ActivityRegistry::Instance());
  }
  void TearDown() override { ActivityRegistry::Instance().Remove("TinyPage"); }
};

template <class T>
bool Contains(const std::vector<T>& list, const std::function<bool(const T&)>& pred) {
  return std::any_of(list.begin(), list.end(), pred);
}

TEST_F(TinyActivity, OneRegistrationMakesItAPlayableActivityOfTheGame) {
  // Its scene types load, and its page finds its tasks manager by name.
  engine::Scene scene;
  auto result = engine::SceneLoader::LoadFromString(scene, R"({"objects": [
      {"name": "Tiny Page", "components": [{"id": "tiny-page", "type": "TinyPage"}]},
      {"name": "Tiny Button", "components": [{"type": "GameButton", "fields": {"TargetPage": {"$ref": "tiny-page"}}}]}
    ]})", "tiny.json");
  ASSERT_TRUE(result.Ok()) << (result.errors.empty() ? "" : result.errors.front());
  auto* page = scene.Find("Tiny Page")->GetComponent<TinyPage>();
  ASSERT_NE(page->GetTasksManager(), nullptr);
  EXPECT_EQ(page->GetRoundCount(), 3);
  // A game menu button that opens it stands for it.
  EXPECT_EQ(scene.Find("Tiny Button")->GetComponent<GameButton>()->ActivityType(), "TinyPage");
  // It gives its toy part.
  EXPECT_EQ(RewardsAndActivitiesRelations::GetPieceIdByActivity("TinyPage"), std::vector<std::string>{"2"});
  // The content build makes what it names.
  EXPECT_TRUE(Contains<RequiredVoice>(RequiredContent::Voices(), [](auto& v) { return v.Name == "tiny/tiny_intro"; }));
  auto effects = RequiredContent::Effects();
  EXPECT_NE(std::find(effects.begin(), effects.end(), "tiny/tiny_tap"), effects.end());
  EXPECT_TRUE(Contains<RequiredSprite>(RequiredContent::Sprites(),
                                       [](auto& s) { return s.Atlas == "tiny" && s.Name == "tiny_button"; }));
  auto pictures = RequiredContent::ActivityPictures();
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), "Images/_Tiny/background"), pictures.end());
}

TEST_F(TinyActivity, TakesTheApplicationsServicesAndGivesThemBackWhenItGoes) {
  OptionsProvider* options = reinterpret_cast<OptionsProvider*>(0x10);
  ActivityServices given{options, nullptr, "res"};
  ActivityRegistry::Instance().SetServices(given);
  EXPECT_EQ(TinyPage::Services(), given);
  // A newer application's services stay when the older one goes.
  ActivityServices newer{options, nullptr, "newer"};
  ActivityRegistry::Instance().SetServices(newer);
  ActivityRegistry::Instance().ClearServices(given);
  EXPECT_EQ(TinyPage::Services(), newer);
  ActivityRegistry::Instance().ClearServices(newer);
  EXPECT_EQ(TinyPage::Services(), ActivityServices{});
}

TEST(ActivityRegistry, RefusesAPageTypeTwiceAndAnEmptyOne) {
  ActivityRegistry registry;
  int registered = 0;
  auto types = [&](engine::TypeRegistry&) { ++registered; };
  EXPECT_TRUE(registry.Add({.PageType = "APage", .RewardParts = {"1"}, .RegisterTypes = types}));
  EXPECT_FALSE(registry.Add({.PageType = "APage", .RewardParts = {"2"}, .RegisterTypes = types}));
  EXPECT_FALSE(registry.Add({.PageType = ""}));
  ASSERT_EQ(registry.All().size(), 1u);
  EXPECT_EQ(registry.Find("APage")->RewardParts, std::vector<std::string>{"1"});
  // Types are registered once per type registry, also for an activity added after the first call.
  engine::TypeRegistry& typeRegistry = engine::TypeRegistry::Instance();
  registry.RegisterTypes(typeRegistry);
  registry.RegisterTypes(typeRegistry);
  EXPECT_EQ(registered, 1);
  registry.Add({.PageType = "BPage", .RegisterTypes = types});
  EXPECT_EQ(registered, 2);
  // Taken out and added again, an activity does not teach a type registry its types twice.
  EXPECT_TRUE(registry.Remove("BPage"));
  EXPECT_EQ(registry.Find("BPage"), nullptr);
  registry.Add({.PageType = "BPage", .RegisterTypes = types});
  EXPECT_EQ(registered, 2);
}

// The shipped game's menu: every button's activity is registered, each gives a part of its own,
// and together they give the six parts of a toy.
TEST(GameActivities, EveryActivityTheGameMenuNamesIsRegisteredWithItsPartAndContent) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  const fs::path data = fs::temp_directory_path() / ("activities_" + std::to_string(::getpid()));
  std::string error;
  auto options = engine::ParseHostOptions(
      {"--headless", "--size", "384x216", "--frames", "2", "--data", data.string(), "--resources", resources}, &error);
  ASSERT_TRUE(options) << error;
  std::map<std::string, int> buttonsPerActivity;
  engine::AppHost host(*options);
  host.SetAfterFrame([&](engine::Scene& scene) {
    if (!buttonsPerActivity.empty()) return;
    for (auto* button : scene.Root()->GetComponentsInChildren<GameButton>(true)) ++buttonsPerActivity[button->ActivityType()];
  });
  EXPECT_EQ(host.Run(BuildGameScene), 0);
  fs::remove_all(data);

  ASSERT_EQ(buttonsPerActivity.size(), 6u);
  std::set<std::string> parts;
  const auto voices = RequiredContent::Voices();
  const auto effects = RequiredContent::Effects();
  for (const auto& [activity, buttons] : buttonsPerActivity) {
    SCOPED_TRACE(activity);
    EXPECT_EQ(buttons, 1);
    const ActivityRegistration* registration = ActivityRegistry::Instance().Find(activity);
    ASSERT_NE(registration, nullptr);
    ASSERT_FALSE(registration->RewardParts.empty());
    parts.insert(registration->RewardParts.begin(), registration->RewardParts.end());
    for (const RequiredVoice& voice : registration->Content.Voices)
      EXPECT_TRUE(Contains<RequiredVoice>(voices, [&](auto& v) { return v.Name == voice.Name; })) << voice.Name;
    for (const std::string& effect : registration->Content.Effects)
      EXPECT_NE(std::find(effects.begin(), effects.end(), effect), effects.end()) << effect;
  }
  EXPECT_EQ(parts, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
}

}  // namespace
