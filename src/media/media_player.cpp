/*
 * Adds timed callbacks, sound effects, background music and ducking on top of the voice playback
 * of MediaPlayerBase. Voices reach this class through the overridden InnerPlay and
 * DeferredSoundPlay, which start the ducking; a looping timer then calls CheckDucking until no
 * voice plays or waits. Two independent fades, one for the music level and one for the duck, write
 * their values into fields, and ApplyMusicVolume multiplies those into one volume. Timers and
 * fades live as components on the root object and capture this player, so the destructor has to
 * stop them.
 */
#include "media/media_player.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "media/sound_name.h"
#include "storage/options_provider.h"
#include "timing/double_animation.h"

MediaPlayer::MediaPlayer(engine::SceneObject* root, OptionsProvider* options, std::string soundsPath,
                         std::string soundEffectsPath)
    : MediaPlayerBase(root, std::move(soundsPath)), _options(options), _soundEffectsPath(std::move(soundEffectsPath)) {
  if (!_options) engine::LogError("MediaPlayer: no options; the background music counts as enabled");
  engine::MusicPlayer* music = BackgroundMusic();
  if (!music) {
    engine::LogError("MediaPlayer: no audio system; there is no background music");
    return;
  }
  _backgroundMusic = music->Load(BackroundMusicFullFileName);
  // Scale and duck are both 1 at this point, so the bare level equals what ApplyMusicVolume would
  // set.
  music->SetVolume(_musicLevel);
}

MediaPlayer::~MediaPlayer() {
  // They hold callbacks into this player.
  DestroyTimers();
  StopFade();
  StopDucking();
}

engine::MusicPlayer* MediaPlayer::BackgroundMusic() const {
  engine::AudioSystem* audio = Audio();
  return audio ? &audio->Music() : nullptr;
}

// ---- completion callbacks

void MediaPlayer::StartCompletionTimer(TimeSpan interval, Callback onComplete) {
  // Without a callback there is nothing to wait for, so no timer is made.
  if (!onComplete) return;
  engine::SceneObject* root = _root.Get();
  if (!root) {
    engine::LogError("MediaPlayer: no root object for a completion timer; the callback never runs");
    return;
  }
  auto* timer = root->AddComponent<DispatcherTimer>();
  const engine::Handle<DispatcherTimer> handle(timer);
  _dispatcherTimers.push_back(handle);
  timer->Interval = interval;
  timer->Tick += [this, handle, onComplete = std::move(onComplete)](engine::Component*) {
    const Callback done = onComplete;  // the timer and this closure go with it
    if (DispatcherTimer* self = handle.Get()) {
      // Removes this timer from the list and, in the same pass, entries whose timer is already
      // gone.
      std::erase_if(_dispatcherTimers, [self](const engine::Handle<DispatcherTimer>& h) { return !h || h == self; });
      if (engine::Scene* scene = self->GetScene()) scene->Destroy(self);
    }
    // Runs last, when the list no longer holds this timer, so a callback may start another sound
    // or call Clear. It uses the local copy because the closure may no longer exist.
    done();
  };
  timer->Begin();
}

// Drops the pending callbacks without running them; used by Clear and the destructor.
void MediaPlayer::DestroyTimers() {
  for (auto& handle : _dispatcherTimers) {
    DispatcherTimer* timer = handle.Get();
    if (!timer) continue;
    if (engine::Scene* scene = timer->GetScene()) scene->Destroy(timer);
  }
  _dispatcherTimers.clear();
}

size_t MediaPlayer::PendingCallbackCount() const {
  size_t count = 0;
  for (const auto& handle : _dispatcherTimers)
    if (handle) ++count;
  return count;
}

void MediaPlayer::PlaySound(const std::string& soundFileName, Callback onComplete, bool isStopAllSounds,
                            bool isLooped) {
  MediaPlayerBase::PlaySound(soundFileName, isStopAllSounds, isLooped);
  // The timer starts even when the player is muted, so game flow that waits for the callback goes
  // on. For a looped voice it fires once, after one length of the clip.
  StartCompletionTimer(GetSoundDuration(soundFileName), std::move(onComplete));
}

void MediaPlayer::DeferredSoundPlay(const std::string& soundFileName, int milliseconds, Callback onComplete,
                                    bool isStopAllSounds) {
  MediaPlayerBase::DeferredSoundPlay(soundFileName, milliseconds, isStopAllSounds);
  // A 1200 ms clip delayed by 500 ms calls back after 1700 ms.
  StartCompletionTimer(GetSoundDuration(soundFileName) + TimeSpan::FromMilliseconds(milliseconds),
                       std::move(onComplete));
}

