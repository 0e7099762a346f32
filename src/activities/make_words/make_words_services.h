#pragma once
// What the make-words activity takes from the running application: the options store (the round
// and the level counter) and the media player. The application sets them once at start-up (tests
// set and reset them). Either may be unset: nothing is then stored and no sound plays.
class OptionsProvider;
class MediaPlayer;

struct MakeWordsServices {
  static inline OptionsProvider* Options = nullptr;
  static inline MediaPlayer* Media = nullptr;
};
