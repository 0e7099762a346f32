#pragma once
// What the learn-to-blend objects take from the running application: the options store and the
// media player. The application sets them once at start-up (tests set and reset them). Either may
// be unset: nothing is then stored or played.
class OptionsProvider;
class MediaPlayer;

struct LearnToBlendServices {
  static inline OptionsProvider* Options = nullptr;
  static inline MediaPlayer* Media = nullptr;
};
