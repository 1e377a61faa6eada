/*
 * Loads sample files into buffers of limited size, joins and trims them, and makes the PCM that an
 * output plays. The kind set at loading stays with the buffer and decides its limit, the unit it
 * may be cut at and how it is rendered. Loading reports its outcome as a result code and shows no
 * message, so the caller has to. The expected order is load, append, trim, then SampleSound.
 */
#include "speech/samples.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "speech/sprfile.h"
#include "tui/dialogs.h"

namespace speech {

namespace {

// Twice kTrimBytes, so a trimmed buffer is never emptied: 1001 bytes leave 1. The cut of 500 is
// even, which keeps 16-bit samples and .SPR words aligned.
constexpr std::size_t kTrimAbove = 1000;
constexpr std::size_t kTrimBytes = 500;

const char* Extension(SampleKind kind) {
  return kind == SampleKind::kSpr ? ".SPR" : ".VOC";
}

// The whole file, or false when it cannot be read.
bool ReadWhole(const std::string& path, std::int64_t size, std::vector<std::uint8_t>& bytes) {
  platform::FileSystem& fs = platform::Fs();
  platform::FileHandle handle = platform::kNoHandle;
  if (fs.Open(path, platform::OpenMode::kRead, handle) != platform::kOk) return false;
  // The size must not be negative; LoadSample has sorted that out as a missing file.
  bytes.resize(static_cast<std::size_t>(size));
  const platform::IoResult read = fs.ReadAt(handle, 0, bytes.data(), bytes.size());
  fs.Close(handle);
  // A short read counts as a failure, for instance when the file shrank after its size was taken.
  return read.error == platform::kOk && read.bytes == bytes.size();
}

}  // namespace

std::size_t BufferLimit(SampleKind kind) {
  return kind == SampleKind::kSpr ? kSprBufferLimit : kVocBufferLimit;
}

// Refuses both kinds of slash, a NUL and ".." anywhere, so "A..B" fails as well. An empty name
// passes and needs its own test.
bool SafeSampleName(std::string_view name) {
  return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Only the base is raised to upper case, so the extension must be passed in the case wanted:
// "hund" and ".VOC" give "HUND.VOC".
std::string SampleFileName(const std::string& base, const char* extension) {
  return platform::cp437::UpperLetters(base) + extension;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

LoadedSample LoadSample(const std::string& name, SampleKind kind) {
  LoadedSample loaded;
  loaded.buffer.kind = kind;
  const std::string path = name + Extension(kind);
  const std::int64_t size = platform::Fs().FileSize(path);
  if (size < 0) {
    loaded.result = LoadResult::kMissing;
    return loaded;
  }
  // Samples never take less than a quarter of their file (16-bit stereo mixed to 8-bit
  // mono): a larger file need not be read to know it does not fit.
  if (static_cast<std::uint64_t>(size) > 4 * BufferLimit(kind) + kVocHeaderSize) {
    // This rough bound is 64 MiB for .VOC and 256 KiB for .SPR, plus the header size; the exact
    // limit is applied to the sound data further down.
    loaded.result = LoadResult::kTooLarge;
    return loaded;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(path, size, bytes)) {
    loaded.result = LoadResult::kReadError;
    return loaded;
  }
  if (kind == SampleKind::kSpr) {
    // Runs before the length check below, so SprData also gets files shorter than header and
    // trailer together.
    loaded.buffer.data = SprData(bytes);
    if (bytes.size() < kSprHeaderSize + kSprTrailerSize) {
      loaded.result = LoadResult::kDamaged;
      loaded.problem = VocProblem::kTruncated;
    } else if (loaded.buffer.data.size() < kSprWordSize) {
      // Not one word of sound: it would play as silence without a word.
      loaded.result = LoadResult::kDamaged;
      loaded.problem = VocProblem::kNoSound;
    } else if (loaded.buffer.data.size() > kSprBufferLimit) {
      loaded.result = LoadResult::kTooLarge;
    }
    return loaded;
  }
  VocSound voc = ReadVoc(bytes, BufferLimit(kind));
  // Kept apart from the other problems so that the user is told about memory and not about a
  // damaged file.
  if (voc.problem == VocProblem::kTooLarge) {
    loaded.result = LoadResult::kTooLarge;
  } else if (!voc.Ok()) {
    loaded.result = LoadResult::kDamaged;
    loaded.problem = voc.problem;
  } else {
    // Only .VOC sets rate and width; a .SPR buffer keeps rate 0 and gets its rate from the timing
    // value in SampleSound.
    loaded.buffer.rate = voc.sound.rate;
    loaded.buffer.bits = voc.sound.bits;
    loaded.buffer.data = std::move(voc.sound.data);
  }
  return loaded;
}

bool AppendSample(SampleBuffer& buffer, const SampleBuffer& more) {
  std::vector<std::uint8_t> tail = more.data;
  // The first buffer's format wins and the second is converted to it. One-bit .SPR data carries no
  // rate of its own and is joined as it is.
  if (buffer.kind != SampleKind::kSpr && (more.rate != buffer.rate || more.bits != buffer.bits)) {
    tail = platform::Convert({more.rate, more.bits, more.data}, buffer.rate, buffer.bits).data;
  }
  // The inner minimum keeps the unsigned subtraction from wrapping: a buffer already at or over
  // its limit has room 0.
  const std::size_t room =
      BufferLimit(buffer.kind) - std::min(buffer.data.size(), BufferLimit(buffer.kind));
  const bool fits = tail.size() <= room;
  // Whole samples only: a 16-bit sample or a one-bit word is never cut in half.
  const std::size_t unit = buffer.kind == SampleKind::kSpr || buffer.bits == 16 ? 2 : 1;
  // With room 5 and unit 2, 5 / 2 * 2 takes 4 bytes.
  const std::size_t taken = fits ? tail.size() : room / unit * unit;
  buffer.data.insert(buffer.data.end(), tail.begin(),
                     tail.begin() + static_cast<std::ptrdiff_t>(taken));
  return fits;
}

void TrimSampleEnds(SampleBuffer& buffer) {
  if (buffer.data.size() <= kTrimAbove) return;
  buffer.data.erase(buffer.data.end() - kTrimBytes, buffer.data.end());
  buffer.data.erase(buffer.data.begin(), buffer.data.begin() + kTrimBytes);
}

// The timing and sprOutput matter for .SPR only. Speaker .VOC data is brought to the fixed speaker
// rate, and sound card data leaves with the rate and width it was loaded with.
platform::PcmSound SampleSound(const SampleBuffer& buffer, int timing, int sprOutput) {
  switch (buffer.kind) {
    case SampleKind::kSpr:
      return ExpandSpr(buffer.data, SprRate(timing),
                       sprOutput >= 2 ? SprVoice::kVoicemaker : SprVoice::kSpeaker);
    case SampleKind::kVocSpeaker:
      return SpeakerSound({buffer.rate, buffer.bits, buffer.data}, kSpeakerVocRate);
    case SampleKind::kVocSoundCard:
      break;
  }
  return {buffer.rate, buffer.bits, buffer.data};
}

}  // namespace speech
