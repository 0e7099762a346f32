#include "activities/make_words/make_words_activity.h"

#include "activities/common/activity_registry.h"

// Not built yet: a coming-soon page stands for it in the game menu (its Activity names this page
// type), and gives its part.
void RegisterMakeWordsActivity(ActivityRegistry& activities) {
  activities.Add({.PageType = "MakeWordsPage", .RewardParts = {"3"}});
}
