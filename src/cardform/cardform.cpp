/*
 * Draws the card form and lets the user edit its fields, with field codes as the link between the
 * two. A FieldList is a sequence of codes: ShowCard passes each to DrawField, and EditCard walks
 * through them with tui::RunForm, calling EditField and then drawing the result. Positions are
 * counted inside the form window and turned into screen positions by ScreenCol and ScreenRow. Text
 * positions for drawing come from kTextSpots, while EditField names its own, so the two must
 * agree. The single form window is shared by all callers, and DrawCardForm must have laid out
 * frame and fixed texts before single fields are drawn.
 */
#include "cardform/cardform.h"

#include "cardbox/dates.h"
#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/form.h"
#include "tui/keyreader.h"
#include "tui/menu.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace cardform {

namespace {

tui::Window& FormWindow() {
  // Created at the first call and kept until the program ends; DrawCardForm, CloseCardForm and
  // CardFormOpen all work on this one object.
  static tui::Window window;
  return window;
}

// Screen position of a window position of the form.
int ScreenCol(int windowCol) {
  // Window positions start at 1, so column 1 is kInnerLeft itself and column 15 is kInnerLeft +
  // 14.
  return kInnerLeft + windowCol - 1;
}
int ScreenRow(int windowRow) {
  return kInnerTop + windowRow - 1;
}

// A one-line field: blanks over its full width first, then the value.
void DrawLine(int windowCol, int windowRow, const std::string& value, int width) {
  // Padding to the full width wipes the rest of a longer earlier value; a value that is too long
  // is cut and cannot run into the next field.
  tui::Scr().Write(ScreenCol(windowCol), ScreenRow(windowRow), PadTo(value, width), CardAttr());
}

unsigned QueryCount(const CardRecord& card) {
  // The sum can exceed what one 16-bit counter holds, so it is returned as unsigned.
  return static_cast<unsigned>(card.Richtig) + card.Falsch;
}

// The query count, the "n" of "Abfragen" and the percentage right follow from the two
// counters, so they are drawn with either of them.
void DrawStatistics(const CardRecord& card) {
  const unsigned queries = QueryCount(card);
  // RightAligned does not shorten, and DrawLine would cut 10000 to "1000"; asterisks show that the
  // number does not fit.
  const std::string count = queries > 9999 ? "****" : RightAligned(queries, 4);
  DrawLine(31, 1, count, 4);
  // Completes the fixed word "Abfrage" to "Abfragen" except for exactly one query; the blank
  // removes an "n" left by the card before.
  DrawLine(43, 1, queries == 1 ? " " : "n", 1);
  DrawLine(50, 1, RightAligned(card.Falsch, 4), 4);
  DrawLine(59, 1, RightAligned(card.Richtig, 4), 4);
  // Whole percent, rounded down: 2 right and 1 wrong give 200 / 3 = 66. A card never queried shows
  // 0 and avoids the division by zero.
  const unsigned percent = queries == 0 ? 0 : card.Richtig * 100u / queries;
  DrawLine(68, 1, RightAligned(percent, 3), 3);
}

// Ties a text member of CardRecord to its place and width. DrawTexts and SpotOf both search this
// table by member pointer, so a text field without a row here is neither drawn nor found.
struct TextSpot {
  std::string CardRecord::*field;
  int windowCol, windowRow, width;
};

// The text fields as DrawField lays them out.
constexpr TextSpot kTextSpots[] = {
    {&CardRecord::Vokabel, 15, 2, kTextWidth},
    {&CardRecord::Uebersetzung1, 15, 3, kTextWidth},
    {&CardRecord::Uebersetzung2, 15, 4, kTextWidth},
    {&CardRecord::Uebersetzung3, 15, 5, kTextWidth},
    {&CardRecord::Uebersetzung4, 15, 6, kTextWidth},
    {&CardRecord::Uebersetzung5, 15, 7, kTextWidth},
    {&CardRecord::Beschreibung1, 15, 8, kTextWidth},
    {&CardRecord::Beschreibung2, 15, 9, kTextWidth},
    {&CardRecord::Beschreibung3, 15, 10, kTextWidth},
    {&CardRecord::Beschreibung4, 15, 11, kTextWidth},
    {&CardRecord::Beschreibung5, 15, 12, kTextWidth},
    {&CardRecord::Hilfe1, 15, 13, kTextWidth},
    {&CardRecord::Hilfe2, 15, 14, kTextWidth},
    {&CardRecord::Hilfe3, 15, 15, kTextWidth},
    {&CardRecord::Hilfe4, 15, 16, kTextWidth},
    {&CardRecord::Hilfe5, 15, 17, kTextWidth},
    {&CardRecord::Zusatz1, 15, 18, 10},
    {&CardRecord::Zusatz2, 40, 18, 10},
    {&CardRecord::Zusatz3, 15, 19, 10},
    {&CardRecord::Zusatz4, 40, 19, 10},
    {&CardRecord::Soundblaster, 63, 18, 8},
    {&CardRecord::Voicemaker, 63, 19, 8},
};

// The listed text fields where the form shows them.
void DrawTexts(const CardRecord& card, std::initializer_list<std::string CardRecord::*> fields) {
  for (std::string CardRecord::*field : fields) {
    for (const TextSpot& spot : kTextSpots) {
      if (spot.field == field) DrawLine(spot.windowCol, spot.windowRow, card.*field, spot.width);
    }
  }
}

void DrawField(const CardRecord& card, int code) {
  switch (code) {
    case kWordField:
      DrawTexts(card, {&CardRecord::Vokabel});
      break;
    case kTranslationsField:
      DrawTexts(card,
                {&CardRecord::Uebersetzung1, &CardRecord::Uebersetzung2, &CardRecord::Uebersetzung3,
                 &CardRecord::Uebersetzung4, &CardRecord::Uebersetzung5});
      break;
    case kDescriptionsField:
      DrawTexts(card,
                {&CardRecord::Beschreibung1, &CardRecord::Beschreibung2, &CardRecord::Beschreibung3,
                 &CardRecord::Beschreibung4, &CardRecord::Beschreibung5});
      break;
    case kHelpTextsField:
      DrawTexts(card, {&CardRecord::Hilfe1, &CardRecord::Hilfe2});
      break;
    case kHelpLinesField:
      DrawTexts(card, {&CardRecord::Hilfe3, &CardRecord::Hilfe4, &CardRecord::Hilfe5});
      break;
    case kMarkField:
      // Any value other than "*" is shown as a blank, which also removes the sign of a marked card
      // shown before.
      DrawLine(1, 1, card.Markierung == "*" ? "*" : " ", 1);
      break;
    case kVoicemakerField:
      DrawTexts(card, {&CardRecord::Voicemaker});
      break;
    case kSoundblasterField:
      DrawTexts(card, {&CardRecord::Soundblaster});
      break;
    case kZusatz1Field:
      DrawTexts(card, {&CardRecord::Zusatz1});
      break;
    case kZusatz2Field:
      DrawTexts(card, {&CardRecord::Zusatz2});
      break;
    case kZusatz3Field:
      DrawTexts(card, {&CardRecord::Zusatz3});
      break;
    case kZusatz4Field:
      DrawTexts(card, {&CardRecord::Zusatz4});
      break;
    case kDateField:
      DrawLine(20, 1, cardbox::FormatDate(card.LetzteAbfrage), 8);
      break;
    case kRightField:
    case kWrongField:
      DrawStatistics(card);
      break;
    default:
      break;
  }
}

void WriteFixed(int col, int row, const char* utf8) {
  tui::Scr().Write(col, row, Cp(utf8), CardAttr());
}

void WriteHotLetter(int col, int row) {
  tui::Scr().SetAttr(col, row, HotLetterAttr());
}

void WriteFixedTexts() {
  tui::Screen& s = tui::Scr();
  // These columns are those of the vertical bars in the text of row 4 below, so that frame and
  // bars join. This function counts in screen positions, unlike DrawLine.
  for (int col : {5, 31, 50, 59, 68}) s.Put(col, kFormTop, Cp("┬")[0], CardAttr());
  WriteFixed(5, 4, "│ Letzte Abfrage          │      Abfrage     │      f │      √ │    % √");
  WriteFixed(3, 5, "Vokabel.......:");
  WriteFixed(3, 6, "Übersetzungen.");
  WriteFixed(3, 11, "Beschreibung..");
  WriteFixed(3, 16, "1. Hilfetext..");
  WriteFixed(3, 17, "2. Hilfetext..");
  WriteFixed(53, 21, "Soundblaster        .VOC");
  WriteFixed(53, 22, "Voicemaker..        .SPR");
  // Changes just the colour of a cell already written, so the hot letters come after the texts.
  // Column 57 in row 4 is the "f" between the bars at 50 and 59; a shifted text needs its position
  // here shifted too.
  WriteHotLetter(57, 4);   // Alt-F
  WriteHotLetter(3, 5);    // Alt-V
  WriteHotLetter(9, 6);    // Alt-T
  WriteHotLetter(3, 11);   // Alt-B
  WriteHotLetter(6, 16);   // Alt-H
  WriteHotLetter(56, 21);  // Alt-N
  WriteHotLetter(55, 22);  // Alt-I
}

// ---- Editing ----

tui::FieldExit EditLine(int windowCol, int windowRow, std::string& value, std::string_view mask) {
  return tui::ReadField(ScreenCol(windowCol), ScreenRow(windowRow), value, mask);
}

tui::FieldExit EditLines(int windowRow, const std::vector<std::string*>& fields) {
  std::vector<std::string> lines;
  // The editor works on padded copies, not on the card's own strings, so each line starts at the
  // full width of the field.
  for (const std::string* field : fields) lines.push_back(PadTo(*field, kTextWidth));
  tui::EditorSpec spec;
  spec.left = ScreenCol(15);
  spec.top = ScreenRow(windowRow);
  spec.width = kTextWidth;
  spec.textAttr = CardAttr();
  const tui::FieldExit exit = tui::FieldExitOf(tui::EditText(lines, spec));
  // Copied back whatever the exit was, so text typed before Esc also reaches the card. Each line
  // is cut to the field width and loses the padding again.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    *fields[i] = WithoutTrailingBlanks(lines[i].substr(0, kTextWidth));
  }
  return exit;
}

