#include "shell/profile.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "tui/dialogs.h"

namespace shell {

namespace {

constexpr std::string_view kHeader = "Wortlux 2.01 Profildatei";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kMaxLine = 255;
constexpr std::int64_t kMaxProfileBytes = 64 * 1024;
constexpr std::size_t kKeyWidth = 10;
constexpr std::string_view kClockKey = ".UHR:";
constexpr std::string_view kCardKey = ".CARDKEY :";
constexpr std::string_view kTrainingKey = ".LERNEN  :";

std::string Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

// Index of the first character that keeps text from being a decimal integer, or npos.
std::size_t SpoilingCharacter(const std::string& text) {
  const bool signed_ = text[0] == '+' || text[0] == '-';
  if (signed_ && text.size() == 1) return 0;
  for (std::size_t i = signed_ ? 1 : 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return i;
  }
  return std::string::npos;
}

long Saturated(const std::string& digits) {
  const bool negative = digits[0] == '-';
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') continue;
    value = std::min(value * 10 + (c - '0'), 1000000L);
  }
  return negative ? -value : value;
}

// The text behind a key found in the line (offset behind the key's start).
bool ValueOf(std::string_view line, std::string_view key, std::size_t offset,
             std::string_view& value) {
  const std::size_t pos = line.find(key);
  if (pos == std::string_view::npos) return false;
  value = pos + offset <= line.size() ? line.substr(pos + offset) : std::string_view();
  return true;
}

bool SwitchValue(std::string_view value) {
  return WithoutBlanks(value) == "1";
}

template <typename T>
T Clamped(long value, long min, long max) {
  return static_cast<T>(std::clamp(value, min, max));
}

// Stored in a byte as the settings are, then brought into the range that the program
// can work with (a hand-edited 0 attempts or a colour 20 must not reach the screen).
std::uint8_t ByteSetting(long value, long min, long max) {
  return Clamped<std::uint8_t>(static_cast<std::uint8_t>(value), min, max);
}

struct Line {
  std::string text;
  void Add(std::string_view key, std::string_view value) {
    text.append(key);
    text.append(value);
    text.append(kCrLf);
  }
  void Number(std::string_view key, long value) { Add(key, std::to_string(value)); }
  void Switch(std::string_view key, bool on) { Add(key, on ? "1" : "0"); }
};

void ParseColors(std::string_view line, tui::ColorSettings& c) {
  struct ColorKey {
    std::string_view key;
    int tui::ColorSettings::*field;
  };
  static constexpr ColorKey kKeys[] = {
      {".BACKFORE:", &tui::ColorSettings::backFore}, {".BACKBACK:", &tui::ColorSettings::backBack},
      {".PULLCHAR:", &tui::ColorSettings::pullChar}, {".PULLFORE:", &tui::ColorSettings::pullFore},
      {".PULLBACK:", &tui::ColorSettings::pullBack}, {".ABARFORE:", &tui::ColorSettings::abarFore},
      {".ABARBACK:", &tui::ColorSettings::abarBack}, {".FUSSFORE:", &tui::ColorSettings::fussFore},
      {".FUSSBACK:", &tui::ColorSettings::fussBack}, {".HELPFORE:", &tui::ColorSettings::helpFore},
      {".HELPBACK:", &tui::ColorSettings::helpBack}, {".MSGWFORE:", &tui::ColorSettings::msgwFore},
      {".MSGWBACK:", &tui::ColorSettings::msgwBack}, {".EDITFORE:", &tui::ColorSettings::editFore},
      {".EDITBACK:", &tui::ColorSettings::editBack}, {".KARTFORE:", &tui::ColorSettings::kartFore},
      {".KARTBACK:", &tui::ColorSettings::kartBack},
  };
  for (const ColorKey& k : kKeys) {
    if (line.find(k.key) != std::string_view::npos) {
      c.*k.field = ByteSetting(ProfileNumber(line), 0, 15);
    }
  }
}

void ParseTrainingBlock(std::string_view line, Settings& s) {
  std::string_view bytes;
  if (!ValueOf(line, kTrainingKey, kKeyWidth, bytes)) return;
  // Written as raw 0/1 bytes; digits from a hand-edited file count as well.
  for (std::size_t i = 0; i < s.training.size() && i < bytes.size(); ++i) {
    s.training[i] = bytes[i] == 0 || bytes[i] == '0' ? 0 : 1;
  }
}

void ParseLine(std::string_view original, Settings& s, tui::ColorSettings& colors) {
  std::string_view value;
  if (ValueOf(original, kCardKey, kKeyWidth, value)) s.cardKey = std::string(value.substr(0, 71));
  const std::string upper = platform::cp437::UpperLetters(std::string(original));
  const std::string_view line = upper;
  // The work file keeps the case of its directory part, as on the command line.
  const std::size_t work = line.find(".WORKFILE:");
  if (work != std::string_view::npos) {
    const std::string name = Trim(WorkFileName(Trim(original.substr(work + kKeyWidth))));
    if (!name.empty()) s.workFile = name;
  }

  // Cut to its width, a name must not end in a blank: it names the file NAME.PRN.
  if (ValueOf(line, ".DRUCKER :", kKeyWidth, value)) s.printer = Trim(Trim(value).substr(0, 8));
  if (ValueOf(line, ".GETFILET:", kKeyWidth, value)) s.narrowFilePicker = SwitchValue(value);
  if (ValueOf(line, ".BIODESIG:", kKeyWidth, value)) s.bioDesign = SwitchValue(value);
  ParseColors(line, colors);
  const auto number = [&](std::string_view key, auto& field, long min, long max) {
    if (line.find(key) == std::string_view::npos) return;
    using T = std::remove_reference_t<decltype(field)>;
    const long stored = static_cast<long>(static_cast<T>(ProfileNumber(line)));
    field = Clamped<T>(stored, min, max);
  };
  constexpr long kByte = 255;
  number(".CARDSIZE:", s.cardSize, 20, 99);
  number(".LISTBLEN:", s.listWordWidth, 10, 55);
  if (ValueOf(line, kClockKey, kClockKey.size(), value)) s.clock = SwitchValue(value);
  if (ValueOf(line, ".SCHATTEN:", kKeyWidth, value)) s.shadows = SwitchValue(value);
  if (ValueOf(line, ".SCRNSAVE:", kKeyWidth, value)) s.screenSaverAuto = SwitchValue(value);
  if (ValueOf(line, ".CLICK   :", kKeyWidth, value)) s.keyClick = SwitchValue(value);
  if (ValueOf(line, ".FLUSH   :", kKeyWidth, value)) s.flush = SwitchValue(value);
  if (ValueOf(line, ".EDELFARB:", kKeyWidth, value)) s.pastel = SwitchValue(value);
  number(".FONTNUMB:", s.fontNumber, 0, kByte);
  ParseTrainingBlock(line, s);
  number(".SMPSPEED:", s.sampleSpeed, 1, 255);
  number(".VOCSPEED:", s.recordRate, 6000, 44100);
  number(".SPROUT  :", s.sprOutput, 0, 3);
  number(".VOCOUT  :", s.vocOutput, 0, 2);
  number(".VERSUCHE:", s.attempts, 1, 9);
  number(".LVOKALEN:", s.listPrintWordLen, 0, kByte);
  number(".LGESLEN :", s.listPrintLineLen, 0, kByte);
  if (ValueOf(line, ".LSCHMALS:", kKeyWidth, value)) s.listPrintCondensed = SwitchValue(value);
  number(".ZUFALLSG:", s.randomPrinciple, 1, 3);
  number(".PLANZIEL:", s.planRetention, 70, 99);
  number(".PLANNEUE:", s.planNewPerDay, 0, 9999);
  number(".PLANWIED:", s.planReviewLimit, 0, 9999);
}

std::string ProfilePath() {
  const std::string found = platform::Fs().Resolve(kProfileName);
  return found.empty() ? std::string(kProfileName) : found;
}

}  // namespace

