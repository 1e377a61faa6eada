/*
 * Runs the two input windows of the search: the term query and the ranges for marking by
 * statistics. Both draw their fixed text once and then let tui::RunForm move between numbered
 * stops, calling back to edit one stop at a time. The stop number alone determines the screen
 * position and the value edited, so the stop counts, the column constants and the drawn text must
 * change together. Input goes into a working copy, and the caller's object is written only when
 * the dialog is finished, never after Escape.
 */
#include "search/dialogs.h"

#include <charconv>
#include <string>
#include <vector>

#include "cardbox/dates.h"
#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/form.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace search {

namespace {

unsigned char FieldAttr() {
  return tui::Attr(tui::Colors().editFore, tui::Colors().editBack);
}

// ---- The term dialog ----

constexpr int kTermWidth = static_cast<int>(kTermLength);
// Window columns count from 1. With terms of 28 characters the first field covers columns 7 to 34,
// " und " covers 35 to 39, and the second field starts at 40.
constexpr int kFirstTermCol = 7;    // behind "Suche "
constexpr int kSecondTermCol = 40;  // behind " und "
// Leaves one blank row below the term rows, which start at row 1.
constexpr int kSwitchRow = kTermRows + 2;
constexpr int kSwitchCol = 33;
// Skips the two switch rows and one blank row.
constexpr int kHelpRow = kSwitchRow + 3;
// Two terms in each row, then the two switches.
constexpr int kTermStops = 2 * kTermRows + 2;

const std::string& TermMask() {
  static const std::string mask(kTermLength, 'X');
  return mask;
}

// "Ja" is padded to the width of "Nein", so that writing it leaves no letters of the longer word
// behind.
std::string SwitchText(bool on) {
  return on ? "Ja  " : "Nein";
}

// Terms are padded to the full field width. No term may be longer than kTermLength, because the
// subtraction is unsigned and would wrap to a huge count.
void DrawTermDialog(const tui::Window& window, const TermQuery& query) {
  for (int r = 0; r < kTermRows; ++r) {
    const TermRow& row = query.rows[static_cast<std::size_t>(r)];
    window.Write(1, r + 1, r == 0 ? "Suche " : "suche ");
    window.Write(kFirstTermCol, r + 1,
                 row.first + std::string(kTermLength - row.first.size(), ' '));
    window.Write(kSecondTermCol - 5, r + 1, " und ");
    window.Write(kSecondTermCol, r + 1,
                 row.second + std::string(kTermLength - row.second.size(), ' '));
    window.Write(kSecondTermCol + kTermWidth, r + 1, " oder");
  }
  window.Write(1, kSwitchRow, Cp("Groß-/Kleinschreibung beachten:"));
  window.Write(kSwitchCol, kSwitchRow, SwitchText(query.matchCase));
  window.Write(1, kSwitchRow + 1, Cp("Suche nur nach ganzen Wörtern:"));
  window.Write(kSwitchCol, kSwitchRow + 1, SwitchText(query.wholeWords));
  const char* help[] = {
      "Um verschiedene Suchbegriffe zu finden,  müssen Sie diese untereinander",
      "eingegeben. Wenn Sie das gleichzeitige Vorkommen von zwei Suchbegriffen",
      "in einem Suchbereich aufspüren wollen,  so müssen die gesuchten  Text-",
      "passagen nebeneinander eingegeben werden. Spalte zwei kann frei bleiben.",
  };
  for (int i = 0; i < 4; ++i) window.Write(1, kHelpRow + i, Cp(help[i]));
}

// A switch of the dialog, edited in place; it is left like a field.
tui::FieldExit EditSwitch(const tui::Window& window, int row, bool& on,
                          const tui::FieldOptions& options) {
  // Converts window coordinates, counted from 1, to screen coordinates, as the direct write below
  // needs them.
  const int col = window.InnerLeft() + kSwitchCol - 1;
  const int screenRow = window.InnerTop() + row - 1;
  // In the switch below, continue goes back to redraw the value and read another key, while break
  // leaves the loop with the chosen exit. The value changes at once, even if Escape follows;
  // EditTermQuery therefore passes in a copy.
  for (;;) {
    tui::Scr().Write(col, screenRow, SwitchText(on), FieldAttr());
    const unsigned char key = tui::Keys().ReadKey();
    // The default for the keys that simply move on: Enter, Tab, Down and their mouse counterparts
    // just break.
    tui::FieldExit exit = tui::FieldExit::kEnter;
    switch (key) {
      case ' ':
      case '+':
      case '-':
      case tui::key::kLeft:
      case tui::key::kRight:
      case tui::key::kMouseLeft:
      case tui::key::kMouseRight:
        on = !on;
        continue;
      case 'j':
      case 'J':
        on = true;
        continue;
      case 'n':
      case 'N':
        on = false;
        continue;
      case tui::key::kF1:
        tui::ShowHelp(options.help);
        continue;
      case tui::key::kUp:
      case tui::key::kMouseUp:
        exit = tui::FieldExit::kUp;
        break;
      case tui::key::kF10:
        exit = tui::FieldExit::kF10;
        break;
      case tui::key::kEsc:
      case tui::key::kMouseRightButton:
        exit = tui::FieldExit::kEscape;
        break;
      case tui::key::kEnter:
      case tui::key::kTab:
      case tui::key::kDown:
      case tui::key::kMouseDown:
      case tui::key::kMouseLeftButton:
        break;
      default:
        continue;
    }
    // Draws the value through the window again, in place of the copy in field colours.
    window.Write(kSwitchCol, row, SwitchText(on));
    return exit;
  }
}

tui::FieldExit EditTermStop(const tui::Window& window, TermQuery& query, int stop,
                            const tui::FieldOptions& options) {
  // The switches come after all the terms. Before them, even stops are first terms and odd stops
  // second terms: stop 3 is the second term of the second row.
  if (stop == 2 * kTermRows) return EditSwitch(window, kSwitchRow, query.matchCase, options);
  if (stop == 2 * kTermRows + 1) {
    return EditSwitch(window, kSwitchRow + 1, query.wholeWords, options);
  }
  TermRow& row = query.rows[static_cast<std::size_t>(stop / 2)];
  std::string& term = stop % 2 == 0 ? row.first : row.second;
  const int col = window.InnerLeft() + (stop % 2 == 0 ? kFirstTermCol : kSecondTermCol) - 1;
  const tui::FieldExit exit =
      tui::ReadField(col, window.InnerTop() + stop / 2, term, TermMask(), options);
  // Turns the screen column back into a window column. The padding wipes out characters left over
  // from a longer term.
  window.Write(col - window.InnerLeft() + 1, stop / 2 + 1,
               term + std::string(kTermLength - term.size(), ' '));
  return exit;
}

// ---- The statistics ranges ----

constexpr int kRangeCol = 2;    // the table's first column in the window
constexpr int kFromCol = 32;    // in the table row, behind "von "
constexpr int kToCol = 46;      // behind "bis "
constexpr int kTableRow = 5;    // the first row of ranges in the window
constexpr int kRangeStops = 6;  // from and to of the three ranges

// The texts as typed, kept apart from the parsed ranges so that a rejected entry can be shown
// again unchanged.
struct RangeTexts {
  std::string percentFrom, percentTo, queriesFrom, queriesTo, dateFrom, dateTo;

