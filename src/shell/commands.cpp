#include "shell/commands.h"

#include <algorithm>
#include <string>

#include "cardbox/boxfiles.h"
#include "cardbox/cardform.h"
#include "platform/cp437.h"
#include "shell/laterparts.h"
#include "shell/menutree.h"
#include "shell/shell.h"
#include "store/recordfile.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/menu.h"

namespace shell {

namespace {

constexpr int kDefaultRecordRate = 11000;
// The .SPR timing value at which the speech output plays data at its recorded rate.
constexpr int kReferenceSampleSpeed = 40;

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
  for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));
  tui::Window window;
  window.Open(tui::CentredBox(width + 2, static_cast<int>(lines.size()) + 2));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    window.Write(2, static_cast<int>(i) + 1, lines[i]);
  }
  const int fieldRow = window.InnerTop() + static_cast<int>(lines.size()) + 1;
  const tui::FieldExit exit = tui::ReadWordField(window.InnerLeft() + 1, fieldRow, rate, "99999");
  return exit != tui::FieldExit::kEscape;
}

void Toggle(bool& setting) {
  setting = !setting;
  ApplySettings();
}

}  // namespace

void ToggleTrainingSwitch(TrainingSwitch which) {
  Settings& s = Config();
  // At least one query direction stays on.
  if (which == kAskWord && !s.Training(kAskTranslation)) return;
  if (which == kAskTranslation && !s.Training(kAskWord)) return;
  s.SetTraining(which, !s.Training(which));
  UpdateMenuTexts();
}

void AskAttempts() {
  std::string value = std::to_string(Config().attempts);
  tui::AskField(Cp("Maximale Anzahl der Lösungsversuche"), value, "9");
  if (tui::Cancelled()) return;
  const int attempts = value.empty() ? 0 : value[0] - '0';
  Config().attempts = static_cast<std::uint8_t>(std::max(attempts, 1));
  UpdateMenuTexts();
}

void ToggleRandomPrinciple() {
  Config().randomPrinciple = Config().randomPrinciple == 1 ? 2 : 1;
  UpdateMenuTexts();
}

int CalibratedSampleSpeed() {
  return kReferenceSampleSpeed;
}

void AdjustSampleSpeed() {
  const int answer = tui::AskYesNo(Cp("Automatische Anpassung vornehmen?"));
  if (tui::Cancelled()) return;
  if (answer == 1) {
    {
      tui::Notice notice(Cp("Berechnung der Sample-Rate"));
      Config().sampleSpeed = static_cast<std::uint16_t>(CalibratedSampleSpeed());
      tui::Keys().Sleep(300);
    }
    tui::ShowMessage(Cp("Sample-Rate der CPU-Gechwindigkeit angepaßt"));
  } else {
    std::uint16_t speed = Config().sampleSpeed;
    tui::AskWord(Cp("Sample-Geschwindigkeit"), speed, "999");
    if (tui::Cancelled()) return;
    Config().sampleSpeed = std::clamp<std::uint16_t>(speed, 1, 255);
  }
  UpdateMenuTexts();
}

int DacPortBase(int sprOutput) {
  switch (sprOutput) {
    case 2:
      return 889;  // LPT1
    case 3:
      return 633;  // LPT2
    default:
      return 0;
  }
}

void CycleSprOutput() {
  Settings& s = Config();
  s.sprOutput = static_cast<std::uint8_t>((s.sprOutput + 1) % 4);
  // One of the two outputs stays in use.
  if (s.sprOutput == 0 && s.vocOutput == 0) s.sprOutput = 1;
  UpdateMenuTexts();
}

void CycleVocOutput() {
  Settings& s = Config();
  s.vocOutput = static_cast<std::uint8_t>((s.vocOutput + 1) % 3);
  if (s.vocOutput == 2 && !SoundCardDriverReady()) s.vocOutput = 0;
  if (s.vocOutput == 0 && s.sprOutput == 0) s.vocOutput = 1;
  UpdateMenuTexts();
}

void AdjustRecordRate() {
  const int answer = tui::AskYesNo(Cp("Samplerate manuell vorgeben?"));
  if (tui::Cancelled()) return;
  if (answer == 1) {
    std::uint16_t rate = Config().recordRate;
    if (!ReadRecordRate(rate)) return;
    Config().recordRate = std::clamp<std::uint16_t>(rate, 6000, 44100);
  } else {
    Config().recordRate = kDefaultRecordRate;
  }
  UpdateMenuTexts();
}

void TogglePastel() {
  Toggle(Config().pastel);
  UpdateMenuTexts();
}

void ToggleShadows() {
  Toggle(Config().shadows);
  UpdateMenuTexts();
  tui::CloseMenuWindow();
  RedrawScreen();
}

void ToggleClock() {
  Config().clock = !Config().clock;
  if (Config().clock) {
    StartClock();
  } else {
    StopClock();
  }
  UpdateMenuTexts();
}

void ToggleScreenSaver() {
  Toggle(Config().screenSaverAuto);
  UpdateMenuTexts();
}

void ToggleBioDesign() {
  Toggle(Config().bioDesign);
  UpdateMenuTexts();
}

void ChooseFont() {
  // A terminal draws with its own font; the program cannot load character shapes.
  tui::ShowMessage(Cp("Die Funktion ist nur bei EGA/VGA Karten verfügbar!"));
}

void ToggleKeyClick() {
  // The click came from the PC speaker of an AT; a terminal has nothing like it.
  if (!Config().keyClick) tui::ShowMessage(Cp("Nur bei AT möglich!"));
  Config().keyClick = false;
  UpdateMenuTexts();
}

void ToggleDataBuffer() {
  Toggle(Config().flush);
  UpdateMenuTexts();
}

void AskCardSize() {
  std::string value = std::to_string(Config().cardSize);
  tui::AskField(Cp("Neue Kartengröße?"), value, "99");
  if (tui::Cancelled()) return;
  const int size = value.empty() ? 0 : std::stoi(value);
  Config().cardSize = static_cast<std::uint8_t>(std::clamp(size, 20, 99));
  UpdateMenuTexts();
}

void EndProgram() {
  State().quit = true;
}

void RedrawScreen() {
  // The card form opens afresh over the new desktop, so that what it keeps under itself
  // and its shadow are those of the screen as it is now.
  const bool formOpen = cardform::CardFormOpen();
  if (formOpen) cardform::CloseCardForm();
  FillDesktop();
  if (formOpen) cardform::DrawCardForm(cardbox::CurrentCard);
  ShowStatus(MenuHelpLine(tui::CurrentMenu(), tui::CurrentMenuEntry()));
  ShowDateOrClock();
  tui::DrawMenuBar(true);
}

}  // namespace shell
