// The toy catalogue the content build ships loads through the rewards model without a fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/log.h"
#include "engine/prefs/preferences.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"

// Points the shared rewards model at the built catalogue and a throwaway preferences store, then
// expects at least 12 toys to select and no logged line containing "skip".
TEST(ShippedData, TheToyCatalogueLoadsEveryToy) {
  const char* dir = std::getenv("GAME_RESOURCES_DIR");
  if (!dir || !std::filesystem::exists(std::string(dir) + "/RewardsData.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  // The process id keeps test processes running at once out of each other's store.
  const auto data = std::filesystem::temp_directory_path() / ("shipped_rewards_" + std::to_string(::getpid()));
  auto prefs = engine::Preferences::Open(data.string(), "test", "test");
  OptionsProvider options(prefs);
  // Starts before Bind and Instance, so messages logged by either are caught.
  engine::LogCapture log(false);
  RewardsDataManager::Bind(&options, RewardsDataManager::ResourcesTextLoader(dir));
  auto& rewards = RewardsDataManager::Instance();
  EXPECT_GE(rewards.RewardsToSelect().size(), 12u);
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.find("skip"), std::string::npos) << line;
  // Bind was given the address of a local, so it is replaced before options goes out of scope.
  RewardsDataManager::Bind(nullptr);
  std::filesystem::remove_all(data);
}
