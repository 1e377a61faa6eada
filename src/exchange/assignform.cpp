/*
 * Shows the import assignment as a three-column window and lets the user type a column number for
 * each card field. RunAssignmentForm opens the window, DrawForm fills it once, and the edit
 * callback then redraws only the number just changed. Field k sits in window row k throughout, so
 * the field number serves as the row too.
 */
#include "exchange/assignform.h"

#include <charconv>
#include <cstdio>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/field.h"
#include "tui/form.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace exchange {

namespace {

// The window and its three columns, in screen coordinates.
constexpr int kLeft = 3, kTop = 3, kRight = 78, kBottom = 22;
// Window column n is screen column kLeft + n: the names start at 3 + 28 = 31 and end at 50, just
// before the divider at 52.
constexpr int kFirstDivider = 25, kSecondDivider = 52;
// Positions inside the window (1 is the first column inside the frame).
constexpr int kLabelCol = 2, kLabelWidth = 15, kNumberCol = 19;
constexpr int kColumnNumberCol = 25, kColumnNameCol = 28;
constexpr int kHelpCol = 51;
// The first row of each help paragraph. With 3, 5 and 6 lines they fill rows 1-3, 5-9 and 11-16; a
// longer paragraph needs the later rows moved.
constexpr int kHelpRows[] = {1, 5, 11};

constexpr unsigned char kArrow = 16;         // ►
constexpr unsigned char kLineChar = 196;     // ─
constexpr unsigned char kDivider = 179;      // │
constexpr unsigned char kTopJoint = 194;     // ┬
constexpr unsigned char kBottomJoint = 193;  // ┴

// The digit restarts in each group: field 4 gives "Übersetzung3", field 9 "Beschreibung3", field
// 13 "Hilfetext2".
std::string FieldLabel(int field) {
  if (field == 1) return "Vokabel";
  if (field <= 6) return Cp("Übersetzung") + std::to_string(field - 1);
  if (field <= 11) return "Beschreibung" + std::to_string(field - 6);
  if (field <= 16) return "Hilfetext" + std::to_string(field - 11);
  return field == 17 ? "Soundblaster" : "Voicemaker";
}

// 7 becomes " 7", or "07" with fill '0'; 12 is the same either way.
std::string TwoDigits(int number, char fill) {
  char text[8];
  std::snprintf(text, sizeof text, "%2d", number);
  std::string digits(text);
  if (fill == '0' && digits[0] == ' ') digits[0] = '0';
  return digits;
}

void DrawNumber(const tui::Window& window, int field, int number) {
  window.Write(kNumberCol, field, TwoDigits(number, ' '));
}

// Overwrites parts of the frame with the joints, so the window must already be open.
void DrawDividers() {
  const unsigned char attr = tui::Attr(tui::Colors().msgwFore, tui::Colors().msgwBack);
  for (const int col : {kFirstDivider, kSecondDivider}) {
    tui::Scr().Put(col, kTop, kTopJoint, attr);
    for (int row = kTop + 1; row < kBottom; ++row) tui::Scr().Put(col, row, kDivider, attr);
    tui::Scr().Put(col, kBottom, kBottomJoint, attr);
  }
}

void DrawForm(const tui::Window& window, const ColumnAssignment& assignment) {
  DrawDividers();
  for (int field = 1; field <= kImportFields; ++field) {
    std::string label = FieldLabel(field);
    // resize counts bytes, which equals screen columns only because the label is CP437. "Vokabel"
    // gets 8 line characters to reach 15.
    label.resize(kLabelWidth, static_cast<char>(kLineChar));
    window.Write(kLabelCol, field, label + static_cast<char>(kArrow));
    DrawNumber(window, field, assignment.columns[field - 1]);
    window.Write(kColumnNumberCol, field, TwoDigits(field, '0'));
    std::string name = assignment.names[field - 1];
    name.resize(kColumnNameWidth, ' ');
    window.Write(kColumnNameCol, field, name);
  }
  const auto& help = AssignmentHelpText();
  for (std::size_t paragraph = 0; paragraph < help.size(); ++paragraph) {
    for (std::size_t line = 0; line < help[paragraph].size(); ++line) {
      window.Write(kHelpCol, kHelpRows[paragraph] + static_cast<int>(line), help[paragraph][line]);
    }
  }
}

// Text that does not start with a digit, the empty one included, leaves the 0, which means no
// column.
int NumberOf(const std::string& digits) {
  int number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return number;
}

}  // namespace

// Built on the first call and kept, so the reference stays valid. The source lines are UTF-8 and
// are converted to CP437 for the window.
const std::array<std::vector<std::string>, 3>& AssignmentHelpText() {
  static const std::array<std::vector<std::string>, 3> text = [] {
    const std::array<std::vector<const char*>, 3> utf8 = {{
        {"Beim Import wird jede", "Zeile der Textdatei zu", "einer Karteikarte."},
        {"In der Mitte stehen die", "Namen (oder Inhalte)", "der Felder aus der",
         "ersten Zeile der", "Importdatei."},
        {"Tragen Sie links zu", "jedem Kartenfeld die", "Nummer des Feldes ein,",
         "das dorthin importiert", "werden soll. 0 läßt das", "Kartenfeld leer."},
    }};
    std::array<std::vector<std::string>, 3> cp437;
    for (std::size_t p = 0; p < utf8.size(); ++p) {
      for (const char* line : utf8[p]) cp437[p].push_back(Cp(line));
    }
    return cp437;
  }();
  return text;
}

bool RunAssignmentForm(ColumnAssignment& assignment) {
  const unsigned char attr = tui::Attr(tui::Colors().msgwFore, tui::Colors().msgwBack);
  tui::Window window;
  window.Open(tui::PlacedWindow(kLeft, kTop, kRight, kBottom, tui::FrameStyle::kSingle, attr));
  DrawForm(window, assignment);
  const auto edit = [&](int index, const tui::FieldOptions& options) {
    const int field = index + 1;
    // A reference into the caller's assignment: each number takes effect as its field is left.
    int& number = assignment.columns[index];
    std::string digits = std::to_string(number);
    const tui::FieldExit exit = tui::ReadField(
        window.InnerLeft() + kNumberCol - 1, window.InnerTop() + field - 1, digits, "99", options);
    // Esc drops only the field being edited; numbers entered earlier stay changed, so the caller
    // has to heed the false result.
    if (exit == tui::FieldExit::kEscape) return exit;
    number = NumberOf(digits);
    DrawNumber(window, field, number);
    return exit;
  };
  return tui::RunForm(kImportFields, edit, {.help = tui::kHelpImportAssignment}) !=
         tui::FormEnd::kEscape;
}

}  // namespace exchange
