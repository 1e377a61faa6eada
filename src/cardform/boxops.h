// The commands on whole boxes beside the current one: delete, rename and load ("Hinzuladen")
// a box, write the current card or every marked card into another box. Each keeps the
// current card and shows it again at its end; Esc at any question ends without a change.
// A box written into is closed again at the end of the command, however it ends.
#pragma once

#include <string>

#include "session/session.h"

namespace cardform {

using session::Session;

// Asks the box to write into: "Name der Zieldatei" (up to 8 letters and digits, starting
// from name); Enter on an empty name opens the file picker. True with the box's base name
// in name (upper case; with its directory when the picker walked into another one). False
// on Esc, an empty name, or the current box ("Es kann nicht in die aktuelle Datei
// geschrieben werden!").
bool AskTargetBox(Session& session, std::string& name);

// "Löschen...": a box from the file picker, after the question and the TAB key in the red
// window. The open box is refused.
void DeleteBox(Session& session);
// "Umbenennen...": a box from the file picker gets the name typed; the open box is closed
// for it and opened again under the new name, on the same card.
void RenameBox(Session& session);
// "Hinzuladen...": every card of a box from the file picker is added to the current box;
// words it has already are left out. Marked cards come marked.
void LoadBox(Session& session);
// "In Datei schreiben...": a copy of the current card, without its mark, into another box,
// which is made when it does not exist; a message says that it went there or why not.
void WriteCardToBox(Session& session);
// "Markierte Karten in Datei...": copies of every marked card, without their marks, into
// another box, made when it does not exist. The marks here stay as they are.
void WriteMarkedToBox(Session& session);

}  // namespace cardform
