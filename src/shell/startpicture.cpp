/*
 * Decodes run-length coded pictures and shows them on terminals that can display them. For each of
 * two optional files, the whole file is read into memory, unpacked into palette and pixels, and
 * handed to the terminal, followed by a wait that a key can cut short. A failure at any of these
 * steps skips just that picture. The text screen is cleared afterwards if at least one picture
 * appeared.
 */
#include "shell/startpicture.h"

#include <algorithm>
#include <string>

#include "platform/filesystem.h"
#include "tui/keyreader.h"
#include "tui/screen.h"

namespace shell {

namespace {

constexpr std::size_t kPaletteBytes = 768;
constexpr std::size_t kPixelBytes = 320 * 200;
constexpr std::int64_t kMaxCapBytes = 1024 * 1024;

// Returns what was actually read, so a short read gives a shorter string; only a failed open or a
// read error gives nullopt.
std::optional<std::string> ReadWholeFile(const std::string& name) {
  platform::FileSystem& fs = platform::Fs();
  platform::FileHandle h = platform::kNoHandle;
  if (fs.Open(name, platform::OpenMode::kRead, h) != platform::kOk) return std::nullopt;
  // Even a picture that does not compress at all is far below this.
  const std::int64_t length = std::clamp<std::int64_t>(fs.Length(h), 0, kMaxCapBytes);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  const platform::IoResult read = fs.Read(h, bytes.data(), bytes.size());
  fs.Close(h);
  if (read.error != platform::kOk) return std::nullopt;
  bytes.resize(read.bytes);
  return bytes;
}

// Shows one picture file; false when it could not be shown.
bool ShowPictureFile(const std::string& name, int ms) {
  if (!platform::Fs().Exists(name)) return false;
  const std::optional<std::string> bytes = ReadWholeFile(name);
  if (!bytes) return false;
  const std::optional<platform::Picture> picture = DecodeCapPicture(*bytes);
  if (!picture) return false;
  tui::KeyReader& keys = tui::Keys();
  // Whatever the screen still has to send would replace the picture at once.
  keys.Present();
  if (!keys.Terminal().ShowPicture(*picture)) return false;
  if (keys.WaitForInput(ms)) keys.ReadKey();
  return true;
}

}  // namespace

std::optional<platform::Picture> DecodeCapPicture(std::string_view bytes) {
  std::string data;
  data.reserve(kPaletteBytes + kPixelBytes);
  std::size_t pos = 0;
  while (pos < bytes.size() && data.size() < kPaletteBytes + kPixelBytes) {
    const auto count = static_cast<unsigned char>(bytes[pos++]);
    if (count == 0) break;
    if (count >= 128) {
      if (pos >= bytes.size()) break;
      // A count of 131 followed by byte 7 appends three 7s; 128 appends nothing but still consumes
      // its byte.
      data.append(count - 128, bytes[pos++]);
    } else {
      // A copy run cut off by the end of the input takes what is left, so substr stays in range.
      const std::size_t n = std::min<std::size_t>(count, bytes.size() - pos);
      data.append(bytes.substr(pos, n));
      pos += n;
    }
  }
  if (data.size() < kPaletteBytes + kPixelBytes) return std::nullopt;
  platform::Picture picture;
  for (std::size_t i = 0; i < picture.palette.size(); ++i) {
    picture.palette[i] = {static_cast<std::uint8_t>(data[3 * i] & 63),
                          static_cast<std::uint8_t>(data[3 * i + 1] & 63),
                          static_cast<std::uint8_t>(data[3 * i + 2] & 63)};
  }
  // The last run may overshoot 64768 bytes (768 + 64000); the surplus is dropped here.
  picture.pixels.assign(data.begin() + kPaletteBytes, data.begin() + kPaletteBytes + kPixelBytes);
  return picture;
}

void ShowStartPictures() {
  // The terminal shows the text screen again at the next present.
  const bool first = ShowPictureFile("QJ.CAP", 6000);
  // Called before the test below, because || would skip the second picture once the first was
  // shown.
  const bool second = ShowPictureFile("WORTLUX.CAP", 4000);
  if (first || second) tui::Scr().Clear();
}

}  // namespace shell
