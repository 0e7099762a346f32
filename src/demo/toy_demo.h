#pragma once
// Stands in for the workshop page in the toy demo scene: shows a catalogue toy with its first
// parts on and offers the next one to drag; once it is in place the toy is redrawn whole.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "rewards/reward.h"

namespace engine {
class TypeRegistry;
}

class ToyDemo : public engine::Component {
 public:
  const char* TypeName() const override { return "ToyDemo"; }
  static void RegisterType(engine::TypeRegistry& registry);

  engine::Handle<Reward> RewardView;
  std::string ToyId = "1";
  // Parts on the toy before the offer, in the toy's part order; the next one is offered.
  int InstalledParts = 3;

 protected:
  void OnStart() override;
};
