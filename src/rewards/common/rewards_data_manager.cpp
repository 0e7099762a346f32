/*
 * Reads the toy catalogue and keeps the player's progress with it: which parts are installed,
 * which toys are in the garage and which toy is being built. The toys in _allRewards are the
 * shared objects that the garage and the current toy point to, so the catalogue has to load first
 * and stored ids are resolved through FindReward. Progress is stored as three texts that pass
 * through Read and Write, to the options store or, without one, to memory. Each change is written
 * at once, and a damaged record is replaced by what could be kept of it.
 */
#include "rewards/common/rewards_data_manager.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/framework_services.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "storage/options_provider.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* IdJsonTag = "id";
constexpr const char* NameJsonTag = "name";
constexpr const char* ContourSizeJsonTag = "contourSize";
constexpr const char* PiecesJsonTag = "pieces";
constexpr const char* ImageJsonTag = "image";
constexpr const char* DepthJsonTag = "depth";
constexpr const char* IsInstalledJsonTag = "isInstalled";
constexpr const char* IdsJsonTag = "ids";

const char* const ClassName = "RewardsDataManager";

void Fault(const std::string& text) { engine::LogError(std::string(ClassName) + ": " + text); }

// The stored values are written compact, keys in insertion order; text that is not valid UTF-8
// (never produced by the catalogue reader) is replaced rather than thrown on.
std::string Compact(const ordered_json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// A member of an object; null when j is not an object or lacks it.
const json* Member(const json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  // The pointer leads into j itself, so it holds only as long as the document lives unchanged.
  return it == j.end() ? nullptr : &*it;
}

// Why a catalogue value cannot be used; empty when it can.
using Problem = std::string;

// The output is written only on success; on a problem the caller's value stays as it was.
Problem ReadString(const json& obj, const char* key, std::string* out) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::string("missing \"") + key + "\"";
  if (!it->is_string()) return std::string("\"") + key + "\" is not a string";
  *out = it->get<std::string>();
  return {};
}

// [x, y] of finite numbers, read as double and kept as float.
Problem ReadPair(const json& obj, const char* key, glm::vec2* out) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::string("missing \"") + key + "\"";
  // The size is checked before the elements are indexed, so a shorter array is reported and not
  // read past its end.
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return std::string("\"") + key + "\" is not an array of two numbers";
  const glm::vec2 value(static_cast<float>((*it)[0].get<double>()), static_cast<float>((*it)[1].get<double>()));
  // Tested after the narrowing: 1e39 is finite as a double but becomes infinite as an IEEE float.
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) return std::string("\"") + key + "\" is out of range";
  *out = value;
  return {};
}

// Rounded to the nearest integer, halves to even (the default rounding mode).
Problem ReadDepth(const json& obj, int* out) {
  auto it = obj.find(DepthJsonTag);
  if (it == obj.end()) return "missing \"depth\"";
  if (!it->is_number()) return "\"depth\" is not a number";
  // A depth of 2.5 becomes 2, and 3.5 becomes 4.
  const double rounded = std::nearbyint(it->get<double>());
  // The range has to be tested before the cast, since converting a double that does not fit an int
  // is undefined. Written as a negated condition, the test refuses NaN too.
  if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
    return "\"depth\" is out of range";
  *out = static_cast<int>(rounded);
  return {};
}