MediaPlayerBase::SoundsLine MediaPlayer::PlaySoundsLine(TimeSpan startTimeOffset, Callback onComplete,
                                                        const std::vector<std::string>& sounds) {
  TimeSpan voices;
  // Asking for a duration also loads the voice, so the line played below finds its clips already
  // cached.
  for (const std::string& name : sounds) voices = voices + GetSoundDuration(name);
  // Whole milliseconds, with the line's own pause between the voices; an empty line gives minus
  // one pause, which the timer runs out at its first step.
  const auto pauses = static_cast<int64_t>(sounds.size()) - 1;
  // There is one pause fewer than there are voices. Voices of 400, 600 and 500 ms with a start
  // offset of 200 ms give 1700 ms plus two pauses.
  const int64_t milliseconds = static_cast<int64_t>(voices.TotalMilliseconds()) +
                               static_cast<int64_t>(startTimeOffset.TotalMilliseconds()) +
                               static_cast<int64_t>(OffsetTime.TotalMilliseconds()) * pauses;
  StartCompletionTimer(TimeSpan::FromMilliseconds(static_cast<double>(milliseconds)), std::move(onComplete));
  return MediaPlayerBase::PlaySoundsLine(startTimeOffset, sounds);
}

// ---- random voices

void MediaPlayer::PlayIncorrectSound() {
  const int index = engine::Random::Range(0, IncorrectSoundsCount);
  PlaySound(std::string(SoundName::IncorrectSoundPrefix) + std::to_string(index), true);
}

TimeSpan MediaPlayer::PlaySoundRandomly(const std::string& prefixName, int16_t incorrectSoundsCount) {
  // The upper bound of Range is exclusive, hence the + 1: a count of 4 picks 1, 2, 3 or 4.
  const std::string name = prefixName + std::to_string(engine::Random::Range(1, incorrectSoundsCount + 1));
  PlaySound(name, true);
  return GetSoundDuration(name);
}

// ---- effects

engine::AudioSource* MediaPlayer::LoadSoundEffect(const std::string& soundFileName) {
  // A cached source with a loaded clip is returned untouched, with the volume and loop flag it has
  // now. One whose clip failed to load goes through the loading below again and keeps its source.
  engine::AudioSource* cached = Cached(NameSoundEffectMap, soundFileName);
  if (HasLoadedClip(cached)) return cached;
  const std::string path = _soundEffectsPath + soundFileName;
  // Once per name: a missing effect is retried at every play.
  if (!cached) engine::Log("MediaPlayer.LoadSoundEffect: " + path);
  auto clip = LoadAudioClip(path);
  if (!clip) return nullptr;
  engine::AudioSource* source = CacheInto(NameSoundEffectMap, clip, soundFileName);
  if (source) TuneAudioSource(source, 1.0f, false, false, 0.0f);
  return source;
}

engine::AudioSource* MediaPlayer::LoadSoundEffect(const std::shared_ptr<engine::AudioClip>& audioClip) {
  if (!audioClip) {
    engine::LogError("MediaPlayer.LoadSoundEffect: no clip given");
    return nullptr;
  }
  // Clips are cached under their own name, so a loaded clip already stored under that name is used
  // in place of the one passed in.
  if (engine::AudioSource* cached = Cached(NameSoundEffectMap, audioClip->Name()); HasLoadedClip(cached))
    return cached;
  engine::AudioSource* source = CacheInto(NameSoundEffectMap, audioClip, audioClip->Name());
  if (source) TuneAudioSource(source, 1.0f, false, false, 0.0f);
  return source;
}

void MediaPlayer::PlaySoundEffect(const std::string& soundFileName, bool isStopAllSounds, bool isLooped) {
  engine::AudioSource* source = LoadSoundEffect(soundFileName);
  if (!source) return;
  // Comes after the load, so that an effect without a source does not silence the voices.
  if (isStopAllSounds) StopAllSounds();
  source->SetLoop(isLooped);
  source->Play();
  // A loop started while a voice is ducking the rest must come in quiet at once. Play has to come
  // first, because ApplyDuck picks up only loops that are already playing.
  if (isLooped && _duck < 1.0f) ApplyDuck();
}

