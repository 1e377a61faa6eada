/*
 * Lets the user fill in a one-line field and reports how it was left. ReadField() looks at the
 * mask: one made only of "X" goes to the text editor as a block of one line, any other, the empty
 * one included, to a PictureField. That class keeps the value at mask length while it is edited,
 * so one index serves mask, value and screen column. Its loop draws, reads one key and offers it
 * in turn to mouse, swallowed key, hot key, help, exits, typing and editing keys. The caller's
 * string is written only after the editing has ended, whatever the exit was.
 */
#include "tui/field.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/editor.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace tui {

namespace {

// Exists on the screen only: the value itself holds real blanks, which Blank(), TrimTail() and the
// word moves rely on.
constexpr unsigned char kBlankMark = '_';

bool IsLiteral(char m) {
  return m == ' ' || m == ',' || m == '.' || m == '*';
}

bool IsSign(char c) {
  return c == '+' || c == '-';
}

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

unsigned char FieldAttr() {
  return Attr(Colors().editFore, Colors().editBack);
}

// Removes trailing blanks, and for picture fields also trailing "," and ".".
void TrimTail(std::string& value, bool separatorsToo) {
  // "12,  " becomes "12" with separatorsToo and "12," without.
  while (!value.empty()) {
    const char last = value.back();
    if (last != ' ' && !(separatorsToo && (last == ',' || last == '.'))) break;
    value.pop_back();
  }
}

// A picture field: every position of the value is governed by the mask character there.
class PictureField {
 public:
  PictureField(int col, int row, const std::string& value, std::string_view mask,
               const FieldOptions& options)
      : col_(col), row_(row), mask_(mask), options_(options) {
    // Has to come before the literals are copied into the value below: with mask "99.9" the value
    // "12.5" then turns into "12,5".
    if (IsNumericMask(mask_)) std::replace(mask_.begin(), mask_.end(), '.', ',');
    // The value is laid over the mask position by position, so the caller passes it already
    // aligned; what is longer than the mask is dropped.
    value_ = value.substr(0, std::min(value.size(), mask_.size()));
    value_.resize(mask_.size(), ' ');
    for (std::size_t i = 0; i < mask_.size(); ++i) {
      if (IsLiteral(mask_[i])) value_[i] = mask_[i];
    }
    // The first cell belongs to the sign: anything there that is not "+" or "-" is replaced by the
    // sign the mask starts with.
    if (HasSign() && !IsSign(value_[0])) value_[0] = mask_[0];
    cursor_ = FirstEditable();
  }

  FieldExit Run() {
    for (;;) {
      Draw();
      const unsigned char k = Keys().ReadKey();
      FieldExit exit;
      // Mouse events arrive through ReadKey() too, so their origin is checked before k is compared
      // with any key code.
      if (Keys().LastKeyFromMouse()) {
        if (HandleMouse(k, exit)) return exit;
        continue;
      }
      if (options_.swallow && k == options_.swallow) continue;
      if (options_.hotKey.Matches(k, Keys().LastKeyTyped())) {
        options_.hotKey.action();
        continue;
      }
      // Typed text is never a key, even where the codes agree ("╚" 200 and Up).
      const bool text = Keys().LastKeyTyped() && k >= ' ' && !(options_.commaEnds && k == ',');
      if (!text && k == key::kF1) {
        ShowHelpOr(options_.help);
        continue;
      }
      if (!text && HandleExit(k, exit)) return exit;
      if (HandleTyped(k, text, exit)) return exit;
      if (!text) HandleEditKey(k);
    }
  }

  // The sign is not trimmed: an untouched field with mask "+99,9" holds "+  , " and yields "+",
  // not an empty string.
  std::string Value() const {
    std::string value = value_;
    TrimTail(value, true);
    return value;
  }

 private:
  int Size() const { return static_cast<int>(mask_.size()); }
  bool HasSign() const { return !mask_.empty() && IsSign(mask_[0]); }
  // False outside the mask as well, so loops may run one position past either end without a check
  // of their own.
  bool Editable(int i) const {
    return i >= 0 && i < Size() && !IsLiteral(mask_[i]) && !(i == 0 && HasSign());
  }
  int FirstEditable() const { return NextEditable(-1, 0); }
  // The next editable position after i, or fallback when there is none.
  int NextEditable(int i, int fallback) const {
    // The fallback tells the caller that the end was reached: -1 for a completed field, Size() to
    // stop the word loops, i itself to stay put.
    for (int j = i + 1; j < Size(); ++j) {
      if (Editable(j)) return j;
    }
    return fallback;
  }
  // Returns i itself when nothing editable lies before it; Backspace takes that as "already at the
  // first position".
  int PreviousEditable(int i) const {
    for (int j = i - 1; j >= 0; --j) {
      if (Editable(j)) return j;
    }
    return i;
  }
  int LastEditable() const {
    for (int j = Size() - 1; j >= 0; --j) {
      if (Editable(j)) return j;
    }
    return 0;
  }
  bool Blank(int i) const { return value_[i] == ' '; }

