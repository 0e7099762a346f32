/*
 * Loads the rocket models from JSON text and holds the rounds of word pairs, then hands out both
 * in turn. The constructor runs the two checks, and the manager counts as valid only if both
 * succeed; until then the calls that move to the next round or rocket log an error and change
 * nothing. Rounds and rockets advance by separate indexes, so a caller moves each on by itself,
 * and the prefix and suffix lists read whichever round was drawn last. A separate helper turns a
 * list of words into rounds that the constructor can take in place of the built-in ones.
 */
#include "activities/rocket/rocket_data_manager.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/serialize/json_text.h"
#include "ui_kit/list_extended_methods.h"

namespace {

using nlohmann::json;

constexpr const char* kBaseImageName = "base";

// The pointer is the path to the faulty value inside the document, such as "/0/pieces/2/size"; an
// empty one means the document as a whole.
void LogFault(const std::string& pointer, const std::string& what) {
  // Appended piece by piece: GCC 12 misreads a chain of + on a string temporary as out of bounds.
  std::string message("RocketDataManager: ");
  message.append(RocketDataManager::RocketDataFilename).append(": ").append(pointer).append(": ").append(what);
  engine::LogError(message);
}

std::string Expected(const char* what, const json& got) { return std::string("expected ") + what + ", got " + engine::JsonKindName(got); }

// A member of an object, or a logged fault when it is absent.
const json* Member(const json& object, const char* key, const std::string& pointer) {
  auto it = object.find(key);
  if (it == object.end()) {
    LogFault(pointer, std::string("missing \"") + key + "\"");
    return nullptr;
  }
  // Points into the parsed document, so it may be used only while that document lives.
  return &*it;
}

// Absent and wrongly typed values are both logged here, so a caller only has to test for an empty
// result.
std::optional<float> NumberMember(const json& object, const char* key, const std::string& pointer) {
  const json* value = Member(object, key, pointer);
  if (!value) return std::nullopt;
  if (!value->is_number()) {
    LogFault(pointer + "/" + key, Expected("a number", *value));
    return std::nullopt;
  }
  return static_cast<float>(value->get<double>());
}

std::optional<std::string> StringMember(const json& object, const char* key, const std::string& pointer) {
  const json* value = Member(object, key, pointer);
  if (!value) return std::nullopt;
  // The kind is tested first because get_ref throws on a value that is not a string.
  if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
    LogFault(pointer + "/" + key, Expected("a non-empty string", *value));
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::optional<glm::vec2> SizeMember(const json& object, const std::string& pointer) {
  const json* value = Member(object, "size", pointer);
  if (!value) return std::nullopt;
  // The order matters: the elements are looked at only once the value is known to be an array of
  // exactly two.
  const bool twoNumbers = value->is_array() && value->size() == 2 && (*value)[0].is_number() && (*value)[1].is_number();
  if (!twoNumbers) {
    const std::string got = value->is_array() ? "an array of " + std::to_string(value->size()) + " values"
                                              : std::string(engine::JsonKindName(*value));
    LogFault(pointer + "/size", "expected an array of two numbers (width, height), got " + got);
    return std::nullopt;
  }
  const glm::vec2 size(static_cast<float>((*value)[0].get<double>()), static_cast<float>((*value)[1].get<double>()));
  if (size.x <= 0.0f || size.y <= 0.0f) {
    LogFault(pointer + "/size", "width and height must be above zero");
    return std::nullopt;
  }
  return size;
}

// The spelling by which RoundsFromWords finds a pair: "c" and "at" give "cat".
std::string Spelled(const SuffixPrefixPair& pair) { return pair.Prefix() + pair.Suffix(); }

}  // namespace

RocketDataManager::RocketDataManager(std::optional<TaskList> tasksList, RocketServices::TextLoader textLoader)
    : _tasksList(tasksList ? std::move(*tasksList) : ListWords::RocketTaskList()) {
  _tasksCount = static_cast<int>(_tasksList.size());
  if (!textLoader) textLoader = RocketServices::DefaultTextLoader();
  // Checked before the data file is read but acted on only afterwards, so one start logs the
  // faults of both. It reads the member because the parameter may have been moved from.
  const bool roundsSound = CheckRounds(_tasksList);

  std::optional<std::vector<RocketModel>> models;
  if (std::optional<std::string> text = textLoader(RocketDataFilename)) {
    models = ParseRocketModels(*text);
  } else {
    std::string message("RocketDataManager: the data file \"");
    message.append(RocketDataFilename).append("\" cannot be read");
    engine::LogError(message);
  }
  if (!models || !roundsSound) {
    engine::LogError("RocketDataManager: the rocket activity cannot start");
    return;
  }
  _rocketShips = std::move(*models);
  _rocketShipsCount = static_cast<int>(_rocketShips.size());
  // Set last, once rounds and models are both in place; NewRoundTask and NextRocket index the
  // lists relying on it.
  _isValid = true;
}

// Goes through all rounds before answering, so each short round and each incomplete pair gets its
// own log line. A round may hold more pairs than needed; NewRoundTask then picks among them.
bool RocketDataManager::CheckRounds(const TaskList& rounds) {
  if (rounds.empty()) {
    engine::LogError("RocketDataManager: there are no rounds of word pairs");
    return false;
  }
  bool sound = true;
  for (size_t i = 0; i < rounds.size(); ++i) {
    if (rounds[i].size() < static_cast<size_t>(PartsPerRound)) {
      engine::LogError("RocketDataManager: round " + std::to_string(i) + " has " + std::to_string(rounds[i].size()) +
                       " pairs; a round needs at least " + std::to_string(PartsPerRound));
      sound = false;
    }
    for (const SuffixPrefixPair& pair : rounds[i]) {
      if (pair.Prefix().empty() || pair.Suffix().empty()) {
        engine::LogError("RocketDataManager: round " + std::to_string(i) + " has the pair \"" + pair.Prefix() + "\" + \"" +
                         pair.Suffix() + "\"; both parts must be given");
        sound = false;
      }
    }
  }
  return sound;
}

std::optional<std::vector<RocketModel>> RocketDataManager::ParseRocketModels(const std::string& text) {
  json root;
  std::string error;
  if (!engine::ParseJson(text, root, &error)) {
    LogFault("", "not valid JSON: " + error);
    return std::nullopt;
  }
  if (!root.is_array()) {
    LogFault("", Expected("an array of rocket models", root));
    return std::nullopt;
  }
  if (root.empty()) {
    LogFault("", "there are no rocket models");
    return std::nullopt;
  }
  std::vector<RocketModel> models;
  bool sound = true;
  for (size_t i = 0; i < root.size(); ++i) {
    std::string path = "/";  // not `"/" + std::to_string(i)`: GCC 12 at -O3 warns falsely (-Wrestrict)
    path += std::to_string(i);
    std::optional<RocketModel> model = ReadModel(root[i], path);
    if (model) {
      models.push_back(std::move(*model));
    } else {
      sound = false;  // go on: every faulty model is reported at once
    }
  }
  // One faulty model refuses the whole file; the sound ones are not used without it.
  if (!sound) return std::nullopt;
  return models;
}

// Members are read before any of them is tested, so a model with several faults logs them
// together. The model is returned only if every piece was readable and the counts of bases and
// parts are right.
std::optional<RocketModel> RocketDataManager::ReadModel(const json& entry, const std::string& pointer) {
  if (!entry.is_object()) {
    LogFault(pointer, Expected("an object", entry));
    return std::nullopt;
  }
  const std::optional<std::string> id = StringMember(entry, "id", pointer);
  const std::optional<float> ignition = NumberMember(entry, "ignitionRelativePositionYInBase", pointer);
  const json* pieces = Member(entry, "pieces", pointer);
  if (pieces && !pieces->is_array()) {
    LogFault(pointer + "/pieces", Expected("an array", *pieces));
    // From here a value of the wrong kind is handled like a missing one.
    pieces = nullptr;
  }
  if (!id || !ignition || !pieces) return std::nullopt;

  RocketModel model(*id, *ignition);
  bool sound = true;
  int bases = 0;
  // The running index counts the base too: with the base first, the parts are stages 0, 1, 2.
  for (size_t k = 0; k < pieces->size(); ++k) {
    const json& piece = (*pieces)[k];
    const std::string at = pointer + "/pieces/" + std::to_string(k);
    if (!piece.is_object()) {
      LogFault(at, Expected("an object", piece));
      sound = false;
      continue;
    }
    const std::optional<std::string> image = StringMember(piece, "image", at);
    const std::optional<glm::vec2> size = SizeMember(piece, at);
    const std::optional<float> label = NumberMember(piece, "labelRelativePosition", at);
    // A piece whose image cannot be read is treated as a part, so it is asked for its position too
    // and does not count as a base.
    if (image && *image == kBaseImageName) {
      if (k != 0) {
        LogFault(at, "the base must be the first piece");
        sound = false;
      }
      // Counted even when misplaced or incomplete, so the totals checked after the loop still fit
      // the pieces listed.
      ++bases;
      if (size && label) model.AddBase(*image, *size, *label);
      else sound = false;
      continue;
    }
    const std::optional<float> position = NumberMember(piece, "positionYInRocket", at);
    if (!image || !size || !label || !position) {
      sound = false;
      continue;
    }
    // The piece at index 1 becomes stage 0 and the one at index 3 stage 2. The cast to int comes
    // before the subtraction, so index 0 gives -1 instead of wrapping round; that happens only
    // without a leading base, and such a model is refused below.
    model.AddPartInfo(static_cast<int16_t>(static_cast<int>(k) - 1), *image, *size, *position, *label);
  }
  if (bases != 1) {
    LogFault(pointer + "/pieces", bases == 0 ? "there is no \"base\" piece" : "there is more than one \"base\" piece");
    sound = false;
  }
  // Cannot go below zero, as each base counted is one of the pieces. Four pieces with one base
  // leave three parts.
  const size_t parts = pieces->size() - static_cast<size_t>(bases);
  if (parts != static_cast<size_t>(PartsPerRound)) {
    LogFault(pointer + "/pieces", "a rocket has " + std::to_string(PartsPerRound) + " parts besides its base, this one " +
                                      std::to_string(parts));
    sound = false;
  }
  if (!sound) return std::nullopt;
  return model;
}

void RocketDataManager::NewRoundTask() {
  if (!_isValid) {
    engine::LogError("RocketDataManager::NewRoundTask: the rocket data is not valid");
    return;
  }
  // Wraps after the last round: with 5 rounds, index 4 is followed by 0.
  _taskIndex = _taskIndex + 1 >= _tasksCount ? 0 : _taskIndex + 1;
  // A copy, so that shuffling and cutting leave the stored round whole for its next turn.
  std::vector<SuffixPrefixPair> round = _tasksList[static_cast<size_t>(_taskIndex)];
  // Shuffled before the cut, so a round with spare pairs can offer different ones each time it
  // comes up.
  ListExtendedMethods::Shuffle(round);
  round.erase(round.begin() + PartsPerRound, round.end());  // rounds were checked to hold at least that many
  _currentTask = std::move(round);
}

void RocketDataManager::NextRocket() {
  if (!_isValid) {
    engine::LogError("RocketDataManager::NextRocket: the rocket data is not valid");
    return;
  }
  _rocketShipIndex = _rocketShipIndex + 1 >= _rocketShipsCount ? 0 : _rocketShipIndex + 1;
}

const RocketModel& RocketDataManager::CurrentModel() const {
  if (_rocketShipIndex < 0 || _rocketShipsCount == 0) {
    // Static because a reference to it is returned and must outlive the call.
    static const RocketModel empty;
    engine::LogError("RocketDataManager::CurrentModel: no model chosen yet");
    return empty;
  }
  return _rocketShips[static_cast<size_t>(_rocketShipIndex % _rocketShipsCount)];
}

// Keeps the order of the current task, as Prefixes does, so equal indexes in the two lists belong
// to the same pair.
std::vector<std::string> RocketDataManager::Suffixes() const {
  std::vector<std::string> out;
  for (const SuffixPrefixPair& pair : _currentTask) out.push_back(pair.Suffix());
  return out;
}

std::vector<std::string> RocketDataManager::Prefixes() const {
  std::vector<std::string> out;
  for (const SuffixPrefixPair& pair : _currentTask) out.push_back(pair.Prefix());
  return out;
}

// Shuffles its own copy: the current task keeps its order, but indexes here no longer match those
// of Prefixes.
std::vector<std::string> RocketDataManager::GetShuffledSuffixes() const {
  std::vector<std::string> out = Suffixes();
  ListExtendedMethods::Shuffle(out);
  return out;
}

std::vector<std::string> RocketDataManager::GetShuffledPrefixes() const {
  std::vector<std::string> out = Prefixes();
  ListExtendedMethods::Shuffle(out);
  return out;
}

std::optional<RocketDataManager::TaskList> RocketDataManager::RoundsFromWords(
    const std::vector<std::string>& words, const std::vector<SuffixPrefixPair>& extraPairs) {
  // Zero words need their own test, since zero divides evenly. With three pairs to a round, 6
  // words pass and 7 are refused.
  if (words.empty() || words.size() % PartsPerRound != 0) {
    engine::LogError("RocketDataManager::RoundsFromWords: " + std::to_string(words.size()) +
                     " words do not make whole rounds of " + std::to_string(PartsPerRound));
    return std::nullopt;
  }
  // Must not change once the search begins, because the matches found are pointers into it.
  std::vector<SuffixPrefixPair> all;
  for (const auto& round : ListWords::RocketTaskList()) all.insert(all.end(), round.begin(), round.end());
  all.insert(all.end(), extraPairs.begin(), extraPairs.end());

  std::vector<SuffixPrefixPair> chosen;
  bool sound = true;
  for (size_t i = 0; i < words.size(); ++i) {
    const SuffixPrefixPair* found = nullptr;
    for (const SuffixPrefixPair& pair : all) {
      // The first match wins and built-in pairs come first, so an extra pair spelled like a
      // built-in one but split elsewhere is not chosen.
      if (Spelled(pair) == words[i]) {
        found = &pair;
        break;
      }
    }
    if (!found) {
      engine::LogError("RocketDataManager::RoundsFromWords: \"" + words[i] + "\" is not a rocket word");
      // The search goes on, so all unknown words are logged in one call.
      sound = false;
      continue;
    }
    chosen.push_back(*found);
  }
  if (!sound) return std::nullopt;
  TaskList rounds;
  // Every word has its pair by now, so the count is still a whole number of rounds and the last
  // slice ends exactly at the end. Six words in threes give slices 0 to 2 and 3 to 5, in the order
  // the words were given.
  for (size_t i = 0; i < chosen.size(); i += PartsPerRound)
    rounds.emplace_back(chosen.begin() + static_cast<std::ptrdiff_t>(i),
                        chosen.begin() + static_cast<std::ptrdiff_t>(i + PartsPerRound));
  return rounds;
}