  std::string& Of(int stop) {
    // The order must follow the stops: from and to alternate, and stop / 2 is the table row.
    // MaskOf and the stops returned by CheckRanges rely on the same numbering.
    std::string* texts[] = {&percentFrom, &percentTo, &queriesFrom, &queriesTo, &dateFrom, &dateTo};
    return *texts[stop];
  }
};

std::string_view MaskOf(int stop) {
  static const std::string masks[] = {"999", "999999", "99.99.99"};
  return masks[stop / 2];
}

void DrawStatisticsWindow(const tui::Window& window) {
  std::string rule;
  // Cp is applied to each piece because the window takes CP437, where the line character is a
  // single byte. The 54 characters and the two corners make the table 56 columns wide, which
  // leaves one column free on each side of the 58-column window.
  for (int i = 0; i < 54; ++i) rule += Cp("─");
  const std::vector<std::string> lines = {
      Cp(" Bitte spezifizieren Sie den Bereich der Vokabeln, die"),
      Cp(" markiert werden sollen anhand folgender Tabelle:"),
      "",
      Cp("┌") + rule + Cp("┐"),
      Cp("│ Korrekte Antworten in %  von         % bis         % │"),
      Cp("│ Anzahl der Abfragen....  von           bis           │"),
      Cp("│ Letzte Abfrage.........  von           bis           │"),
      Cp("└") + rule + Cp("┘"),
      "",
      Cp(" Mit der ESC Taste gelangen Sie zurück, wenn Sie diese"),
      Cp(" Funktion nur versehentlich angewählt haben."),
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The five table lines start at kRangeCol; the other lines bring their own leading space.
    window.Write(i >= 3 && i <= 7 ? kRangeCol : 1, static_cast<int>(i) + 1, lines[i]);
  }
}

std::string Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  // A blank text has to be caught here, as there is no first character to cut from.
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(' ') - begin + 1));
}

