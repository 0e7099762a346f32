#pragma once
// The starters a host application uses to open one activity of the game as its module. Nothing
// in the game itself calls them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class EntryPointBase;

class ModuleStarterBase {
 public:
  virtual ~ModuleStarterBase() = default;
  virtual void StartModule(const std::string& appName, const std::string& exerciseName,
                           const nlohmann::json& parameters) {}
  virtual std::vector<std::string> GetModuleAssetBundles(const std::string& appName, const std::string& exerciseName,
                                                         const nlohmann::json& parameters) = 0;
  // An application prepared this way opens without splash or loading screens.
  virtual void PrepareApp(EntryPointBase* entryPointBase);
};

class ModuleStarter : public ModuleStarterBase {
 public:
  // The game ships no asset bundles of its own.
  std::vector<std::string> GetModuleAssetBundles(const std::string& appName, const std::string& exerciseName,
                                                 const nlohmann::json& parameters) override {
    return {};
  }
};
