/*
 * Wraps tui::ReadField for numbers, so that forms can work with an int and window positions
 * instead of text and screen positions.
 */
#include "print/numberfield.h"

#include <charconv>

namespace print {

int ValueOf(const std::string& digits) {
  int value = 0;
  // On an empty string from_chars fails and leaves value at 0.
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

tui::FieldExit EditNumber(const tui::Window& window, int col, int row, std::string_view mask,
                          int& value, const tui::FieldOptions& options) {
  std::string text = std::to_string(value);
  const tui::FieldExit exit = tui::ReadField(window.InnerLeft() + col - 1,
                                             window.InnerTop() + row - 1, text, mask, options);
  if (exit != tui::FieldExit::kEscape) value = ValueOf(text);
  return exit;
}

}  // namespace print