const std::string& Mask(int width) {
  static const std::string sixty(kTextWidth, 'X');
  static const std::string ten(10, 'X');
  static const std::string eight(8, 'X');
  // Any width other than kTextWidth and 10 gets the mask of 8; a field of a new width needs its
  // own string here.
  return width == kTextWidth ? sixty : width == 10 ? ten : eight;
}

// The date is typed as DD.MM.YY; only a real calendar day (or 00.00.00 for never) is
// taken, anything else is refused with a message and typed again.
tui::FieldExit EditDate(CardRecord& card) {
  const std::string shown = card.LetzteAbfrage.empty() || card.LetzteAbfrage == "000000"
                                ? "00.00.00"
                                : cardbox::FormatDate(card.LetzteAbfrage);
  while (true) {
    // Each round starts from the date on entry, not from the refused input.
    std::string value = shown;
    const tui::FieldExit exit = EditLine(20, 1, value, "99.99.99");
    if (exit == tui::FieldExit::kEscape) return exit;
    std::string digits;
    for (char c : value) {
      // The card stores the digits without dots: "24.12.93" becomes "241293".
      if (c != '.') digits += c;
    }
    if (cardbox::IsValidDate(digits)) {
      card.LetzteAbfrage = digits;
      return exit;
    }
    tui::ShowMessage({Cp("Ungültiges Datum!"),
                      Cp("Bitte als Tag.Monat.Jahr eingeben, z.B. 24.12.93"),
                      Cp("(00.00.00: noch nie abgefragt).")});
  }
}

