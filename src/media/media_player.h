#pragma once
// The game's player: voices and sound lines (MediaPlayerBase), plus sound effects in a cache of
// their own, completion callbacks, and the one looping background music track faded between a
// loud level (menus) and a quiet level (activities).
//
// Effects are stopped only by StopAllSoundEffects or StopSoundEffect, never by a voice play, and
// they ignore IsMuted. Completion callbacks are one-shot timers on the root object: they follow
// the clip's length, not the playback, so stopping the sound does not cancel them; only Clear does.
//
// The music is the audio system's streamed track (a long track decoded whole would cost megabytes;
// the fades need only its volume). It survives Clear.
//
// While a voice plays, the music and the looping effects duck: they fade to DuckedFraction of
// their own level (a delayed voice's fade ends as it starts) and come back once no voice plays or
// is about to, so that a word always stands clear of what plays beside it. The music's own level (BackgroundMusicVolume, the
// loud and quiet fades) is kept apart from the ducking, which scales it.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/music_player.h"
#include "engine/handle.h"
#include "media/media_player_base.h"
#include "timing/dispatcher_timer.h"
#include "timing/storyboard.h"

class OptionsProvider;

class MediaPlayer : public MediaPlayerBase {
 public:
  using Callback = std::function<void()>;

  static constexpr int IncorrectSoundsCount = 6;
  static constexpr float MaxBackgroundVolume = 0.6f;
  static constexpr float MinBackgroundVolume = 0.07f;
  static constexpr const char* BackroundMusicFullFileName = "Sounds/common/Background_Music";
  static constexpr float BackgroundFadeSeconds = 1.5f;
  // -12 dB: the music in the menus sits some 5 dB under a voice, a looping effect 8 dB.
  static constexpr float DuckedFraction = 0.25f;
  static constexpr float DuckSeconds = 0.15f;
  static constexpr float UnduckSeconds = 0.6f;
  // While a voice plays or waits, how often the player looks whether one still does.
  static constexpr int DuckCheckMilliseconds = 100;
  // Ducked, the music stays down through a pause this long before the next voice, so that a line
  // of voices does not pump.
  static constexpr float DuckHoldSeconds = 1.0f;

  // The options must outlive the player; without them the music counts as enabled.
  MediaPlayer(engine::SceneObject* root, OptionsProvider* options, std::string soundsPath = "Sounds/",
              std::string soundEffectsPath = "Sounds/SoundEffects/");
  ~MediaPlayer() override;

  // The effect cache.
  std::map<std::string, engine::Handle<engine::AudioSource>> NameSoundEffectMap;

  using MediaPlayerBase::DeferredSoundPlay;
  using MediaPlayerBase::PlaySound;
  using MediaPlayerBase::PlaySoundsLine;

  // ---- voices with a completion callback
  // onComplete runs the clip's length after the play (at the first fixed step for a silent clip).
  void PlaySound(const std::string& soundFileName, Callback onComplete, bool isStopAllSounds = true,
                 bool isLooped = false);
  // onComplete runs the clip's length after the delayed start.
  void DeferredSoundPlay(const std::string& soundFileName, int milliseconds, Callback onComplete,
                         bool isStopAllSounds = true);
  // onComplete runs when the last voice of the line ends.
  SoundsLine PlaySoundsLine(TimeSpan startTimeOffset, Callback onComplete, const std::vector<std::string>& sounds);
  // A lambda converts to a bool (through a function pointer) as readily as to a Callback: these
  // take it as it is, so that it never picks the base forms.
  template <std::invocable F>
  void PlaySound(const std::string& soundFileName, F&& onComplete, bool isStopAllSounds = true, bool isLooped = false) {
    PlaySound(soundFileName, Callback(std::forward<F>(onComplete)), isStopAllSounds, isLooped);
  }
  template <std::invocable F>
  void DeferredSoundPlay(const std::string& soundFileName, int milliseconds, F&& onComplete,
                         bool isStopAllSounds = true) {
    DeferredSoundPlay(soundFileName, milliseconds, Callback(std::forward<F>(onComplete)), isStopAllSounds);
  }

