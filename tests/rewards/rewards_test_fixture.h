#pragma once
// A rewards model over a real preferences file in a temporary folder, with the catalogue given
// inline; Relaunch() reads everything back from the file as a new start of the game would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/preferences.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"

// Two toys: "car" with parts 1 to 3, "train" with parts 1 and 2.
inline const char* const TwoToysCatalogue = R"([
  {"id": "car", "name": "Car", "contourSize": [400, 300], "pieces": [
    {"id": "1", "image": "wheels", "depth": 1, "location": [10, 20]},
    {"id": "2", "image": "body", "depth": 0, "location": [200, 150]},
    {"id": "3", "image": "roof", "depth": 2, "location": [200, 280]}]},
  {"id": "train", "name": "Train", "contourSize": [600, 250], "pieces": [
    {"id": "1", "image": "engine", "depth": 0, "location": [100, 100]},
    {"id": "2", "image": "wagon", "depth": 1, "location": [400, 100]}]}
])";

// The stored assembly of TwoToysCatalogue with nothing installed, as it must be written.
inline const char* const TwoToysInitialAssembly =
    R"([{"id":"car","assembleInfo":[{"id":"1","isInstalled":false},{"id":"2","isInstalled":false},)"
    R"({"id":"3","isInstalled":false}]},{"id":"train","assembleInfo":[{"id":"1","isInstalled":false},)"
    R"({"id":"2","isInstalled":false}]}])";

struct RewardsTest : ::testing::Test {
  std::filesystem::path folder;
  std::unique_ptr<engine::Preferences> prefs;
  std::unique_ptr<OptionsProvider> options;
  std::optional<std::string> catalogue = TwoToysCatalogue;
  std::unique_ptr<RewardsDataManager> rewards;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    folder = std::filesystem::temp_directory_path() / ("rewards-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    OpenStore();
  }
  void TearDown() override {
    rewards.reset();
    options.reset();
    prefs.reset();
    std::filesystem::remove_all(folder);
  }
  void OpenStore() {
    rewards.reset();
    options.reset();
    prefs = std::make_unique<engine::Preferences>(engine::Preferences::Open(folder.string(), "", ""));
    options = std::make_unique<OptionsProvider>(*prefs);
  }
  RewardsDataManager::TextLoader Loader() {
    return [this](const std::string& path) -> std::optional<std::string> {
      EXPECT_EQ(path, "RewardsData");
      return catalogue;
    };
  }
  // A new start of the game: the store read back from its file, a new model loaded from it.
  RewardsDataManager& Relaunch() {
    OpenStore();
    rewards = std::make_unique<RewardsDataManager>(options.get(), Loader());
    return *rewards;
  }
  std::string Assembly() const { return options->RewardsAssembleInfo().value_or("<none>"); }
  std::string GarageText() const { return options->RewardsGarageList().value_or("<none>"); }
  std::string CurrentId() const { return options->RewardInWorkshopId().value_or("<none>"); }
};