void MediaPlayer::PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& audioClip, bool isStopAllSounds,
                                  bool isLooped) {
  engine::AudioSource* source = LoadSoundEffect(audioClip);
  if (!source) return;
  if (isStopAllSounds) StopAllSounds();
  source->SetLoop(isLooped);
  source->Play();
  if (isLooped && _duck < 1.0f) ApplyDuck();
}

void MediaPlayer::StopSoundEffect(const std::string& soundFileName) {
  if (engine::AudioSource* source = Cached(NameSoundEffectMap, soundFileName)) source->Stop();
}

void MediaPlayer::StopSoundEffect(const std::shared_ptr<engine::AudioClip>& audioClip) {
  if (audioClip) StopSoundEffect(audioClip->Name());
}

void MediaPlayer::StopAllSoundEffects() {
  for (auto& [name, handle] : NameSoundEffectMap)
    if (engine::AudioSource* source = handle.Get()) source->Stop();
}

// ---- background music

bool MediaPlayer::EnableBackgroundMusic() const { return _options ? _options->EnableBackgroundMusic() : true; }

void MediaPlayer::SetEnableBackgroundMusic(bool value) {
  if (!_options) {
    engine::LogError("MediaPlayer.SwitchEnableBackgroundMusic: no options to store the setting in");
    return;
  }
  _options->SetEnableBackgroundMusic(value);
}

// With no options the setting reads as enabled and cannot be stored, so the switch only logs an
// error.
void MediaPlayer::SwitchEnableBackgroundMusic() { SetEnableBackgroundMusic(!EnableBackgroundMusic()); }

void MediaPlayer::PlayBackgroundMusicIfEnabled() {
  engine::MusicPlayer* music = BackgroundMusic();
  // Music that is already playing is left alone, so a repeated call does not restart the track.
  if (!_backgroundMusic || !music || !EnableBackgroundMusic() || music->IsPlaying()) return;
  music->Play(true);
}

void MediaPlayer::StopBackgroundMusic() {
  if (engine::MusicPlayer* music = BackgroundMusic()) music->Stop();
}

bool MediaPlayer::IsBackgroundMusicPlaying() const {
  engine::MusicPlayer* music = BackgroundMusic();
  return music && music->IsPlaying();
}

// The level asked for, scaled by the grown-ups' setting; a duck under a voice is not counted.
float MediaPlayer::BackgroundMusicVolume() const { return BackgroundMusic() ? _musicLevel * _musicScale : 0.0f; }

// Three separate factors make the volume heard: level 0.6, scale 0.5 and duck 0.25 give 0.075.
// Keeping them apart lets a fade, the setting and the ducking change at the same time without
// overwriting each other.
void MediaPlayer::ApplyMusicVolume() {
  if (engine::MusicPlayer* music = BackgroundMusic()) music->SetVolume(_musicLevel * _musicScale * _duck);
}

void MediaPlayer::MakeBackgroundMusicLoud() { TuneBackroundVolumeTo(MaxBackgroundVolume, BackgroundFadeSeconds); }

void MediaPlayer::MakeBackgroundMusicQuiet() { TuneBackroundVolumeTo(MinBackgroundVolume, BackgroundFadeSeconds); }

void MediaPlayer::SetBackgroundMusicScale(float scale) {
  // Values outside the range are pulled in: 1.4 counts as 1.
  _musicScale = std::clamp(scale, 0.0f, 1.0f);
  // A slider is followed live: no fade behind the finger, the level it was going to is heard now.
  if (StopFade()) _musicLevel = _musicTarget;
  ApplyMusicVolume();
}

void MediaPlayer::SetSoundsVolume(float volume) {
  // Has to run first: it clamps the value and stores it in _soundsVolume, which the loops below
  // read.
  MediaPlayerBase::SetSoundsVolume(volume);
  for (auto& [name, source] : NameSoundEffectMap)
    if (engine::AudioSource* s = source.Get()) s->SetVolume(_soundsVolume);
  // A loop ducked under a voice stays ducked, and comes back to the new volume.
  for (auto& [name, own] : _undimmedEffects) own = _soundsVolume;
  // The first loop has just set every effect to full volume, so the ducked ones are lowered again
  // here.
  if (_duck < 1.0f) ApplyDuck();
}

bool MediaPlayer::StopFade() {
  Storyboard* fade = _backgroundFade.Get();
  if (fade) fade->Stop();
  _backgroundFade.Reset();
  return fade != nullptr;
}

