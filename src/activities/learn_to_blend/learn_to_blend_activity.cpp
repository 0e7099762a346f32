#include "activities/learn_to_blend/learn_to_blend_activity.h"

#include "activities/common/activity_registry.h"

// Not built yet: a coming-soon page stands for it in the game menu (its Activity names this page
// type), and gives its part.
void RegisterLearnToBlendActivity(ActivityRegistry& activities) {
  ActivityContent content;
  content.Effects = {
      "act1/walk_cane",      // Gusto crossing slowly with his cane
      "act1/walk_sneakers",  // quicker steps in sneakers
      "act1/skateboard",     // the skateboard run
  };
  content.Voices = {{"act1/hint_tapOnGustoSilent", VoiceKind::Prompt, ""}};  // the whispered tap prompt
  activities.Add({.PageType = "LearnToBlendPage", .RewardParts = {"1"}, .Content = std::move(content)});
}
