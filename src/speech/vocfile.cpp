/*
 * Joins the plain PCM blocks of a voice file into one mono sound, and writes a sound back as a
 * file of a single block. Reading walks the blocks in file order; each handler returns a problem
 * code, and the first one that is not kNone ends the walk with an empty result. The block that
 * starts the sound fixes rate and width, and later ones are converted to these. State passes
 * between blocks in both directions of time: an extended block shapes the next sound block, a
 * continuation reuses the format of the last one.
 */
#include "speech/vocfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/cp437.h"

namespace speech {

namespace {

constexpr char kSignature[] = "Creative Voice File\x1A";
// Leaves out the terminating zero: 19 characters and 1Ah make 20 bytes, so the offset of the first
// block stands at byte 20.
constexpr std::size_t kSignatureSize = sizeof kSignature - 1;
constexpr std::uint16_t kVersion = 0x010A;  // 1.10, what the Sound Blaster tools wrote

// The values are the type bytes in the file. SoxShortBlock relies on kSoundDataNew being the
// highest of them.
enum BlockType : std::uint8_t {
  kEnd = 0,
  kSoundData = 1,
  kSoundContinue = 2,
  kSilence = 3,
  kMarker = 4,
  kText = 5,
  kRepeatStart = 6,
  kRepeatEnd = 7,
  kExtended = 8,
  kSoundDataNew = 9,
};

// Codec numbers of blocks 1 and 9 that are plain PCM.
constexpr int kCodecPcm8 = 0;
constexpr int kCodecPcm16 = 4;

// sox writes the length of a block of type 9 as the samples' bytes + 4, as if it had the
// two format bytes of type 1, which leaves it 8 bytes short of the 12 bytes of its own
// format. sox writes one such block and the end block behind it.
constexpr std::size_t kSoxShortfall = 8;

// Rates outside this range are damage, not sound.
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 1000000;

struct Format {
  int rate = 0;
  int bits = 8;
  int channels = 1;
};

// A constant of 0 to 255 gives a divisor of 256 to 1, so there is no division by zero and the rate
// lies between 3906 and 1000000. For example, 131 gives 1000000 / 125 = 8000.
int RateFromTimeConstant(int constant) {
  return 1000000 / (256 - constant);
}

std::uint32_t Get16(const std::uint8_t* p) {
  return p[0] | (p[1] << 8);
}

// Appends the low bytes of value, lowest first; higher ones are dropped.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Walks the blocks and joins their samples.
class VocReader {
 public:
  VocReader(const std::vector<std::uint8_t>& file, std::size_t maxBytes)
      : file_(file), maxBytes_(maxBytes) {}

  // Every turn moves at least the 4 bytes of a block head forward, so even blocks of length 0
  // cannot stall the walk.
  VocSound Read() {
    if (file_.size() < kVocHeaderSize ||
        std::memcmp(file_.data(), kSignature, kSignatureSize) != 0) {
      return Fail(VocProblem::kNotVoc);
    }
    std::size_t at = Get16(file_.data() + kSignatureSize);
    if (at < kVocHeaderSize || at > file_.size()) return Fail(VocProblem::kNotVoc);
    // A file may end without its end block.
    while (at < file_.size() && file_[at] != kEnd) {
      if (at + 4 > file_.size()) return Fail(VocProblem::kTruncated);
      const std::uint8_t type = file_[at];
      std::size_t length = BlockLength(at);
      const std::size_t body = at + 4;
      // The check above keeps body within the file, so this subtraction cannot wrap.
      if (length > file_.size() - body) return Fail(VocProblem::kTruncated);
      if (type == kSoundDataNew && SoxShortBlock(body + length)) length += kSoxShortfall;
      const VocProblem problem = Block(type, file_.data() + body, length);
      if (problem != VocProblem::kNone) return Fail(problem);
      at = body + length;
    }
    if (result_.sound.data.empty()) return Fail(VocProblem::kNoSound);
    return result_;
  }

 private:
  // Needs the whole 4-byte head at at to lie within the file.
  std::size_t BlockLength(std::size_t at) const {
    return file_[at + 1] | (file_[at + 2] << 8) | (file_[at + 3] << 16);
  }

  // Whether the block ends at the end of the file, or just before the end block there.
  bool EndsTheFile(std::size_t end) const {
    return end == file_.size() || (end + 1 == file_.size() && file_[end] == kEnd);
  }

