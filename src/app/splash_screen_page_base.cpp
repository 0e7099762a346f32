/*
 * Takes the splash screen from waiting to removal through a chain of callbacks: the timer's tick
 * starts the fade, and the storyboard's completion announces the end and destroys the object.
 * Opacity leaves only through AnimationTick, so a derived class or listener has to apply it. Call
 * StartHide once, as each call adds a timer and so a fade of its own.
 */
#include "app/splash_screen_page_base.h"

#include <memory>

#include "engine/scene.h"
#include "timing/dispatcher_timer.h"
#include "timing/double_animation.h"
#include "timing/storyboard.h"

void SplashScreenPageBase::StartHide() {
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromSeconds(TimeToShowSeconds);
  Connect(timer->Tick, [this](engine::Component* sender) {
    // One tick is enough: the timer goes, so that it cannot start a second fade.
    if (engine::Scene* scene = sender->GetScene()) scene->Destroy(sender);
    BeginDissolution();
  });
  timer->Begin();
}

void SplashScreenPageBase::StartHide(TimeSpan timeToShow) {
  TimeToShowSeconds = static_cast<float>(timeToShow.TotalSeconds());
  StartHide();
}

void SplashScreenPageBase::BeginDissolution() {
  auto fade = std::make_shared<DoubleAnimation>();
  fade->From = 1.0f;
  fade->To = 0.0f;
  fade->Duration = TimeSpan::FromSeconds(TimeToDissolutionSeconds);
  // The value is wrapped as a float, and listeners must cast to exactly that type.
  Connect(fade->Tick, [this](float value) { AnimationTick.Raise(std::any(value)); });
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(fade);
  // Raised before the board begins, so listeners know of the start before the first opacity
  // reaches them.
  OnStartHideEvent();
  board->Begin();
  Connect(board->Completed, [this](engine::Component*) {
    // A listener of the finish may take this page down with it.
    const engine::Handle<SplashScreenPageBase> self(this);
    OnFinishHideEvent();
    if (self) FinalizeSpalsh();
  });
}

void SplashScreenPageBase::FinalizeSpalsh() {
  if (engine::Scene* scene = GetScene()) scene->Destroy(Owner());
}
