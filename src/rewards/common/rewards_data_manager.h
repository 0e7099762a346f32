#pragma once
// The rewards model: the toy catalogue, which parts of which toy are installed, the toy being
// built and the garage of finished toys. Everything it changes is written to the options store at
// once, as three strings:
//   RewardsAssembleInfo  [{"id":"car","assembleInfo":[{"id":"1","isInstalled":false},...]},...]
//                        every catalogue toy, in catalogue order (compact JSON, keys in this order)
//   Garage               {"ids":["car","train"]}  (compact JSON)
//   RewardInWorkshopID   the id of the toy being built as it is, or "" for none
//
// Toys are shared: Garage, CurrentReward and RewardInWorkshop point at catalogue objects.
// ResetAllRewards builds new ones; old references stay valid but no longer take part.
//
// Damaged data never blocks the rewards: a stored value that does not parse or has elements of
// the wrong shape keeps what is valid and is written again, the rest in its initial form;
// catalogue toys that cannot be used (a missing or mistyped key, an empty or repeated id, no
// parts, an outline size that is not positive) are logged and left out, and so is a part that
// repeats an earlier part's id.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rewards/common/reward_model.h"

class OptionsProvider;

class RewardsDataManager {
 public:
  static constexpr const char* RewardsDataFilename = "RewardsData";
  static constexpr const char* LocationJsonTag = "location";
  static constexpr const char* AssembleInfoJsonTag = "assembleInfo";

  // Reads a text resource by its path relative to the resources ("RewardsData"); nothing when it
  // is missing. Stands in for the resource loader's text loading.
  using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;
  // Reads <resourcesDir>/<path>.json.
  static TextLoader ResourcesTextLoader(std::string resourcesDir);

  // ---- the singleton
  // Created and loaded on first use from the bound store and loader.
  static RewardsDataManager& Instance();
  // Binds the store (which must outlive the model) and the catalogue loader; forgets a model
  // already created so that the next Instance() loads from these. Without a loader the catalogue
  // is read from the folder named by GAME_RESOURCES_DIR, else from "resources".
  static void Bind(OptionsProvider* options, TextLoader loader = nullptr);

  // A model loaded from this store and catalogue (what Instance() creates). Without a store the
  // state lives in memory only (logged once).
  RewardsDataManager(OptionsProvider* options, TextLoader loader);
  RewardsDataManager(const RewardsDataManager&) = delete;
  RewardsDataManager& operator=(const RewardsDataManager&) = delete;

  // ---- state
  const std::shared_ptr<RewardModel>& CurrentReward() const { return _currentReward; }
  // Selects the catalogue toy with that id as the toy being built and stores it; an id that is
  // not in the catalogue is logged and changes nothing.
  void SetCurrentRewardId(const std::string& id);
  // The toy the workshop shows; it still names a finished toy after it left CurrentReward.
  const std::shared_ptr<RewardModel>& RewardInWorkshop() const { return _rewardInWorkshop; }
  void SetRewardInWorkshop(std::shared_ptr<RewardModel> reward) { _rewardInWorkshop = std::move(reward); }
  // The catalogue, in data-file order.
  const std::vector<std::shared_ptr<RewardModel>>& RewardsToSelect() const { return _allRewards; }
  // Finished toys, in the order they were finished.
  const std::vector<std::shared_ptr<RewardModel>>& Garage() const { return _garage; }
  bool IsGarageEmpty() const { return _garage.empty(); }
  // Every catalogue toy is in the garage; never for an empty catalogue, which no garage can fill.
  bool IsGarageFull() const;

  // ---- operations
  // Installs the part on CurrentReward and stores the assembly.
  void AttachNewPart(const std::string& partId);
  // Installs the part on the catalogue toy with toy's id (the workshop's toy, which may have left
  // CurrentReward once finished, or be an object replaced by a reset) and stores the assembly;
  // false (logged) for no toy, a toy not in the catalogue or a part it lacks.
  bool AttachNewPartTo(const RewardModel* toy, const std::string& partId);
  // Position in the catalogue, -1 when there is no such toy.
  int SerialIndexOfReward(const std::string& id) const;
  // No toy is being built any more (stored).
  void RemoveRewardFromWorkshop();
  // Appends CurrentReward to the garage (unless it is there already) and stores the garage.
  void AddCurrentToyToGarage();
  // Takes every part off CurrentReward and stores the assembly.
  void ClearCurrentRewardsAssemble();
  // Back to the state of a first launch, with new toy objects.
  void ResetAllRewards();
  // Debugging aid: the garage holds every catalogue toy but the last one added.
  void MakeGarageAlmostFull();

 private:
  std::shared_ptr<RewardModel> FindReward(const std::string& id) const;

  void LoadRewardsData();
  void LoadAssembleInfo();
  void StoreAssembleInfo(bool initial);
  void LoadGarage();
  void StoreGarage();
  void LoadCurrentReward();
  void StoreCurrentReward();
  // A toy assembled but still stored as current (the game ended between the writes of a
  // hand-over) goes to the garage, so that the child can choose the next one.
  void FinishAssembledCurrentReward();

  enum class Stored { AssembleInfo, Garage, CurrentId };
  std::optional<std::string> Read(Stored value) const;
  void Write(Stored value, const std::string& text);

  int _rewardsCount = 0;
  std::vector<std::shared_ptr<RewardModel>> _allRewards;
  std::vector<std::shared_ptr<RewardModel>> _garage;
  std::shared_ptr<RewardModel> _currentReward;
  std::shared_ptr<RewardModel> _rewardInWorkshop;

  OptionsProvider* _options = nullptr;
  TextLoader _loader;
  // Stand-ins for the three stored strings when there is no store, by Stored.
  std::optional<std::string> _memory[3];
};