std::string WorkFileName(std::string_view given) {
  const std::string path = platform::NormalizeSeparators(std::string(given));
  const std::size_t slash = path.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string base = platform::cp437::UpperLetters(path.substr(start));
  base = base.substr(0, base.find('.'));
  return path.substr(0, start) + base;
}

long ProfileNumber(std::string_view line) {
  std::string rest = WithoutBlanks(line);
  while (!rest.empty()) {
    const std::size_t bad = SpoilingCharacter(rest);
    if (bad == std::string::npos) return Saturated(rest);
    rest.erase(bad, 1);
  }
  return 0;
}

namespace {

// Every line but the header and the three texts.
void AddSettingLines(Line& out, const Settings& s, const tui::ColorSettings& c) {
  out.Switch(".GETFILET:", s.narrowFilePicker);
  out.Switch(".BIODESIG:", s.bioDesign);
  out.Number(".BACKCHAR:", s.backChar);
  out.Number(".BACKFORE:", c.backFore);
  out.Number(".BACKBACK:", c.backBack);
  out.Number(".PULLCHAR:", c.pullChar);
  out.Number(".PULLFORE:", c.pullFore);
  out.Number(".PULLBACK:", c.pullBack);
  out.Number(".ABARFORE:", c.abarFore);
  out.Number(".ABARBACK:", c.abarBack);
  out.Number(".FUSSFORE:", c.fussFore);
  out.Number(".FUSSBACK:", c.fussBack);
  out.Number(".HELPFORE:", c.helpFore);
  out.Number(".HELPBACK:", c.helpBack);
  out.Number(".MSGWFORE:", c.msgwFore);
  out.Number(".MSGWBACK:", c.msgwBack);
  out.Number(".EDITFORE:", c.editFore);
  out.Number(".EDITBACK:", c.editBack);
  out.Number(".KARTFORE:", c.kartFore);
  out.Number(".KARTBACK:", c.kartBack);
  out.Number(".CARDSIZE:", s.cardSize);
  out.Number(".LISTBLEN:", s.listWordWidth);
  out.Switch(".UHR:     ", s.clock);
  out.Switch(".SCHATTEN:", s.shadows);
  out.Switch(".SCRNSAVE:", s.screenSaverAuto);
  out.Switch(".CLICK   :", s.keyClick);
  out.Switch(".FLUSH   :", s.flush);
  out.Switch(".EDELFARB:", s.pastel);
  out.Number(".FONTNUMB:", s.fontNumber);
  out.Add(kTrainingKey, std::string(s.training.begin(), s.training.end()));
  out.Number(".SMPSPEED:", s.sampleSpeed);
  out.Number(".VOCSPEED:", s.recordRate);
  out.Number(".SPROUT  :", s.sprOutput);
  out.Number(".VOCOUT  :", s.vocOutput);
  out.Number(".VERSUCHE:", s.attempts);
  out.Number(".LVOKALEN:", s.listPrintWordLen);
  out.Number(".LGESLEN :", s.listPrintLineLen);
  out.Switch(".LSCHMALS:", s.listPrintCondensed);
  out.Number(".ZUFALLSG:", s.randomPrinciple);
  // The plan's keys only when changed, so that a profile stays the DOS program's own.
  const Settings defaults;
  if (s.planRetention != defaults.planRetention) out.Number(".PLANZIEL:", s.planRetention);
  if (s.planNewPerDay != defaults.planNewPerDay) out.Number(".PLANNEUE:", s.planNewPerDay);
  if (s.planReviewLimit != defaults.planReviewLimit) {
    out.Number(".PLANWIED:", s.planReviewLimit);
  }
}

// The keys that a text must not hold: keys are found anywhere in a line, so a card word or
// a path holding ".UHR:1" would switch the clock on at the next start. Taken from the
// lines as they are written, so that no key is forgotten.
const std::vector<std::string>& KeysOfTheProfile() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> found = {".WORKFILE:", ".DRUCKER :", std::string(kCardKey),
                                      std::string(kClockKey)};
    // Settings that differ from the defaults where a line is written only then.
    Settings everyLine;
    ++everyLine.planRetention;
    ++everyLine.planNewPerDay;
    ++everyLine.planReviewLimit;
    Line lines;
    AddSettingLines(lines, everyLine, tui::ColorSettings{});
    for (std::size_t pos = 0; pos < lines.text.size();) {
      found.push_back(lines.text.substr(pos, kKeyWidth));
      pos = lines.text.find(kCrLf, pos) + kCrLf.size();
    }
    return found;
  }();
  return keys;
}

