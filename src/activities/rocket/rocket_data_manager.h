#pragma once
// The rounds of word pairs and the rocket models of the rocket activity. Rounds and models are
// used in order and repeat; each round draws three of its pairs at random.
//
// The models come from the JSON data file "Rockets": an array of
//   { "id": "3", "ignitionRelativePositionYInBase": 0.1,
//     "pieces": [ { "image": "base", "size": [w, h], "labelRelativePosition": 0.5 },
//                 { "image": "part1", "size": [w, h], "positionYInRocket": 120, "labelRelativePosition": 0.4 },
//                 ... two more parts ] }
// The file and the rounds are checked when the manager is built: every fault is logged and the
// manager is then not valid (IsValid), holds no models and draws no rounds, so the page can refuse
// to start the activity instead of playing a broken round.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "activities/common/list_words.h"
#include "activities/rocket/rocket_model.h"
#include "activities/rocket/rocket_services.h"

class RocketDataManager {
 public:
  using TaskList = std::vector<std::vector<SuffixPrefixPair>>;

  static constexpr const char* RocketDataFilename = "Rockets";
  // Pairs a round plays and stages a model has: one per rocket part.
  static constexpr int PartsPerRound = 3;

  // Without a task list, the curriculum's rocket rounds; without a loader, the default text
  // loader of RocketServices. Reads and checks the data file at once.
  explicit RocketDataManager(std::optional<TaskList> tasksList = std::nullopt,
                             RocketServices::TextLoader textLoader = {});

  // The data file and the rounds passed every check.
  bool IsValid() const { return _isValid; }

  // The next round (the first on the first call), with three of its pairs in random order.
  void NewRoundTask();
  // The next rocket model (the first on the first call).
  void NextRocket();

  // The model chosen by the last NextRocket (an empty model, logged, before the first or when
  // the manager is not valid).
  const RocketModel& CurrentModel() const;

  // The current pairs' parts, in pair order.
  std::vector<std::string> Suffixes() const;
  std::vector<std::string> Prefixes() const;
  const std::vector<SuffixPrefixPair>& SuffixPrefixPairs() const { return _currentTask; }
  // New lists in random order, shuffled independently of each other.
  std::vector<std::string> GetShuffledSuffixes() const;
  std::vector<std::string> GetShuffledPrefixes() const;

  int TaskIndex() const { return _taskIndex; }
  int TasksCount() const { return _tasksCount; }
  int RocketShipIndex() const { return _rocketShipIndex; }
  int RocketShipsCount() const { return _rocketShipsCount; }
  const std::vector<RocketModel>& RocketShips() const { return _rocketShips; }

  // Rounds for a configured list of words: each word is the first pair of the curriculum's rocket
  // rounds, then of extraPairs, that spells it; consecutive groups of three make the rounds.
  // Nothing, with a log line, for an empty list, a word no pair spells, or a count that is not a
  // multiple of three.
  static std::optional<TaskList> RoundsFromWords(const std::vector<std::string>& words,
                                                 const std::vector<SuffixPrefixPair>& extraPairs);

  // The models of a "Rockets" text; nothing when any check fails (each fault is logged).
  static std::optional<std::vector<RocketModel>> ParseRocketModels(const std::string& text);

 private:
  static bool CheckRounds(const TaskList& rounds);
  static std::optional<RocketModel> ReadModel(const nlohmann::json& entry, const std::string& pointer);

  TaskList _tasksList;
  int _tasksCount = 0;
  int _taskIndex = -1;
  std::vector<SuffixPrefixPair> _currentTask;
  std::vector<RocketModel> _rocketShips;
  int _rocketShipsCount = 0;
  int _rocketShipIndex = -1;
  bool _isValid = false;
};
