// The text editor: edits a block of fixed-width lines in place, in a rectangle of the
// screen as high as the block has lines. Insert and overwrite, word moves, line and word
// delete, date and time, centring and reformatting, and a marked rectangular block that
// can be copied, moved, blanked, framed, written to and read from a text file.
//
// The editor does not touch the footer: callers push EditorFooterText() (footer.h)
// while it runs, or their own hint.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tui/help.h"

namespace tui {

// How the editor was left. Forms: kEscape and kF10 end the form, kUp goes to the
// previous field, everything else to the next one.
enum class EditExit {
  kEscape,  // Esc (or the right mouse button)
  kF10,     // F10
  kUp,      // Up in the first line
  kDown,    // Down in the last line
  kEnter,   // Enter in the last line (one-line mode: Enter anywhere)
  kComma,   // "," typed while EditorSpec::commaEnds
  kEnd,     // Alt-X or Ctrl-C while EditorSpec::endKeysLeave: the user wants the program ended
};

// A key that does its work without leaving the editor or field it is pressed in (a
// sample played while an answer is typed): the action runs, and the editing goes on
// with the text and the cursor as they were, drawn again over whatever the action
// showed. The key's code typed as a character stays text.
struct HotKey {
  unsigned char key = 0;  // 0: none
  std::function<void()> action;

  bool Matches(unsigned char k, bool typed) const { return key != 0 && k == key && !typed; }
};

struct EditorSpec {
  int left = 1;  // screen cell of the first character of the first line
  int top = 1;
  int width = 60;                 // every line is kept at exactly this many characters
  unsigned char textAttr = 0x07;  // the block is drawn in colour 15 on this background
  bool commaEnds = false;         // "," leaves the editor with kComma
  // Alt-X and Ctrl-C leave the editor with kEnd (where a field must not hold the user
  // who wants to end the program; elsewhere they are editor commands or nothing).
  bool endKeysLeave = false;
  // An editor of its own rather than a field of a form: only Esc and F10 leave it, and
  // Up in the first line, Down and Enter in the last one stay inside.
  bool standalone = false;
  unsigned char swallow = 0;  // a key ignored while editing (0: none)
  // F1 shows this help topic instead of the command list, for dialogs whose footer
  // promises their own help ((0, 0): the command list).
  HelpContext help;
  HotKey hotKey = {};
};

// Edits lines (CP437) in place until one of the exits above. Every line is padded with
// blanks or cut to spec.width on entry and stays that long. With a single line the
// editor works in one-line mode: Enter leaves at once. Enter in an upper line goes to the
// start of the next one (lines are never split or joined). The cursor starts at the
// start of the first line; the block marks live for one call, the block buffer (what
// copy and move took last) for the whole run. A left click in the text moves the cursor.
// Characters typed as text (or picked with Ctrl-A/Ctrl-S) are always text, even where
// their code is also a key's (typed "á" is 160 like Alt-D).
//
// Commands: arrows; PgUp/PgDn first/last line; Tab next column that is a multiple of 10;
// Ins insert/overwrite (kept between calls, insert at first); Del, Backspace; End/Home;
// Ctrl-Left/Ctrl-Right word moves; Ctrl-N insert a line; Ctrl-Y delete the line; Ctrl-T
// delete the word; Alt-D date (DD.MM.YY); Alt-T time (HH:MM:SS); Alt-C centre; Alt-F
// justify; Alt-R compact; Alt-B/Alt-E block begin/end; Alt-H unmark; Alt-S write the
// block to a file; Alt-L read a file at the cursor; Alt-U frame; Alt-Y blank; Alt-K
// copy; Alt-V move; Ctrl-K followed by B K H C V Y U R W (also with Ctrl) for the same
// block commands; Ctrl-minus (code 31) fills the line with "─"; F1 the command list.
// Alt-S asks "Block speichern unter..." and writes the block's rows as CR LF lines
// ("Block nicht gespeichert!" when that fails); Alt-L asks "Block laden..." and writes the
// file's lines over the text from the cursor on, clipped ("Block nicht gefunden" when it
// cannot be read; the text stays unchanged). Date and time are inserted, the line cut.
// Nothing typed is ever pushed off a line or off the block: an insert into a full line
// or Ctrl-N with a non-blank last line only sounds the bell.
EditExit EditText(std::vector<std::string>& lines, const EditorSpec& spec);

// The file name the block commands offer first ("BLOCK.TMP").
inline constexpr char kDefaultBlockFile[] = "BLOCK.TMP";

}  // namespace tui
