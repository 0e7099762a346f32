/*
 * Publishes the timing components and the easing enum to the field registry, pairing each text
 * name with a member. Plain members are bound directly, while Interval goes through a getter and
 * setter pair because a TimeSpan is exchanged as a number.
 */
#include "timing/timing_types.h"

#include "engine/serialize/type_registry.h"
#include "timing/dispatcher_timer.h"
#include "timing/easing_function_base.h"
#include "timing/storyboard.h"

void RegisterTimingTypes(engine::TypeRegistry& r) {
  r.RegisterEnum<EasingMode>("EasingMode", {{"EaseIn", EasingMode::EaseIn},
                                            {"EaseOut", EasingMode::EaseOut},
                                            {"EaseInOut", EasingMode::EaseInOut},
                                            {"EaseOutIn", EasingMode::EaseOutIn}});
  // Interval is written in seconds.
  r.RegisterComponent<DispatcherTimer>("DispatcherTimer")
      .Field("IntervalMilliseconds", &DispatcherTimer::IntervalMilliseconds)
      .Field("Interval", [](const DispatcherTimer& t) { return t.Interval.TotalSeconds(); },
             [](DispatcherTimer& t, double seconds) { t.Interval = TimeSpan::FromSeconds(seconds); })
      .Field("IsEnabled", &DispatcherTimer::IsEnabled)
      .Field("IsLooped", &DispatcherTimer::IsLooped)
      .Field("StopOnDisable", &DispatcherTimer::StopOnDisable)
      .Field("DestroyOnDisable", &DispatcherTimer::DestroyOnDisable);
  // Children and Completed are not registered here, so animations and handlers are attached in
  // code before Begin.
  r.RegisterComponent<Storyboard>("Storyboard").Field("IsDestroyOnStop", &Storyboard::IsDestroyOnStop);
}
