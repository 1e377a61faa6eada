#include "speech/recording.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "speech/playback.h"
#include "speech/samples.h"
#include "speech/vocfile.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"

namespace speech {

namespace {

// What switching the recording device on took.
constexpr int kSwitchOnMs = 500;
constexpr int kBeepHz = 1000;
constexpr int kBeepMs = 100;
// A recording stops by itself after this long, which is also what one block holds at
// the highest rate.
constexpr std::size_t kLongestRecordingSeconds = 300;

// The footer text with hint at its right end.
std::string FooterWithHint(const std::string& text, const std::string& hint) {
  const std::size_t width = 80;
  const std::size_t used = text.size() + hint.size();
  return text + std::string(used < width ? width - used : 1, ' ') + hint;
}

// Writes the file under a temporary name and puts it in the place of file (kept in the
// case it has on disk) only when it is complete.
bool WriteWholeFile(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  platform::FileSystem& fs = platform::Fs();
  const std::string temp = file.substr(0, file.find_last_of('.')) + ".$$$";
  platform::FileHandle handle = platform::kNoHandle;
  if (fs.CreateFresh(temp, handle) != platform::kOk) return false;
  const platform::IoResult written = fs.Write(handle, bytes.data(), bytes.size());
  const bool closed = fs.Close(handle) == platform::kOk;
  const std::string existing = fs.Resolve(file);
  const bool ok = written.error == platform::kOk && written.bytes == bytes.size() && closed &&
                  (existing.empty() || fs.Remove(existing) == platform::kOk) &&
                  fs.Rename(temp, existing.empty() ? file : existing) == platform::kOk;
  if (!ok) fs.Remove(temp);
  return ok;
}

}  // namespace

bool RecordVocFile(const std::string& name, int rate) {
  const std::string base = SampleBaseName(name);
  if (base.empty()) {
    tui::ShowMessage(Cp("Sample braucht zur Aufnahme einen DOS-Namen!"));
    return false;
  }
  if (!SafeSampleName(base)) {
    ShowBadSampleName(base);
    return false;
  }
  const std::string file = SampleFileName(base, ".VOC");
  if (platform::Fs().Exists(file)) {
    if (tui::AskYesNo(Cp("Bestehendes Sample überspielen?")) != tui::Answer::kJa) return false;
  }
  tui::Keys().Sleep(kSwitchOnMs);
  tui::ShowMessage(Cp("Aufnahmestart mit Taste"));

  platform::AudioDevice& device = platform::Audio();
  tui::PushFooter(FooterWithHint(Cp("Aufnahme der Vokabel..."), Cp("│ Taste = Stop")));
  device.PlayTone(kBeepHz, kBeepMs);
  const std::size_t room =
      std::min(kVocBlockDataMax, static_cast<std::size_t>(rate) * kLongestRecordingSeconds);
  const bool started = device.StartCapture(rate, 8, room);
  if (started) {
    RecordAndWait();
    device.PlayTone(kBeepHz, kBeepMs);
  }
  tui::PopFooter();
  if (!started) {
    tui::ShowMessage(Cp("Aufnahme nicht möglich: kein Aufnahmegerät gefunden"));
    return false;
  }
  if (!WriteWholeFile(file, WriteVoc(device.TakeCapture()))) {
    tui::ShowMessage(Cp("Sample-Datei ") + Quoted(file) + Cp(" konnte nicht geschrieben werden"));
    return false;
  }
  return true;
}

}  // namespace speech