// One toy of the catalogue, or the reason it cannot be used. A part repeating an earlier part's
// id is left out (with a log line): it could never be installed, so the toy could never be
// assembled.
std::shared_ptr<RewardModel> ReadToy(const json& element, size_t index, Problem* problem) {
  if (!element.is_object()) {
    *problem = "not an object";
    return nullptr;
  }
  std::string id, name;
  glm::vec2 contourSize(0.0f);
  // The reason is stored for the caller and tested in one step: an empty text means the read
  // succeeded.
  if (!(*problem = ReadString(element, IdJsonTag, &id)).empty()) return nullptr;
  // An empty id is stored as "no toy being built": such a toy would be lost at the next launch.
  if (id.empty()) {
    *problem = "\"id\" is empty";
    return nullptr;
  }
  if (!(*problem = ReadString(element, NameJsonTag, &name)).empty()) return nullptr;
  if (!(*problem = ReadPair(element, ContourSizeJsonTag, &contourSize)).empty()) return nullptr;
  // Part positions are divided by it when the toy is drawn.
  if (!(contourSize.x > 0.0f && contourSize.y > 0.0f)) {
    *problem = "\"contourSize\" is not positive";
    return nullptr;
  }
  auto pieces = element.find(PiecesJsonTag);
  if (pieces == element.end() || !pieces->is_array()) {
    *problem = "\"pieces\" is missing or not an array";
    return nullptr;
  }
  if (pieces->empty()) {
    // It would count as assembled as soon as it was chosen.
    *problem = "no pieces";
    return nullptr;
  }
  auto toy = std::make_shared<RewardModel>(id, name, contourSize);
  // Holds the ids accepted so far, so the first of several equal ids is the one kept.
  std::set<std::string> partIds;
  for (size_t i = 0; i < pieces->size(); ++i) {
    const json& piece = (*pieces)[i];
    std::string partId, image;
    int depth = 0;
    glm::vec2 location(0.0f);
    Problem partProblem;
    // Each read runs only while no problem has been found, so the first one is reported and find
    // is not tried on a piece that is no object. One unusable piece rejects the whole toy, while a
    // repeated id below costs only that piece.
    if (!piece.is_object()) partProblem = "not an object";
    if (partProblem.empty()) partProblem = ReadString(piece, IdJsonTag, &partId);
    if (partProblem.empty()) partProblem = ReadString(piece, ImageJsonTag, &image);
    if (partProblem.empty()) partProblem = ReadDepth(piece, &depth);
    if (partProblem.empty()) partProblem = ReadPair(piece, RewardsDataManager::LocationJsonTag, &location);
    if (!partProblem.empty()) {
      *problem = "piece " + std::to_string(i) + ": " + partProblem;
      return nullptr;
    }
    if (!partIds.insert(partId).second) {
      Fault("catalogue toy " + std::to_string(index) + " (\"" + id + "\"): piece " + std::to_string(i) +
            " repeats the part id \"" + partId + "\"; left out");
      continue;
    }
    toy->AddPartInfo(partId, image, depth, location);
  }
  return toy;
}

}  // namespace

// ---- the singleton

RewardsDataManager& RewardsDataManager::Instance() {
  FrameworkServices& s = FrameworkServices::Instance();
  // The manager is built on the first call, from whatever Bind left in the services; later calls
  // return the same one.
  if (!s.Rewards) {
    TextLoader loader = s.RewardsLoader;
    if (!loader) {
      // An unset variable and an empty one both lead to the folder "resources", relative to the
      // working directory.
      const char* dir = std::getenv("GAME_RESOURCES_DIR");
      loader = ResourcesTextLoader(dir && *dir ? dir : "resources");
    }
    s.Rewards = std::make_unique<RewardsDataManager>(s.RewardsOptions, std::move(loader));
  }
  return *s.Rewards;
}

void RewardsDataManager::Bind(OptionsProvider* options, TextLoader loader) {
  FrameworkServices& s = FrameworkServices::Instance();
  // The old manager goes at once and the next Instance call builds one from the new settings.
  // References obtained from Instance before this no longer hold.
  s.Rewards.reset();
  s.RewardsOptions = options;
  s.RewardsLoader = std::move(loader);
}

RewardsDataManager::TextLoader RewardsDataManager::ResourcesTextLoader(std::string resourcesDir) {
  // The function owns its copy of the directory, because it outlives this call. With "resources"
  // and the path "a/b" it reads "resources/a/b.json".
  return [dir = std::move(resourcesDir)](const std::string& path) -> std::optional<std::string> {
    const std::string file = dir + "/" + path + ".json";
    auto text = engine::Resources::ReadFile(file);
    if (!text) Fault("cannot open " + file + ": " + SDL_GetError());
    return text;
  };
}

// ---- creation and loading

RewardsDataManager::RewardsDataManager(OptionsProvider* options, TextLoader loader)
    : _options(options), _loader(std::move(loader)) {
  if (!_options) Fault("no options store; the rewards state is kept in memory only");
  // The order matters. The other three loads look their toys up in the catalogue, and the last
  // step needs the installed parts, the garage and the current toy all in place.
  LoadRewardsData();
  LoadAssembleInfo();
  LoadGarage();
  LoadCurrentReward();
  FinishAssembledCurrentReward();
  // Taken after the finishing step, so a toy that has just been moved to the garage does not
  // appear here.
  _rewardInWorkshop = _currentReward;
}

