/*
 * Plays clips on SDL_mixer channels and one track on its music stream, for backends that share one
 * process-wide device. Loading turns a file into a chunk stored under an id; Play looks the id up,
 * takes an idle channel and ties it to a new voice number. Later calls go from voice to channel
 * through _voiceChannel and act only while the channel's finish counter still equals the count
 * noted at the start. Update clears the slots of ended voices. Channels are halted before their
 * chunks are freed, and the last open backend to go closes the device.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/recording_backend.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr int kMaxChannels = 1024;

// Written by SDL_mixer's audio thread (and by halts on the main thread); read on the main thread.
std::array<std::atomic<uint32_t>, kMaxChannels> g_finished{};

// Runs on the audio thread, where SDL_mixer must not be called back, so it does nothing but count.
// The release pairs with the acquire in Busy and Play.
void SDLCALL OnChannelFinished(int channel) {
  if (channel >= 0 && channel < kMaxChannels) g_finished[channel].fetch_add(1, std::memory_order_release);
}

// The mixer is one per process; backends share it. Main thread only.
struct ChannelUse {
  // Null marks a free slot.
  const SdlMixerBackend* owner = nullptr;
  VoiceId voice = 0;
  ClipId clip = 0;
  // Value of the channel's finish counter just before this voice started.
  uint32_t startCount = 0;
};
struct Device {
  // Open backends; the first opens the mixer and the last closes it.
  int users = 0;
  // Indexed by mixer channel number, so its size has to follow what Mix_AllocateChannels returns.
  std::vector<ChannelUse> channels;
  // True while the voice in this slot has not been reported finished. If the counter stood at 4
  // when it started, 4 still means playing, and 5 means it ended or was halted.
  bool Busy(int c) const {
    const ChannelUse& u = channels[c];
    return u.owner && g_finished[c].load(std::memory_order_acquire) == u.startCount;
  }
};
Device g_device;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64; values outside are clamped.
int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Turns pan into two side levels by lowering only the far side: 0.5 gives left 128 and right 255,
// and -1 gives left 255 and right 0.
void ApplyPan(int channel, float pan) {
  pan = std::clamp(pan, -1.0f, 1.0f);
  // Balance, not a 3D position: the centre plays both sides at full level.
  const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
  const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
  Mix_SetPanning(channel, left, right);
}

bool FileExists(const std::string& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

SdlMixerBackend::SdlMixerBackend(SdlMixerOptions options) : _options(options) {
  // The upper limit is clamped first because it bounds the next clamp, which needs a range whose
  // top is at least 1.
  _options.maxMixChannels = std::clamp(_options.maxMixChannels, 1, kMaxChannels);
  _options.mixChannels = std::clamp(_options.mixChannels, 1, _options.maxMixChannels);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogError(std::string("SdlMixerBackend: no audio subsystem: ") + SDL_GetError());
    return;
  }
  // Only the first backend's frequency, format and chunk size take effect; a later one joins the
  // open device and can at most add channels.
  if (g_device.users == 0) {
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(_options.frequency, MIX_DEFAULT_FORMAT, _options.outputChannels, _options.chunkSize) != 0) {
      LogError(std::string("SdlMixerBackend: cannot open the audio device: ") + Mix_GetError());
      // Undoes the initialisation here, since the destructor returns early for a backend that
      // never opened.
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    Mix_ChannelFinished(OnChannelFinished);
    const int count = Mix_AllocateChannels(_options.mixChannels);
    g_device.channels.assign(size_t(count), ChannelUse{});
  } else if (int(g_device.channels.size()) < _options.mixChannels) {
    g_device.channels.resize(size_t(Mix_AllocateChannels(_options.mixChannels)));
  }
  ++g_device.users;
  _open = true;
  int freq = 0, outChannels = 0;
  Uint16 format = 0;
  // Asks for the format really in use, which for a later backend is the one the first opened. At
  // 44100 Hz, stereo, 16 bit this gives 176400 bytes per second, so a chunk of 352800 bytes lasts
  // 2 seconds.
  Mix_QuerySpec(&freq, &format, &outChannels);
  _bytesPerSecond = freq * outChannels * int(SDL_AUDIO_BITSIZE(format) / 8);
}

// Silences this backend's own channels before freeing its chunks, leaving those of other backends
// playing.
SdlMixerBackend::~SdlMixerBackend() {
  if (!_open) return;
  StopMusic();
  for (int c = 0; c < int(g_device.channels.size()); ++c) {
    if (g_device.channels[c].owner != this) continue;
    if (g_device.Busy(c)) Mix_HaltChannel(c);
    g_device.channels[c] = ChannelUse{};
  }
  for (auto& [id, chunk] : _chunks) Mix_FreeChunk(chunk);
  for (auto& [id, music] : _music) Mix_FreeMusic(music);
  _chunks.clear();
  _music.clear();
  if (--g_device.users == 0) {
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    g_device.channels.clear();
  }
  // Matches the SDL_InitSubSystem of this backend's constructor, so it runs for each open backend
  // and not just the last.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerBackend::ChannelCount() const { return _open ? int(g_device.channels.size()) : 0; }

// Only tidies up: VoiceLive reads the finish counter itself, so a voice counts as ended even
// before this runs.
void SdlMixerBackend::Update(double) {
  // Channel-finished bookkeeping: free the slots of voices the audio thread reported as ended.
  for (int c = 0; c < int(g_device.channels.size()); ++c) {
    ChannelUse& u = g_device.channels[c];
    if (u.owner == this && !g_device.Busy(c)) {
      _voiceChannel.erase(u.voice);
      u = ChannelUse{};
    }
  }
}

bool SdlMixerBackend::CanLoad(const std::string& file, std::string& error) const {
  if (!_open) {
    error = "no audio device";
    return false;
  }
  if (!FileExists(file)) {
    error = kNoSuchAudioFile;
    return false;
  }
  return true;
}

std::optional<LoadedAudio> SdlMixerBackend::LoadClip(const std::string& file, std::string& error) {
  if (!CanLoad(file, error)) return std::nullopt;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    error = Mix_GetError();
    return std::nullopt;
  }
  // Clips and music draw from the same counter, which starts at 1, so 0 can stand for none.
  const ClipId id = ++_nextId;
  _chunks[id] = chunk;
  // Chunks are converted to the device format on load, so their size gives the exact length.
  return LoadedAudio{id, _bytesPerSecond > 0 ? double(chunk->alen) / _bytesPerSecond : 0.0};
}

namespace {
// A chunk decoded by a worker, freed unless adopted.
struct DecodedChunk : AudioBackend::Decoded {
  explicit DecodedChunk(Mix_Chunk* c) : chunk(c) {}
  ~DecodedChunk() override {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_Chunk* chunk;
};
}  // namespace

// Changes no member: the id and the entry in _chunks come only with AdoptClip, so a worker does
// not touch the maps the main thread uses.
std::unique_ptr<AudioBackend::Decoded> SdlMixerBackend::DecodeClip(const std::string& file, std::string& error) const {
  if (!CanLoad(file, error)) return nullptr;
  // Decoding reads only the file and the device format fixed when the device opened.
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    error = Mix_GetError();
    return nullptr;
  }
  return std::make_unique<DecodedChunk>(chunk);
}

std::optional<LoadedAudio> SdlMixerBackend::AdoptClip(std::unique_ptr<Decoded> decoded) {
  // Gives null for an empty pointer or another backend's decoded clip. On that early return the
  // unique_ptr frees whatever was decoded.
  auto* d = dynamic_cast<DecodedChunk*>(decoded.get());
  if (!d || !d->chunk || !_open) return std::nullopt;
  // Takes the chunk out of the wrapper, whose destructor would otherwise free it while _chunks
  // still holds it.
  Mix_Chunk* chunk = std::exchange(d->chunk, nullptr);
  const ClipId id = ++_nextId;
  _chunks[id] = chunk;
  return LoadedAudio{id, _bytesPerSecond > 0 ? double(chunk->alen) / _bytesPerSecond : 0.0};
}

// Ends every voice playing the clip before freeing it; an unknown id is ignored.
void SdlMixerBackend::FreeClip(ClipId clip) {
  auto it = _chunks.find(clip);
  if (it == _chunks.end()) return;
  for (int c = 0; c < int(g_device.channels.size()); ++c) {
    ChannelUse& u = g_device.channels[c];
    const bool ours = u.owner == this && u.clip == clip;
    // Halt by our books and by the mixer's: the chunk must be on no channel when it is freed.
    if ((ours && g_device.Busy(c)) || (Mix_GetChunk(c) == it->second && Mix_Playing(c))) Mix_HaltChannel(c);
    if (ours) {
      _voiceChannel.erase(u.voice);
      u = ChannelUse{};
    }
  }
  Mix_FreeChunk(it->second);
  _chunks.erase(it);
}

// Returns an idle channel, growing the pool when none is left, or -1 at the limit. With a limit of
// 256, 64 channels become 128 and then 256; with a limit of 100, 64 become 100.
int SdlMixerBackend::FreeChannel() {
  for (int c = 0; c < int(g_device.channels.size()); ++c)
    if (!g_device.Busy(c) && !Mix_Playing(c)) return c;
  const int have = int(g_device.channels.size());
  if (have >= _options.maxMixChannels) return -1;
  const int want = std::min(_options.maxMixChannels, have * 2);
  g_device.channels.resize(size_t(Mix_AllocateChannels(want)));
  // The old size is the index of the first channel added.
  return int(g_device.channels.size()) > have ? have : -1;
}

// Returns 0 when nothing was started: no device, unknown clip, no channel or a mixer error.
VoiceId SdlMixerBackend::Play(const AudioClip& clip, const VoiceParams& params) {
  if (!_open) return 0;
  auto it = _chunks.find(clip.BackendId());
  if (it == _chunks.end()) return 0;
  const int c = FreeChannel();
  if (c < 0) {
    // Logged once per backend, so a long crowd of sounds does not flood the log.
    if (!_warnedFull) LogWarning("SdlMixerBackend::Play: all channels busy; '" + clip.Name() + "' is dropped");
    _warnedFull = true;
    return 0;
  }
  ChannelUse& u = g_device.channels[c];
  // The slot may still name an ended voice that Update has not swept; its map entry must go before
  // the slot is overwritten.
  if (u.owner == this) _voiceChannel.erase(u.voice);
  // Volume and pan go on the idle channel first, so no buffer is mixed at the previous settings.
  Mix_Volume(c, ToMixVolume(params.volume));
  if (params.pan != 0.0f) ApplyPan(c, params.pan);
  // Read before the start, so that a clip that ends before the slot is filled in below is still
  // seen as finished. The channel is idle, so no older sound can add to the count in between.
  const uint32_t before = g_finished[c].load(std::memory_order_acquire);
  // The argument counts repeats: -1 loops without end and 0 plays once.
  if (Mix_PlayChannel(c, it->second, params.loop ? -1 : 0) < 0) {
    LogError("SdlMixerBackend::Play: '" + clip.Name() + "': " + Mix_GetError());
    u = ChannelUse{};
    return 0;
  }
  const VoiceId voice = ++_nextVoice;
  u = ChannelUse{this, voice, clip.BackendId(), before};
  _voiceChannel[voice] = c;
  return voice;
}

bool SdlMixerBackend::VoiceLive(VoiceId voice, int& channel) const {
  auto it = _voiceChannel.find(voice);
  if (it == _voiceChannel.end()) return false;
  channel = it->second;
  // The map entry outlives the sound until it is swept, so finding it is not enough.
  return g_device.channels[channel].voice == voice && g_device.Busy(channel);
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
  int c = -1;
  return VoiceLive(voice, c) ? c : -1;
}

void SdlMixerBackend::Stop(VoiceId voice) {
  int c = -1;
  if (!VoiceLive(voice, c)) return;
  Mix_HaltChannel(c);  // runs the finished callback synchronously
  g_device.channels[c] = ChannelUse{};
  _voiceChannel.erase(voice);
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
  int c = -1;
  if (VoiceLive(voice, c)) Mix_Volume(c, ToMixVolume(volume));
}

void SdlMixerBackend::SetPan(VoiceId voice, float pan) {
  int c = -1;
  if (VoiceLive(voice, c)) ApplyPan(c, pan);
}

bool SdlMixerBackend::IsPlaying(VoiceId voice) const {
  int c = -1;
  return VoiceLive(voice, c);
}

size_t SdlMixerBackend::PlayingCount() const {
  size_t n = 0;
  for (int c = 0; c < int(g_device.channels.size()); ++c)
    if (g_device.channels[c].owner == this && g_device.Busy(c)) ++n;
  return n;
}

std::optional<LoadedAudio> SdlMixerBackend::LoadMusic(const std::string& file, std::string& error) {
  if (!CanLoad(file, error)) return std::nullopt;
  Mix_Music* music = Mix_LoadMUS(file.c_str());
  if (!music) {
    error = Mix_GetError();
    return std::nullopt;
  }
  const ClipId id = ++_nextId;
  _music[id] = music;
  // The duration is negative when the mixer cannot tell it; 0 is reported then.
  const double length = Mix_MusicDuration(music);
  return LoadedAudio{id, length > 0.0 ? length : 0.0};
}

void SdlMixerBackend::FreeMusic(ClipId music) {
  auto it = _music.find(music);
  if (it == _music.end()) return;
  // Stopped first so that _playingMusic does not keep the id of a freed track.
  if (_playingMusic == music) StopMusic();
  Mix_FreeMusic(it->second);
  _music.erase(it);
}

bool SdlMixerBackend::PlayMusic(ClipId music, const std::string& name, bool loop, float volume) {
  auto it = _music.find(music);
  if (!_open || it == _music.end()) return false;
  Mix_VolumeMusic(ToMixVolume(volume));
  // Here the argument counts plays, not repeats as for channels, so 1 plays the track once.
  if (Mix_PlayMusic(it->second, loop ? -1 : 1) != 0) {
    LogError("SdlMixerBackend::PlayMusic: '" + name + "': " + Mix_GetError());
    return false;
  }
  _playingMusic = music;
  return true;
}

void SdlMixerBackend::StopMusic() {
  if (!_open || !_playingMusic) return;
  Mix_HaltMusic();
  _playingMusic = 0;
}

void SdlMixerBackend::SetMusicVolume(float volume) {
  if (_open) Mix_VolumeMusic(ToMixVolume(volume));
}

// _playingMusic stays set when a track runs out by itself, so the mixer is asked as well.
bool SdlMixerBackend::IsMusicPlaying() const { return _open && _playingMusic && Mix_PlayingMusic(); }

std::shared_ptr<AudioBackend> CreateAudioBackend(SdlMixerOptions options) {
  auto real = std::make_shared<SdlMixerBackend>(options);
  // A failed open leaves a closed object rather than throwing, so this is where the choice of
  // backend is made.
  if (real->IsOpen()) return real;
  Log("CreateAudioBackend: no sound device; sounds are silent and keep their lengths");
  return std::make_shared<RecordingBackend>();
}

}  // namespace engine
