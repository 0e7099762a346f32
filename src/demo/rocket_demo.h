#pragma once
// Stands in for the rocket page in the demo scene: plays rounds from the rocket data on the rocket
// and letter tiles it is given. Right tiles complete their part, others slide back; a built rocket
// launches, a crashed one is rebuilt after 3.5 s.
#include <memory>
#include <vector>

#include "activities/rocket/draggable_letter.h"
#include "activities/rocket/rocket.h"
#include "activities/rocket/rocket_data_manager.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class TypeRegistry;
}

class RocketDemo : public engine::Component {
 public:
  const char* TypeName() const override { return "RocketDemo"; }
  static void RegisterType(engine::TypeRegistry& registry);

  engine::Handle<::Rocket> Rocket;
  std::vector<engine::Handle<DraggableLetter>> Letters;
  // Rocket models to skip before the first round (0: the first model).
  int FirstModel = 0;

 protected:
  void OnStart() override;

 private:
  void StartRound(bool newRound);
  void LetterReleased(DraggableLetter& letter);

  std::unique_ptr<RocketDataManager> _data;
};
