// Sample files of a card and the buffer they are loaded into: the kinds, the limits,
// the checks on a card's names and the sound that each output makes of a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "speech/vocfile.h"

namespace speech {

enum class SampleKind {
  kSpr = 1,           // Voicemaker sample, speaker or DAC
  kVocSpeaker = 2,    // Sound Blaster sample on the PC speaker
  kVocSoundCard = 3,  // Sound Blaster sample on the sound card
};

// The most a buffer holds: one segment for .SPR data as before; .VOC takes what a
// recording may grow to.
constexpr std::size_t kSprBufferLimit = 64 * 1024;
constexpr std::size_t kVocBufferLimit = 16 * 1024 * 1024;
std::size_t BufferLimit(SampleKind kind);

// The speaker plays .VOC data at one fixed rate, whatever the file says.
constexpr int kSpeakerVocRate = 16000;

// Whether a name from a card stays a plain file name in the current directory.
bool SafeSampleName(std::string_view name);
// The file a new or named sample has: the base name in upper case and the extension
// (".VOC", ".SPR"), as DOS names are.
std::string SampleFileName(const std::string& base, const char* extension);
// A text in double quotes, as messages name files.
std::string Quoted(const std::string& text);

// The loaded sample: packed one-bit words for .SPR, PCM for .VOC.
struct SampleBuffer {
  SampleKind kind = SampleKind::kSpr;
  int rate = 0;  // .VOC: the PCM's rate and width
  int bits = 8;
  std::vector<std::uint8_t> data;
};

enum class LoadResult {
  kOk,
  kMissing,   // no such file in the current directory
  kTooLarge,  // more than the buffer holds
  kDamaged,   // a .VOC that cannot be read, a .SPR too short to hold sound (see problem)
  kReadError,
};

struct LoadedSample {
  LoadResult result = LoadResult::kOk;
  VocProblem problem = VocProblem::kNone;
  SampleBuffer buffer;
};

// Loads base name + ".SPR" (kind 1) or + ".VOC" (kinds 2 and 3) from the current
// directory.
LoadedSample LoadSample(const std::string& name, SampleKind kind);

// Appends a second sample behind the first (the word behind its article). False when
// the two do not fit together; the buffer then holds as much as fits.
bool AppendSample(SampleBuffer& buffer, const SampleBuffer& more);

// A sample longer than 1000 bytes loses its first and last 500 bytes, which hold the
// clicks of switching the recording on and off.
void TrimSampleEnds(SampleBuffer& buffer);

// The sound of the buffer through its output at the .SPR timing value; sprOutput is
// the .SPR output setting (1 speaker, 2 and 3 the Voicemaker on a parallel port).
platform::PcmSound SampleSound(const SampleBuffer& buffer, int timing, int sprOutput);

}  // namespace speech