  // "Unsuccess/try_again_0" .. "_5", stopping the other voices.
  void PlayIncorrectSound();
  // prefixName + 1 .. incorrectSoundsCount, stopping the other voices; returns its duration.
  TimeSpan PlaySoundRandomly(const std::string& prefixName, int16_t incorrectSoundsCount);

  // ---- effects, named relative to "Sounds/SoundEffects/"
  engine::AudioSource* LoadSoundEffect(const std::string& soundFileName);
  engine::AudioSource* LoadSoundEffect(const std::shared_ptr<engine::AudioClip>& audioClip);
  // isStopAllSounds stops the voices; other effects go on.
  void PlaySoundEffect(const std::string& soundFileName, bool isStopAllSounds = true, bool isLooped = false);
  void PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& audioClip, bool isStopAllSounds = true,
                       bool isLooped = false);
  void StopSoundEffect(const std::string& soundFileName);
  void StopSoundEffect(const std::shared_ptr<engine::AudioClip>& audioClip);
  void StopAllSoundEffects();
  // Effects too.
  void SetSoundsVolume(float volume) override;

  // ---- background music
  bool EnableBackgroundMusic() const;
  // Stores the opposite setting; the caller starts or stops the music.
  void SwitchEnableBackgroundMusic();
  void PlayBackgroundMusicIfEnabled();
  void StopBackgroundMusic();
  void MakeBackgroundMusicLoud();
  void MakeBackgroundMusicQuiet();
  // Fades from the current volume; a fade already running stops where it is.
  void TuneBackroundVolumeTo(float targetValue, float durationSec);
  // The grown-ups' scale (0..1) of both music levels; a change is heard at once.
  float BackgroundMusicScale() const { return _musicScale; }
  void SetBackgroundMusicScale(float scale);
  bool IsBackgroundMusicPlaying() const;
  // The music's own level, before any ducking.
  float BackgroundMusicVolume() const;
  // The fraction the music and the looping effects are played at now: 1 when no voice plays.
  float DuckFraction() const { return _duck; }

  // Pending callbacks never run, effects are dropped, then the voices; the music plays on.
  void Clear() override;

  size_t PendingCallbackCount() const;

 protected:
  // Kept protected: the using-declarations above would otherwise make them public.
  void PlaySound(engine::AudioSource* audioSource) override { MediaPlayerBase::PlaySound(audioSource); }
  void DeferredSoundPlay(engine::AudioSource* audioSource, TimeSpan timeSpan, bool isStopAllSounds) override;
  void InnerPlay(engine::AudioSource* audioSource) override;

 private:
  void SetEnableBackgroundMusic(bool value);
  engine::MusicPlayer* BackgroundMusic() const;
  void StartCompletionTimer(TimeSpan interval, Callback onComplete);
  void DestroyTimers();
  // Whether a fade was running.
  bool StopFade();
  // The music at its level, times the grown-ups' scale, times the duck under a voice.
  void ApplyMusicVolume();

  // Ducking.
  void DuckForVoice();
  void WatchVoices();
  void CheckDucking();
  double Now() const;
  void FadeDuckTo(float target, float seconds);
  void ApplyDuck();
  bool AnyVoiceActive() const;
  void StopDucking();

  std::vector<engine::Handle<DispatcherTimer>> _dispatcherTimers;
  OptionsProvider* _options;
  // Whether the track loaded; the track itself is the audio system's music player.
  bool _backgroundMusic = false;
  engine::Handle<Storyboard> _backgroundFade;
  float _musicScale = 1.0f;
  // The level last asked for (loud or quiet), before the scale and the ducking.
  float _musicLevel = MaxBackgroundVolume;
  float _musicTarget = MaxBackgroundVolume;  // where a running fade is going
  float _duck = 1.0f;
  float _duckTarget = 1.0f;
  engine::Handle<Storyboard> _duckFade;
  engine::Handle<DispatcherTimer> _duckCheck;
  // Delayed voices and their planned starts in game time, until they have played.
  std::vector<std::pair<engine::Handle<engine::AudioSource>, double>> _plannedVoices;
  // The looping effects' own volumes while they are ducked, by name.
  std::map<std::string, float> _undimmedEffects;
  std::string _soundEffectsPath;
};
