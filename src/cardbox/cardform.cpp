/*
 * Draws a card as a form of fixed texts and fields on the text screen. DrawCardForm opens the
 * window or repaints it, writes the fixed texts and passes the list of every field to ShowCard,
 * which hands each code to DrawField; the values end up in DrawLine, which turns window positions
 * into screen positions. A later change to a card needs only ShowCard with a shorter list, as long
 * as the form is already on the screen. The window is one shared object, while the card always
 * comes from the caller.
 */
#include "cardbox/cardform.h"

#include <algorithm>

#include "cardbox/dates.h"
#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace cardform {

namespace {

// Made on the first call and kept from then on, so opening, repainting, closing and the open test
// all act on the same window.
tui::Window& FormWindow() {
  static tui::Window window;
  return window;
}

// Screen position of a window position of the form.
int ScreenCol(int windowCol) {
  // Window positions count from 1, so column 1 is kInnerLeft itself.
  return kInnerLeft + windowCol - 1;
}
int ScreenRow(int windowRow) {
  return kInnerTop + windowRow - 1;
}

// A one-line field: blanks over its full width first, then the value.
void DrawLine(int windowCol, int windowRow, const std::string& value, int width) {
  // Card text goes out byte for byte, without the Cp conversion that the fixed texts get.
  tui::Scr().Write(ScreenCol(windowCol), ScreenRow(windowRow), PadTo(value, width), CardAttr());
}

void DrawLines(int windowRow, const std::vector<const std::string*>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DrawLine(15, windowRow + static_cast<int>(i), *lines[i], kTextWidth);
  }
}

unsigned QueryCount(const CardRecord& card) {
  return static_cast<unsigned>(card.Richtig) + card.Falsch;
}

// The query count, the "n" of "Abfragen" and the percentage right follow from the two
// counters, so they are drawn with either of them.
void DrawStatistics(const CardRecord& card) {
  const unsigned queries = QueryCount(card);
  // The field has four places and DrawLine would cut a longer number to a wrong one, 12000 to
  // 1200, so stars stand there from 10000 on.
  const std::string count = queries > 9999 ? "****" : RightAligned(queries, 4);
  DrawLine(31, 1, count, 4);
  // Only a count of exactly 1 is singular; the blank then wipes the "n" left by the card before.
  DrawLine(43, 1, queries == 1 ? " " : "n", 1);
  DrawLine(50, 1, RightAligned(card.Falsch, 4), 4);
  DrawLine(59, 1, RightAligned(card.Richtig, 4), 4);
  // A card never queried shows 0, which also avoids a division by zero. The fraction is dropped: 2
  // right and 1 wrong give 200 / 3 = 66.
  const unsigned percent = queries == 0 ? 0 : card.Richtig * 100u / queries;
  DrawLine(68, 1, RightAligned(percent, 3), 3);
}

