/*
 * Maps the separator in force to a line of a menu, lets the user choose, and maps the chosen line
 * back to a character, which for the last line comes from the ASCII table.
 */
#include "exchange/separator.h"

#include <string>
#include <vector>

#include "exchange/textformat.h"
#include "platform/cp437.h"
#include "tui/footer.h"
#include "tui/linelist.h"
#include "tui/pickers.h"

namespace exchange {

namespace {

// The values are positions in SeparatorLines counted from 1; 2 is the "-" entry, so a line added
// or moved there must be matched here.
enum Line { kBack = 1, kTabLine = 3, kSemicolonLine, kCommaLine, kOwnLine };

const std::vector<std::string>& SeparatorLines() {
  static const std::vector<std::string> lines = {
      Cp("Zurück                      [ESC]"), "-",
      Cp("TAB-Stop     als Feldtrennzeichen"), Cp("Semikolon    als Feldtrennzeichen"),
      Cp("Komma        als Feldtrennzeichen"), Cp("Selbstdefinierte |Feldtrennzeichen")};
  return lines;
}

// The list opens on the separator in force.
int LineOf(char separator) {
  switch (separator) {
    case kTab:
      return kTabLine;
    case ';':
      return kSemicolonLine;
    case ',':
      return kCommaLine;
    default:
      return kOwnLine;
  }
}

}  // namespace

bool ChooseSeparator(char& separator) {
  int selected = LineOf(separator);
  switch (tui::ChooseLine(SeparatorLines(), selected)) {
    case kTabLine:
      separator = kTab;
      return true;
    case kSemicolonLine:
      separator = ';';
      return true;
    case kCommaLine:
      separator = ',';
      return true;
    case kOwnLine: {
      tui::PushFooter(Cp("Ascii-Zeichen für Feldtrennzeichen wählen"));
      const unsigned char picked = tui::PickAscii();
      tui::PopFooter();
      // Zero means no character was picked, so separator keeps its value; the footer is already
      // popped on this path too.
      if (picked == 0) return false;
      separator = static_cast<char>(picked);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace exchange
