#pragma once
// The splash screen: shown over everything at start, it waits TimeToShowSeconds (a timer in the
// fixed step), then fades out over TimeToDissolutionSeconds and destroys itself.
//
// StartHideEvent marks the start of the fade (the app counts as started then), FinishHideEvent
// its end; AnimationTick carries each opacity (a float) of the fade.
#include <any>

#include "engine/component.h"
#include "engine/event.h"
#include "timing/time_span.h"

class SplashScreenPageBase : public engine::Component {
 public:
  const char* TypeName() const override { return "SplashScreenPageBase"; }

  float TimeToShowSeconds = 3.5f;
  float TimeToDissolutionSeconds = 0.3f;
  engine::Event<const std::any&> AnimationTick;
  engine::Event<> StartHideEvent;
  engine::Event<> FinishHideEvent;

  // Schedules the fade-out.
  virtual void StartHide();
  virtual void StartHide(TimeSpan timeToShow);

 protected:
  virtual void OnStartHideEvent() { StartHideEvent.Raise(); }
  virtual void OnFinishHideEvent() { FinishHideEvent.Raise(); }
  // Destroys the splash screen's object.
  virtual void FinalizeSpalsh();

 private:
  void BeginDissolution();
};
