#pragma once
// The seam between the engine's audio and a sound device. The real backend mixes through SDL_mixer;
// the recording backend plays nothing and logs every call in game time, for tests. All calls come
// from the main thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AudioClip;

using ClipId = uint32_t;   // a backend's decoded clip or music track; 0 = none (silent)
using VoiceId = uint64_t;  // one start of a clip; 0 = nothing audible was started

// The error a loader gives for a file that does not exist: the clip loader then tries the next
// candidate without reporting it.
inline constexpr const char* kNoSuchAudioFile = "no such file";

struct LoadedAudio {
  ClipId id = 0;
  double length = 0.0;  // seconds
};

struct VoiceParams {
  float volume = 1.0f;  // 0..1
  float pan = 0.0f;     // -1 left, 0 centre (flat), 1 right
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;

  // Once per frame, first thing: the scene's game time, and the point where whatever the audio
  // thread flagged is taken in.
  virtual void Update(double gameTime) {}

  // ---- clips, decoded whole into memory
  // Loads exactly this file; on failure returns nothing and says why in `error`.
  virtual std::optional<LoadedAudio> LoadClip(const std::string& file, std::string& error) = 0;
  // Halts every voice still playing the clip, then frees it.
  virtual void FreeClip(ClipId clip) = 0;

  // ---- decoding ahead, off the main thread
  // What DecodeClip made and AdoptClip takes in; freed with it when nobody adopts it.
  struct Decoded {
    virtual ~Decoded() = default;
  };
  // Decodes exactly this file on the calling thread (a worker): touches no state of the backend's
  // own. A backend that cannot decode ahead returns null, and its clips load in LoadClip.
  virtual std::unique_ptr<Decoded> DecodeClip(const std::string& file, std::string& error) const {
    error = "no decoding ahead";
    return nullptr;
  }
  // On the main thread: the decoded samples become a clip of this backend.
  virtual std::optional<LoadedAudio> AdoptClip(std::unique_ptr<Decoded> decoded) { return std::nullopt; }

  // ---- voices
  // A clip without data (id 0) starts nothing and returns 0.
  virtual VoiceId Play(const AudioClip& clip, const VoiceParams& params) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPan(VoiceId voice, float pan) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual size_t PlayingCount() const = 0;

  // A start of `clip` planned for `gameTime` (it comes later through Play), and its cancellation.
  virtual void NoteScheduled(const AudioClip& clip, double gameTime) {}
  virtual void NoteScheduleCancelled(const AudioClip& clip, double gameTime) {}

  // ---- the one streamed music track
  virtual std::optional<LoadedAudio> LoadMusic(const std::string& file, std::string& error) = 0;
  virtual void FreeMusic(ClipId music) = 0;  // halts it first when it is the one playing
  virtual bool PlayMusic(ClipId music, const std::string& name, bool loop, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual bool IsMusicPlaying() const = 0;
};

}  // namespace engine
