/*
 * Paints the desktop background and rebuilds the whole screen from the bottom layer up, reaching
 * the card form through the session's service hooks.
 */
#include "session/desktop.h"

#include "session/statusline.h"
#include "tui/colors.h"
#include "tui/menu.h"
#include "tui/screen.h"

namespace session {

namespace {

constexpr unsigned char kDesktopChar = 176;  // ░

}  // namespace

void FillDesktop(int fromRow) {
  const tui::ColorSettings& c = tui::Colors();
  // Stops one row short of the bottom, leaving the footer row alone.
  tui::Scr().Fill(1, fromRow, tui::kCols, tui::kRows - 1, kDesktopChar,
                  tui::Attr(c.backFore, c.backBack));
}

void RedrawScreen(Session& session) {
  const Services& services = session.services;
  // Closed before the fill; the result remembers whether to draw the form again. An unset hook
  // counts as no open form.
  const bool formOpen = services.closeCardForm && services.closeCardForm();
  FillDesktop();
  if (formOpen && services.drawCardForm) services.drawCardForm(session);
  ShowMenuStatus(session);
  ShowDateOrClock();
  tui::DrawMenuBar(true);
}

}  // namespace session
