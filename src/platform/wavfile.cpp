/*
 * Converts between PCM sound and the bytes of a WAV file. EncodeWav writes a fixed header through
 * HeaderWriter and appends the samples unchanged. DecodeWav walks the chunks: ReadFormat fills a
 * Format from "fmt ", which must come before "data", and the first data chunk ends the walk. The
 * caller's sound is assigned only on success.
 */
#include "platform/wavfile.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Writes little-endian values and tags into a fixed header.
class HeaderWriter {
 public:
  explicit HeaderWriter(std::uint8_t* at) : at_(at) {}
  void U16(std::uint32_t v) {
    *at_++ = static_cast<std::uint8_t>(v & 0xFF);
    *at_++ = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  // Low half first, which together with U16 gives little-endian order on any host.
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Tag(const char* tag) {
    std::memcpy(at_, tag, 4);
    at_ += 4;
  }

 private:
  std::uint8_t* at_;
};

// Does no bounds check: the caller must know that both bytes exist.
std::uint32_t GetU16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}

std::uint32_t GetU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return GetU16(b, at) | (GetU16(b, at + 2) << 16);
}

// The length test comes first, so a tag near the end of the data is never compared past it.
bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

constexpr int kPcmFormat = 1;
constexpr std::size_t kWavHeaderSize = 44;

struct Format {
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

// The caller must have checked that size bytes exist at this position. The last field read is at
// offset 14 and two bytes long, hence the minimum of 16.
bool ReadFormat(const std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t size,
                Format& format, std::string& reason) {
  if (size < 16) {
    reason = "fmt chunk too short";
    return false;
  }
  if (GetU16(b, at) != kPcmFormat) {
    reason = "not PCM";
    return false;
  }
  format.channels = static_cast<int>(GetU16(b, at + 2));
  format.rate = static_cast<int>(GetU32(b, at + 4));
  format.bits = static_cast<int>(GetU16(b, at + 14));
  // A rate of 2^31 or more turns negative in the cast to int and is refused here too.
  if (format.channels < 1 || format.channels > 2 || format.rate <= 0 ||
      (format.bits != 8 && format.bits != 16)) {
    reason = "unsupported sample format";
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const PcmSound& sound) {
  const int bits = sound.bits == 16 ? 16 : 8;
  const auto dataSize = static_cast<std::uint32_t>(sound.data.size());
  std::vector<std::uint8_t> out(kWavHeaderSize + sound.data.size());
  HeaderWriter header(out.data());
  header.Tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 1000 data bytes give 1036.
  header.U32(kWavHeaderSize - 8 + dataSize);
  header.Tag("WAVE");
  header.Tag("fmt ");
  header.U32(16);
  header.U16(kPcmFormat);
  header.U16(1);  // mono
  header.U32(static_cast<std::uint32_t>(sound.rate));
  // Bytes per second: 22050 samples of 16 bits give 44100.
  header.U32(static_cast<std::uint32_t>(sound.rate * bits / 8));
  header.U16(static_cast<std::uint32_t>(bits / 8));
  header.U16(static_cast<std::uint32_t>(bits));
  header.Tag("data");
  header.U32(dataSize);
  std::copy(sound.data.begin(), sound.data.end(), out.begin() + kWavHeaderSize);
  return out;
}

bool DecodeWav(const std::vector<std::uint8_t>& bytes, PcmSound& sound, std::string& reason) {
  if (!TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) {
    reason = "not a RIFF WAVE file";
    return false;
  }
  Format format;
  std::size_t at = 12;
  // A chunk header takes 8 bytes; with fewer left the walk ends, and the subtraction for available
  // cannot wrap.
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = GetU32(bytes, at + 4);
    const std::size_t body = at + 8;
    const std::size_t available = bytes.size() - body;
    if (TagAt(bytes, at, "fmt ")) {
      if (size > available) {
        reason = "fmt chunk cut short";
        return false;
      }
      if (!ReadFormat(bytes, body, size, format, reason)) return false;
    } else if (TagAt(bytes, at, "data")) {
      // Zero channels means no fmt chunk was seen, since ReadFormat accepts only 1 or 2.
      if (format.channels == 0) {
        reason = "data before fmt";
        return false;
      }
      // A recorder that was stopped may leave the size too large: take what is there.
      sound = MonoFromFrames(bytes.data() + body, std::min<std::size_t>(size, available),
                             format.rate, format.bits, format.channels);
      return true;
    }
    if (size > available) break;
    // A chunk at 12 with size 5 has its body at 20 and the next chunk at 26.
    at = body + size + (size & 1);  // chunks are padded to even length
  }
  reason = "no data chunk";
  return false;
}

}  // namespace platform
