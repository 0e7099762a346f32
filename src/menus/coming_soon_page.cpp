/*
 * Runs a page that says one line and then points the way back. Arriving starts a single routine
 * that plays the voice with Gusto talking, waits for its completion, then shows a hand moving to
 * the back button several times. Leaving stops the routine, the hand and the voice. The routine's
 * id is the shared state: zero means that none is running.
 */
#include "menus/coming_soon_page.h"

#include "app/application.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/routine_waits.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "timing/time_span.h"
#include "ui_kit/tap_hand_hint.h"

// A null or unsuitable manager is logged and the one already set is kept.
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
  // A repeated arrival must not leave two routines driving the same hand and animator.
  StopSaying();
  _sayRoutine = StartRoutine(SayAndPoint());
}

void ComingSoonPage::OnNavigatedFrom() {
  RewardablePageBase::OnNavigatedFrom();
  // The routine goes first, so it cannot resume and show the hand once the voice is stopped.
  StopSaying();
  if (auto& player = Application::MediaPlayer) player->StopSound(SoundName::ComingSoon);
}

void ComingSoonPage::StopSaying() {
  if (_sayRoutine != 0) StopRoutine(_sayRoutine);
  _sayRoutine = 0;
  if (::TapHandHint* hand = TapHandHint.Get()) hand->Stop();
  SetGusto(false, false);
}

void ComingSoonPage::SetGusto(bool talking, bool pointing) {
  engine::Animator* animator = GustoAnimator.Get();
  if (!animator) return;
  animator->SetBool(TalkingParameter, talking);
  animator->SetBool(PointingParameter, pointing);
}

engine::Routine ComingSoonPage::SayAndPoint() {
  // The player's completion follows the clip's length on game time, so Gusto's mouth stops with
  // the line in a headless run as in a window.
  if (MediaPlayer* player = Application::MediaPlayer.get()) {
    engine::Signal said;
    SetGusto(true, false);
    player->PlaySound(SoundName::ComingSoon, said.Callback());
    co_await said.Wait();
  }
  SetGusto(false, true);
  for (int shown = 0; shown < HintShows; ++shown) {
    // The wait comes before each showing but the first, so the first follows the voice directly.
    if (shown > 0) co_await engine::WaitSeconds(HintRepeatSeconds);
    ShowBackHint();
  }
  // Forgets the finished routine, so StopSaying does not stop an id that has ended.
  _sayRoutine = 0;
}

void ComingSoonPage::ShowBackHint() {
  ::TapHandHint* hand = TapHandHint.Get();
  engine::SceneObject* back = BackButton.Get();
  if (!hand || !back) {
    engine::LogWarning("ComingSoonPage: no hand or no back button; the way back is not shown");
    return;
  }
  const glm::vec3 world = back->Position();
  const glm::vec2 to(world.x, world.y);
  // The hand starts HintOffset away from the button on both axes and ends on it.
  hand->Init(to + glm::vec2(HintOffset, -HintOffset), to, TimeSpan::FromSeconds(HintMoveSeconds), false);
  hand->Play();
}

void ComingSoonPage::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<ComingSoonPage, RewardablePageBase>("ComingSoonPage")
      .Field("Activity", &ComingSoonPage::Activity)
      .Field("GustoAnimator", &ComingSoonPage::GustoAnimator)
      .Field("BackButton", &ComingSoonPage::BackButton)
      .Field("TapHandHint", &ComingSoonPage::TapHandHint);
}
