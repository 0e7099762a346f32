#pragma once
// What the baseball activity takes from the running application: the options store and the media
// player. The application sets them once at start-up (tests set and reset them). Either may be
// unset: the level count is then neither read nor stored, and nothing sounds.
class OptionsProvider;
class MediaPlayer;

struct BaseballServices {
  static inline OptionsProvider* Options = nullptr;
  static inline MediaPlayer* Media = nullptr;
};
