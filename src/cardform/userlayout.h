// The user layout of the card form: five label areas at the left of the form whose texts
// the box keeps in its NAME.INF.
#pragma once

#include "session/session.h"

namespace cardform {

// "Benutzerlayout": edits the five areas in place with the text editor, one after
// another (Up goes back to the previous area, Esc or F10 ends); the texts are kept for
// the box and written with it.
void EditUserLayout(session::Session& session);
// "Standardlayout": after the question "ACHTUNG: Benutzerlayout durch Standardlayout
// ersetzen?" answered with Ja, empties all five areas and draws the form again.
void UseStandardLayout(session::Session& session);

}  // namespace cardform
