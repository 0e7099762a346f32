#pragma once
// A backend that plays nothing and records every call with the game time, for tests and headless
// runs. It still keeps clip lengths (registered ones, or read from the files' headers), so a voice
// stops counting as playing once its clip's length of game time has passed.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

struct AudioRecord {
  enum class Kind { Play, Stop, Volume, Pan, Schedule, CancelSchedule, Free, MusicPlay, MusicStop, MusicVolume };
  Kind kind;
  double time = 0.0;  // game time of the call (for Schedule and CancelSchedule: the planned start)
  std::string clip;   // clip name (music: the track's name)
  float value = 0.0f; // volume or pan; for Play the start volume
  VoiceId voice = 0;  // 0 for a silent play
};

class RecordingBackend final : public AudioBackend {
 public:
  using Kind = AudioRecord::Kind;

  // A clip that exists only here: loads under exactly this path (also as music) with this length.
  void AddClip(const std::string& path, double lengthSeconds);

  const std::vector<AudioRecord>& Records() const { return _records; }
  // Records of one kind, optionally of one clip, in call order.
  std::vector<AudioRecord> RecordsOf(Kind kind, const std::string& clip = {}) const;
  size_t Count(Kind kind, const std::string& clip = {}) const { return RecordsOf(kind, clip).size(); }
  void ClearRecords() { _records.clear(); }
  // Names of the clips audible now, in start order.
  std::vector<std::string> PlayingClips() const;
  double Time() const { return _time; }
  float MusicVolume() const { return _musicVolume; }

  // AudioBackend
  const char* Name() const override { return "recording"; }
  void Update(double gameTime) override { _time = gameTime; }
  std::optional<LoadedAudio> LoadClip(const std::string& file, std::string& error) override;
  // The file is checked ahead; its clip is made when adopted.
  std::unique_ptr<Decoded> DecodeClip(const std::string& file, std::string& error) const override;
  std::optional<LoadedAudio> AdoptClip(std::unique_ptr<Decoded> decoded) override;
  // How many clips were taken in from decoding ahead, and loaded on the spot.
  int AdoptedCount() const { return _adopted; }
  int LoadedOnTheSpotCount() const { return _loadedOnTheSpot; }
  void FreeClip(ClipId clip) override;
  VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPan(VoiceId voice, float pan) override;
  bool IsPlaying(VoiceId voice) const override;
  size_t PlayingCount() const override;
  void NoteScheduled(const AudioClip& clip, double gameTime) override;
  void NoteScheduleCancelled(const AudioClip& clip, double gameTime) override;
  std::optional<LoadedAudio> LoadMusic(const std::string& file, std::string& error) override;
  void FreeMusic(ClipId music) override;
  bool PlayMusic(ClipId music, const std::string& name, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  bool IsMusicPlaying() const override;

 private:
  struct Clip {
    std::string name;
    double length = 0.0;
  };
  struct Voice {
    ClipId clip = 0;
    std::string name;
    double start = 0.0;
    double length = 0.0;
    bool loop = false;
    bool stopped = false;
  };
  bool Audible(const Voice& v) const { return !v.stopped && (v.loop || _time - v.start < v.length); }
  std::optional<LoadedAudio> Load(const std::string& file, std::string& error);
  int _adopted = 0;
  int _loadedOnTheSpot = 0;
  void Record(Kind kind, const std::string& clip, float value = 0.0f, VoiceId voice = 0, double time = -1.0);

  std::unordered_map<std::string, double> _virtual;
  std::unordered_map<ClipId, Clip> _clips;
  std::unordered_map<VoiceId, Voice> _voices;
  std::vector<VoiceId> _voiceOrder;
  size_t _compactAt = 256;
  std::vector<AudioRecord> _records;
  double _time = 0.0;
  ClipId _nextClip = 0;
  VoiceId _nextVoice = 0;
  ClipId _music = 0;
  Voice _musicVoice;
  float _musicVolume = 1.0f;
};

}  // namespace engine