void RewardsDataManager::LoadRewardsData() {
  // The models are created anew with no parts installed. A toy object held elsewhere from before
  // stays alive but is no longer the catalogue's.
  _allRewards.clear();
  _rewardsCount = 0;
  std::optional<std::string> text = _loader ? _loader(RewardsDataFilename) : std::nullopt;
  if (!text) {
    Fault(std::string("the catalogue \"") + RewardsDataFilename + "\" could not be read; there are no toys");
    return;
  }
  // With exceptions turned off, malformed text comes back as a discarded value, which is tested
  // next.
  const json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    Fault(std::string("the catalogue \"") + RewardsDataFilename + "\" is not a JSON array; there are no toys");
    return;
  }
  for (size_t i = 0; i < doc.size(); ++i) {
    Problem problem;
    std::shared_ptr<RewardModel> toy = ReadToy(doc[i], i, &problem);
    if (!toy) {
      Fault("catalogue toy " + std::to_string(i) + " left out: " + problem);
      continue;
    }
    // The search covers only the toys accepted so far, so the first toy with an id stays and later
    // ones are left out.
    if (FindReward(toy->Id())) {
      Fault("catalogue toy " + std::to_string(i) + " left out: it repeats the toy id \"" + toy->Id() + "\"");
      continue;
    }
    _allRewards.push_back(std::move(toy));
  }
  // The toys in use: the garage must be able to hold them all.
  _rewardsCount = static_cast<int>(_allRewards.size());
  if (_allRewards.empty()) Fault(std::string("the catalogue \"") + RewardsDataFilename + "\" has no usable toys");
}

void RewardsDataManager::LoadAssembleInfo() {
  std::optional<std::string> text = Read(Stored::AssembleInfo);
  if (!text || text->empty()) {
    // On a first launch the default record is written and read back, so it takes the same path
    // through the parser as a stored one.
    StoreAssembleInfo(true);
    text = Read(Stored::AssembleInfo);
  }
  bool damaged = false;
  // If there is still no text, the empty string fails to parse and the record counts as damaged.
  const json doc = json::parse(text.value_or(""), nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    Fault("the stored RewardsAssembleInfo is not a JSON array; written again with no parts installed");
    damaged = true;
  } else {
    // Misshapen elements are counted and skipped one by one, so a single bad entry does not cost
    // the player the rest.
    size_t badElements = 0;
    for (const json& entry : doc) {
      const json* id = Member(entry, IdJsonTag);
      const json* info = Member(entry, AssembleInfoJsonTag);
      if (!id || !id->is_string() || !info || !info->is_array()) {
        ++badElements;
        continue;
      }
      std::shared_ptr<RewardModel> toy = FindReward(id->get<std::string>());
      if (!toy) {
        // Left as stored: a later catalogue may have it again.
        Fault("the stored RewardsAssembleInfo names the toy \"" + id->get<std::string>() +
              "\", which the catalogue has not; left out");
        continue;
      }
      // A part id that the toy does not have is ignored by InstallPartWithId and is not counted as
      // bad.
      for (const json& part : *info) {
        const json* partId = Member(part, IdJsonTag);
        const json* installed = Member(part, IsInstalledJsonTag);
        if (!partId || !partId->is_string() || !installed || !installed->is_boolean()) {
          ++badElements;
          continue;
        }
        // Parts are only ever installed here, never removed.
        if (installed->get<bool>()) toy->InstallPartWithId(partId->get<std::string>());
      }
    }
    if (badElements > 0) {
      Fault("the stored RewardsAssembleInfo has " + std::to_string(badElements) +
            " elements of the wrong shape; kept the valid ones and wrote it again");
      damaged = true;
    }
  }
  // Written only after the valid entries were applied, so the new record contains the parts that
  // were recovered.
  if (damaged) StoreAssembleInfo(false);
  engine::Log("Assemble data loaded: " + std::to_string(_allRewards.size()));
}

// The record is built from the catalogue, listing each toy with all its parts in catalogue order.
// With initial true the parts are written as not installed, whatever the models say, and the
// models themselves are not changed.
void RewardsDataManager::StoreAssembleInfo(bool initial) {
  ordered_json toys = ordered_json::array();
  for (const auto& toy : _allRewards) {
    ordered_json parts = ordered_json::array();
    for (const RewardPart& part : toy->Parts()) {
      ordered_json p = ordered_json::object();
      p[IdJsonTag] = part.Id();
      p[IsInstalledJsonTag] = !initial && part.IsInstalled();
      parts.push_back(std::move(p));
    }
    ordered_json t = ordered_json::object();
    t[IdJsonTag] = toy->Id();
    t[AssembleInfoJsonTag] = std::move(parts);
    toys.push_back(std::move(t));
  }
  Write(Stored::AssembleInfo, Compact(toys));
}

