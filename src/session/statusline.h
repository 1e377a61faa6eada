// The footer line between commands and the top-right corner of the menu bar (date or
// running clock), and the busy indicator of long loops.
#pragma once

#include <string_view>

#include "session/session.h"

namespace session {

// The footer line: " " + text in columns 1..59, "│ " + the open box at column 60, the
// card count and, below 10000 cards, "/" + the marked count at column 70; with the
// escape hint "│ ESC=Abbruch " at column 46. In the footer colours.
void ShowStatus(const Session& session, std::string_view text, bool withEscapeHint = false);
// The footer as it stands between commands: the help line of the highlighted entry.
void ShowMenuStatus(const Session& session);

// The date (DD.MM.YY) or, while the clock runs, the time (HH:MM:SS) at column 73 of row 1
// in the clock colour.
void ShowDateOrClock();
// Starts / stops the running clock (it is redrawn while the program waits for keys).
// There is one clock corner on the one screen, so whether it runs is kept here.
void StartClock();
void StopClock();

// Bumped by long loops (sorting, index rebuilding): every 2000th call moves the ♪♫ in
// the footer one column on, while the busy indicator is on.
void BusyTick(Session& session);

}  // namespace session
