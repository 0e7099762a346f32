#include "app/splash_screen_page_base.h"

#include <memory>

#include "engine/scene.h"
#include "timing/dispatcher_timer.h"
#include "timing/double_animation.h"
#include "timing/storyboard.h"

void SplashScreenPageBase::StartHide() {
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromSeconds(TimeToShowSeconds);
  engine::Handle<SplashScreenPageBase> self(this);
  timer->Tick += [self](engine::Component* sender) {
    if (engine::Scene* scene = sender->GetScene()) scene->Destroy(sender);
    if (self) self->BeginDissolution();
  };
  timer->Begin();
}

void SplashScreenPageBase::StartHide(TimeSpan timeToShow) {
  TimeToShowSeconds = static_cast<float>(timeToShow.TotalSeconds());
  StartHide();
}

void SplashScreenPageBase::BeginDissolution() {
  engine::Handle<SplashScreenPageBase> self(this);
  auto fade = std::make_shared<DoubleAnimation>();
  fade->From = 1.0f;
  fade->To = 0.0f;
  fade->Duration = TimeSpan::FromSeconds(TimeToDissolutionSeconds);
  fade->Tick += [self](float value) {
    if (self) self->AnimationTick.Raise(std::any(value));
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(fade);
  OnStartHideEvent();
  board->Begin();
  board->Completed += [self](engine::Component*) {
    if (!self) return;
    self->OnFinishHideEvent();
    if (self) self->FinalizeSpalsh();
  };
}

void SplashScreenPageBase::FinalizeSpalsh() {
  if (engine::Scene* scene = GetScene()) scene->Destroy(Owner());
}
