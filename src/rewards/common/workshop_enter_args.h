#pragma once
// The workshop's navigation argument: which activity sent the child and whether a new part waits
// to be attached. Any other argument, or none, counts as a visit without a new part.
#include <any>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/navigation_control.h"
#include "app/page_base.h"
#include "engine/handle.h"

class RewardModel;

class WorkshopEnterArgs {
 public:
  // The activity page that handed over.
  engine::Handle<PageBase> Activity;
  bool NeedToBeAttached = false;
  // Left empty by the activities; the workshop fills it from the rewards model.
  std::shared_ptr<RewardModel> RewardInWorkshop;
  std::string NewPartId;

  static WorkshopEnterArgs From(const PageArgs& arg) {
    if (arg.type() != typeid(WorkshopEnterArgs)) return {};
    return std::any_cast<const WorkshopEnterArgs&>(arg);
  }
};
