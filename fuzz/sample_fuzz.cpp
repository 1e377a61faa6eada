// The sample files: a Creative Voice File (.VOC), a Voicemaker file (.SPR) and the WAV
// input of recordings, read from bytes of any length and content. Besides crashes this
// checks that a .VOC that reads is within the caller's limit and comes back the same
// once written as a recording, and that .SPR data gives 16 samples a word.
//
// Input: the bytes of one file, read as all three kinds.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/wavfile.h"
#include "speech/sprfile.h"
#include "speech/vocfile.h"

namespace {

constexpr std::size_t kLimit = 1 << 20;

std::vector<std::string> MakeSeeds() {
  const std::vector<std::uint8_t> voc =
      speech::WriteVoc({11000, 8, std::vector<std::uint8_t>(300, 140)});
  const std::vector<std::uint8_t> wav =
      platform::EncodeWav({8000, 16, std::vector<std::uint8_t>(64, 3)});
  std::string spr(9, 'H');
  spr += std::string(40, '\x5A') + std::string(7, 'T');
  return {std::string(voc.begin(), voc.end()), std::string(wav.begin(), wav.end()), spr,
          std::string()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("sample", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);

  const speech::VocSound voc = speech::ReadVoc(bytes, kLimit);
  if (voc.Ok() == voc.sound.data.empty()) fuzz::Finding("a .VOC read without sound");
  if (voc.sound.data.size() > kLimit) fuzz::Finding("a .VOC read past the limit");
  if (voc.Ok() && voc.sound.bits == 8 && voc.sound.data.size() <= speech::kVocBlockDataMax) {
    const speech::VocSound again = speech::ReadVoc(speech::WriteVoc(voc.sound), kLimit);
    if (!again.Ok() || again.sound.data != voc.sound.data) {
      fuzz::Finding("a .VOC reads differently once written back");
    }
  }

  const std::vector<std::uint8_t> spr = speech::SprData(bytes);
  const platform::PcmSound expanded =
      speech::ExpandSpr(spr, speech::SprRate(size % 256), speech::SprVoice::kVoicemaker);
  if (expanded.Samples() != spr.size() / 2 * 16) fuzz::Finding("a .SPR word without 16 samples");

  platform::PcmSound wav;
  std::string reason;
  if (!platform::DecodeWav(bytes, wav, reason) && reason.empty()) {
    fuzz::Finding("a WAV file refused without a reason");
  }
  return 0;
}
