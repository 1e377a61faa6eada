// The footer line, the top-right corner (date or running clock), the information
// window and the busy indicator.
#include "cardbox/boxfiles.h"
#include "platform/cp437.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/screen.h"

namespace shell {

namespace {

// Columns 1 to 59, so the padded text ends just before the work file column.
constexpr int kStatusTextWidth = 59;
constexpr int kWorkFileColumn = 60;
constexpr int kCountsColumn = 70;
constexpr int kEscapeHintColumn = 46;
constexpr int kCornerColumn = 73;
constexpr int kBusyFirstColumn = 28;
constexpr int kBusySteps = 25;
constexpr int kBusyCallsPerStep = 2000;

// Set by StartClock and cleared by StopClock; the corner shows the time only while this and the
// clock setting are both true.
bool gClockRunning = false;

unsigned char FooterAttr() {
  return tui::Attr(tui::Colors().fussFore, tui::Colors().fussBack);
}

unsigned char ClockAttr() {
  return tui::Attr(tui::Colors().pullFore, tui::Colors().pullBack);
}

// Also cuts text longer than width, so a long status cannot run into the work file name.
std::string PaddedTo(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The footer shows the box's own name; a directory part would push the counts away.
std::string ShownWorkFile() {
  const std::string& name = Config().workFile;
  const std::size_t slash = name.rfind('/');
  // "KURSE/ENGLISCH" gives "ENGLISCH"; eight characters fill columns 62 to 69, right up to the
  // counts.
  return (slash == std::string::npos ? name : name.substr(slash + 1)).substr(0, 8);
}

std::string TwoDigits(int value) {
  // Keeps the last two digits, so the year 2024 shows as "24".
  const int v = value % 100;
  return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

void ClockTick() {
  if (gClockRunning) ShowDateOrClock();
}

}  // namespace

// The order of writes matters: the blanks wipe the old name and counts before the new ones are
// drawn, and the escape hint comes last because it covers the status text from column 46 on.
void ShowStatus(std::string_view text, bool withEscapeHint) {
  tui::Screen& scr = tui::Scr();
  const unsigned char attr = FooterAttr();
  const int row = tui::kFooterRow;
  scr.Write(1, row, PaddedTo(" " + std::string(text), kStatusTextWidth), attr);
  scr.Write(kWorkFileColumn + 1, row, std::string(20, ' '), attr);
  scr.Write(kWorkFileColumn, row, Cp("│ ") + ShownWorkFile(), attr);
  std::string counts = " " + std::to_string(cardbox::CardCount());
  // From 10000 cards on the marked count is left out: " 9999/9999" ends at column 79, while "
  // 10000/10000" would run past column 80.
  if (cardbox::CardCount() < 10000) counts += "/" + std::to_string(cardbox::MarkedCount());
  scr.Write(kCountsColumn, row, counts, attr);
  if (withEscapeHint) scr.Write(kEscapeHintColumn, row, Cp("│ ESC=Abbruch "), attr);
}

const std::string& AltHintLine() {
  static const std::string line = Cp("Alt ║Menü=DKSMRLPE│Karte=VTBHNIF│F9 Aufn.│F10 Liste│X Ende");
  return line;
}

const std::string& CtrlHintLine() {
  static const std::string line = Cp("Strg ║Bild↓↑│[S]onderz.│[A]scii│X Bildschoner│F6 Kalender");
  return line;
}

const std::string& IdleHintLine() {
  static const std::string line = Cp("F║1 Hilfe│2 Edit│3 Ausw.│4 Neu│5 Abfr.│8 Entf│9 ♫│10 Liste");
  return line;
}

void ShowDateOrClock() {
  const platform::LocalTime now = tui::Keys().Clock().Now();
  // Time and date are both eight characters, so either one fully overwrites the other.
  const std::string text =
      Config().clock && gClockRunning
          ? TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second)
          : TwoDigits(now.day) + "." + TwoDigits(now.month) + "." + TwoDigits(now.year);
  tui::Scr().Write(kCornerColumn, 1, text, ClockAttr());
}

void StartClock() {
  // Must precede the drawing below, which would otherwise show the date.
  gClockRunning = true;
  tui::Keys().SetTickHook(ClockTick);
  ShowDateOrClock();
}

void StopClock() {
  // Cleared first so that the redraw at the end puts the date back in place of the time.
  gClockRunning = false;
  tui::Keys().SetTickHook(nullptr);
  if (tui::TerminalInstalled()) ShowDateOrClock();
}

void ShowInfo() {
  tui::PushFooter(Cp("Mit einer [Taste] bestätigen"));
  tui::ShowMessage(
      {std::string(kProductName) + " " + kVersion, "",
       Cp("Vokabel-Karteikasten und Vokabeltrainer"), Cp("für Textterminals unter Linux"), "",
       Cp("Arbeitsdatei: ") + Config().workFile},
      Cp(" Info "));
  tui::PopFooter();
}

void BusyTick() {
  RunState& state = State();
  // Calls are counted only while the indicator is on; one in 2000 gets past this line and moves
  // it.
  if (!state.busyIndicator || ++state.busyCalls < kBusyCallsPerStep) return;
  state.busyCalls = 0;
  tui::Screen& scr = tui::Scr();
  if (++state.busyPosition > kBusySteps) {
    // Wipes the marks left at the last position, columns 53 to 55, before starting again at
    // position 1.
    scr.Write(kBusyFirstColumn + kBusySteps, tui::kFooterRow, "   ", FooterAttr());
    state.busyPosition = 1;
  }
  // The leading blank erases the first mark of the previous step, one column to the left of the
  // new marks.
  scr.Write(kBusyFirstColumn + state.busyPosition, tui::kFooterRow, " \x0d\x0e", FooterAttr());
}

}  // namespace shell