tui::FieldExit EditCounter(int windowCol, std::uint16_t& counter) {
  return tui::ReadWordField(ScreenCol(windowCol), ScreenRow(1), counter, "9999");
}

// The 15 text lines of the full edit: translations, descriptions, help texts, help lines.
std::vector<std::string*> AllTextLines(CardRecord& c) {
  // The order is that of rows 3 to 17 in the form. EditLines treats the strings as one block
  // starting at row 3, so a changed order would put texts beside the wrong labels.
  return {&c.Uebersetzung1, &c.Uebersetzung2, &c.Uebersetzung3, &c.Uebersetzung4, &c.Uebersetzung5,
          &c.Beschreibung1, &c.Beschreibung2, &c.Beschreibung3, &c.Beschreibung4, &c.Beschreibung5,
          &c.Hilfe1,        &c.Hilfe2,        &c.Hilfe3,        &c.Hilfe4,        &c.Hilfe5};
}

// Whether a code has an entry in the form; fullEdit makes code 2 the 15-line text and
// leaves codes 5, 9, 17 without one.
bool HasEntry(int code, bool fullEdit) {
  switch (code) {
    case kDescriptionsField:
    case kHelpTextsField:
    case kHelpLinesField:
      // In the full edit these lines are part of the 15-line block entered through the
      // translations code; an entry of their own would ask for them a second time.
      return !fullEdit;
    case kWordField:
    case kTranslationsField:
    case kVoicemakerField:
    case kSoundblasterField:
    case kZusatz1Field:
    case kZusatz2Field:
    case kZusatz3Field:
    case kZusatz4Field:
    case kDateField:
    case kRightField:
    case kWrongField:
      return true;
    default:
      // The mark has no entry, so it cannot be typed in the form.
      return false;
  }
}

