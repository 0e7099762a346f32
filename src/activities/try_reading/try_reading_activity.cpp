/*
 * Adds the activity to the game as one entry holding its page type, its reward part, a function
 * that registers its component types, and its content. The content list is built at once from the
 * animal list, so an animal added there gets its images listed without a change here, while the
 * types wait until the stored function is called.
 */
#include "activities/try_reading/try_reading_activity.h"

#include <string>

#include "activities/common/activity_registry.h"
#include "activities/common/list_words.h"
#include "activities/try_reading/corners_manager.h"
#include "activities/try_reading/heads_layout.h"
#include "activities/try_reading/helmets_layout.h"
#include "activities/try_reading/try_reading_layout.h"
#include "activities/try_reading/try_reading_page.h"
#include "activities/try_reading/try_reading_tasks_manager.h"
#include "activities/try_reading/ui_corner_answer.h"
#include "engine/serialize/type_registry.h"

namespace {

void RegisterTryReadingTypes(engine::TypeRegistry& registry) {
  UICornerAnswer::RegisterType(registry);
  CornersManager::RegisterType(registry);
  TryReadingLayout::RegisterType(registry);
  HeadsLayout::RegisterType(registry);
  HelmetsLayout::RegisterType(registry);
  TryReadingPage::RegisterType(registry);
  // The page calls this again in InitPage, so it has to stay callable more than once.
  RegisterTryReadingTasksManagers();
}

ActivityContent TryReadingContent() {
  ActivityContent content;
  content.Effects = {"act2/skateboard"};  // the animal riding in and away
  // Every animal's head and captioned helmet for the corners, and its pictures on the skateboard.
  for (const SkateAnimal& animal : ListWords::Animals()) {
    content.Sprites.push_back({"try_reading", animal.GetHeadImageName()});
    content.Sprites.push_back({"try_reading", animal.GetHelmetCaptionImageName()});
    // Uses the folder constant that HelmetsLayout::ShowPicture puts before a name, so the path
    // listed here is the one loaded later.
    content.Pictures.push_back(std::string(HelmetsLayout::PathToAnimalsImages) + animal.GetOnSkateImageName());
    content.Pictures.push_back(std::string(HelmetsLayout::PathToAnimalsImages) + animal.GetInHelmetImageName());
  }
  return content;
}

}  // namespace

void RegisterTryReadingActivity(ActivityRegistry& activities) {
  activities.Add({.PageType = "TryReadingPage",
                  .RewardParts = {"2"},
                  .RegisterTypes = &RegisterTryReadingTypes,
                  .Content = TryReadingContent()});
}
