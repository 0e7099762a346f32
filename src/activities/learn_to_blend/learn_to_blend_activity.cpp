#include "activities/learn_to_blend/learn_to_blend_activity.h"

#include "activities/common/activity_registry.h"
#include "activities/learn_to_blend/learn_to_blend_services.h"
#include "activities/learn_to_blend/letter.h"
#include "activities/learn_to_blend/playable_component.h"
#include "engine/serialize/type_registry.h"

namespace {

void RegisterTypes(engine::TypeRegistry& registry) {
  PlayableComponent::RegisterType(registry);
  Letter::RegisterType(registry);
}

void SetServices(const ActivityServices& services) {
  LearnToBlendServices::Options = services.Options;
  LearnToBlendServices::Media = services.Media;
}

}  // namespace

// The page is not built yet: a coming-soon page stands for it in the game menu (its Activity names
// this page type), and gives its part. The letter tile is built and shared.
void RegisterLearnToBlendActivity(ActivityRegistry& activities) {
  ActivityContent content;
  content.Effects = {
      "act1/walk_cane",      // Gusto crossing slowly with his cane
      "act1/walk_sneakers",  // quicker steps in sneakers
      "act1/skateboard",     // the skateboard run
  };
  content.Voices = {{"act1/hint_tapOnGustoSilent", VoiceKind::Prompt, ""}};  // the whispered tap prompt
  activities.Add({.PageType = "LearnToBlendPage",
                  .RewardParts = {"1"},
                  .RegisterTypes = &RegisterTypes,
                  .Content = std::move(content),
                  .SetServices = &SetServices});
}
