#pragma once
// Where each activity's default tasks manager keeps its level counter and how many levels make a
// reward cycle. The counters are integer options (default 0) of the application's options store.
#include "storage/options_provider.h"

// A level counter in the options store, or none (reads 0, stores nothing).
class PassedLevelsCounter {
 public:
  using Getter = int (OptionsProvider::*)() const;
  using Setter = void (OptionsProvider::*)(int);

  constexpr PassedLevelsCounter() = default;
  constexpr PassedLevelsCounter(const char* optionKey, Getter get, Setter set)
      : _optionKey(optionKey), _get(get), _set(set) {}

  bool IsStored() const { return _get != nullptr; }
  // The option's name; null for none.
  const char* OptionKey() const { return _optionKey; }
  // Without the application's options: logged, 0 / nothing.
  int Load() const;
  void Save(int levelsCount) const;

 private:
  const char* _optionKey = nullptr;
  Getter _get = nullptr;
  Setter _set = nullptr;
};

struct ActivityTasksDefaults {
  const char* managerName;
  int roundCount;
  PassedLevelsCounter counter;
};

namespace activity_tasks {
using O = OptionsProvider;
inline const ActivityTasksDefaults LearnToBlend{
    "LearnToBlendTasksManager", 6,
    {O::LearnToBlendPassedLevelsCountToRewardKey, &O::LearnToBlend_PassedLevelsCountToReward,
     &O::SetLearnToBlend_PassedLevelsCountToReward}};
inline const ActivityTasksDefaults TryReading{
    "TryReadingTasksManager", 4,
    {O::TryReadingPassedLevelsCountToRewardKey, &O::TryReading_PassedLevelsCountToReward,
     &O::SetTryReading_PassedLevelsCountToReward}};
inline const ActivityTasksDefaults MakeWords{
    "MakeWordsTasksManager", 6,
    {O::MakeWordsPassedLevelsCountToRewardKey, &O::MakeWords_PassedLevelsCountToReward,
     &O::SetMakeWords_PassedLevelsCountToReward}};
inline const ActivityTasksDefaults Baseball{
    "BaseballTasksManager", 5,
    {O::BaseballPassedLevelsCountToRewardKey, &O::Baseball_PassedLevelsCountToReward,
     &O::SetBaseball_PassedLevelsCountToReward}};
// The magic forest counts its levels itself and keeps no counter.
inline const ActivityTasksDefaults MagicForest{"MagicForestTasksManager", 4, {}};
inline const ActivityTasksDefaults Rocket{
    "RocketTasksManager", 3,
    {O::RocketPassedLevelsCountToRewardKey, &O::Rocket_PassedLevelsCountToReward,
     &O::SetRocket_PassedLevelsCountToReward}};
}  // namespace activity_tasks