// Edits the entry of a code that has one.
tui::FieldExit EditField(CardRecord& card, int code, bool fullEdit) {
  // Relies on HasEntry having filtered the codes: the default branch takes whatever is left as the
  // wrong counter.
  switch (code) {
    case kWordField:
      return EditLine(15, 2, card.Vokabel, Mask(kTextWidth));
    case kTranslationsField:
      return fullEdit ? EditLines(3, AllTextLines(card))
                      : EditLines(3, {&card.Uebersetzung1, &card.Uebersetzung2, &card.Uebersetzung3,
                                      &card.Uebersetzung4, &card.Uebersetzung5});
    case kDescriptionsField:
      return EditLines(8, {&card.Beschreibung1, &card.Beschreibung2, &card.Beschreibung3,
                           &card.Beschreibung4, &card.Beschreibung5});
    case kHelpTextsField:
      return EditLines(13, {&card.Hilfe1, &card.Hilfe2});
    case kHelpLinesField:
      return EditLines(15, {&card.Hilfe3, &card.Hilfe4, &card.Hilfe5});
    case kVoicemakerField:
      return EditLine(63, 19, card.Voicemaker, Mask(8));
    case kSoundblasterField:
      return EditLine(63, 18, card.Soundblaster, Mask(8));
    case kZusatz1Field:
      return EditLine(15, 18, card.Zusatz1, Mask(10));
    case kZusatz2Field:
      return EditLine(40, 18, card.Zusatz2, Mask(10));
    case kZusatz3Field:
      return EditLine(15, 19, card.Zusatz3, Mask(10));
    case kZusatz4Field:
      return EditLine(40, 19, card.Zusatz4, Mask(10));
    case kDateField:
      return EditDate(card);
    case kRightField:
      return EditCounter(59, card.Richtig);
    default:  // kWrongField
      return EditCounter(50, card.Falsch);
  }
}

void RedrawEditedField(const CardRecord& card, int code, bool fullEdit) {
  // The full edit changes all 15 lines under one code, so all four text groups must be drawn
  // again, not just the translations.
  if (fullEdit && code == kTranslationsField) {
    ShowCard(card, {kTranslationsField, kDescriptionsField, kHelpTextsField, kHelpLinesField});
  } else {
    ShowCard(card, {code});
  }
}

}  // namespace