std::optional<std::int32_t> NumberOf(const std::string& text) {
  const std::string digits = Trim(text);
  // A blank field means no bound. Returning 0 instead would make an empty upper bound exclude
  // nearly every card.
  if (digits.empty()) return std::nullopt;
  std::int32_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// A date field as DDMMYY; "" when it holds no digit.
std::string DateOf(const std::string& text) {
  // Drops the mask's dots and blanks: "01.02.95" becomes "010295". A partly filled field gives
  // fewer than six digits, which CheckRanges rejects.
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

struct Check {
  int stop = -1;  // the stop to edit again, -1 when the ranges are good
  const char* message = "";
};

// Parses all the texts first and then reports the first problem in stop order. The ranges are
// filled even when a check fails, so the caller must use them only when stop is -1. A reversed
// range points to its upper bound: 80 to 60 percent returns stop 1.
Check CheckRanges(const RangeTexts& texts, StatisticsRanges& ranges) {
  ranges.percent = {NumberOf(texts.percentFrom), NumberOf(texts.percentTo)};
  ranges.queries = {NumberOf(texts.queriesFrom), NumberOf(texts.queriesTo)};
  ranges.dateFrom = DateOf(texts.dateFrom);
  ranges.dateTo = DateOf(texts.dateTo);
  const char* kPercent = "Der Prozentsatz muss zwischen 0 und 100 liegen!";
  const char* kDate = "Bitte geben Sie ein gültiges Datum (TT.MM.JJ) ein!";
  const char* kOrder = "Der Bereich endet vor seinem Anfang!";
  const auto badDate = [](const std::string& date) {
    // The length is tested first, so IsValidDate sees only texts of six digits.
    return !date.empty() && (date.size() != 6 || !cardbox::IsValidDate(date));
  };
  if (ranges.percent.from && *ranges.percent.from > 100) return {0, kPercent};
  if (ranges.percent.to && *ranges.percent.to > 100) return {1, kPercent};
  if (ranges.percent.from && ranges.percent.to && *ranges.percent.from > *ranges.percent.to) {
    return {1, kOrder};
  }
  if (ranges.queries.from && ranges.queries.to && *ranges.queries.from > *ranges.queries.to) {
    return {3, kOrder};
  }
  if (badDate(ranges.dateFrom)) return {4, kDate};
  if (badDate(ranges.dateTo)) return {5, kDate};
  // Reached only once both dates are known to be valid or empty, so the comparison gets real
  // dates.
  if (!ranges.dateFrom.empty() && !ranges.dateTo.empty() &&
      cardbox::DateIsAfter(ranges.dateFrom, ranges.dateTo)) {
    return {5, kOrder};
  }
  return {};
}

tui::FieldExit EditRangeStop(const tui::Window& window, RangeTexts& texts, int stop,
                             const tui::FieldOptions& options) {
  // Both constants count from 1, hence the two subtractions. Stop 3, the upper bound of the
  // queries, lands at InnerLeft() + 46 and InnerTop() + 5.
  const int col = window.InnerLeft() + kRangeCol - 1 + (stop % 2 == 0 ? kFromCol : kToCol) - 1;
  return tui::ReadField(col, window.InnerTop() + kTableRow - 1 + stop / 2, texts.Of(stop),
                        MaskOf(stop), options);
}

}  // namespace

bool EditTermQuery(TermQuery& query, SearchArea area) {
  // Both terms and switches are edited in this copy, so Escape leaves the remembered query as it
  // was.
  TermQuery edited = query;
  const char* title = area == SearchArea::kTranslations ? " Nach Übersetzungen suchen "
                                                        : " Nach Erklärungen suchen ";
  tui::Window window;
  // The width ends with the last letter of " oder" behind the second field, and the height with
  // the fourth help line.
  window.Open(tui::CentredBox(kSecondTermCol + kTermWidth + 4, kHelpRow + 3, Cp(title)));
  DrawTermDialog(window, edited);
  tui::PushFooter(tui::EditorFooterText());
  const bool finished = tui::RunForm(kTermStops,
                                     [&](int stop, const tui::FieldOptions& options) {
                                       return EditTermStop(window, edited, stop, options);
                                     },
                                     {.help = tui::kHelpTermSearch}) != tui::FormEnd::kEscape;
  tui::PopFooter();
  if (finished) query = edited;
  return finished;
}

bool EditStatisticsRanges(StatisticsRanges& ranges) {
  tui::Window window;
  window.Open(tui::CentredBox(58, 11, Cp("M/Markieren nach Statistik")));
  DrawStatisticsWindow(window);
  // Declared outside the loop, so that everything typed is still there when a failed check opens
  // the form again.
  RangeTexts texts;
  // Ends only by Escape or by ranges that pass the check.
  for (int first = 0;;) {
    const auto edit = [&](int stop, const tui::FieldOptions& options) {
      return EditRangeStop(window, texts, stop, options);
    };
    if (tui::RunForm(kRangeStops, edit, {.first = first}) == tui::FormEnd::kEscape) return false;
    StatisticsRanges checked;
    const Check check = CheckRanges(texts, checked);
    if (check.stop < 0) {
      ranges = checked;
      return true;
    }
    tui::ShowMessage(Cp(check.message));
    // The next round starts at the field that was rejected.
    first = check.stop;
  }
}

}  // namespace search