void MediaPlayer::TuneBackroundVolumeTo(float targetValue, float durationSec) {
  // Stopped before the level check: a fade to quiet started this frame has not moved the volume
  // yet, and a fade back to loud must still end loud.
  const bool interrupted = StopFade();
  // Recorded even when there is no music or root, and read by SetBackgroundMusicScale when it cuts
  // a fade short.
  _musicTarget = targetValue;
  engine::MusicPlayer* music = BackgroundMusic();
  engine::SceneObject* root = _root.Get();
  if (!music || !root) return;
  const float current = _musicLevel;
  // Example: a fade from 0.07 to 0.6 is cut at 0.075 by a call for 0.07. The gap of 0.005 is too
  // small to fade, so the level is set to 0.07 directly.
  if (std::fabs(targetValue - current) < 0.01f) {
    // Too close to fade, but a fade cut short just after it began must not leave the level off.
    if (interrupted) {
      _musicLevel = targetValue;
      ApplyMusicVolume();
    }
    return;
  }

  auto fade = std::make_shared<DoubleAnimation>();
  fade->From = current;
  fade->To = targetValue;
  fade->Duration = TimeSpan::FromSeconds(durationSec);
  fade->Tick += [this](float volume) {
    // The level follows the fade step by step, so a fade that is stopped midway leaves the right
    // starting value for the next one.
    _musicLevel = volume;
    ApplyMusicVolume();
  };
  auto* board = root->AddComponent<Storyboard>();
  board->Children.push_back(fade);
  board->Begin();
  _backgroundFade = board;
}

// ---- ducking

void MediaPlayer::InnerPlay(engine::AudioSource* audioSource) {
  // Reached only when the player is not muted, as PlaySound checks that first; a muted voice
  // therefore ducks nothing.
  MediaPlayerBase::InnerPlay(audioSource);
  DuckForVoice();
}

void MediaPlayer::DeferredSoundPlay(engine::AudioSource* audioSource, TimeSpan timeSpan, bool isStopAllSounds) {
  // The base must schedule the source first. CheckDucking forgets planned voices that are neither
  // scheduled nor playing, and would drop this one at once.
  MediaPlayerBase::DeferredSoundPlay(audioSource, timeSpan, isStopAllSounds);
  // A muted player has scheduled nothing, so there is no start to plan for.
  if (IsMuted()) return;
  _plannedVoices.emplace_back(audioSource, Now() + timeSpan.TotalSeconds());
  WatchVoices();
  CheckDucking();
}

double MediaPlayer::Now() const {
  engine::SceneObject* root = _root.Get();
  engine::Scene* scene = root ? root->GetScene() : nullptr;
  return scene ? scene->Time().time : 0.0;
}

void MediaPlayer::DuckForVoice() {
  FadeDuckTo(DuckedFraction, DuckSeconds);
  WatchVoices();
}

// Keeps a single looping timer for all voices. One that is already running is not begun again, so
// a quick series of voices cannot keep pushing its next check back.
void MediaPlayer::WatchVoices() {
  engine::SceneObject* root = _root.Get();
  if (!root) return;
  DispatcherTimer* check = _duckCheck.Get();
  if (!check) {
    check = root->AddComponent<DispatcherTimer>();
    check->Interval = TimeSpan::FromMilliseconds(DuckCheckMilliseconds);
    check->IsLooped = true;
    check->Tick += [this](engine::Component*) { CheckDucking(); };
    _duckCheck = check;
  }
  if (!check->IsEnabled) check->Begin();
}

// Looks at the voice cache only; a playing effect does not duck the music.
bool MediaPlayer::AnyVoiceActive() const {
  for (const auto& [name, handle] : NameSoundMap)
    if (const engine::AudioSource* source = handle.Get(); source && source->IsPlaying()) return true;
  return false;
}

