// The marked cards as the desktop and the card list page through them: the checks
// before a command on marked cards, and the steps to the next and the previous one.
#pragma once

#include "session/session.h"

namespace cardform {

using session::Session;

// False with "Es sind keine Karten markiert!" when no card is marked.
bool RequireMarks(const Session& session);
// False with "Es sind bereits alle Karten markiert!" when every card is marked.
bool RequireUnmarked(const Session& session);

// The next / previous marked card after / before the current card (which need not be
// marked itself) becomes current; without one the bell sounds, the current card is read
// again and the result is false. The caller redraws.
bool NextMarkedCard(Session& session);
bool PrevMarkedCard(Session& session);

// "Nächste markierte" (Ctrl-PgDn) and "Vorherige markierte" (Ctrl-PgUp): the step after
// RequireMarks, then the card is drawn.
void ShowNextMarkedCard(Session& session);
void ShowPrevMarkedCard(Session& session);

}  // namespace cardform
