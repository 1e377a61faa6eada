/*
 * Carries out menu commands that change settings, ask for values or open the extras. Most follow
 * one pattern: read the setting from the session, edit a copy in a dialog, leave on Esc without
 * touching anything, and otherwise clamp the result into the setting's range before storing it.
 * Settings that affect the display or other modules are then applied through ApplySettings, or
 * through RebuildScreen when the whole screen must be drawn again.
 */
#include "shell/commands.h"

#include <algorithm>
#include <string>

#include "extras/extras.h"
#include "platform/cp437.h"
#include "session/desktop.h"
#include "session/statusline.h"
#include "shell/menutree.h"
#include "shell/shell.h"
#include "speech/speech.h"
#include "tui/dialogs.h"
#include "tui/footer.h"
#include "tui/keyreader.h"
#include "tui/macroeditor.h"
#include "tui/menu.h"
#include "tui/palettes.h"
#include "tui/screensaver.h"

namespace shell {

namespace {

constexpr int kDefaultRecordRate = 11000;

std::string RateInputLines() {
  return Cp(
      "Aufnahme Sample-Geschwindigkeit in Herz eingeben:\n"
      "\n"
      "Maximal für Soundblaster Pro 44.100 Hz\n"
      "Maximal für ältere SB-Karten 13.000 Hz\n"
      "Sinnvoller Wert für Sprache  11.000 Hz");
}

// The input window of Sprache 13: the explaining lines and the field below them.
bool ReadRecordRate(std::uint16_t& rate) {
  const std::vector<std::string> lines = tui::SplitLines(RateInputLines());
  int width = 0;
  // After Cp each character is one byte, so size() is also the width in columns, umlauts included.
  for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));
  tui::Window window;
  window.Open(tui::CentredBox(width + 2, static_cast<int>(lines.size()) + 2));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    window.Write(2, static_cast<int>(i) + 1, lines[i]);
  }
  const int fieldRow = window.InnerTop() + static_cast<int>(lines.size()) + 1;
  // The field edits rate in place, so callers pass a copy and drop it when this function returns
  // false.
  const tui::FieldExit exit = tui::ReadWordField(window.InnerLeft() + 1, fieldRow, rate, "99999");
  return exit != tui::FieldExit::kEscape;
}

void Toggle(Session& session, bool& setting) {
  setting = !setting;
  ApplySettings(session.settings);
}

}  // namespace

void ToggleTrainingSwitch(Session& session, TrainingSwitch which) {
  Settings& s = session.settings;
  // At least one query direction stays on.
  if (which == kAskWord && !s.Training(kAskTranslation)) return;
  // With the default switches only kAskWord is on: turning it off is refused until kAskTranslation
  // has been turned on, and the reverse holds too.
  if (which == kAskTranslation && !s.Training(kAskWord)) return;
  s.SetTraining(which, !s.Training(which));
}

void AskAttempts(Session& session) {
  std::string value = std::to_string(session.settings.attempts);
  if (tui::AskField(Cp("Maximale Anzahl der Lösungsversuche"), value, "9") ==
      tui::FieldExit::kEscape) {
    return;
  }
  // The field holds a single character, read as a digit. Empty input and "0" both end up as 1, so
  // the stored value is 1 to 9.
  const int attempts = value.empty() ? 0 : value[0] - '0';
  session.settings.attempts = static_cast<std::uint8_t>(std::max(attempts, 1));
}

void ToggleRandomPrinciple(Session& session) {
  Settings& s = session.settings;
  // Steps 1, 2, 3 and back to 1, as 3 % 3 + 1 = 1.
  s.randomPrinciple = s.randomPrinciple % 3 + 1;  // ASCII, Satznr., Plan
}

void AdjustSampleSpeed(Session& session) {
  Settings& s = session.settings;
  const tui::Answer answer = tui::AskYesNo(Cp("Automatische Anpassung vornehmen?"));
  if (answer == tui::Answer::kZurueck) return;
  if (answer == tui::Answer::kJa) {
    {
      // The inner block destroys the notice before the message below is shown; the pause keeps it
      // up for a moment however fast the calculation is.
      tui::Notice notice(Cp("Berechnung der Sample-Rate"));
      s.sampleSpeed = static_cast<std::uint16_t>(speech::CalibratedSampleSpeed());
      tui::Keys().Sleep(300);
    }
    tui::ShowMessage(Cp("Sample-Rate der CPU-Gechwindigkeit angepaßt"));
  } else {
    std::uint16_t speed = s.sampleSpeed;
    if (tui::AskWord(Cp("Sample-Geschwindigkeit"), speed, "999") == tui::FieldExit::kEscape) return;
    // The field accepts up to 999, but the setting ends at 255; 0 becomes 1.
    s.sampleSpeed = std::clamp<std::uint16_t>(speed, 1, 255);
  }
}

void CycleSprOutput(Session& session) {
  Settings& s = session.settings;
  // Runs 0, 1, 2, 3 and back to 0. While vocOutput is 0 the step from 3 ends at 1 instead.
  s.sprOutput = static_cast<std::uint8_t>((s.sprOutput + 1) % 4);
  // One of the two outputs stays in use.
  if (s.sprOutput == 0 && s.vocOutput == 0) s.sprOutput = 1;
}