EditEnd EditCard(CardRecord& card, const FieldList& fields) {
  // The full edit is recognised by the content of the list, not by a flag. Another list with the
  // same codes in the same order would be edited in the same way.
  const bool fullEdit = fields == FullEditList();
  const auto code = [&](int index) { return fields[static_cast<std::size_t>(index)]; };
  // RunForm calls this with a position in the list, which code() turns into the field code. The
  // field is drawn after editing because the stored value can differ from the typed one, for
  // example by removed blanks, and because the counters change the statistics.
  const auto edit = [&](int index, const tui::FieldOptions&) {
    const tui::FieldExit exit = EditField(card, code(index), fullEdit);
    RedrawEditedField(card, code(index), fullEdit);
    return exit;
  };
  // A code without an entry is passed over.
  const tui::FormOptions options{
      .editable = [&](int index) { return HasEntry(code(index), fullEdit); }};
  // The card is edited in place and nothing is undone on Esc; a caller that wants the old values
  // back must have kept a copy.
  switch (tui::RunForm(static_cast<int>(fields.size()), edit, options)) {
    case tui::FormEnd::kEscape:
      return EditEnd::kEscape;
    case tui::FormEnd::kF10:
      return EditEnd::kF10;
    case tui::FormEnd::kCompleted:
      break;
  }
  return EditEnd::kCompleted;
}

tui::FieldExit EditWordOrEnd(CardRecord& card) {
  tui::FieldOptions options;
  // Lets the keys that end the program leave the field, with an exit of their own that
  // AskFirstWord tests for.
  options.endKeysLeave = true;
  const tui::FieldExit exit =
      tui::ReadField(ScreenCol(15), ScreenRow(2), card.Vokabel, Mask(kTextWidth), options);
  RedrawEditedField(card, kWordField, false);
  return exit;
}

const FieldList& FullEditList() {
  // The order is the one in which the user passes through the fields. The codes of the description
  // and help lines stay in the list but are passed over in the full edit.
  static const FieldList list{2, 3, 4, 5, 6, 7, 8, 9, 10, 23, 17, 18, 19, 21, 20, 22, 13, 12};
  return list;
}
const FieldList& AllFieldsList() {
  // The codes of the full edit in the same order, followed by six more that are only for showing.
  static const FieldList list{2,  3,  4,  5,  6,  7,  8, 9,  10, 23, 17, 18,
                              19, 21, 20, 22, 13, 12, 1, 11, 24, 25, 26, 27};
  return list;
}
const FieldList& WordOnlyList() {
  static const FieldList list{kWordField};
  return list;
}
const FieldList& TranslationsList() {
  static const FieldList list{2, 3, 4, 14, 15};
  return list;
}
const FieldList& DescriptionsList() {
  static const FieldList list{kDescriptionsField};
  return list;
}
const FieldList& HelpTextsList() {
  static const FieldList list{kHelpTextsField};
  return list;
}
const FieldList& SoundblasterList() {
  static const FieldList list{kSoundblasterField};
  return list;
}
const FieldList& VoicemakerList() {
  static const FieldList list{kVoicemakerField};
  return list;
}
const FieldList& StatisticsList() {
  static const FieldList list{kDateField, kWrongField, kRightField};
  return list;
}

unsigned char CardAttr() {
  // The colours are looked up at each call, so a palette change shows at the next drawing without
  // anything to update here.
  return tui::Attr(tui::Colors().kartFore, tui::Colors().kartBack);
}
unsigned char HotLetterAttr() {
  return tui::Attr(tui::Colors().pullChar, tui::Colors().kartBack);
}

// Remembers whether a menu was shown when the object was made. One that found none leaves the menu
// alone at its end, which matters because guards nest: NewCard holds one while RedrawCard makes
// another.
MenuHidden::MenuHidden() : active_(tui::MenuWindowShown()) {
  if (active_) tui::HideMenu();
}

MenuHidden::~MenuHidden() {
  if (active_) tui::ShowMenuAgain();
}

void DrawCardForm(const session::Session& session) {
  DrawCardForm(session.card, session.box.layout.labels);
}