bool HoldsAKey(const std::string& text) {
  const std::string upper = platform::cp437::UpperLetters(text);
  for (const std::string& key : KeysOfTheProfile()) {
    if (upper.find(key) != std::string::npos) return true;
  }
  return false;
}

// A text that holds a key is written as its default instead (the work file's, or none):
// what the next start reads then is what this run would have found without a profile.
void AddText(Line& out, std::string_view key, const std::string& text,
             const std::string& byDefault = {}) {
  const std::string& written = HoldsAKey(text) ? byDefault : text;
  if (!written.empty()) out.Add(key, written);
}

}  // namespace

std::string FormatProfile(const Settings& s, const tui::ColorSettings& c) {
  Line out;
  out.text.append(kHeader);
  out.text.append(kCrLf);
  out.text.append(kCrLf);
  AddText(out, ".WORKFILE:", s.workFile, Settings{}.workFile);
  AddText(out, ".DRUCKER :", s.printer);
  AddText(out, kCardKey, s.cardKey);
  AddSettingLines(out, s, c);
  return out.text;
}

void ParseProfile(std::string_view text, Settings& settings, tui::ColorSettings& colors) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ParseLine(line.substr(0, kMaxLine), settings, colors);
  }
}

bool ReadProfile(Settings& settings) {
  platform::FileSystem& fs = platform::Fs();
  if (!fs.Exists(kProfileName)) return true;
  platform::FileHandle h = platform::kNoHandle;
  if (fs.Open(ProfilePath(), platform::OpenMode::kRead, h) != platform::kOk) {
    tui::ShowMessage(Cp("Die Profildatei WORTLUX.PRO konnte nicht gelesen werden."));
    return false;
  }
  // A profile is a few hundred bytes; whatever a foreign file holds beyond this is not read.
  const std::int64_t length = std::clamp<std::int64_t>(fs.Length(h), 0, kMaxProfileBytes);
  std::string text(static_cast<std::size_t>(length), '\0');
  const platform::IoResult read = fs.Read(h, text.data(), text.size());
  fs.Close(h);
  text.resize(read.bytes);
  // Whole lines read before the failure stay in force.
  if (read.error != platform::kOk || read.bytes < static_cast<std::size_t>(length)) {
    text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    ParseProfile(text, settings, tui::Colors());
    tui::ShowMessage(Cp("Fehler beim Lesen der Profildatei WORTLUX.PRO!"));
    return false;
  }
  ParseProfile(text, settings, tui::Colors());
  return true;
}

bool WriteProfile(const Settings& settings) {
  const std::string text = FormatProfile(settings, tui::Colors());
  // Written whole beside the old profile and renamed over it: an interrupted write
  // leaves the old profile.
  const bool ok =
      platform::ReplaceFileContents(platform::Fs(), ProfilePath(), text) == platform::kOk;
  if (!ok) tui::ShowMessage(Cp("Fehler beim Schreiben der Profildatei WORTLUX.PRO!"));
  return ok;
}

}  // namespace shell