void CycleVocOutput(Session& session) {
  Settings& s = session.settings;
  s.vocOutput = static_cast<std::uint8_t>((s.vocOutput + 1) % 3);
  // Must come before the check for both outputs being off, because it can set vocOutput to 0
  // itself. Without a driver and with sprOutput 0, a step from 1 goes to 2, falls back to 0 and
  // ends at 1 again.
  if (s.vocOutput == 2 && !speech::SoundCardDriverReady()) {
    speech::ShowNoSoundOutput();
    s.vocOutput = 0;
  }
  if (s.vocOutput == 0 && s.sprOutput == 0) s.vocOutput = 1;
}

void AdjustRecordRate(Session& session) {
  Settings& s = session.settings;
  const tui::Answer answer = tui::AskYesNo(Cp("Samplerate manuell vorgeben?"));
  if (answer == tui::Answer::kZurueck) return;
  if (answer == tui::Answer::kJa) {
    std::uint16_t rate = s.recordRate;
    if (!ReadRecordRate(rate)) return;
    // An entry of 5000 becomes 6000 and one of 50000 becomes 44100. Answering no to the question
    // above restores the default rate instead.
    s.recordRate = std::clamp<std::uint16_t>(rate, 6000, 44100);
  } else {
    s.recordRate = kDefaultRecordRate;
  }
}

// The redraw comes last, so that it already finds the applied settings, the new menu texts and the
// menu window closed.
void RebuildScreen(Session& session) {
  ApplySettings(session.settings);
  UpdateMenuTexts(session.settings);
  tui::CloseMenuWindow();
  session::RedrawScreen(session);
}

void ChoosePalette(Session& session) {
  // The callback holds the session by reference and must not be called after the session has
  // ended.
  tui::RunPaletteList([&session] { RebuildScreen(session); });
}

void ChooseScreenColours(Session& session) {
  tui::RunScreenColourList([&session] { RebuildScreen(session); });
}

void TogglePastel(Session& session) {
  Settings& s = session.settings;
  s.pastel = !s.pastel;
  // ShowColourSet stands first in the condition, so it runs for switching on and off alike. Its
  // failure matters only when switching on: the setting is then taken back and the ordinary
  // colours are shown again before the message.
  if (!ShowColourSet(s) && s.pastel) {
    s.pastel = false;
    ShowColourSet(s);
    tui::ShowMessage(Cp("Pastellfarben sind auf diesem Terminal nicht möglich!"));
  }
}

void EditMacros(Session&) {
  tui::EditMacros();
}

void ToggleShadows(Session& session) {
  session.settings.shadows = !session.settings.shadows;
  RebuildScreen(session);
}

void ToggleClock(Session& session) {
  Settings& s = session.settings;
  s.clock = !s.clock;
  if (s.clock) {
    session::StartClock();
  } else {
    session::StopClock();
  }
}

void ToggleScreenSaver(Session& session) {
  Toggle(session, session.settings.screenSaverAuto);
}

void ToggleBioDesign(Session& session) {
  Toggle(session, session.settings.bioDesign);
}

void ChooseFont(Session&) {
  // A terminal draws with its own font; the program cannot load character shapes.
  tui::ShowMessage(Cp("Die Funktion ist nur bei EGA/VGA Karten verfügbar!"));
}

void ToggleKeyClick(Session& session) {
  Settings& s = session.settings;
  // The click came from the PC speaker of an AT; a terminal has nothing like it.
  if (!s.keyClick) tui::ShowMessage(Cp("Nur bei AT möglich!"));
  // Ends off whatever it was before, so a value of true loaded from elsewhere is cleared without a
  // message.
  s.keyClick = false;
}

void ToggleDataBuffer(Session& session) {
  Toggle(session, session.settings.flush);
}

void AskCardSize(Session& session) {
  Settings& s = session.settings;
  std::string value = std::to_string(s.cardSize);
  if (tui::AskField(Cp("Neue Kartengröße?"), value, "99") == tui::FieldExit::kEscape) return;
  // The empty case is handled apart because std::stoi throws when there are no digits. Empty input
  // and 5 both become 20, and the upper bound of 99 fits the one-byte setting.
  const int size = value.empty() ? 0 : std::stoi(value);
  s.cardSize = static_cast<std::uint8_t>(std::clamp(size, 20, 99));
}

void ShowInfo(Session& session) {
  tui::PushFooter(Cp("Mit einer [Taste] bestätigen"));
  tui::ShowMessage(
      {std::string(kProductName) + " " + kVersion, "",
       Cp("Vokabel-Karteikasten und Vokabeltrainer"), Cp("für Textterminals unter Linux"), "",
       Cp("Arbeitsdatei: ") + session.box.name},
      Cp(" Info "));
  // Pairs with the push above; leaving early in between would keep this footer on the stack.
  tui::PopFooter();
}

void PlayNovaTris(Session&) {
  // The game has a window and a footer of its own and gives both back.
  extras::PlayNovaTris();
}

void ShowCalendar(Session&) {
  extras::ShowCalendar();
}

void RunScreenSaver(Session&) {
  tui::RunScreenSaver();
}

void EndProgram(Session& session) {
  // Only raises the flag; nothing is closed here, so the session remains whole for the code that
  // runs after this command.
  session.quit = true;
}

}  // namespace shell