  // Whether a block that seems to end at end is one of sox's: its last 8 bytes stand
  // behind that, then the end of the file, and they are no block of their own.
  bool SoxShortBlock(std::size_t end) const {
    // With 100 bytes of samples sox writes a length of 104 where 112 are needed; the missing 8
    // must lie within the file before length may grow by them.
    if (end + kSoxShortfall > file_.size() || !EndsTheFile(end + kSoxShortfall)) return false;
    // Eight bytes can also be a real block: an extended block with its head of 4 and body of 4
    // fills them exactly, and then the length stays as written.
    const bool block = file_[end] != kEnd && file_[end] <= kSoundDataNew &&
                       EndsTheFile(end + 4 + BlockLength(end));
    return !block;
  }

  // Starts from a fresh VocSound, so samples joined before the failure are not handed out.
  VocSound Fail(VocProblem problem) {
    VocSound failed;
    failed.problem = problem;
    return failed;
  }

  VocProblem Block(std::uint8_t type, const std::uint8_t* body, std::size_t length) {
    switch (type) {
      case kSoundData:
        return SoundData(body, length);
      case kSoundContinue:
        if (!started_) return VocProblem::kBadFormat;
        return Append(body, length, current_);
      case kSilence:
        return Silence(body, length);
      case kMarker:
      case kText:
      case kRepeatStart:
      case kRepeatEnd:
        return VocProblem::kNone;
      case kExtended:
        return Extended(body, length);
      case kSoundDataNew:
        return SoundDataNew(body, length);
      default:
        return VocProblem::kUnknownBlock;
    }
  }

  VocProblem SoundData(const std::uint8_t* body, std::size_t length) {
    if (length < 2) return VocProblem::kTruncated;
    Format format;
    format.rate = RateFromTimeConstant(body[0]);
    int codec = body[1];
    // An extended block before it gives the real rate, channels and codec.
    if (extendedPending_) {
      // Replaces the whole format, so this block's own time constant and codec byte count for
      // nothing. It holds for one sound block only.
      format = extended_;
      codec = extendedCodec_;
      extendedPending_ = false;
    }
    if (codec == kCodecPcm16) {
      format.bits = 16;
    } else if (codec != kCodecPcm8) {
      return VocProblem::kPacked;
    }
    return Start(format, body + 2, length - 2);
  }

  VocProblem Extended(const std::uint8_t* body, std::size_t length) {
    if (length < 4) return VocProblem::kTruncated;
    const std::uint32_t constant = Get16(body);
    extended_.channels = body[3] + 1;
    // The constant covers all channels together: 49536 in stereo gives 256000000 / 16000 = 16000,
    // halved to 8000 per channel.
    extended_.rate = static_cast<int>(256000000 / (65536 - constant)) / extended_.channels;
    extended_.bits = 8;
    extendedCodec_ = body[2];
    extendedPending_ = true;
    return VocProblem::kNone;
  }

  VocProblem SoundDataNew(const std::uint8_t* body, std::size_t length) {
    if (length < 12) return VocProblem::kTruncated;
    Format format;
    // A value with the top bit set becomes negative here and is refused by the lower limit in
    // Start.
    format.rate = static_cast<int>(Get16(body) | (Get16(body + 2) << 16));
    format.bits = body[4];
    format.channels = body[5];
    const std::uint32_t codec = Get16(body + 6);
    if (codec != kCodecPcm8 && codec != kCodecPcm16) return VocProblem::kPacked;
    // Append divides by the frame size, so the width must be 8 or 16 before it gets there.
    if (format.bits != (codec == kCodecPcm16 ? 16 : 8)) return VocProblem::kBadFormat;
    return Start(format, body + 12, length - 12);
  }

  VocProblem Silence(const std::uint8_t* body, std::size_t length) {
    if (length < 3) return VocProblem::kTruncated;
    // The file holds the count less one, so 0 means one sample and 65535 means 65536.
    const std::uint64_t samples = Get16(body) + 1;
    const int rate = RateFromTimeConstant(body[2]);
    // Silence at the very beginning fixes the result at 8 bits, and a continuation right after it
    // is read as 8-bit mono.
    if (!started_) {
      current_ = Format{rate, 8, 1};
      result_.sound.rate = rate;
      result_.sound.bits = 8;
      started_ = true;
    }
    // Keeps the duration, not the count: 1000 samples at 8000 Hz become 2000 in a 16000 Hz result,
    // 4000 bytes at 16 bits. The product can exceed 32 bits.
    const std::uint64_t bytes = samples * static_cast<std::uint64_t>(result_.sound.rate) /
                                static_cast<std::uint64_t>(rate) * BytesPerSample();
    if (!Fits(bytes)) return VocProblem::kTooLarge;
    // The middle level is 128 for unsigned 8-bit samples and 0 for signed 16-bit ones.
    const std::uint8_t silence = result_.sound.bits == 8 ? 128 : 0;
    result_.sound.data.insert(result_.sound.data.end(), static_cast<std::size_t>(bytes), silence);
    return VocProblem::kNone;
  }

