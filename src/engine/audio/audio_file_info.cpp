/*
 * Works out a sound's duration from its container headers. ReadAudioFileLength picks a parser by
 * the first four bytes, and the parser seeks from there on its own, returning seconds or filling
 * error. WAVE divides the data chunk's bytes by the byte rate; Ogg divides the last page's sample
 * position by the sample rate.
 */
#include "engine/audio/audio_file_info.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {
namespace {

// Little-endian whatever the host's byte order, and p needs no alignment.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t U64(const unsigned char* p) { return U32(p) | (uint64_t(U32(p + 4)) << 32); }

std::optional<double> WaveLength(std::ifstream& in, std::string& error) {
  unsigned char header[12];
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header + 8, "WAVE", 4) != 0) {
    error = "not a WAVE file";
    return std::nullopt;
  }
  uint32_t bytesPerSecond = 0;
  for (;;) {
    unsigned char chunk[8];
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
    const uint32_t size = U32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
      bytesPerSecond = U32(fmt + 8);
      // Chunks are padded to an even size: an 18-byte format leaves 2 bytes to skip, a 17-byte one
      // leaves 1 plus the pad.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The byte rate must be known by now, so a data chunk ahead of the format chunk is an error.
      if (bytesPerSecond == 0) break;
      // A writer that streamed may leave the size unset: count what is actually there.
      const std::streamoff start = in.tellg();
      in.seekg(0, std::ios::end);
      const std::streamoff available = in.tellg() - start;
      const double bytes = size == 0 || size == 0xFFFFFFFFu || size > available ? double(available) : double(size);
      return bytes / bytesPerSecond;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  error = "WAVE file without a format and a data chunk";
  return std::nullopt;
}

std::optional<double> OggLength(std::ifstream& in, std::string& error) {
  // The first page carries the codec's identification packet; the last page's granule position is
  // the number of samples in the stream.
  unsigned char first[27 + 255 + 19];
  in.seekg(0);
  in.read(reinterpret_cast<char*>(first), sizeof first);
  const std::streamsize got = in.gcount();
  // A file shorter than the buffer leaves the stream failed, and the seeks below would not work
  // without this.
  in.clear();
  if (got < 28) {
    error = "truncated Ogg file";
    return std::nullopt;
  }
  // Byte 26 counts the entries of the segment table that follows the 27-byte header: with one
  // entry the packet starts at 28.
  const size_t body = 27 + first[26];
  double rate = 0.0;
  uint64_t preSkip = 0;
  if (body + 16 <= size_t(got) && first[body] == 1 && std::memcmp(first + body + 1, "vorbis", 6) == 0) {
    rate = U32(first + body + 12);
  } else if (body + 19 <= size_t(got) && std::memcmp(first + body, "OpusHead", 8) == 0) {
    rate = 48000.0;  // Opus granules always count 48 kHz samples
    preSkip = U16(first + body + 10);
  }
  if (rate <= 0.0) {
    error = "Ogg stream is neither Vorbis nor Opus";
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff total = in.tellg();
  // An Ogg page is at most 65307 bytes, so 64 KiB is enough to hold a whole final page.
  const std::streamoff tail = total < 65536 ? total : 65536;
  std::vector<unsigned char> buf(static_cast<size_t>(tail));
  in.seekg(total - tail);
  in.read(reinterpret_cast<char*>(buf.data()), tail);
  // Searching backwards finds the last page first; starting 27 bytes before the end keeps the
  // granule read inside the buffer.
  for (size_t i = buf.size() >= 27 ? buf.size() - 27 : 0;; --i) {
    if (std::memcmp(&buf[i], "OggS", 4) == 0) {
      const uint64_t granule = U64(&buf[i + 6]);
      // All ones marks a page on which no packet ends, so an earlier page is tried. For Opus,
      // granule 96312 with a pre-skip of 312 gives 2.0 seconds.
      if (granule != ~uint64_t(0)) return double(granule > preSkip ? granule - preSkip : 0) / rate;
    }
    if (i == 0) break;
  }
  error = "Ogg file without a final page";
  return std::nullopt;
}

}  // namespace

std::optional<double> ReadAudioFileLength(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = kNoSuchAudioFile;
    return std::nullopt;
  }
  char magic[4] = {};
  in.read(magic, 4);
  if (in.gcount() == 4 && std::memcmp(magic, "RIFF", 4) == 0) return WaveLength(in, error);
  if (in.gcount() == 4 && std::memcmp(magic, "OggS", 4) == 0) return OggLength(in, error);
  error = "unknown sound format";
  return std::nullopt;
}

}  // namespace engine
