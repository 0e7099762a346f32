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
  music->SetVolume(MaxBackgroundVolume);
}

MediaPlayer::~MediaPlayer() {
  // Both hold callbacks into this player.
  DestroyTimers();
  StopFade();
}

engine::MusicPlayer* MediaPlayer::BackgroundMusic() const {
  engine::AudioSystem* audio = Audio();
  return audio ? &audio->Music() : nullptr;
}

// ---- completion callbacks

void MediaPlayer::StartCompletionTimer(TimeSpan interval, Callback onComplete) {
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
      std::erase_if(_dispatcherTimers, [self](const engine::Handle<DispatcherTimer>& h) { return !h || h == self; });
      if (engine::Scene* scene = self->GetScene()) scene->Destroy(self);
    }
    done();
  };
  timer->Begin();
}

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
  StartCompletionTimer(GetSoundDuration(soundFileName), std::move(onComplete));
}

void MediaPlayer::DeferredSoundPlay(const std::string& soundFileName, int milliseconds, Callback onComplete,
                                    bool isStopAllSounds) {
  MediaPlayerBase::DeferredSoundPlay(soundFileName, milliseconds, isStopAllSounds);
  StartCompletionTimer(GetSoundDuration(soundFileName) + TimeSpan::FromMilliseconds(milliseconds),
                       std::move(onComplete));
}

MediaPlayerBase::SoundsLine MediaPlayer::PlaySoundsLine(TimeSpan startTimeOffset, Callback onComplete,
                                                        const std::vector<std::string>& sounds) {
  TimeSpan voices;
  for (const std::string& name : sounds) voices = voices + GetSoundDuration(name);
  // Whole milliseconds, with the line's own pause between the voices; an empty line gives minus
  // one pause, which the timer runs out at its first step.
  const auto pauses = static_cast<int64_t>(sounds.size()) - 1;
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
  const std::string name = prefixName + std::to_string(engine::Random::Range(1, incorrectSoundsCount + 1));
  PlaySound(name, true);
  return GetSoundDuration(name);
}

// ---- effects

engine::AudioSource* MediaPlayer::LoadSoundEffect(const std::string& soundFileName) {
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
  if (engine::AudioSource* cached = Cached(NameSoundEffectMap, audioClip->Name()); HasLoadedClip(cached))
    return cached;
  engine::AudioSource* source = CacheInto(NameSoundEffectMap, audioClip, audioClip->Name());
  if (source) TuneAudioSource(source, 1.0f, false, false, 0.0f);
  return source;
}

void MediaPlayer::PlaySoundEffect(const std::string& soundFileName, bool isStopAllSounds, bool isLooped) {
  engine::AudioSource* source = LoadSoundEffect(soundFileName);
  if (!source) return;
  if (isStopAllSounds) StopAllSounds();
  source->SetLoop(isLooped);
  source->Play();
}

void MediaPlayer::PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& audioClip, bool isStopAllSounds,
                                  bool isLooped) {
  engine::AudioSource* source = LoadSoundEffect(audioClip);
  if (!source) return;
  if (isStopAllSounds) StopAllSounds();
  source->SetLoop(isLooped);
  source->Play();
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

void MediaPlayer::SwitchEnableBackgroundMusic() { SetEnableBackgroundMusic(!EnableBackgroundMusic()); }

void MediaPlayer::PlayBackgroundMusicIfEnabled() {
  engine::MusicPlayer* music = BackgroundMusic();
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

float MediaPlayer::BackgroundMusicVolume() const {
  engine::MusicPlayer* music = BackgroundMusic();
  return music ? music->Volume() : 0.0f;
}

void MediaPlayer::MakeBackgroundMusicLoud() {
  _musicLevel = MaxBackgroundVolume;
  TuneBackroundVolumeTo(MaxBackgroundVolume * _musicScale, BackgroundFadeSeconds);
}

void MediaPlayer::MakeBackgroundMusicQuiet() {
  _musicLevel = MinBackgroundVolume;
  TuneBackroundVolumeTo(MinBackgroundVolume * _musicScale, BackgroundFadeSeconds);
}

void MediaPlayer::SetBackgroundMusicScale(float scale) {
  _musicScale = std::clamp(scale, 0.0f, 1.0f);
  // A slider is followed live: no fade behind the finger.
  StopFade();
  if (engine::MusicPlayer* music = BackgroundMusic()) music->SetVolume(_musicLevel * _musicScale);
}

void MediaPlayer::SetSoundsVolume(float volume) {
  MediaPlayerBase::SetSoundsVolume(volume);
  for (auto& [name, source] : NameSoundEffectMap)
    if (engine::AudioSource* s = source.Get()) s->SetVolume(_soundsVolume);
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
  engine::MusicPlayer* music = BackgroundMusic();
  engine::SceneObject* root = _root.Get();
  if (!music || !root) return;
  const float current = music->Volume();
  if (std::fabs(targetValue - current) < 0.01f) {
    // Too close to fade, but a fade cut short just after it began must not leave the level off.
    if (interrupted) music->SetVolume(targetValue);
    return;
  }

  auto fade = std::make_shared<DoubleAnimation>();
  fade->From = current;
  fade->To = targetValue;
  fade->Duration = TimeSpan::FromSeconds(durationSec);
  fade->Tick += [this](float volume) {
    if (engine::MusicPlayer* track = BackgroundMusic()) track->SetVolume(volume);
  };
  auto* board = root->AddComponent<Storyboard>();
  board->Children.push_back(fade);
  board->Begin();
  _backgroundFade = board;
}

// ---- page change

void MediaPlayer::Clear() {
  DestroyTimers();
  DestroySources(NameSoundEffectMap);
  MediaPlayerBase::Clear();
}