// Groups of lines take consecutive window rows: translations 3 to 7, descriptions 8 to 12, help
// texts 13 to 17 under two codes. A code without a case draws nothing.
void DrawField(const CardRecord& card, int code) {
  switch (code) {
    case kWordField:
      DrawLine(15, 2, card.Vokabel, kTextWidth);
      break;
    case kTranslationsField:
      DrawLines(3, {&card.Uebersetzung1, &card.Uebersetzung2, &card.Uebersetzung3,
                    &card.Uebersetzung4, &card.Uebersetzung5});
      break;
    case kDescriptionsField:
      DrawLines(8, {&card.Beschreibung1, &card.Beschreibung2, &card.Beschreibung3,
                    &card.Beschreibung4, &card.Beschreibung5});
      break;
    case kHelpTextsField:
      DrawLines(13, {&card.Hilfe1, &card.Hilfe2});
      break;
    case kHelpLinesField:
      DrawLines(15, {&card.Hilfe3, &card.Hilfe4, &card.Hilfe5});
      break;
    case kMarkField:
      // Anything but a single star, an empty string included, shows as a blank.
      DrawLine(1, 1, card.Markierung == "*" ? "*" : " ", 1);
      break;
    case kVoicemakerField:
      DrawLine(63, 19, card.Voicemaker, 8);
      break;
    case kSoundblasterField:
      DrawLine(63, 18, card.Soundblaster, 8);
      break;
    case kZusatz1Field:
      DrawLine(15, 18, card.Zusatz1, 10);
      break;
    case kZusatz2Field:
      DrawLine(40, 18, card.Zusatz2, 10);
      break;
    case kZusatz3Field:
      DrawLine(15, 19, card.Zusatz3, 10);
      break;
    case kZusatz4Field:
      DrawLine(40, 19, card.Zusatz4, 10);
      break;
    case kDateField:
      DrawLine(20, 1, FormatDate(card.LetzteAbfrage), 8);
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

// Changes only the colour of a character already there, so it must follow WriteFixed, which writes
// in CardAttr.
void WriteHotLetter(int col, int row) {
  tui::Scr().SetAttr(col, row, HotLetterAttr());
}

// Positions here are screen positions, unlike those of DrawLine. The texts have to be written
// before the values, because their blanks cover places where values go, such as the eight before
// ".VOC".
void WriteFixedTexts() {
  tui::Screen& s = tui::Scr();
  // The junctions go into the top frame line, so the frame must be drawn first. Their columns
  // match the bars of the text in row 4: it starts at 5 and its second bar is 26 further on, at
  // 31.
  for (int col : {5, 31, 50, 59, 68}) s.Put(col, kFormTop, Cp("┬")[0], CardAttr());
  WriteFixed(5, 4, "│ Letzte Abfrage          │      Abfrage     │      f │      √ │    % √");
  WriteFixed(3, 5, "Vokabel.......:");
  WriteFixed(3, 6, "Übersetzungen.");
  WriteFixed(3, 11, "Beschreibung..");
  WriteFixed(3, 16, "1. Hilfetext..");
  WriteFixed(3, 17, "2. Hilfetext..");
  WriteFixed(53, 21, "Soundblaster        .VOC");
  WriteFixed(53, 22, "Voicemaker..        .SPR");
  WriteHotLetter(57, 4);   // Alt-F
  WriteHotLetter(3, 5);    // Alt-V
  WriteHotLetter(9, 6);    // Alt-T
  WriteHotLetter(3, 11);   // Alt-B
  WriteHotLetter(6, 16);   // Alt-H
  WriteHotLetter(56, 21);  // Alt-N
  WriteHotLetter(55, 22);  // Alt-I
}

}  // namespace

const FieldList& FullEditList() {
  static const FieldList list{2, 3, 4, 5, 6, 7, 8, 9, 10, 23, 17, 18, 19, 21, 20, 22, 13, 12};
  return list;
}
const FieldList& AllFieldsList() {
  // Starts with the eighteen codes of FullEditList and adds six. DrawCardForm draws from this
  // list, so a field missing here stays blank on a new form.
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
  // The wrong and right codes both lead to DrawStatistics, so either one refreshes both counters,
  // the total and the percentage; the date needs its own code.
  static const FieldList list{kDateField, kWrongField, kRightField};
  return list;
}

unsigned char CardAttr() {
  return tui::Attr(tui::Colors().kartFore, tui::Colors().kartBack);
}
unsigned char HotLetterAttr() {
  return tui::Attr(tui::Colors().pullChar, tui::Colors().kartBack);
}

void DrawCardForm(const CardRecord& card) {
  tui::Window& window = FormWindow();
  if (window.IsOpen()) {
    window.DrawFrame();
    // Emptied before the texts and values are drawn again, so nothing of the earlier contents
    // stays between them.
    window.ClearInside();
  } else {
    tui::WindowSpec spec;
    spec.left = kFormLeft;
    spec.top = kFormTop;
    spec.right = kFormRight;
    spec.bottom = kFormBottom;
    spec.frame = tui::FrameStyle::kSingle;
    spec.frameAttr = CardAttr();
    spec.textAttr = CardAttr();
    spec.shadow = tui::ShadowsOn();
    window.Open(spec);
  }
  WriteFixedTexts();
  ShowCard(card, AllFieldsList());
}

// Does not test whether the form is open; the values go straight to the screen.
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
  // Set after Clear, so that today's date stands whatever Clear leaves in the field.
  card.LetzteAbfrage = TodayAsDDMMYY();
}

const std::array<LabelArea, 5>& LabelAreas() {
  // Each entry gives column, row, number of lines and index of the first label. The areas split
  // labels 0 to 14 without gaps: the third puts labels 8, 9 and 10 into rows 15, 16 and 17.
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
      DrawLine(area.col, area.row + line, labels[static_cast<std::size_t>(area.first + line)],
               static_cast<int>(cardbox::kLabelWidth));
    }
  }
}

// Returns exactly width bytes: with width 5, "abc" gets two blanks and "abcdef" becomes "abcde".
// The width must not be negative, as it is converted to an unsigned size.
std::string PadTo(const std::string& text, int width) {
  std::string padded = text.substr(0, static_cast<std::size_t>(width));
  padded.resize(static_cast<std::size_t>(width), ' ');
  return padded;
}

std::string RightAligned(long value, int width) {
  std::string digits = std::to_string(value);
  const std::size_t wanted = static_cast<std::size_t>(width);
  // A number with more digits than width is returned whole, not cut.
  if (digits.size() < wanted) digits.insert(0, wanted - digits.size(), ' ');
  return digits;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text of blanks alone has no first character to keep, and substr would throw at npos.
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace cardform
