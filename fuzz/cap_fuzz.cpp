// The start pictures QJ.CAP and WORTLUX.CAP: a run-length coded palette and 320 x 200
// pixels, from a file of any content.
//
// Input: the file's bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shell/startpicture.h"

namespace {

constexpr std::size_t kPixels = 320 * 200;

// A picture coded as the DOS program wrote it: runs where bytes repeat, copies elsewhere.
std::string Encode(const std::string& raw) {
  std::string out;
  for (std::size_t pos = 0; pos < raw.size();) {
    std::size_t run = 1;
    while (pos + run < raw.size() && run < 127 && raw[pos + run] == raw[pos]) ++run;
    if (run > 2) {
      out += static_cast<char>(128 + run);
      out += raw[pos];
    } else {
      run = std::min<std::size_t>(raw.size() - pos, 100);
      out += static_cast<char>(run);
      out += raw.substr(pos, run);
    }
    pos += run;
  }
  return out + '\0';
}

std::vector<std::string> MakeSeeds() {
  std::string raw;
  for (int i = 0; i < 768; ++i) raw += static_cast<char>(i % 64);
  for (std::size_t i = 0; i < kPixels; ++i) raw += static_cast<char>((i / 320) % 16);
  const std::string picture = Encode(raw);
  return {picture, picture.substr(0, picture.size() / 2), std::string("\x81\x01\x00", 3)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("cap", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<platform::Picture> picture = shell::DecodeCapPicture(bytes);
  if (!picture) return 0;
  if (picture->pixels.size() != kPixels) fuzz::Finding("a picture without 320 x 200 pixels");
  for (const platform::Rgb& colour : picture->palette) {
    if (colour.r > 63 || colour.g > 63 || colour.b > 63) {
      fuzz::Finding("a palette entry beyond 6 bits");
    }
  }
  return 0;
}