void RewardsDataManager::LoadGarage() {
  std::optional<std::string> text = Read(Stored::Garage);
  // A missing or empty record is created as an empty garage first, then read like any other.
  if (!text || text->empty()) {
    _garage.clear();
    StoreGarage();
    text = Read(Stored::Garage);
  }
  _garage.clear();
  bool damaged = false;
  const json doc = json::parse(text.value_or(""), nullptr, false);
  // The result points into doc, which therefore has to stay in scope for the loop below.
  const json* ids = doc.is_discarded() ? nullptr : Member(doc, IdsJsonTag);
  if (!ids || !ids->is_array()) {
    Fault("the stored Garage is not an object with an \"ids\" array; written again empty");
    damaged = true;
  } else {
    size_t badElements = 0;
    for (const json& id : *ids) {
      if (!id.is_string()) {
        ++badElements;
        continue;
      }
      std::shared_ptr<RewardModel> toy = FindReward(id.get<std::string>());
      if (!toy) {
        // Left as stored: a later catalogue may have it again.
        Fault("the stored Garage names the toy \"" + id.get<std::string>() + "\", which the catalogue has not; left out");
        continue;
      }
      // A repeated toy would let the garage count as full too early.
      if (std::find(_garage.begin(), _garage.end(), toy) != _garage.end()) {
        // Counting a repeat as bad gets the record written again without it.
        ++badElements;
        continue;
      }
      _garage.push_back(std::move(toy));
    }
    if (badElements > 0) {
      Fault("the stored Garage has " + std::to_string(badElements) +
            " ids that are not strings or repeat; kept the valid ones and wrote it again");
      damaged = true;
    }
  }
  // A list that could not be read leaves the garage empty, and that is what is stored in this
  // case.
  if (damaged) StoreGarage();
  engine::Log("Loaded garage data. Toys count = " + std::to_string(_garage.size()));
}

// With toys a and b in the garage the text is {"ids":["a","b"]}; an empty garage gives {"ids":[]}.
void RewardsDataManager::StoreGarage() {
  ordered_json ids = ordered_json::array();
  for (const auto& toy : _garage) ids.push_back(toy->Id());
  ordered_json garage = ordered_json::object();
  garage[IdsJsonTag] = std::move(ids);
  Write(Stored::Garage, Compact(garage));
}

void RewardsDataManager::LoadCurrentReward() {
  std::optional<std::string> id = Read(Stored::CurrentId);
  // An empty id means that no toy is being built. An id the catalogue lacks gives the same state
  // but is logged, and the stored text is not changed here.
  _currentReward = id && !id->empty() ? FindReward(*id) : nullptr;
  if (id && !id->empty() && !_currentReward) {
    Fault("the stored toy being built, \"" + *id + "\", is not in the catalogue; none is being built");
  }
}

void RewardsDataManager::StoreCurrentReward() { Write(Stored::CurrentId, _currentReward ? _currentReward->Id() : ""); }

// Covers a stored state in which the last part was installed but the toy had not yet left the
// workshop.
void RewardsDataManager::FinishAssembledCurrentReward() {
  if (!_currentReward || !_currentReward->Assembled()) return;
  Fault("the toy \"" + _currentReward->Id() + "\" is assembled but still being built; moved to the garage");
  // The garage step reads _currentReward, so it has to come before the removal that clears it.
  AddCurrentToyToGarage();
  RemoveRewardFromWorkshop();
}

// ---- state

bool RewardsDataManager::IsGarageFull() const {
  // Without the first condition an empty catalogue would count as a full garage, since 0 >= 0.
  return _rewardsCount > 0 && static_cast<int>(_garage.size()) >= _rewardsCount;
}

void RewardsDataManager::SetCurrentRewardId(const std::string& id) {
  std::shared_ptr<RewardModel> toy = FindReward(id);
  // An unknown id changes nothing: the toy being built before stays current.
  if (!toy) {
    Fault("SetCurrentRewardId: no toy with id \"" + id + "\" in the catalogue");
    return;
  }
  _currentReward = std::move(toy);
  StoreCurrentReward();
}

void RewardsDataManager::AttachNewPart(const std::string& partId) {
  if (!_currentReward) {
    Fault("AttachNewPart: Current reward is null");
    return;
  }
  // An id the toy does not have installs nothing, and the unchanged state is written again.
  _currentReward->InstallPartWithId(partId);
  StoreAssembleInfo(false);
}

