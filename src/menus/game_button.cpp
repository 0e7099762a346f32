/*
 * Ties one menu button to its activity page and keeps its checkmark in step with the toy being
 * built. OnCreate adds the navigation component and aims it at the page ResolveTargetPage finds.
 * DrawCheckmark asks GetPieceId whether the activity still has a part to give, and that lookup
 * goes by the name from ActivityType. A checkmark that turns from hidden to shown is handed to a
 * one-shot timer, which pulses it and plays its sound.
 */
#include "menus/game_button.h"

#include <memory>

#include "activities/common/rewardable_page_base.h"
#include "app/entry_point_base.h"
#include "app/page_base.h"
#include "app/ui_button_navigation_base.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "rewards/common/rewards_and_activities_relations.h"
#include "rewards/common/rewards_data_manager.h"
#include "timing/dispatcher_timer.h"
#include "timing/easing_functions.h"
#include "timing/storyboard.h"
#include "timing/vector3_animation.h"

void GameButton::OnCreate() {
  engine::Component::OnCreate();
  _sprite = Owner()->GetComponent<engine::UiSprite>();
  if (_sprite) _sourceName = _sprite->SpriteName();
  auto* navigation = Owner()->AddComponent<UIButtonNavigateTo>();
  if (PageBase* target = ResolveTargetPage()) navigation->TargetPanel = target->Owner();
  else engine::LogError("GameButton: no target page on " + Owner()->Name());
  _navigation = navigation;
}

PageBase* GameButton::ResolveTargetPage() {
  // A direct reference wins over the name. A page found by name is stored in TargetPage, so later
  // calls return here without searching the entry point's pages again.
  if (TargetPage || TargetPageName.empty()) return TargetPage.Get();
  EntryPointBase* entry = EntryPointBase::Current.Get();
  if (!entry) return nullptr;
  for (const auto& page : entry->AllPages()) {
    if (!page || page->Owner()->Name() != TargetPageName) continue;
    if (auto* target = dynamic_cast<PageBase*>(page.Get())) TargetPage = target;
    break;
  }
  return TargetPage.Get();
}

// Reads TargetPage as it stands and does not search by name, so a page known only by
// TargetPageName counts once ResolveTargetPage has stored it.
std::string GameButton::ActivityType() const {
  if (!Activity.empty()) return Activity;
  if (auto* activity = dynamic_cast<const RewardablePageBase*>(TargetPage.Get())) return activity->ActivityType();
  return TargetPage ? TargetPage->TypeName() : std::string();
}

std::string GameButton::GetPieceId() const {
  const auto& current = RewardsDataManager::Instance().CurrentReward();
  if (!current) return "-1";
  auto pieces = RewardsAndActivitiesRelations::GetPieceIdByActivity(ActivityType());
  if (!pieces) return "-1";
  // Ids are tried in table order: if the first of three is installed and the second is not, the
  // second is returned.
  for (const std::string& id : *pieces)
    if (!current->PartAlreadyInstalled(id)) return id;
  return "-1";
}

void GameButton::DrawCheckmark() {
  engine::SceneObject* checkmark = Checkmark.Get();
  if (!checkmark) {
    engine::LogError("GameButton: no checkmark on " + Owner()->Name());
    return;
  }
  // Read before SetActive changes it, since only the step from hidden to shown is celebrated.
  const bool wasShown = checkmark->ActiveSelf();
  const auto& current = RewardsDataManager::Instance().CurrentReward();
  if (!current) {
    checkmark->SetActive(false);
    return;
  }
  if (auto* sprite = checkmark->GetComponent<engine::UiSprite>()) sprite->SetSpriteName("checkmark" + current->Id());
  // With no toy already handled above, "-1" here means that the activity's parts are all installed
  // or that the table has no entry for it.
  const bool show = GetPieceId() == "-1";
  checkmark->SetActive(show);
  if (show && !wasShown) CelebrateCheckmarkOnNextTick();
}

void GameButton::CelebrateCheckmarkOnNextTick() {
  // A zero-interval timer: the checkmark has been laid out by the time it pulses.
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan();
  engine::Handle<GameButton> self(this);
  engine::Handle<DispatcherTimer> timerHandle(timer);
  timer->Tick += [self, timerHandle](engine::Component*) {
    if (self && self->Checkmark) {
      engine::SceneObject* checkmark = self->Checkmark.Get();
      AnimateZoomInZoomOut(checkmark);
      if (auto* sound = checkmark->GetComponent<engine::AudioSource>()) sound->Play();
    }
    // Outside the check above, so the timer is removed after its first tick even when the button
    // or checkmark is gone.
    if (DispatcherTimer* t = timerHandle.Get())
      if (engine::Scene* scene = t->GetScene()) scene->Destroy(t);
  };
  timer->Begin();
}

void GameButton::AnimateZoomInZoomOut(engine::SceneObject* objectToAnimate) {
  if (!objectToAnimate) return;
  auto pulse = std::make_shared<Vector3Animation>();
  pulse->From = glm::vec3(1.0f);
  pulse->To = glm::vec3(1.4f);
  pulse->AutoReverse = true;
  pulse->Duration = TimeSpan::FromMilliseconds(500);
  pulse->SetEasingFunction(std::make_shared<QuarticEase>());
  engine::Handle<engine::SceneObject> target(objectToAnimate);
  pulse->Tick += [target](const glm::vec3& v) {
    if (target) target->SetLocalScale(v);
  };
  auto* board = objectToAnimate->AddComponent<Storyboard>();
  board->Children.push_back(pulse);
  board->Begin();
}