void MediaPlayer::CheckDucking() {
  // A planned voice is forgotten once it has played or was cancelled.
  std::erase_if(_plannedVoices, [](const auto& planned) {
    const engine::AudioSource* source = planned.first.Get();
    return !source || (!source->ScheduledCount() && !source->IsPlaying());
  });
  const double now = Now();
  // The earliest planned start that is not yet past; -1 means there is none.
  double next = -1.0;
  for (const auto& [source, at] : _plannedVoices)
    if (at >= now && (next < 0.0 || at < next)) next = at;
  // With the music up, the look-ahead is 0.15 + 0.1 = 0.25 s: one fade plus one check interval, so
  // that a check falls early enough for the fade to finish in time. Once ducked it grows to 1 s,
  // which bridges the pauses between voices.
  const double ahead = _duckTarget < 1.0f ? DuckHoldSeconds : DuckSeconds + DuckCheckMilliseconds / 1000.0;
  const bool playing = AnyVoiceActive();
  if (playing || (next >= 0.0 && next - now <= ahead)) {
    // Before a delayed voice the fade takes exactly the time left: a start 0.2 s away gives a fade
    // of 0.2 s. If a voice is already playing, the fixed 0.15 s applies.
    FadeDuckTo(DuckedFraction, next > now && !playing ? static_cast<float>(next - now) : DuckSeconds);
    return;
  }
  FadeDuckTo(1.0f, UnduckSeconds);
  // Voices planned further ahead still need the checks, so the timer stays. Otherwise it is
  // destroyed, and the next voice makes a new one through WatchVoices.
  if (!_plannedVoices.empty()) return;
  if (DispatcherTimer* check = _duckCheck.Get()) {
    _duckCheck.Reset();
    if (engine::Scene* scene = check->GetScene()) scene->Destroy(check);
  }
}

void MediaPlayer::FadeDuckTo(float target, float seconds) {
  // CheckDucking asks for the same target every 100 ms. Without this return each check would
  // restart the fade from its current value with the full duration, and it would slow down again
  // and again.
  if (target == _duckTarget && (_duckFade || _duck == target)) return;
  _duckTarget = target;
  if (Storyboard* fade = _duckFade.Get()) fade->Stop();
  _duckFade.Reset();
  engine::SceneObject* root = _root.Get();
  if (!root) return;
  auto fade = std::make_shared<DoubleAnimation>();
  // Starts from the present fraction, so a fade that is reversed midway does not jump.
  fade->From = _duck;
  fade->To = target;
  fade->Duration = TimeSpan::FromSeconds(seconds);
  fade->Tick += [this](float fraction) {
    _duck = fraction;
    ApplyDuck();
  };
  auto* board = root->AddComponent<Storyboard>();
  board->Children.push_back(fade);
  board->Completed += [this, target](engine::Component*) {
    _duckFade.Reset();
    // Sets the exact target, because the tests for _duck == target and _duck >= 1 depend on it.
    _duck = target;
    ApplyDuck();
  };
  board->Begin();
  _duckFade = board;
}

// Applies the current fraction to the music and the looping effects. Called on each step of a duck
// fade, and when a loop starts or the sounds volume changes during a duck.
void MediaPlayer::ApplyDuck() {
  ApplyMusicVolume();
  for (auto& [name, handle] : NameSoundEffectMap) {
    engine::AudioSource* source = handle.Get();
    if (!source) continue;
    auto own = _undimmedEffects.find(name);
    if (own == _undimmedEffects.end()) {
      if (!source->Loop() || !source->IsPlaying() || _duck >= 1.0f) continue;
      // The volume is saved once, before the first dimming, and every step scales that saved
      // value. Scaling the current volume would compound: 0.8 at 0.5 and then 0.25 would end at
      // 0.1, not 0.2.
      own = _undimmedEffects.emplace(name, source->Volume()).first;
    }
    source->SetVolume(own->second * _duck);
  }
  // At fraction 1 the loop above has just written the saved volumes back, so they can be
  // forgotten.
  if (_duck >= 1.0f) _undimmedEffects.clear();
}

void MediaPlayer::StopDucking() {
  if (Storyboard* fade = _duckFade.Get()) fade->Stop();
  _duckFade.Reset();
  if (DispatcherTimer* check = _duckCheck.Get()) {
    if (engine::Scene* scene = check->GetScene()) scene->Destroy(check);
  }
  _duckCheck.Reset();
}

// ---- page change

void MediaPlayer::Clear() {
  DestroyTimers();
  // Effects go before the base's Clear, whose sweep of unused clips at the end can then free their
  // clips too.
  DestroySources(NameSoundEffectMap);
  // A saved volume left here would be applied to a later effect of the same name.
  _undimmedEffects.clear();
  _plannedVoices.clear();
  MediaPlayerBase::Clear();
  // No voice is left: the music comes back up.
  if (DispatcherTimer* check = _duckCheck.Get()) {
    if (engine::Scene* scene = check->GetScene()) scene->Destroy(check);
  }
  _duckCheck.Reset();
  FadeDuckTo(1.0f, UnduckSeconds);
}
