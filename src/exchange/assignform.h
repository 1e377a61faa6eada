// The form in which the user assigns the columns of an import file to the card fields.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "exchange/assignment.h"

namespace exchange {

// The help text of the form's right column, paragraph by paragraph (CP437).
const std::array<std::vector<std::string>, 3>& AssignmentHelpText();

// Shows the field labels with their column numbers, the column names of the file and the
// help text, and lets the user edit the 18 numbers one after another (Up and Down move
// between them; leaving the last one, or F10, ends the form). False when left with Esc:
// the import is then not to run. Numbers above 18 are kept as typed and read no column.
bool RunAssignmentForm(ColumnAssignment& assignment);

}  // namespace exchange
