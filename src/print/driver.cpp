/*
 * Converts a printer driver between its struct and a file image of fixed size in which every field
 * has a fixed offset. EncodeDriver and DecodeDriver mirror each other over the same offset
 * constants, so a layout change must be made in both. Strings are stored as a length byte followed
 * by text in a field of fixed width. DefaultDriver builds a starting driver from the table of dot
 * codes, and DriverFileBase turns a driver name into a file name base.
 */
#include "print/driver.h"

#include <algorithm>

#include "platform/cp437.h"

namespace print {

namespace {

// Byte offsets of the record.
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kTargetAt = 9;
constexpr std::size_t kPaperLengthAt = 10;
constexpr std::size_t kLeftMarginAt = 11;
constexpr std::size_t kPerforationAt = 12;
// The 21 entries of 35 bytes take 735 bytes, so the translation table starts at 13 + 735 = 748.
constexpr std::size_t kCodesAt = 13;
constexpr std::size_t kCodeEntrySize = 35;
constexpr std::size_t kTranslationAt = 748;
// Inside a control-code entry.
constexpr std::size_t kDotCodeAt = 0;
constexpr std::size_t kDescriptionAt = 4;
constexpr std::size_t kBytesAt = 25;
constexpr std::size_t kCountAt = 34;

// These stop the build when an entry count or size changes without the offsets that depend on it.
static_assert(kCodesAt + kCodeEntries * kCodeEntrySize == kTranslationAt);
static_assert(kTranslationAt + 256 == kDriverFileSize);

struct DefaultEntry {
  const char* dotCode;
  const char* description;
};
// The position in this table is the entry's index in Driver::codes and so its place in the file;
// reordering changes what a stored entry means.
constexpr DefaultEntry kDefaultEntries[kCodeEntries] = {
    {".IN", "Initialisieren"},
    {".BE", "Elite ein"},
    {".EE", "Elite aus"},
    {".BG", "Doppeldruck ein"},
    {".EG", "Doppeldruck aus"},
    {".BS", "Schmal ein"},
    {".ES", "Schmal aus"},
    {".BF", "Fett ein"},
    {".EF", "Fett aus"},
    {".BD", "Doppelt Breit ein"},
    {".ED", "Doppelt Breit aus"},
    {".BI", "Kursiv ein"},
    {".EI", "Kursiv aus"},
    {".BU", "Unterstreichen ein"},
    {".EU", "Unterstreichen aus"},
    {".BA", "\"ASCII < 32\" ein"},
    {".EA", "\"ASCII < 32\" aus"},
    {".  ", "frei"},
    {".  ", "frei"},
    {".  ", "frei"},
    {".  ", "frei"},
};

// Text longer than width is cut. Shorter text leaves the rest of the field as it was, which is
// zero in the image EncodeDriver prepares.
void PutString(std::string& image, std::size_t at, std::size_t width, const std::string& text) {
  const std::size_t length = std::min(width, text.size());
  image[at] = static_cast<char>(length);
  image.replace(at + 1, length, text, 0, length);
}

std::string GetString(std::string_view image, std::size_t at, std::size_t width) {
  // The length byte is read as unsigned and limited to width, so a damaged value such as 200
  // cannot pull in the neighbouring fields.
  const std::size_t length = std::min<std::size_t>(width, static_cast<unsigned char>(image[at]));
  return std::string(image.substr(at + 1, length));
}

std::uint8_t Byte(std::string_view image, std::size_t at) {
  return static_cast<std::uint8_t>(image[at]);
}

}  // namespace

// A free entry's ".  " shrinks to "." and counts as no code, so the result is empty. Otherwise the
// view points into dotCode and holds only while that string is unchanged.
std::string_view ControlCode::ActiveDotCode() const {
  std::string_view code = dotCode;
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  return code.size() == kDotCodeWidth ? code : std::string_view();
}

Driver DefaultDriver() {
  Driver driver;
  for (int i = 0; i < kCodeEntries; ++i) {
    driver.codes[i].dotCode = kDefaultEntries[i].dotCode;
    driver.codes[i].description = Cp(kDefaultEntries[i].description);
  }
  // The identity table: every character prints as itself until an entry is changed.
  for (int i = 0; i < 256; ++i) driver.translation[i] = static_cast<std::uint8_t>(i);
  return driver;
}

std::string EncodeDriver(const Driver& driver) {
  std::string image(kDriverFileSize, '\0');
  PutString(image, kNameAt, kNameWidth, driver.name);
  image[kTargetAt] = static_cast<char>(driver.target);
  image[kPaperLengthAt] = static_cast<char>(driver.paperLength);
  image[kLeftMarginAt] = static_cast<char>(driver.leftMargin);
  image[kPerforationAt] = static_cast<char>(driver.perforation);
  for (int i = 0; i < kCodeEntries; ++i) {
    const ControlCode& code = driver.codes[i];
    // Entry 2, for example, starts at 13 + 2 * 35 = 83.
    const std::size_t at = kCodesAt + i * kCodeEntrySize;
    PutString(image, at + kDotCodeAt, kDotCodeWidth, code.dotCode);
    PutString(image, at + kDescriptionAt, kDescriptionWidth, code.description);
    for (int b = 0; b < kCodeBytes; ++b)
      image[at + kBytesAt + b] = static_cast<char>(code.bytes[b]);
    image[at + kCountAt] = static_cast<char>(std::min<int>(code.count, kCodeBytes));
  }
  for (int i = 0; i < 256; ++i)
    image[kTranslationAt + i] = static_cast<char>(driver.translation[i]);
  return image;
}

std::optional<Driver> DecodeDriver(std::string_view image) {
  // This exact size check is what makes all the fixed offsets below valid; the helpers do not
  // check them again.
  if (image.size() != kDriverFileSize) return std::nullopt;
  Driver driver;
  driver.name = GetString(image, kNameAt, kNameWidth);
  driver.target = Byte(image, kTargetAt);
  driver.paperLength = Byte(image, kPaperLengthAt);
  driver.leftMargin = Byte(image, kLeftMarginAt);
  driver.perforation = Byte(image, kPerforationAt);
  for (int i = 0; i < kCodeEntries; ++i) {
    ControlCode& code = driver.codes[i];
    const std::size_t at = kCodesAt + i * kCodeEntrySize;
    code.dotCode = GetString(image, at + kDotCodeAt, kDotCodeWidth);
    code.description = GetString(image, at + kDescriptionAt, kDescriptionWidth);
    for (int b = 0; b < kCodeBytes; ++b) code.bytes[b] = Byte(image, at + kBytesAt + b);
    // Limited as in EncodeDriver, so count never exceeds the bytes an entry holds.
    code.count = std::min<std::uint8_t>(Byte(image, at + kCountAt), kCodeBytes);
  }
  for (int i = 0; i < 256; ++i) driver.translation[i] = Byte(image, kTranslationAt + i);
  return driver;
}

// Cutting comes before trimming, so spaces that end up last after the cut go too. "A/B  " becomes
// "A_B"; a name of spaces alone gives an empty base.
std::string DriverFileBase(const std::string& name) {
  std::string base = name.substr(0, std::min(name.size(), kNameWidth));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) {
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  }
  return base;
}

}  // namespace print
