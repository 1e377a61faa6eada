// The desktop under every window, and the whole screen drawn again after a change of
// the look (shadows, colours, palette).
#pragma once

#include "session/session.h"

namespace session {

// Fills rows fromRow..24 with the desktop character in the desktop colours. The start
// fills from the menu bar's row; a box switch keeps the bar.
void FillDesktop(int fromRow = 1);

// Redraws the desktop, the card and the footer, the corner and the menu
// bar. The card form opens afresh over the new desktop, so that what it keeps under
// itself and its shadow are those of the screen as it is now.
void RedrawScreen(Session& session);

}  // namespace session
