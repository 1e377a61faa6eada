// Alt-F: the statistics of the current card typed in by hand.
#pragma once

#include "session/session.h"

namespace cardform {

// Edits the date of the last query (as DD.MM.YY, only real calendar days or 00.00.00 for
// never), the wrong and the right answers (0..9999), then replaces the card in the box
// and draws it again.
void EditCardStatistics(session::Session& session);

}  // namespace cardform
