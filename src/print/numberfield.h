// Number fields of the printing forms, placed by window position.
#pragma once

#include <string>
#include <string_view>

#include "tui/field.h"
#include "tui/window.h"

namespace print {

// The value of a field of digits; an empty field is 0.
int ValueOf(const std::string& digits);

// Edits value in a field of the mask at window position (col, row); value changes only
// when the field is accepted (not on Esc).
tui::FieldExit EditNumber(const tui::Window& window, int col, int row, std::string_view mask,
                          int& value, const tui::FieldOptions& options = {});

}  // namespace print
