#pragma once
// What a rewardable tasks manager reads and changes on its page (the activity page base
// implements it), including the two facts of the rewards model it decides by, so the managers
// need neither the page classes nor the rewards model.
#include <string>

class IRewardablePage {
 public:
  virtual ~IRewardablePage() = default;

  virtual bool HasProgressBar() const = 0;
  // ---- the rewards model
  virtual bool HasCurrentReward() const = 0;
  // The identifier of the toy in the workshop; empty when there is none.
  virtual std::string RewardInWorkshopId() const = 0;

  // ---- page state
  // PieceId = GetPieceId(); returns it ("-1": nothing to give).
  virtual std::string RefreshPieceId() = 0;
  // AreadyGotRemindersCount.
  virtual int RemindersCount() const = 0;
  virtual void SetRemindersCount(int count) = 0;
  // _lastModelInWorkshop, by the toy's identifier; empty for none.
  virtual std::string LastModelInWorkshopId() const = 0;
  virtual void SetLastModelInWorkshopId(const std::string& rewardId) = 0;

  virtual void ShowAchievement() = 0;
};
