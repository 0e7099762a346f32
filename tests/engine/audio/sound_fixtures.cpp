/*
 * Builds small sound files in memory, byte by byte, and writes each out in one go. The Put helpers
 * append numbers low byte first, the wider ones made from the narrower, and both writers fill a
 * buffer with them before Save. The WAV holds real samples, while the Ogg file has headers and a
 * final position but no audio to decode, so it serves only for measuring. TempDir's folder is
 * deleted with the object, so it must outlive the use of its files.
 */
#include "sound_fixtures.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace audio_test {
namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Put64(std::vector<uint8_t>& b, uint64_t v) {
  Put32(b, uint32_t(v));
  Put32(b, uint32_t(v >> 32));
}
void PutText(std::vector<uint8_t>& b, const char* s) {
  while (*s) b.push_back(uint8_t(*s++));
}
void Save(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
void OggPage(std::vector<uint8_t>& b, uint8_t type, uint64_t granule, uint32_t sequence, const std::vector<uint8_t>& packet) {
  PutText(b, "OggS");
  b.push_back(0);
  b.push_back(type);
  Put64(b, granule);
  Put32(b, 0x1234);  // stream serial
  Put32(b, sequence);
  Put32(b, 0);  // checksum: header readers do not verify it
  b.push_back(1);
  // A packet must stay under 255 bytes: one length byte is written, and 255 would mean that the
  // packet continues.
  b.push_back(uint8_t(packet.size()));
  b.insert(b.end(), packet.begin(), packet.end());
}

}  // namespace

void WriteSineWav(const std::string& file, double seconds, int rate, int channels, double hz) {
  const auto frames = uint32_t(std::lround(seconds * rate));
  const uint32_t dataBytes = frames * uint32_t(channels) * 2;
  std::vector<uint8_t> b;
  PutText(b, "RIFF");
  // Counts all that follows this field: 36 header bytes plus the samples, so 44136 for one second
  // of 22050 Hz mono.
  Put32(b, 36 + dataBytes);
  PutText(b, "WAVE");
  PutText(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, uint32_t(channels));
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate * channels * 2));
  Put16(b, uint32_t(channels * 2));
  Put16(b, 16);
  PutText(b, "data");
  Put32(b, dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto s = int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c) Put16(b, uint16_t(s));
  }
  Save(file, b);
}

void WriteOggHeaders(const std::string& file, double seconds, int rate) {
  std::vector<uint8_t> ident;
  ident.push_back(1);
  PutText(ident, "vorbis");
  Put32(ident, 0);  // version
  ident.push_back(1);  // channels
  Put32(ident, uint32_t(rate));
  Put32(ident, 0);
  Put32(ident, 80000);  // nominal bitrate
  Put32(ident, 0);
  ident.push_back(0xB8);  // block sizes
  ident.push_back(1);     // framing
  std::vector<uint8_t> b;
  OggPage(b, 2, 0, 0, ident);
  OggPage(b, 0, 1000, 1, std::vector<uint8_t>(40, 0));
  // The last page's position is the total frame count: 2.0 s at 44100 Hz gives 88200.
  OggPage(b, 4, uint64_t(std::llround(seconds * rate)), 2, std::vector<uint8_t>(40, 0));
  Save(file, b);
}

TempDir::TempDir() {
  // The process id separates test runs side by side, the counter the folders within one.
  static std::atomic<int> counter{0};
  _path = std::filesystem::temp_directory_path() /
          ("engine_audio_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps a failed delete from throwing out of the destructor.
  std::filesystem::remove_all(_path, ec);
}

}  // namespace audio_test
