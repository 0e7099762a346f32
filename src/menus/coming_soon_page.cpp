#include "menus/coming_soon_page.h"

#include "app/application.h"
#include "engine/log.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"

void ComingSoonPage::SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) {
  auto manager = std::dynamic_pointer_cast<RewardablePageTasksManager>(tasksManager);
  if (!manager) {
    engine::LogError("ComingSoonPage::SetTasksManager: not a rewardable tasks manager");
    return;
  }
  _tasksManager = std::move(manager);
}

void ComingSoonPage::OnNavigatedToCompleted() {
  RewardablePageBase::OnNavigatedToCompleted();
  if (auto& player = Application::MediaPlayer) player->PlaySound(SoundName::ComingSoon);
}

void ComingSoonPage::OnNavigatedFrom() {
  RewardablePageBase::OnNavigatedFrom();
  if (auto& player = Application::MediaPlayer) player->StopSound(SoundName::ComingSoon);
}

void ComingSoonPage::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<ComingSoonPage, RewardablePageBase>("ComingSoonPage").Field("Activity", &ComingSoonPage::Activity);
}
