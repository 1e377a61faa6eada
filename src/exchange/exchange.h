// Text import and export.
#pragma once

#include <string>

#include "session/session.h"

namespace exchange {

// Imports the text file into the current box (the import at start). Text import is
// not built yet: the file stays where it is and the box stays as it is.
void ImportTextFileAtStart(session::Session& session, const std::string& textFile);

}  // namespace exchange
