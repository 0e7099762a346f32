/*
 * Adds the baseball exercise to the game's activities with a single Add call. The entry carries
 * the page's type name, its reward part, the sprites the page switches by name, and two callbacks:
 * one registers the scene types and tasks managers, the other copies the shared services into
 * BaseballServices, where the batter and the page read them.
 */
#include "activities/baseball/baseball_activity.h"

#include "activities/baseball/ball_2d.h"
#include "activities/baseball/balls_generator.h"
#include "activities/baseball/baseball_gusto.h"
#include "activities/baseball/baseball_gusto_arms.h"
#include "activities/baseball/baseball_page.h"
#include "activities/baseball/baseball_services.h"
#include "activities/baseball/baseball_tasks_manager.h"
#include "activities/common/activity_registry.h"
#include "engine/serialize/type_registry.h"

namespace {

void RegisterBaseballTypes(engine::TypeRegistry& registry) {
  Ball2D::RegisterType(registry);
  BallsGenerator::RegisterType(registry);
  BaseballGustoArms::RegisterType(registry);
  BaseballGusto::RegisterType(registry);
  BaseballPage::RegisterType(registry);
  // BaseballPage::InitPage makes this call too, so it has to stay harmless when repeated.
  RegisterBaseballTasksManagers();
}

ActivityContent BaseballContent() {
  ActivityContent content;
  // The repeat button's two faces, switched as the request is said.
  for (const char* name : {BaseballPage::RepeatActiveSprite, BaseballPage::RepeatInactiveSprite})
    content.Sprites.push_back({"baseball", name});
  return content;
}

void SetBaseballServices(const ActivityServices& services) {
  BaseballServices::Options = services.Options;
  BaseballServices::Media = services.Media;
}

}  // namespace

void RegisterBaseballActivity(ActivityRegistry& activities) {
  activities.Add({.PageType = "BaseballPage",
                  .RewardParts = {"4"},
                  .RegisterTypes = &RegisterBaseballTypes,
                  .Content = BaseballContent(),
                  .SetServices = &SetBaseballServices});
}
