#include "activities/magic_forest/magic_forest_activity.h"

#include <string>

#include "activities/common/activity_registry.h"
#include "media/sound_name.h"

namespace {
constexpr int IncorrectCount = 5;    // "act5/act5_intro_inc" 1..5
constexpr int PourCount = 3;         // "act5/act5_A" 1..3
constexpr int FindLetterCount = 2;   // "act5/act5_intro_L" 1..2

void AddNumbered(ActivityContent& content, std::string_view prefix, int count) {
  for (int i = 1; i <= count; ++i)
    content.Voices.push_back({std::string(prefix) + std::to_string(i), VoiceKind::Prompt, ""});
}
}  // namespace

// Not built yet: a coming-soon page stands for it in the game menu (its Activity names this page
// type), and gives its part.
void RegisterMagicForestActivity(ActivityRegistry& activities) {
  ActivityContent content;
  content.Effects = {
      "act5/forest_ambience",  // the magic forest's looping background
      "act5/pot_bubbles",      // a filled pot bubbling
      "act5/pot_pouring",      // a pot poured into the cauldron
  };
  AddNumbered(content, SoundName::MagicForestIncorrectPrefix, IncorrectCount);
  AddNumbered(content, SoundName::MagicForestPourBowlsPrefix, PourCount);
  AddNumbered(content, SoundName::MagicForestIntroL, FindLetterCount);
  activities.Add({.PageType = "MagicForestPage", .RewardParts = {"5"}, .Content = std::move(content)});
}
