// Creative Voice Files (".VOC"): a 26-byte header ("Creative Voice File", 1Ah, the
// offset of the first block, version, check word), then typed blocks up to a block of
// type 0. Reading takes the block types that carry or shape plain PCM: 1 sound data,
// 2 continuation, 3 silence, 4 marker, 5 text, 6/7 repeat (played once), 8 extended
// format, 9 sound data in the newer format; 8-bit unsigned or 16-bit signed samples,
// mono or stereo (mixed down). Packed (ADPCM, a-law, mu-law) data and unknown blocks
// are refused with the reason. A block of type 9 whose length falls 8 bytes short of
// the end of the file, as sox writes it for 16-bit sound, is read to that end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace speech {

constexpr std::size_t kVocHeaderSize = 26;
// A block's length is 24 bits wide and includes the two format bytes of type 1.
constexpr std::size_t kVocBlockDataMax = 0xFFFFFF - 2;

enum class VocProblem {
  kNone,
  kNotVoc,        // no Creative Voice File header
  kTruncated,     // a block runs past the end of the file
  kUnknownBlock,  // a block type this reader does not know
  kPacked,        // compressed sample data
  kBadFormat,     // a sample width, channel count or rate that makes no sense
  kNoSound,       // no sample data at all
  kTooLarge,      // more samples than the caller can hold
};

struct VocSound {
  platform::PcmSound sound;  // all blocks joined, at the first block's rate and width
  VocProblem problem = VocProblem::kNone;
  bool Ok() const { return problem == VocProblem::kNone; }
};

// Reads the file; the joined samples may take up to maxBytes.
VocSound ReadVoc(const std::vector<std::uint8_t>& file, std::size_t maxBytes);

// The reason in German (code page 437), for a message; kTooLarge has the caller's own.
std::string VocProblemText(VocProblem problem);

// A Creative Voice File of one block of 8-bit samples at the sound's rate (as near as
// the block's time constant comes: 1000000 / (256 - constant)). Data beyond what one
// block holds is left out.
std::vector<std::uint8_t> WriteVoc(const platform::PcmSound& sound);

}  // namespace speech
