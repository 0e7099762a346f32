// The data files the content build ships are read by the game's own loaders without a fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "activities/rocket/rocket_data_manager.h"
#include "activities/rocket/rocket_services.h"
#include "engine/log.h"

TEST(ShippedData, TheRocketModelsLoadAndDrawRounds) {
  const char* dir = std::getenv("GAME_RESOURCES_DIR");
  if (!dir || !std::filesystem::exists(std::string(dir) + "/Rockets.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  RocketServices::ResourcesFolder = dir;
  engine::LogCapture log;
  RocketDataManager rockets;
  EXPECT_TRUE(rockets.IsValid());
  for (const auto& line : log.Lines()) ADD_FAILURE() << line;
  RocketServices::ResourcesFolder.clear();
}
