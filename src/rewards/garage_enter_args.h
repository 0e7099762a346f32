#pragma once
// The garage's navigation argument: why the garage is entered. Any other argument, or none,
// counts as WatchMode with no toy.
#include <any>
#include <string>
#include <typeinfo>

#include "app/navigation_control.h"

class GarageEnterArgs {
 public:
  enum class GarageEnterMode : int { WatchMode = 0, NewToyAppearingMode = 1, GustoPresentMode = 2 };

  GarageEnterMode EnterMode = GarageEnterMode::WatchMode;
  // The new toy's id in NewToyAppearingMode.
  std::string ToyData;

  // The argument of a visit, with the defaults for anything that is not a GarageEnterArgs.
  static GarageEnterArgs From(const PageArgs& arg) {
    if (arg.type() != typeid(GarageEnterArgs)) return {};
    return std::any_cast<const GarageEnterArgs&>(arg);
  }
};
