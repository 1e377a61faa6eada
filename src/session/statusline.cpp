/*
 * Draws the footer and the menu bar's corner straight into the screen buffer; nothing here sends a
 * frame to the terminal. Writes to the footer row overlap on purpose, so their order decides what
 * stays visible. The clock flag is shared by the whole process and picks what the corner shows,
 * while the busy marker's state lives in the session.
 */
#include "session/statusline.h"

#include <string>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/footer.h"
#include "tui/keyreader.h"
#include "tui/screen.h"

namespace session {

namespace {

constexpr int kStatusTextWidth = 59;
constexpr int kWorkFileColumn = 60;
constexpr int kCountsColumn = 70;
constexpr int kEscapeHintColumn = 46;
constexpr int kCornerColumn = 73;
constexpr int kBusyFirstColumn = 28;
constexpr int kBusySteps = 25;
constexpr int kBusyCallsPerStep = 2000;

bool gClockRunning = false;

unsigned char FooterAttr() {
  return tui::Attr(tui::Colors().fussFore, tui::Colors().fussBack);
}

unsigned char ClockAttr() {
  return tui::Attr(tui::Colors().pullFore, tui::Colors().pullBack);
}

// Works both ways: a shorter text is filled with blanks, a longer one is cut to width.
std::string PaddedTo(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The footer shows the open box's own name; a directory part would push the counts away.
std::string ShownWorkFile(const Session& session) {
  const std::string& name = session.box.name;
  const std::size_t slash = name.rfind('/');
  return (slash == std::string::npos ? name : name.substr(slash + 1)).substr(0, 8);
}

// Keeps the last two digits with a leading zero: 7 gives "07" and the year 1995 gives "95".
std::string TwoDigits(int value) {
  const int v = value % 100;
  return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

void ShowStatus(const Session& session, std::string_view text, bool withEscapeHint) {
  tui::Screen& scr = tui::Scr();
  const unsigned char attr = FooterAttr();
  const int row = tui::kFooterRow;
  const cardbox::BoxFiles& files = session.box.files;
  scr.Write(1, row, PaddedTo(" " + std::string(text), kStatusTextWidth), attr);
  // Blanks columns 61 to 80 first, so that a shorter name or count leaves nothing of the previous
  // one behind.
  scr.Write(kWorkFileColumn + 1, row, std::string(20, ' '), attr);
  scr.Write(kWorkFileColumn, row, Cp("│ ") + ShownWorkFile(session), attr);
  std::string counts = " " + std::to_string(files.cardCount);
  // " 9999/9999" fills columns 70 to 79; from 10000 cards on, both numbers could run past column
  // 80, so the marked count is dropped.
  if (files.cardCount < 10000) counts += "/" + std::to_string(files.markedCount);
  scr.Write(kCountsColumn, row, counts, attr);
  // Written last because it covers columns 46 to 59 of the text field.
  if (withEscapeHint) scr.Write(kEscapeHintColumn, row, Cp("│ ESC=Abbruch "), attr);
}

void ShowMenuStatus(const Session& session) {
  const Services& services = session.services;
  ShowStatus(session, services.highlightedHelp ? services.highlightedHelp() : std::string());
}

void ShowDateOrClock() {
  const platform::LocalTime now = tui::Keys().Clock().Now();
  // Both forms are 8 characters wide, so either one fully covers the other when the clock is
  // switched.
  const std::string text =
      gClockRunning
          ? TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second)
          : TwoDigits(now.day) + "." + TwoDigits(now.month) + "." + TwoDigits(now.year);
  tui::Scr().Write(kCornerColumn, 1, text, ClockAttr());
}

void StartClock() {
  // Set before the drawing below, which reads it to choose the time over the date.
  gClockRunning = true;
  tui::Keys().SetTickHook(ShowDateOrClock, tui::KeyReader::TickPace::kEverySecond);
  ShowDateOrClock();
}

void StopClock() {
  gClockRunning = false;
  tui::Keys().SetTickHook(nullptr);
  // Without a terminal there is no corner to put the date back into, but the flag and the hook are
  // still cleared.
  if (tui::TerminalInstalled()) ShowDateOrClock();
}

void BusyTick(Session& session) {
  BusyIndicator& busy = session.busy;
  // While the indicator is off, calls are not even counted, so it resumes where it stood.
  if (!busy.on || ++busy.calls < kBusyCallsPerStep) return;
  busy.calls = 0;
  tui::Screen& scr = tui::Scr();
  // Positions run from 1 to 25, so one sweep takes 50,000 calls. The next step wipes the marker at
  // columns 53 to 55 and starts again at column 29.
  if (++busy.position > kBusySteps) {
    scr.Write(kBusyFirstColumn + kBusySteps, tui::kFooterRow, "   ", FooterAttr());
    busy.position = 1;
  }
  // The leading blank erases the note left behind, which works because the marker moves one column
  // at a time.
  scr.Write(kBusyFirstColumn + busy.position, tui::kFooterRow, " \x0d\x0e", FooterAttr());
}

}  // namespace session