  void Draw() const {
    for (int i = 0; i < Size(); ++i) {
      // Only editable blanks get the mark; a blank that is a literal of the mask stays a blank.
      const unsigned char shown = Editable(i) && Blank(i) ? kBlankMark : value_[i];
      Scr().Put(col_ + i, row_, shown, FieldAttr());
    }
    Scr().SetCursor(col_ + cursor_, row_);
    Scr().ShowCursor(true);
  }

  // The left button accepts like Enter, the right one leaves like Esc; moves do nothing.
  static bool HandleMouse(unsigned char k, FieldExit& exit) {
    if (k == key::kMouseLeftButton) {
      exit = FieldExit::kEnter;
      return true;
    }
    if (k != key::kMouseRightButton) return false;
    exit = FieldExit::kEscape;
    return true;
  }

  bool HandleExit(unsigned char k, FieldExit& exit) const {
    switch (k) {
      case key::kEnter:
        exit = FieldExit::kEnter;
        return true;
      case key::kEsc:
        exit = FieldExit::kEscape;
        return true;
      case key::kUp:
        exit = FieldExit::kUp;
        return true;
      case key::kDown:
        exit = FieldExit::kDown;
        return true;
      case key::kF10:
        exit = FieldExit::kF10;
        return true;
      case ',':
        if (!options_.commaEnds) return false;
        exit = FieldExit::kComma;
        return true;
      default:
        if (!options_.endKeysLeave || !key::IsEndKey(k)) return false;
        exit = FieldExit::kEnd;
        return true;
    }
  }

  // A typed character; true when it completed the field and the field ends.
  bool HandleTyped(unsigned char k, bool text, FieldExit& exit) {
    // Comes before the mask test, so with mask "+ZZ" a "-" typed at position 2 changes position 0
    // and leaves the cursor alone, although "Z" would accept it. Without a sign position the
    // character is handled like any other.
    if (HasSign() && IsSign(static_cast<char>(k))) {
      value_[0] = static_cast<char>(k);
      return false;
    }
    // The cursor moves stay on editable positions, so this fails only for a mask that has none;
    // for an empty mask it also keeps mask_[cursor_] from being read.
    if (k < ' ' || !Editable(cursor_)) return false;
    if (!MaskAccepts(mask_[cursor_], k)) {
      // Refused text sounds the bell; key codes that are no characters stay silent.
      if (text || k < 127) Keys().Bell();
      return false;
    }
    // Typing replaces, it never shifts the rest. In "99,99" the digits 1234 go to positions 0, 1,
    // 3 and 4; the cursor then stays on 4, and without autoExit a further digit replaces the 4.
    value_[cursor_] = static_cast<char>(k);
    const int next = NextEditable(cursor_, -1);
    if (next >= 0) {
      cursor_ = next;
      return false;
    }
    exit = FieldExit::kComplete;
    return options_.autoExit;
  }

  // The end of the run of editable positions that holds i.
  int SegmentEnd(int i) const {
    // Literals and the mask's end close a run: in "99,99" the run holding 0 ends at 1.
    int end = i;
    while (Editable(end + 1)) ++end;
    return end;
  }
  // Pulls the rest of the run left and blanks its last position; text behind a literal stays in
  // place. Deleting at 0 turns "12,34" into "2 ,34".
  void DeleteAt(int i) {
    if (!Editable(i)) return;
    const int end = SegmentEnd(i);
    for (int j = i; j < end; ++j) value_[j] = value_[j + 1];
    value_[end] = ' ';
  }
  // Deletes from the cursor to the end of the word it stands in.
  void DeleteWord() {
    // The count stops at a blank or at the end of the run, so on a blank nothing is deleted, and
    // the cursor does not move.
    const int end = SegmentEnd(cursor_);
    int count = 0;
    while (cursor_ + count <= end && !Blank(cursor_ + count)) ++count;
    for (int n = 0; n < count; ++n) DeleteAt(cursor_);
  }
  // Literals are stepped over and do not end a word: from 0, "12,34" is a single word and the
  // cursor ends on the last position, while in "1 ,34" it goes to 3.
  void WordRight() {
    int i = cursor_;
    while (Editable(i) && !Blank(i)) i = NextEditable(i, Size());
    while (Editable(i) && Blank(i)) i = NextEditable(i, Size());
    cursor_ = Editable(i) ? i : LastEditable();
  }
  void WordLeft() {
    // Steps back once first, so that a cursor already at a word's start reaches the word before.
    // In "12 34" under "ZZZZZ" it goes from 4 to 3, and from 3 over the blank to 0.
    int i = PreviousEditable(cursor_);
    while (i > FirstEditable() && Blank(i)) i = PreviousEditable(i);
    while (i > FirstEditable() && !Blank(PreviousEditable(i))) i = PreviousEditable(i);
    cursor_ = i;
  }
  void GoEnd() {
    int last = -1;
    for (int i = 0; i < Size(); ++i) {
      if (Editable(i) && !Blank(i)) last = i;
    }
    // With "12,  " in "99,99" the last used position is 1, so the cursor goes to 3, past the
    // comma. In a full field it stays on the last position.
    cursor_ = last < 0 ? FirstEditable() : NextEditable(last, last);
  }