bool RewardsDataManager::AttachNewPartTo(const RewardModel* toy, const std::string& partId) {
  if (!toy) {
    Fault("AttachNewPartTo: no toy");
    return false;
  }
  // The caller's object may date from before a catalogue reload. The part has to be installed on
  // the catalogue's own object of that id, because StoreAssembleInfo writes from those.
  const std::shared_ptr<RewardModel> catalogueToy = FindReward(toy->Id());
  if (!catalogueToy) {
    Fault("AttachNewPartTo: no toy " + toy->Id() + " in the catalogue");
    return false;
  }
  bool hasPart = false;
  // InstallPartWithId gives no sign when the part is missing, so its presence is checked
  // beforehand to return an honest result.
  for (const RewardPart& part : catalogueToy->Parts()) hasPart = hasPart || part.Id() == partId;
  if (!hasPart) {
    Fault("AttachNewPartTo: toy " + toy->Id() + " has no part " + partId);
    return false;
  }
  catalogueToy->InstallPartWithId(partId);
  StoreAssembleInfo(false);
  return true;
}

// The index is the toy's place among the usable toys, counted from 0. Toys left out while reading
// take no number, so it can be lower than the position in the data file.
int RewardsDataManager::SerialIndexOfReward(const std::string& id) const {
  for (size_t i = 0; i < _allRewards.size(); ++i)
    if (_allRewards[i]->Id() == id) return static_cast<int>(i);
  return -1;
}

void RewardsDataManager::RemoveRewardFromWorkshop() {
  // Only the current toy is cleared; _rewardInWorkshop keeps its value, and the toy's parts stay
  // installed.
  _currentReward = nullptr;
  StoreCurrentReward();
}

void RewardsDataManager::AddCurrentToyToGarage() {
  if (!_currentReward) {
    engine::LogError("AddCurrentToyToGarage: Current reward is null");
    return;
  }
  // A toy already in the garage is not added again, and nothing is written.
  for (const auto& toy : _garage)
    if (toy->Id() == _currentReward->Id()) return;
  _garage.push_back(_currentReward);
  StoreGarage();
  // Reading the record back rebuilds the garage from the stored text, with the same checks as at
  // start-up.
  LoadGarage();
}

void RewardsDataManager::ClearCurrentRewardsAssemble() {
  // The parts are removed from the current toy only; the record is written even when there is
  // none.
  if (_currentReward) _currentReward->RemoveAllInstalledParts();
  StoreAssembleInfo(false);
}

void RewardsDataManager::ResetAllRewards() {
  // Reloading gives fresh models without installed parts. The initial record must then be stored
  // before LoadAssembleInfo, or the old progress would be applied to them again.
  LoadRewardsData();
  StoreAssembleInfo(true);
  LoadAssembleInfo();
  _garage.clear();
  StoreGarage();
  LoadGarage();
  LoadCurrentReward();
  // Whatever toy the stored id had brought back is dropped, and the empty id replaces it in the
  // store.
  _currentReward = nullptr;
  StoreCurrentReward();
  _rewardInWorkshop = nullptr;
}

void RewardsDataManager::MakeGarageAlmostFull() {
  // Adds the toys still missing, in catalogue order, and then takes the last entry away. With toys
  // a to e and only c in the garage, the list becomes c, a, b, d, e and ends as c, a, b, d: four
  // of five, so not full. If the garage was full already, it loses its last toy.
  for (const auto& toy : _allRewards)
    if (std::find(_garage.begin(), _garage.end(), toy) == _garage.end()) _garage.push_back(toy);
  if (!_garage.empty()) _garage.pop_back();
  StoreGarage();
  LoadGarage();
}

// ---- helpers

std::shared_ptr<RewardModel> RewardsDataManager::FindReward(const std::string& id) const {
  // Returns the shared catalogue object and not a copy, so parts installed through the result show
  // up wherever the toy is used.
  for (const auto& toy : _allRewards)
    if (toy->Id() == id) return toy;
  return nullptr;
}

std::optional<std::string> RewardsDataManager::Read(Stored value) const {
  // Without an options store each value has its own slot, indexed by the enumerator. Write fills
  // the same slot, so progress lasts as long as this manager does.
  if (!_options) return _memory[static_cast<int>(value)];
  switch (value) {
    case Stored::AssembleInfo: return _options->RewardsAssembleInfo();
    case Stored::Garage: return _options->RewardsGarageList();
    case Stored::CurrentId: return _options->RewardInWorkshopId();
  }
  return std::nullopt;
}

void RewardsDataManager::Write(Stored value, const std::string& text) {
  if (!_options) {
    _memory[static_cast<int>(value)] = text;
    return;
  }
  // Each value has its own setter here and a matching getter in Read; a new stored value needs a
  // case in both.
  switch (value) {
    case Stored::AssembleInfo: _options->SetRewardsAssembleInfo(text); break;
    case Stored::Garage: _options->SetRewardsGarageList(text); break;
    case Stored::CurrentId: _options->SetRewardInWorkshopId(text); break;
  }
}
