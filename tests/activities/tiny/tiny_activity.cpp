/*
 * Registers a page under the name "TinyPage" together with its content, reward part and services.
 * On creation the page turns the name in its TasksManager field into a manager object, so that
 * name must be registered first.
 */
#include "tiny_activity.h"

#include "activities/common/activity_registry.h"
#include "engine/log.h"
#include "engine/serialize/type_registry.h"

void TinyPage::SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) {
  _tasksManager = std::dynamic_pointer_cast<RewardablePageTasksManager>(tasksManager);
  // A null pointer or another kind of manager ends up as null here, and GetRoundCount then answers
  // 0.
  if (!_tasksManager) engine::LogError("TinyPage: not a rewardable tasks manager");
}

void TinyPage::OnCreate() {
  RewardablePageBase::OnCreate();
  SetTasksManager(TasksManagerBase::Create(TasksManager));
}

ActivityServices& TinyPage::Services() {
  // SetServices assigns into this one object, so references handed out earlier see the new
  // services.
  static ActivityServices services;
  return services;
}

void RegisterTinyActivity(ActivityRegistry& activities) {
  ActivityContent content;
  content.Voices = {{"tiny/tiny_intro", VoiceKind::Prompt, ""}};
  content.Effects = {"tiny/tiny_tap"};
  content.Sprites = {{"tiny", "tiny_button"}};
  content.Pictures = {"Images/_Tiny/background"};
  activities.Add({.PageType = "TinyPage",
                  .RewardParts = {"2"},
                  .RegisterTypes =
                      [](engine::TypeRegistry& types) {
                        types.RegisterComponent<TinyPage, RewardablePageBase>("TinyPage")
                            .Field("TasksManager", &TinyPage::TasksManager);
                        // Uses the same constant as the field's default, which lets Create in
                        // OnCreate find it.
                        TasksManagerBase::Register(TinyTasksManager::Name,
                                                   [] { return std::make_shared<TinyTasksManager>(); });
                      },
                  .Content = std::move(content),
                  .SetServices = [](const ActivityServices& services) { TinyPage::Services() = services; }});
}