  void HandleEditKey(unsigned char k) {
    switch (k) {
      case key::kBackspace:
        // Crosses literals: from position 3 of "99,99" it goes to 1 and removes the digit there.
        if (PreviousEditable(cursor_) != cursor_) {
          cursor_ = PreviousEditable(cursor_);
          DeleteAt(cursor_);
        }
        break;
      case key::kDel:
        DeleteAt(cursor_);
        break;
      case key::kCtrlT:
        DeleteWord();
        break;
      case key::kCtrlY:
        // The sign and the literals are not editable and therefore survive the clearing.
        for (int i = 0; i < Size(); ++i) {
          if (Editable(i)) value_[i] = ' ';
        }
        cursor_ = FirstEditable();
        break;
      case key::kLeft:
        cursor_ = PreviousEditable(cursor_);
        break;
      case key::kRight:
        cursor_ = NextEditable(cursor_, cursor_);
        break;
      case key::kCtrlLeft:
        WordLeft();
        break;
      case key::kCtrlRight:
        WordRight();
        break;
      case key::kHome:
        cursor_ = FirstEditable();
        break;
      case key::kEnd:
        GoEnd();
        break;
      default:
        break;
    }
  }

  int col_, row_;
  std::string mask_;
  FieldOptions options_;
  // Always exactly as long as mask_.
  std::string value_;
  int cursor_ = 0;
};

FieldExit ReadFreeText(int col, int row, std::string& value, std::string_view mask,
                       const FieldOptions& options) {
  // A single line puts the editor into its one-line mode. FieldOptions::autoExit has no
  // counterpart there, so a free-text field never ends with kComplete.
  std::vector<std::string> lines = {value};
  EditorSpec spec;
  spec.left = col;
  spec.top = row;
  spec.width = static_cast<int>(mask.size());
  spec.textAttr = FieldAttr();
  spec.commaEnds = options.commaEnds;
  spec.swallow = options.swallow;
  spec.help = options.help;
  spec.hotKey = options.hotKey;
  spec.endKeysLeave = options.endKeysLeave;
  const FieldExit exit = FieldExitOf(EditText(lines, spec));
  value = lines[0].substr(0, mask.size());
  // The editor pads the line to the field width; these blanks must not reach the caller.
  TrimTail(value, false);
  return exit;
}

}  // namespace

FieldExit FieldExitOf(EditExit exit) {
  // There is no default label, so a compiler can warn when EditExit gains a value that is not
  // mapped here.
  switch (exit) {
    case EditExit::kEscape:
      return FieldExit::kEscape;
    case EditExit::kF10:
      return FieldExit::kF10;
    case EditExit::kUp:
      return FieldExit::kUp;
    case EditExit::kDown:
      return FieldExit::kDown;
    case EditExit::kComma:
      return FieldExit::kComma;
    case EditExit::kEnd:
      return FieldExit::kEnd;
    case EditExit::kEnter:
      break;
  }
  return FieldExit::kEnter;
}

bool IsFreeTextMask(std::string_view mask) {
  // The test for empty is needed because all_of is true for an empty range.
  return !mask.empty() && std::all_of(mask.begin(), mask.end(), [](char m) { return m == 'X'; });
}

bool IsNumericMask(std::string_view mask) {
  if (mask.empty() || !(IsSign(mask[0]) || mask[0] == '9')) return false;
  int separators = 0;
  for (std::size_t i = 1; i < mask.size(); ++i) {
    if (mask[i] == ',' || mask[i] == '.') {
      ++separators;
    } else if (mask[i] != '9') {
      return false;
    }
  }
  // Exactly one separator: "99.99" is numeric and gets a comma, "99.99.99" is not and keeps its
  // dots, and "999" has none to convert.
  return separators == 1;
}

bool MaskAccepts(char maskChar, unsigned char c) {
  switch (maskChar) {
    case '9':
      // A blank is refused here, so a digit position can be emptied only by the deleting keys.
      return IsDigit(c);
    case 'Z':
      return c == ' ' || c == '+' || c == '-' || IsDigit(c);
    case 'A':
      return c == ' ' || IsAsciiLetter(c);
    case 'N':
      return IsDigit(c) || IsAsciiLetter(c);
    case 'X': {
      static const std::string umlauts = Cp("üäÄöÖÜß");
      return (c >= ' ' && c <= '~') || umlauts.find(static_cast<char>(c)) != std::string::npos;
    }
    // Literals and sign positions end up here and accept nothing.
    default:
      return false;
  }
}

FieldExit ReadField(int col, int row, std::string& value, std::string_view mask,
                    const FieldOptions& options) {
  if (IsFreeTextMask(mask)) return ReadFreeText(col, row, value, mask, options);
  PictureField field(col, row, value, mask, options);
  const FieldExit exit = field.Run();
  // Copied back after Esc too: a caller that wants the old value then has to keep it.
  value = field.Value();
  Scr().ShowCursor(false);
  return exit;
}

}  // namespace tui
