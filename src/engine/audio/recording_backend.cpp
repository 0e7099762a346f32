/*
 * Keeps a log of audio calls instead of producing sound, and tells from game time what would be
 * heard. Clips and music share one table and one id counter, with lengths taken from AddClip or
 * from file headers. Play creates a voice stamped with _time, and Audible decides whether it still
 * counts. Stops and volume or pan changes are recorded only for audible voices, so a sound that is
 * over leaves no further entries.
 */
#include "engine/audio/recording_backend.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_file_info.h"

namespace engine {

// The path must equal the candidate name the loader tries: "s/a.ogg" matches the audio system's
// first try, "s/a" only its last. Clips already loaded keep their old length.
void RecordingBackend::AddClip(const std::string& path, double lengthSeconds) { _virtual[path] = lengthSeconds; }

std::vector<AudioRecord> RecordingBackend::RecordsOf(Kind kind, const std::string& clip) const {
  std::vector<AudioRecord> out;
  for (const auto& r : _records)
    if (r.kind == kind && (clip.empty() || r.clip == clip)) out.push_back(r);
  return out;
}

std::vector<std::string> RecordingBackend::PlayingClips() const {
  std::vector<std::string> out;
  // Walking _voiceOrder lists the names in start order; a clip with two audible voices appears
  // twice.
  for (VoiceId id : _voiceOrder) {
    auto it = _voices.find(id);
    if (it != _voices.end() && Audible(it->second)) out.push_back(it->second.name);
  }
  return out;
}

void RecordingBackend::Record(Kind kind, const std::string& clip, float value, VoiceId voice, double time) {
  // A negative time stands for the current _time. Schedule records carry the game time they refer
  // to, so the list is in call order and its times need not ascend.
  _records.push_back(AudioRecord{kind, time < 0.0 ? _time : time, clip, value, voice});
}

std::optional<LoadedAudio> RecordingBackend::Load(const std::string& file, std::string& error) {
  double length = 0.0;
  // A length given through AddClip wins over the disk, so the file need not exist.
  if (auto it = _virtual.find(file); it != _virtual.end()) {
    length = it->second;
  } else if (auto measured = ReadAudioFileLength(file, error)) {
    length = *measured;
  } else {
    return std::nullopt;
  }
  const ClipId id = ++_nextClip;
  _clips[id] = Clip{AudioClip::NameFromPath(file), length};
  return LoadedAudio{id, length};
}

std::optional<LoadedAudio> RecordingBackend::LoadClip(const std::string& file, std::string& error) {
  auto loaded = Load(file, error);
  // Counted here and not in Load, which LoadMusic shares, so music stays out of the count.
  if (loaded) ++_loadedOnTheSpot;
  return loaded;
}

namespace {
struct CheckedFile : AudioBackend::Decoded {
  CheckedFile(std::string f, double l) : file(std::move(f)), length(l) {}
  std::string file;
  double length;
};
}  // namespace

// Runs on the audio system's worker threads, so it changes no member and leaves the id to
// AdoptClip. It reads _virtual without a lock: AddClip must not run while a decode is under way.
std::unique_ptr<AudioBackend::Decoded> RecordingBackend::DecodeClip(const std::string& file, std::string& error) const {
  if (auto it = _virtual.find(file); it != _virtual.end()) return std::make_unique<CheckedFile>(file, it->second);
  if (auto measured = ReadAudioFileLength(file, error)) return std::make_unique<CheckedFile>(file, *measured);
  return nullptr;
}

std::optional<LoadedAudio> RecordingBackend::AdoptClip(std::unique_ptr<Decoded> decoded) {
  auto* d = dynamic_cast<CheckedFile*>(decoded.get());
  // Null or another backend's decoded type ends here, before an id is used up; the audio system
  // then loads the file itself.
  if (!d) return std::nullopt;
  const ClipId id = ++_nextClip;
  _clips[id] = Clip{AudioClip::NameFromPath(d->file), d->length};
  ++_adopted;
  return LoadedAudio{id, d->length};
}

void RecordingBackend::FreeClip(ClipId clip) {
  auto it = _clips.find(clip);
  if (it == _clips.end()) return;
  // Stop only marks the voice and leaves _voiceOrder as it is, so it can be called inside this
  // loop. The Stop records come before the Free record.
  for (VoiceId id : _voiceOrder) {
    auto v = _voices.find(id);
    if (v != _voices.end() && v->second.clip == clip) Stop(id);
  }
  Record(Kind::Free, it->second.name);
  _clips.erase(it);
}

VoiceId RecordingBackend::Play(const AudioClip& clip, const VoiceParams& params) {
  auto it = _clips.find(clip.BackendId());
  if (it == _clips.end()) {
    // A silent or freed clip still leaves a Play record, told apart by voice 0.
    Record(Kind::Play, clip.Name(), params.volume, 0);
    return 0;
  }
  const VoiceId id = ++_nextVoice;
  _voices[id] = Voice{clip.BackendId(), clip.Name(), _time, it->second.length, params.loop, false};
  _voiceOrder.push_back(id);
  Record(Kind::Play, clip.Name(), params.volume, id);
  // Forget voices that are over so that a long run stays small; amortized by doubling.
  if (_voiceOrder.size() > _compactAt) {
    std::erase_if(_voiceOrder, [this](VoiceId v) {
      auto f = _voices.find(v);
      if (f != _voices.end() && Audible(f->second)) return false;
      _voices.erase(v);
      return true;
    });
    // With 200 voices still audible the next sweep waits until there are more than 400 entries;
    // with 40 it waits for more than 256.
    _compactAt = std::max<size_t>(256, 2 * _voiceOrder.size());
  }
  return id;
}

void RecordingBackend::Stop(VoiceId voice) {
  auto it = _voices.find(voice);
  if (it == _voices.end() || !Audible(it->second)) return;
  it->second.stopped = true;
  Record(Kind::Stop, it->second.name, 0.0f, voice);
}

void RecordingBackend::SetVolume(VoiceId voice, float volume) {
  auto it = _voices.find(voice);
  if (it != _voices.end() && Audible(it->second)) Record(Kind::Volume, it->second.name, volume, voice);
}

void RecordingBackend::SetPan(VoiceId voice, float pan) {
  auto it = _voices.find(voice);
  if (it != _voices.end() && Audible(it->second)) Record(Kind::Pan, it->second.name, pan, voice);
}

bool RecordingBackend::IsPlaying(VoiceId voice) const {
  auto it = _voices.find(voice);
  return it != _voices.end() && Audible(it->second);
}

size_t RecordingBackend::PlayingCount() const {
  size_t n = 0;
  for (const auto& [id, v] : _voices)
    if (Audible(v)) ++n;
  return n;
}

void RecordingBackend::NoteScheduled(const AudioClip& clip, double gameTime) {
  Record(Kind::Schedule, clip.Name(), 0.0f, 0, gameTime);
}

void RecordingBackend::NoteScheduleCancelled(const AudioClip& clip, double gameTime) {
  Record(Kind::CancelSchedule, clip.Name(), 0.0f, 0, gameTime);
}

std::optional<LoadedAudio> RecordingBackend::LoadMusic(const std::string& file, std::string& error) {
  return Load(file, error);
}

void RecordingBackend::FreeMusic(ClipId music) {
  auto it = _clips.find(music);
  if (it == _clips.end()) return;
  if (_music == music) StopMusic();
  Record(Kind::Free, it->second.name);
  _clips.erase(it);
}

bool RecordingBackend::PlayMusic(ClipId music, const std::string& name, bool loop, float volume) {
  auto it = _clips.find(music);
  if (it == _clips.end()) return false;
  // Takes the place of a track that is still playing without a MusicStop record.
  _music = music;
  _musicVolume = volume;
  _musicVoice = Voice{music, name, _time, it->second.length, loop, false};
  Record(Kind::MusicPlay, name, volume);
  return true;
}

void RecordingBackend::StopMusic() {
  if (!_music) return;
  // A track that ran out by itself adds no record, but _music is cleared all the same.
  if (Audible(_musicVoice)) Record(Kind::MusicStop, _musicVoice.name);
  _musicVoice.stopped = true;
  _music = 0;
}

void RecordingBackend::SetMusicVolume(float volume) {
  // PlayMusic stores its volume too, so setting the value the track started with records nothing.
  if (volume == _musicVolume) return;
  _musicVolume = volume;
  Record(Kind::MusicVolume, _music ? _musicVoice.name : std::string(), volume);
}

bool RecordingBackend::IsMusicPlaying() const { return _music != 0 && Audible(_musicVoice); }

}  // namespace engine
