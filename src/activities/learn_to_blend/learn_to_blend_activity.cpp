/*
 * Describes the learn-to-blend activity to the game's registry as one record: its page type, the
 * media it needs and two callbacks. One callback registers the component types and tasks managers,
 * the other hands over the options and the media player. The page and the plane later read those
 * two from LearnToBlendServices.
 */
#include "activities/learn_to_blend/learn_to_blend_activity.h"

#include "activities/common/activity_registry.h"
#include "activities/learn_to_blend/airplane.h"
#include "activities/learn_to_blend/learn_to_blend_page.h"
#include "activities/learn_to_blend/learn_to_blend_services.h"
#include "activities/learn_to_blend/learn_to_blend_tasks_manager.h"
#include "activities/learn_to_blend/letter.h"
#include "activities/learn_to_blend/playable_component.h"
#include "activities/learn_to_blend/turtle.h"
#include "engine/serialize/type_registry.h"

namespace {

// The scene's components are created by registered type name, and its page names its tasks manager
// too, so both kinds of registration are done together.
void RegisterLearnToBlendTypes(engine::TypeRegistry& registry) {
  PlayableComponent::RegisterType(registry);
  Letter::RegisterType(registry);
  Turtle::RegisterType(registry);
  Airplane::RegisterType(registry);
  LearnToBlendPage::RegisterType(registry);
  RegisterLearnToBlendTasksManagers();
}

// These are plain shared pointers that may be null; the page and the plane check them before each
// use.
void SetLearnToBlendServices(const ActivityServices& services) {
  LearnToBlendServices::Options = services.Options;
  LearnToBlendServices::Media = services.Media;
}

ActivityContent LearnToBlendContent() {
  ActivityContent content;
  // The paths must match the names used by the scene and the code. Word pictures are not listed:
  // the plane builds their paths from the current word.
  content.Effects = {
      "act1/walk_cane",      // Gusto crossing slowly with his cane
      "act1/walk_sneakers",  // quicker steps in sneakers
      "act1/skateboard",     // the skateboard run
  };
  content.Voices = {{"act1/hint_tapOnGustoSilent", VoiceKind::Prompt, ""}};  // the whispered tap prompt
  content.Pictures = {
      "Images/Backgrounds/learn_to_blend",   // the bridge over the river
      "Images/LearnToBlend/cane",            // Gusto's props, one mode each
      "Images/LearnToBlend/sneaker_left",
      "Images/LearnToBlend/sneaker_right",
      "Images/LearnToBlend/skateboard",
      "Images/LearnToBlend/plane",           // the plane with the picture frame
  };
  return content;
}

}  // namespace

// The callbacks are stored as function pointers and run later by the registry's user, while the
// content list is built right here.
void RegisterLearnToBlendActivity(ActivityRegistry& activities) {
  activities.Add({.PageType = "LearnToBlendPage",
                  .RewardParts = {"1"},
                  .RegisterTypes = &RegisterLearnToBlendTypes,
                  .Content = LearnToBlendContent(),
                  .SetServices = &SetLearnToBlendServices});
}
