// The choice of the field separator that import and export share.
#pragma once

namespace exchange {

// The list "TAB-Stop", "Semikolon", "Komma" or a character of the user's choice from the
// ASCII table. separator changes only when a choice was made; false when the user went
// back (Esc, "Zurück" or a cancelled pick).
bool ChooseSeparator(char& separator);

}  // namespace exchange
