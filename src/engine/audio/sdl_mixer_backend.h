#pragma once
// The real backend: SDL_mixer channels for clips (decoded whole) and its music stream for the one
// track. Headless runs work with SDL_AUDIODRIVER=dummy (plays in real time into nothing) or disk
// (writes the mix to SDL_DISKAUDIOFILE).
//
// Threading: SDL_mixer reports finished channels on its audio thread. The callback only bumps an
// atomic counter per channel; the main thread compares it with the count it saw when it started
// the voice, so nothing of the game is touched from the audio thread.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct SdlMixerOptions {
  int frequency = 44100;
  int outputChannels = 2;
  int chunkSize = 1024;    // samples per mix; smaller is lower latency
  int mixChannels = 64;    // voices at once; doubles on demand up to maxMixChannels
  int maxMixChannels = 256;
};

class SdlMixerBackend final : public AudioBackend {
 public:
  explicit SdlMixerBackend(SdlMixerOptions options = {});
  ~SdlMixerBackend() override;

  // False when no device could be opened: every load then fails and everything is silent.
  bool IsOpen() const { return _open; }
  int ChannelCount() const;
  // The mixer channel of a voice, or -1 once it has ended.
  int ChannelOf(VoiceId voice) const;

  // AudioBackend
  const char* Name() const override { return "sdl_mixer"; }
  void Update(double gameTime) override;
  std::optional<LoadedAudio> LoadClip(const std::string& file, std::string& error) override;
  std::unique_ptr<Decoded> DecodeClip(const std::string& file, std::string& error) const override;
  std::optional<LoadedAudio> AdoptClip(std::unique_ptr<Decoded> decoded) override;
  void FreeClip(ClipId clip) override;
  VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPan(VoiceId voice, float pan) override;
  bool IsPlaying(VoiceId voice) const override;
  size_t PlayingCount() const override;
  std::optional<LoadedAudio> LoadMusic(const std::string& file, std::string& error) override;

  void FreeMusic(ClipId music) override;
  bool PlayMusic(ClipId music, const std::string& name, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  bool IsMusicPlaying() const override;

 private:
  // A file can be loaded only with the device open and the file there; says why not.
  bool CanLoad(const std::string& file, std::string& error) const;
  int FreeChannel();
  bool VoiceLive(VoiceId voice, int& channel) const;

  SdlMixerOptions _options;
  bool _open = false;
  int _bytesPerSecond = 0;
  ClipId _nextId = 0;
  VoiceId _nextVoice = 0;
  std::unordered_map<ClipId, Mix_Chunk*> _chunks;
  std::unordered_map<ClipId, Mix_Music*> _music;
  std::unordered_map<VoiceId, int> _voiceChannel;
  ClipId _playingMusic = 0;
  bool _warnedFull = false;
};

// The SDL_mixer backend when a device opens, else the recording one (silent, real clip lengths),
// so that game timings hold on machines without sound.
std::shared_ptr<AudioBackend> CreateAudioBackend(SdlMixerOptions options = {});

}  // namespace engine