  VocProblem Start(const Format& format, const std::uint8_t* data, std::size_t length) {
    if (format.rate < kLowestRate || format.rate > kHighestRate || format.channels < 1 ||
        format.channels > 2) {
      return VocProblem::kBadFormat;
    }
    if (!started_) {
      result_.sound.rate = format.rate;
      result_.sound.bits = format.bits;
      started_ = true;
    }
    // Follows every sound block, while the result keeps the first format, so a continuation is
    // read in the format of the block it continues.
    current_ = format;
    return Append(data, length, format);
  }

  // The first block fixes rate and width; later blocks are converted to them.
  VocProblem Append(const std::uint8_t* data, std::size_t length, const Format& format) {
    const std::uint64_t frames =
        length / static_cast<std::uint64_t>(format.bits / 8 * format.channels);
    // Works out the converted size beforehand, so that a file over the limit is refused before
    // memory is taken for its samples. 4000 bytes of 16-bit stereo are 1000 frames, or 500 bytes
    // in an 8-bit result at half the rate.
    const std::uint64_t bytes = frames * static_cast<std::uint64_t>(result_.sound.rate) /
                                static_cast<std::uint64_t>(format.rate) * BytesPerSample();
    if (!Fits(bytes)) return VocProblem::kTooLarge;
    platform::PcmSound part =
        platform::MonoFromFrames(data, length, format.rate, format.bits, format.channels);
    if (part.rate != result_.sound.rate || part.bits != result_.sound.bits) {
      part = platform::Convert(part, result_.sound.rate, result_.sound.bits);
    }
    result_.sound.data.insert(result_.sound.data.end(), part.data.begin(), part.data.end());
    return VocProblem::kNone;
  }

  std::uint64_t BytesPerSample() const {
    return static_cast<std::uint64_t>(result_.sound.bits / 8);
  }
  bool Fits(std::uint64_t more) const { return result_.sound.data.size() + more <= maxBytes_; }

  // Only a reference: the file must outlive the reader, as it does within ReadVoc.
  const std::vector<std::uint8_t>& file_;
  const std::size_t maxBytes_;
  VocSound result_;
  bool started_ = false;
  Format current_;
  bool extendedPending_ = false;
  Format extended_;
  int extendedCodec_ = kCodecPcm8;
};

}  // namespace

VocSound ReadVoc(const std::vector<std::uint8_t>& file, std::size_t maxBytes) {
  return VocReader(file, maxBytes).Read();
}

std::string VocProblemText(VocProblem problem) {
  switch (problem) {
    case VocProblem::kNone:
      return "";
    case VocProblem::kNotVoc:
      return Cp("keine Creative-Voice-Datei");
    case VocProblem::kTruncated:
      return Cp("Datei ist unvollständig");
    case VocProblem::kUnknownBlock:
      return Cp("unbekannter Blocktyp");
    case VocProblem::kPacked:
      return Cp("gepackte Daten werden nicht unterstützt");
    case VocProblem::kBadFormat:
      return Cp("Sampleformat wird nicht unterstützt");
    case VocProblem::kNoSound:
      return Cp("enthält keine Klangdaten");
    case VocProblem::kTooLarge:
      return "";
  }
  return "";
}

std::vector<std::uint8_t> WriteVoc(const platform::PcmSound& sound) {
  platform::PcmSound samples = platform::Convert(sound, sound.rate, 8);
  samples.data.resize(std::min(samples.data.size(), kVocBlockDataMax));
  // 11025 Hz gives 90.7, rounded to 91, which plays at 10989 Hz. The clamp keeps the constant in
  // one byte, so rates below about 3906 are written as 3906.
  const int divisor =
      std::clamp(static_cast<int>(std::lround(1000000.0 / std::max(sound.rate, 1))), 1, 256);

  std::vector<std::uint8_t> out(kSignature, kSignature + kSignatureSize);
  Put(out, kVocHeaderSize, 2);
  Put(out, kVersion, 2);
  // The check word is the version's complement plus 1234h, cut to 16 bits: FEF5h + 1234h leaves
  // 1129h.
  Put(out, static_cast<std::uint16_t>(~kVersion + 0x1234), 2);
  out.push_back(kSoundData);
  // The 2 counts the rate and codec bytes; the cut to kVocBlockDataMax above keeps the sum within
  // 24 bits.
  Put(out, static_cast<std::uint32_t>(samples.data.size() + 2), 3);
  out.push_back(static_cast<std::uint8_t>(256 - divisor));
  out.push_back(kCodecPcm8);
  out.insert(out.end(), samples.data.begin(), samples.data.end());
  out.push_back(kEnd);
  return out;
}

}  // namespace speech
