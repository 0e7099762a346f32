#include "activities/rocket/rocket_activity.h"

#include "activities/common/activity_registry.h"
#include "activities/rocket/draggable_letter.h"
#include "activities/rocket/ignition.h"
#include "activities/rocket/rocket.h"
#include "activities/rocket/rocket_page.h"
#include "activities/rocket/rocket_part.h"
#include "activities/rocket/rocket_services.h"
#include "activities/rocket/rocket_tasks_manager.h"
#include "activities/rocket/time_bar.h"
#include "activities/rocket/touch_box_relative_size.h"
#include "engine/serialize/type_registry.h"

namespace {

void RegisterRocketTypes(engine::TypeRegistry& registry) {
  TimeBar::RegisterType(registry);
  Ignition::RegisterType(registry);
  RocketPart::RegisterType(registry);
  DraggableLetter::RegisterType(registry);
  TouchBoxRelativeSize::RegisterType(registry);
  Rocket::RegisterType(registry);
  RocketPage::RegisterType(registry);
  RegisterRocketTasksManagers();
}

ActivityContent RocketContent() {
  ActivityContent content;
  content.Voices = {{RocketPage::NewRocketVoice, VoiceKind::Prompt, ""}};  // the prompt of a round after the first
  content.Effects = {
      "act6/engine_start",    // the rocket's engine lighting
      "act6/engine_working",  // the engine running, looped
      "act6/assemble_part",   // a part clicking onto the rocket
      "act6/launch",          // blast off
      "act6/crash",           // the rocket crumbling when time runs out
      "act6/timer_stop",      // the countdown stopped in time
  };
  // The countdown block, one colour per timer state.
  for (const char* name : {"timerBlockGray", "timerBlockGreen", "timerBlockOrange", "timerBlockRed"})
    content.Sprites.push_back({"rocket", name});
  return content;
}

void SetRocketServices(const ActivityServices& services) {
  RocketServices::Options = services.Options;
  RocketServices::Media = services.Media;
  RocketServices::ResourcesFolder = services.ResourcesFolder;
}

}  // namespace

void RegisterRocketActivity(ActivityRegistry& activities) {
  activities.Add({.PageType = "RocketPage",
                  .RewardParts = {"6"},
                  .RegisterTypes = &RegisterRocketTypes,
                  .Content = RocketContent(),
                  .SetServices = &SetRocketServices});
}
