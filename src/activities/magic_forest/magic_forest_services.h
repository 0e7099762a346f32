#pragma once
// What the magic forest takes from the running application: the options store and the media
// player. The application sets them at start-up (tests set and reset them). Either may be unset:
// then nothing is stored and no sound plays.
class OptionsProvider;
class MediaPlayer;

struct MagicForestServices {
  static inline OptionsProvider* Options = nullptr;
  static inline MediaPlayer* Media = nullptr;
};
