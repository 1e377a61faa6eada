// Text import and export: the commands "Importieren" and "Exportieren" of the Datei menu
// and the import of a text file named on the command line.
#pragma once

#include <string>

#include "session/session.h"

namespace exchange {

// "Importieren": the separator, the file ("*.TXT"), the column assignment, whether the
// first line is a card too, then a new card for every line. Esc stops after the
// current card; what was added stays. The card on screen before stays current.
void ImportTextFile(session::Session& session);

// The import at start: textFile goes into the current box with TAB as separator and the
// first line read as the column names, without questions. Then the first card of the
// box is current and the screen drawn; a box that is still empty afterwards leads the
// user to enter its first card. Clears the session's start-up import flag.
void ImportTextFileAtStart(session::Session& session, const std::string& textFile);

// "Exportieren": the separator, the name, the quote and character set questions, then
// the header line and one line for every card in word order. Esc stops after the
// current card; the file then holds the lines written so far.
void ExportTextFile(session::Session& session);

}  // namespace exchange
