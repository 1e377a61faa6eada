/*
 * Works out which letter of a menu text is hot and how the text looks on screen. HotLetter takes
 * the index from HotLetterIndex and looks it up in the result of ShownText.
 */
#include "tui/hotletter.h"

#include <algorithm>

#include "platform/cp437.h"

namespace tui {

int HotLetterIndex(std::string_view text) {
  const std::size_t bar = text.find('|');
  if (bar != std::string_view::npos) {
    // The position of "|" serves as the index because removing it moves the next character there:
    // "Da|tei" gives 2, the "t" of "Datei".
    return bar + 1 < text.size() && text[bar + 1] != ' ' ? static_cast<int>(bar) : -1;
  }
  const auto upper =
      std::find_if(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  return upper == text.end() ? -1 : static_cast<int>(upper - text.begin());
}

std::string ShownText(std::string_view text) {
  std::string shown(text);
  const std::size_t bar = shown.find('|');
  if (bar != std::string::npos) shown.erase(bar, 1);
  return shown;
}

unsigned char HotLetter(std::string_view text) {
  const int index = HotLetterIndex(text);
  if (index < 0) return 0;
  return platform::cp437::UpperLetter(static_cast<unsigned char>(ShownText(text)[index]));
}

}  // namespace tui
