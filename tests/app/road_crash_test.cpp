// The road killed at its saves: each road group is played once to see its saves, then again and
// again, each time stopped as a kill would stop it (right before a save, or right after it: nothing
// more reaches storage, not even what the exit would write), and the game is started anew on what
// was left. The child's progress after that start must be all the progress of every save made
// before the kill: the toys in the garage, the toy being built and its parts, and each activity's
// level count, where a count that ends a cycle without the part it earns counts as nothing (the
// next visit starts such a cycle again).
//
// Slow: the saves are sampled (every save that changes progress, and a few others), and each
// sample replays its group up to the kill.
#include <nlohmann/json.hpp>

#include <set>

#include "activities/common/passed_levels_counter.h"
#include "activities/common/reward_cycle.h"
#include "road_scripts.h"
#include "storage/options_provider.h"

using namespace roadtest;

namespace {

// What the child has, as a store file says it.
struct Progress {
  std::set<std::string> garage;
  std::string toy;  // the toy being built
  std::set<std::string> parts;  // "toy/part" installed, garage toys' parts included
  std::map<std::string, int> counts;  // what each activity's count is worth on the next visit
  bool reset = false;  // a grown-up reset the rewards

  // Parts weigh more than any count: a given part pays for its finished cycle.
  int Worth() const {
    int w = static_cast<int>(parts.size()) * 100;
    for (const auto& [key, c] : counts) w += c;
    return w;
  }
};

std::string StoreText(const fs::path& data) {
  std::ifstream in(data / engine::Preferences::FileName);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Progress ProgressOf(const std::string& storeText) {
  Progress p;
  const auto values = engine::Preferences::Parse(storeText);
  if (!values) return p;
  auto text = [&](const std::string& name) -> std::string {
    const auto it = values->find(OptionsProviderBase::PropKey(name));
    if (it == values->end()) return {};
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return {};
  };
  auto number = [&](const std::string& name) {
    const auto it = values->find(OptionsProviderBase::PropKey(name));
    if (it == values->end()) return 0;
    if (const auto* i = std::get_if<int>(&it->second)) return *i;
    return 0;
  };
  const auto garage = nlohmann::json::parse(text(OptionsProvider::RewardsGarageListKey), nullptr, false);
  if (garage.is_object() && garage.contains("ids") && garage["ids"].is_array())
    for (const auto& id : garage["ids"])
      if (id.is_string()) p.garage.insert(id.get<std::string>());
  p.toy = text(OptionsProvider::RewardInWorkshopIdKey);
  const auto toys = nlohmann::json::parse(text(OptionsProvider::RewardsAssembleInfoKey), nullptr, false);
  if (toys.is_array()) {
    for (const auto& toy : toys) {
      if (!toy.is_object() || !toy.contains("id") || !toy.contains("assembleInfo")) continue;
      const std::string id = toy["id"].get<std::string>();
      for (const auto& part : toy["assembleInfo"])
        if (p.garage.count(id) || part.value("isInstalled", false)) p.parts.insert(id + "/" + part.value("id", ""));
    }
  }
  for (const ActivityTasksDefaults* a : {&activity_tasks::LearnToBlend, &activity_tasks::TryReading,
                                         &activity_tasks::MakeWords, &activity_tasks::Baseball, &activity_tasks::Rocket}) {
    if (!a->counter.IsStored()) continue;
    const int c = number(a->counter.OptionKey());
    p.counts[a->counter.OptionKey()] = RewardCycle::IsFinished(c, a->roundCount) ? 0 : c;
  }
  p.reset = number(OptionsProvider::RewardsWasResettedKey) != 0;
  return p;
}

// Empty when after holds everything of before; else what it lost.
std::string Lost(const Progress& before, const Progress& after) {
  std::string lost;
  for (const auto& toy : before.garage)
    if (!after.garage.count(toy)) lost += " the garage's " + toy + ";";
  if (!before.toy.empty() && after.toy != before.toy && !after.garage.count(before.toy))
    lost += " the toy being built (" + before.toy + ", now '" + after.toy + "');";
  for (const auto& part : before.parts)
    if (!after.parts.count(part)) lost += " the part " + part + ";";
  if (after.Worth() < before.Worth())
    lost += " progress worth " + std::to_string(before.Worth()) + ", now " + std::to_string(after.Worth()) + ";";
  return lost;
}

struct Save {
  std::string text;  // the store file right after it
  Progress progress;
  bool changesProgress = false;
};

class RoadCrash : public ::testing::TestWithParam<std::vector<fs::path>> {};

TEST_P(RoadCrash, NoKillAtASaveLosesProgress) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  std::vector<RoadScript> scripts;
  for (const fs::path& file : GetParam()) scripts.push_back(ReadRoadScript(file));
  const fs::path data = fs::temp_directory_path() / ("road_crash_" + std::to_string(::getpid()) + "_" + GroupName(GetParam()));
  NoBrowser browser;
  engine::LogCapture log;

  // The saves of the whole road, each with the file it left.
  std::vector<Save> saves{Save{}};  // saves[0]: before the first
  fs::remove_all(data);
  engine::Preferences::SetSaveHook([&](int, bool made) {
    if (made) {
      Save s{StoreText(data), ProgressOf(StoreText(data))};
      const Progress& was = saves.back().progress;
      s.changesProgress = s.progress.garage != was.garage || s.progress.toy != was.toy ||
                          s.progress.parts != was.parts || s.progress.counts != was.counts;
      saves.push_back(std::move(s));
    }
    return true;
  });
  for (const RoadScript& road : scripts) PlayRoadScript(road, data, resources);
  engine::Preferences::SetSaveHook(nullptr);
  const int total = static_cast<int>(saves.size()) - 1;
  ASSERT_GT(total, 0);

  // Every save that changes progress, and about eight others spread over the road.
  std::vector<int> sampled;
  const int stride = std::max(1, total / 8);
  for (int n = 1; n <= total; ++n)
    if (saves[n].changesProgress || n % stride == 0) sampled.push_back(n);

  // A kill right before a save leaves the file that the save before it left: where both are sampled,
  // the second kill would start the game on the very same file, so only the first one runs.
  std::set<int> startedOn;  // the saves whose files a fresh start has been checked on
  int kills = 0;
  for (const int n : sampled) {
    for (const bool afterIt : {false, true}) {
      if (!startedOn.insert(afterIt ? n : n - 1).second) continue;
      SCOPED_TRACE("killed " + std::string(afterIt ? "after" : "before") + " save " + std::to_string(n) + " of " +
                   std::to_string(total));
      fs::remove_all(data);
      engine::Preferences::SetSaveHook([&](int save, bool made) { return !(save == n && made == afterIt); });
      for (const RoadScript& road : scripts) {
        if (engine::Preferences::SavesStopped()) break;
        PlayRoadScript(road, data, resources, [](engine::Scene& scene) {
          if (engine::Preferences::SavesStopped()) scene.RequestQuit();  // the process is gone
        });
      }
      ASSERT_TRUE(engine::Preferences::SavesStopped()) << "the road never reached the save";
      engine::Preferences::SetSaveHook(nullptr);
      const int made = afterIt ? n : n - 1;
      ASSERT_EQ(StoreText(data), saves[made].text) << "the kill left a store no save of the road wrote";

      // A fresh start on what the kill left: a few seconds on the main menu, and its own exit.
      {
        std::string error;
        auto options = engine::ParseHostOptions({"--headless", "--size", "384x216", "--seconds", "6", "--seed", "7",
                                                 "--data", data.string(), "--resources", resources},
                                                &error);
        ASSERT_TRUE(options) << error;
        engine::AppHost host(*options);
        EXPECT_EQ(host.Run(BuildGameScene), 0);
      }
      const Progress after = ProgressOf(StoreText(data));
      // Everything since the grown-ups' last reset (which means to lose what came before).
      for (int m = made; m >= 0; --m) {
        const std::string lost = Lost(saves[m].progress, after);
        EXPECT_TRUE(lost.empty()) << "lost what save " << m << " held:" << lost;
        if (m > 0 && saves[m].progress.reset && !saves[m - 1].progress.reset) break;
        if (m > 0 && saves[m].progress.garage.size() < saves[m - 1].progress.garage.size()) break;
      }
      ++kills;
      if (HasFailure()) return;
    }
  }
  RecordProperty("saves", total);
  RecordProperty("sampled", static_cast<int>(sampled.size()));
  RecordProperty("kills", kills);
  for (const auto& e : log.Errors()) ADD_FAILURE() << "logged: " << e;
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Scripts, RoadCrash, ::testing::ValuesIn(RoadGroups()),
                         [](const auto& param) { return GroupName(param.param); });

}  // namespace
