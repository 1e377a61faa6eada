// The masked one-line input field. The boxes around fields (AskField, AskWord) and the number
// field, which answers a value too large with a message box, stand on this one in dialogs.h.
//
// Masks: "9" digits; "Z" blank, "+", "-", digits; "A" blank and letters A..Z a..z;
// "N" digits and letters (no blank); "X" blank.."~" and ü ä Ä ö Ö Ü ß. Mask positions
// holding blank, ",", "." or "*" are literal: the cursor skips them and the value
// carries the literal there. A mask made only of "X" is a free-text field edited by the
// one-line mode of the text editor. A mask is numeric when it starts with "+", "-" or
// "9", consists otherwise of "9", "," and "." and holds exactly one separator; a numeric
// mask shows and stores its separator as ",". A leading "+"/"-" of a mask is the sign
// position: the cursor skips it, and "+" or "-" typed anywhere in the field sets it.
#pragma once

#include <string>
#include <string_view>

#include "tui/editor.h"
#include "tui/help.h"

namespace tui {

// How a field was left.
enum class FieldExit {
  kEnter,     // Enter or the left mouse button: accepted
  kEscape,    // Esc or the right mouse button; the value keeps what was typed
  kUp,        // Up: accepted, the form goes to the previous field
  kDown,      // Down: accepted, the form goes to the next field
  kF10,       // F10: accepted, the form ends
  kComma,     // "," typed while FieldOptions::commaEnds: accepted
  kComplete,  // the last position was filled while FieldOptions::autoExit: accepted
  kEnd,       // Alt-X or Ctrl-C while FieldOptions::endKeysLeave; the value keeps what was typed
};

// The field exit that a text editor's exit stands for (a free-text field, a form's text).
FieldExit FieldExitOf(EditExit exit);

struct FieldOptions {
  bool commaEnds = false;     // "," accepts like Enter (and reports kComma)
  bool autoExit = false;      // a picture field ends by itself when its last position is typed
  unsigned char swallow = 0;  // a key that is ignored while the field is open (e.g. ".")
  bool endKeysLeave = false;  // Alt-X and Ctrl-C leave the field with kEnd
  // F1 shows this help topic (a free text field shows it instead of the editor's
  // command list); (0, 0): a picture field ignores F1.
  HelpContext help;
  HotKey hotKey = {};  // runs its action and the field goes on (editor.h)
};

// True for masks that only hold "X" (edited as free text).
bool IsFreeTextMask(std::string_view mask);
bool IsNumericMask(std::string_view mask);
// Whether the mask character accepts the typed character (CP437).
bool MaskAccepts(char maskChar, unsigned char typed);

// Edits value (CP437) in place in the field that starts at screen cell (col, row) and is
// as long as the mask, in the input field colours; blank positions of a picture field
// show "_". Picture field keys: typed characters the mask position accepts (others sound
// the bell), Backspace, Del, Ctrl-T (to the end of the word), Ctrl-Y (clear), Left/Right,
// Ctrl-Left/Ctrl-Right (words), Home/End (first/behind the last used position) and the
// exits above. On the way out trailing blanks are removed, and for picture fields also
// trailing "," and "." (a free text keeps its "usw."); the value is at most as long as
// the mask. The field stays drawn.
FieldExit ReadField(int col, int row, std::string& value, std::string_view mask,
                    const FieldOptions& options = {});

}  // namespace tui