void DrawCardForm(const CardRecord& card, const LabelLines& labels) {
  MenuHidden hidden;
  tui::Window& window = FormWindow();
  if (window.IsOpen()) {
    // Drawn afresh in the colours in force now, which a palette change may have altered.
    tui::DrawFrame(kFormLeft, kFormTop, kFormRight, kFormBottom, tui::FrameStyle::kSingle,
                   CardAttr());
    tui::Scr().Fill(kInnerLeft, kInnerTop, kFormRight - 1, kFormBottom - 1, ' ', CardAttr());
  } else {
    window.Open(tui::PlacedWindow(kFormLeft, kFormTop, kFormRight, kFormBottom,
                                  tui::FrameStyle::kSingle, CardAttr()));
  }
  // Fixed texts come before the values: the line in row 4 contains blanks where date and counters
  // stand and would wipe them if written later.
  WriteFixedTexts();
  DrawLabelAreas(labels);
  ShowCard(card, AllFieldsList());
}

FieldSpot SpotOf(std::string CardRecord::*field) {
  for (const TextSpot& spot : kTextSpots) {
    if (spot.field == field)
      return {ScreenCol(spot.windowCol), ScreenRow(spot.windowRow), spot.width};
  }
  // A member that is not in kTextSpots gives a default FieldSpot.
  return {};
}

void ShowCard(const CardRecord& card, const FieldList& fields) {
  for (int code : fields) DrawField(card, code);
}

void CloseCardForm() {
  FormWindow().Close();
}

bool CardFormOpen() {
  return FormWindow().IsOpen();
}

void ClearCard(CardRecord& card) {
  card.Clear();
  // A cleared card carries today's date, so it is not blank throughout; whether a record is empty
  // is told by its Vokabel, as IsCard does.
  card.LetzteAbfrage = cardbox::TodayAsDDMMYY(tui::Keys().Clock());
}

const std::array<LabelArea, 5>& LabelAreas() {
  // Each entry holds column, row, number of lines and index of the first label. The first index is
  // the sum of the lines before it (0, 4, 8, 11, 13), so the areas share 15 labels without gaps;
  // changing a line count moves all later indexes.
  static const std::array<LabelArea, 5> areas{{
      {1, 4, 4, 0},
      {1, 9, 4, 4},
      {1, 15, 3, 8},
      {1, 18, 2, 11},
      {26, 18, 2, 13},
  }};
  return areas;
}

void DrawLabelAreas(const LabelLines& labels) {
  for (const LabelArea& area : LabelAreas()) {
    for (int line = 0; line < area.lines; ++line) {
      // The area {1, 15, 3, 8} puts labels 8, 9 and 10 into rows 15, 16 and 17, beside Hilfe3 to
      // Hilfe5.
      DrawLine(area.col, area.row + line, labels[static_cast<std::size_t>(area.first + line)],
               static_cast<int>(cardbox::kLabelWidth));
    }
  }
}

std::string PadTo(const std::string& text, int width) {
  // "abc" with width 5 becomes "abc" and two blanks, and "abcdef" becomes "abcde". The width must
  // not be negative, as the cast would turn it into a huge size.
  std::string padded = text.substr(0, static_cast<std::size_t>(width));
  padded.resize(static_cast<std::size_t>(width), ' ');
  return padded;
}

std::string RightAligned(long value, int width) {
  std::string digits = std::to_string(value);
  const std::size_t wanted = static_cast<std::size_t>(width);
  // 42 with width 4 gets two blanks in front; 12345 is returned whole, longer than asked, so the
  // caller must deal with numbers that do not fit.
  if (digits.size() < wanted) digits.insert(0, wanted - digits.size(), ' ');
  return digits;
}

Footer::Footer(const std::string& text) {
  // The footer lasts as long as the object. Footers nest with the blocks that hold them, so the
  // one from RunEmptyBoxProcedure comes back when NewCard's goes.
  tui::PushFooter(text);
}

Footer::~Footer() {
  tui::PopFooter();
}

std::string WithoutTrailingBlanks(std::string text) {
  // For an empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased as wanted.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  // "  Haus " has first 2 and last 5, so 4 characters from position 2 are returned. Blanks inside
  // the text stay.
  return text.substr(first, last - first + 1);
}

std::string UpperCase(const std::string& text) {
  return platform::cp437::UpperLetters(text);
}

}  // namespace cardform
