// The card form: the framed window in the middle of the desktop that shows the current
// card with all its fields, and the field codes through which it is drawn and edited.
//
// Everything of the card form lives in namespace cardform, so its paging commands
// (cardform::NextCard, cardform::PrevCard) stay apart from the card box operations of
// the same name (cardbox::NextCard(card, word), cardbox::PrevCard(card, word)).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "cardbox/cardrecord.h"
#include "cardbox/layoutfile.h"
#include "session/session.h"
#include "tui/field.h"

namespace cardform {

using cardbox::CardRecord;
using LabelLines = std::array<std::string, cardbox::kLabelCount>;

// One code per area of the form. Codes without an entry of their own (3, 4, 6, 7, 8,
// 10, 14, 15, 18, 23, 25) stand in some lists and are skipped.
enum FieldCode : int {
  kWordField = 1,
  kTranslationsField = 2,   // translations 1..5
  kDescriptionsField = 5,   // descriptions 1..5
  kHelpTextsField = 9,      // help texts 1 and 2
  kMarkField = 11,          // the mark sign
  kVoicemakerField = 12,    // .SPR sample name
  kSoundblasterField = 13,  // .VOC sample name
  kHelpLinesField = 17,     // help lines 3..5
  kZusatz1Field = 19,
  kZusatz2Field = 20,
  kZusatz3Field = 21,
  kZusatz4Field = 22,
  kDateField = 24,   // date of the last query
  kRightField = 26,  // right answers
  kWrongField = 27,  // wrong answers
};

using FieldList = std::vector<int>;

const FieldList& FullEditList();   // F2 and the second step of a new card
const FieldList& AllFieldsList();  // drawing the whole card
const FieldList& WordOnlyList();
const FieldList& TranslationsList();  // Alt-T
const FieldList& DescriptionsList();  // Alt-B
const FieldList& HelpTextsList();     // Alt-H
const FieldList& SoundblasterList();  // Alt-N
const FieldList& VoicemakerList();    // Alt-I
const FieldList& StatisticsList();    // Alt-F: date, wrong, right

// Screen geometry of the form window (frame included).
constexpr int kFormLeft = 2, kFormTop = 3, kFormRight = 77, kFormBottom = 23;
// Window column/row 1 is this screen column/row.
constexpr int kInnerLeft = kFormLeft + 1, kInnerTop = kFormTop + 1;
constexpr int kTextWidth = 60;  // width of the word and of every text line

// The attributes of the form: text in the card colours, hot letters in the hot-letter
// colour on the card background.
unsigned char CardAttr();
unsigned char HotLetterAttr();

// Opens the form window (or redraws it when it is open), writes the fixed texts and the
// label areas, and draws the card with the all-fields list. The form window is the one
// window of the one screen, so it is kept here.
void DrawCardForm(const CardRecord& card, const LabelLines& labels);
// The same with the session's card and the label areas of its box.
void DrawCardForm(const session::Session& session);
// Where the form shows a text field of the card: its first screen cell and its width
// (0 for a member the form shows as no text).
struct FieldSpot {
  int col = 0;
  int row = 0;
  int width = 0;
};
FieldSpot SpotOf(std::string CardRecord::*field);

// Draws the listed fields of the card in the form, in the card colours.
void ShowCard(const CardRecord& card, const FieldList& fields);
// How a card form edit ended: after its last field, with Esc, or with F10.
enum class EditEnd { kCompleted, kEscape, kF10 };

// Edits the listed fields of the card in the form, one after another: one-line fields
// with the input field, text fields with the text editor, each drawn again afterwards.
// Esc or F10 in a field ends the form at once (what the field holds then is kept, except
// for the date and the counters, which keep their old values on Esc); Up goes back to
// the previous field of the list (not before the first), every other way on to the next.
// The full-edit list edits translations, descriptions, help texts and help lines as one
// text of 15 lines, then the additional fields and the sample names.
EditEnd EditCard(CardRecord& card, const FieldList& fields);
// Edits the word of the card alone, where Alt-X and Ctrl-C leave it as well (kEnd): the
// first card of a box without cards, which holds the user until a word is given.
tui::FieldExit EditWordOrEnd(CardRecord& card);

// Takes an open pull-down menu window away for its lifetime, so that the form and the
// boxes of a command are drawn on the desktop and the menu comes back over them. Only
// the outermost of nested guards acts.
class MenuHidden {
 public:
  MenuHidden();
  ~MenuHidden();
  MenuHidden(const MenuHidden&) = delete;
  MenuHidden& operator=(const MenuHidden&) = delete;

 private:
  bool active_;
};

// A footer hint (CP437) for the lifetime of the object.
class Footer {
 public:
  explicit Footer(const std::string& text);
  ~Footer();
  Footer(const Footer&) = delete;
  Footer& operator=(const Footer&) = delete;
};

// Closes the form window (the desktop under it comes back).
void CloseCardForm();
bool CardFormOpen();

// Empties every field and sets the date of the last query to today.
void ClearCard(CardRecord& card);

// The five label areas at the left of the form (a user layout), 15 lines of up to 14
// characters: four lines beside translations 2..5, four beside descriptions 2..5, three
// beside help lines 3..5, two left of additional fields 1 and 3, two left of fields 2
// and 4. Empty lines show blank.
struct LabelArea {
  int col, row;  // window position of the first line
  int lines;
  int first;  // index of its first line in LabelLines
};
const std::array<LabelArea, 5>& LabelAreas();
void DrawLabelAreas(const LabelLines& labels);

// Text helpers shared by the commands: the value cut or blank-padded to a width, and a
// number right-aligned in a width.
std::string PadTo(const std::string& text, int width);
std::string RightAligned(long value, int width);
std::string WithoutTrailingBlanks(std::string text);
// A text without leading and trailing blanks.
std::string Trimmed(const std::string& text);
// The text with its letters (umlauts included) in upper case, as box names are compared.
std::string UpperCase(const std::string& text);

}  // namespace cardform
