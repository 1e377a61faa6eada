// The modal dialogs every command uses: message and question boxes, the input boxes and
// number fields, the key wait, the colour chooser and the disk-error box. This is the
// chief header of the dialogs and includes the footer, input fields, file picker,
// pickers and the text editor.
//
// All texts are CP437. Boxes are sized to their text, centred on the screen and drawn in
// the colours in force when they open (tui::Colors()), so a palette change applies to
// the next box without anything to re-create.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/editor.h"
#include "tui/field.h"
#include "tui/filepicker.h"
#include "tui/footer.h"
#include "tui/pickers.h"
#include "tui/window.h"

namespace tui {

// Splits a text at "\n" into lines.
std::vector<std::string> SplitLines(std::string_view text);

// A framed window of the given inner size centred on the screen, in the message colours
// (shadow as the shadow switch says). Used by every box here; open it with Window::Open.
WindowSpec CentredBox(int innerWidth, int innerHeight, std::string_view title = {});
// A framed window at a fixed place (outer corners), frame and inside in one colour, with
// a shadow when shadows are on.
WindowSpec PlacedWindow(int left, int top, int right, int bottom, FrameStyle frame,
                        unsigned char attr, std::string_view title = {});

// The message box: the lines, " OK " on the bottom frame and the close mark "[■]" at the
// left of the top frame; waits for any key or a click on " OK " or the close mark, then
// closes. An empty list shows an empty box.
void ShowMessage(const std::vector<std::string>& lines, std::string_view title = {});
// The same for a text whose lines are separated by "\n".
void ShowMessage(std::string_view text);

// The question box: the lines and, on its last line, a choice bar of the labels in
// choices, each ended by "/" (at most 12 labels, each cut to 20 characters), e.g.
// "Weitersuchen/Abbrechen/Drucken/". Returns the 1-based index of the chosen label, or
// nothing when the bar was left without a choice: Esc, the right button, Up or Down.
// Keys: Tab/Right next (wrapping), Left previous (wrapping), a label's hot letter (its
// first character) chooses it, other characters sound the key click; Enter takes the
// highlighted one, the left button the label it points at (else the highlighted one);
// mouse moves sideways walk the bar without wrapping. The box stays 50 ms after the
// choice.
std::optional<int> AskChoice(const std::vector<std::string>& lines, std::string_view choices);
std::optional<int> AskChoice(std::string_view text, std::string_view choices);

// The answer to a yes/no question. kZurueck is "Zurück [ESC]" chosen and every way of
// leaving the question without choosing (Esc, the right button, Up, Down): whoever goes
// ahead has to name kJa.
enum class Answer { kJa, kNein, kZurueck };

// The yes/no question with "Ja/Nein/Zurück [ESC]/".
Answer AskYesNo(std::string_view text);
Answer AskYesNo(const std::vector<std::string>& lines);

// A 16-bit number in a picture field of "9"s: values above 65535 show
// "ACHTUNG: Word-Wert zu Groß" and the field is edited again. An empty field gives 0.
// value changes only when the field is accepted (not on Esc).
FieldExit ReadWordField(int col, int row, std::uint16_t& value, std::string_view mask,
                        const FieldOptions& options = {});

// The input box: a small window in the message colours, centred on the screen, with the
// prompt (CP437) on its first line and the field below; closes again before returning.
FieldExit AskField(std::string_view prompt, std::string& value, std::string_view mask,
                   const FieldOptions& options = {});
// The one-line input box: the field alone in a window with the title on its frame.
FieldExit AskFieldTitled(std::string_view title, std::string& value, std::string_view mask);
// The input box for a 16-bit number; too large values show "ACHTUNG: Word-Wert zu groß".
FieldExit AskWord(std::string_view prompt, std::uint16_t& value, std::string_view mask);

// Pushes "Mit einer [Taste] bestätigen" to the footer, waits for a key (a mouse button
// counts, a mouse move does not), pops; returns it.
unsigned char WaitKey();

// A notice window ("Moment...", "Ich suche. Moment...") that stays while the object
// lives; it does not wait for a key.
class Notice {
 public:
  explicit Notice(const std::vector<std::string>& lines);
  explicit Notice(std::string_view text);
  ~Notice();
  Notice(const Notice&) = delete;
  Notice& operator=(const Notice&) = delete;

 private:
  Window window_;
};

// The colour chooser: foreground 0..15 and background 0..7 of one screen element.
// Returns true when accepted (E, or Enter on the last line); Esc gives back the
// colours on entry and returns false.
bool ChooseColours(int& fore, int& back);

// "ACHTUNG: Fehler beim Zugriff auf Disk/Platte" with its hints; waits like
// ShowMessage. The caller then tries the operation again.
void ShowDiskError();

}  // namespace tui
