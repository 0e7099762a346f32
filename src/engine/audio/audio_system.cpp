#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/audio/recording_backend.h"
#include "engine/log.h"

namespace engine {

AudioSystem::AudioSystem(Scene& scene, std::shared_ptr<AudioBackend> backend)
    : _scene(scene), _backend(std::move(backend)), _music(*this) {
  if (!_backend) {
    LogError("AudioSystem: no backend given; sounds are silent");
    _backend = std::make_shared<RecordingBackend>();
  }
  _backend->Update(Now());
}

AudioSystem::~AudioSystem() {
  _ahead.clear();  // waits for the workers; what they decoded is freed unclaimed
  _music.Unload();
  // Sources elsewhere may still hold clips; they go silent with the backend.
  for (auto& [path, clip] : _clips) clip->Release();
  _clips.clear();
}

std::string AudioSystem::BaseFile(const std::string& path) const {
  const bool relative = !path.empty() && path.front() != '/';
  return relative && !_root.empty() ? _root + "/" + path : path;
}

std::optional<AudioSystem::Found> AudioSystem::Open(const std::string& path, Loader loader, const char* who) {
  const std::string base = BaseFile(path);
  std::string reasons;
  for (const char* ext : {".ogg", ".wav", ""}) {
    const std::string file = base + ext;
    std::string error;
    if (auto data = ((*_backend).*loader)(file, error)) return Found{file, *data};
    // A missing candidate is the normal case; only a file that exists and fails is worth telling.
    if (error != kNoSuchAudioFile) reasons += " " + file + ": " + error + ";";
  }
  if (_reportedFailures.insert(path).second) {
    LogError(std::string(who) + ": cannot load '" + path + "' (tried .ogg, .wav and as given)" +
             (reasons.empty() ? std::string(": ") + kNoSuchAudioFile : reasons) + " - it plays silently");
  }
  return std::nullopt;
}

void AudioSystem::Prefetch(const std::string& path) {
  if (path.empty() || _clips.contains(path) || _ahead.contains(path)) return;
  // The worker holds the backend, so it can finish even if the system goes first.
  _ahead.emplace(path, std::async(std::launch::async, [backend = _backend, base = BaseFile(path)] {
                   for (const char* ext : {".ogg", ".wav", ""}) {
                     std::string error;
                     if (auto decoded = backend->DecodeClip(base + ext, error)) return Ahead{base + ext, std::move(decoded)};
                   }
                   return Ahead{};
                 }));
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
  if (auto it = _clips.find(path); it != _clips.end()) return it->second;
  if (auto ahead = _ahead.find(path); ahead != _ahead.end()) {
    Ahead done = ahead->second.get();  // usually finished long ago; else the rest of its decoding
    _ahead.erase(ahead);
    if (done.decoded) {
      if (auto data = _backend->AdoptClip(std::move(done.decoded))) {
        auto clip = std::make_shared<AudioClip>(path, done.file, *data, _backend);
        _clips.emplace(path, clip);
        return clip;
      }
    }
    // Not decoded ahead (missing, damaged, or a backend that cannot): loaded here, failures logged.
  }
  auto found = Open(path, &AudioBackend::LoadClip, "AudioSystem::LoadClip");
  auto clip = found ? std::make_shared<AudioClip>(path, found->file, found->data, _backend)
                    : std::make_shared<AudioClip>(path, std::string(), LoadedAudio{}, _backend);
  _clips.emplace(path, clip);
  return clip;
}

void AudioSystem::UnloadClip(const std::string& path) {
  auto it = _clips.find(path);
  if (it == _clips.end()) return;
  it->second->Release();
  _clips.erase(it);
}

size_t AudioSystem::UnloadUnused() {
  size_t freed = 0;
  // Decoded for a page that is being left and never asked for: freed like an unused clip.
  for (auto it = _ahead.begin(); it != _ahead.end();) {
    if (it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      it = _ahead.erase(it);
      ++freed;
    } else {
      ++it;
    }
  }
  for (auto it = _clips.begin(); it != _clips.end();) {
    if (it->second.use_count() == 1) {
      it->second->Release();
      it = _clips.erase(it);
      ++freed;
    } else {
      ++it;
    }
  }
  return freed;
}

AudioSystem::TraceHook AudioSystem::LogTraceHook() {
  return [](const std::string& clipName, double gameTime) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", gameTime);
    Log("play " + clipName + " at " + time);
  };
}

void AudioSystem::Trace(const std::string& clipName) {
  if (_trace) _trace(clipName, Now());
}

double AudioSystem::NextFrameDue() const {
  if (!_startQueue.empty()) return 0.0;
  double due = kNoFrameDue;
  const float scale = _scene.Time().timeScale;
  for (const auto& h : _scheduled) {
    const AudioSource* source = h.Get();
    if (!source || source->_scheduled.empty()) continue;
    if (scale <= 0.0f) continue;
    due = std::min(due, std::max(source->_scheduled.front() - Now(), 0.0) / static_cast<double>(scale));
  }
  return due;
}

void AudioSystem::QueueStart(AudioSource* source) { _startQueue.emplace_back(source); }

void AudioSystem::WatchSchedule(AudioSource* source) { _scheduled.emplace_back(source); }

void AudioSystem::OnInput() { _backend->Update(Now()); }

void AudioSystem::RunDueSchedules() {
  const double now = Now();
  // By index: a start may schedule further ones.
  for (size_t i = 0; i < _scheduled.size(); ++i) {
    AudioSource* source = _scheduled[i].Get();
    if (!source || source->_scheduled.empty() || source->_scheduled.front() > now) continue;
    auto& pending = source->_scheduled;
    size_t due = 0;
    while (due < pending.size() && pending[due] <= now) ++due;
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(due));
    source->Play();  // several due in one frame are one start
  }
  std::erase_if(_scheduled, [](const Handle<AudioSource>& h) { return !h || h->_scheduled.empty(); });
}

void AudioSystem::Flush() {
  auto queue = std::move(_startQueue);
  _startQueue.clear();
  for (auto& h : queue) {
    AudioSource* source = h.Get();
    if (source && source->_startQueued) source->StartNow(*this);
  }
}

void AudioSystem::OnFrameEnd() {
  RunDueSchedules();
  Flush();
}

}  // namespace engine
