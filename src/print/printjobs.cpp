/*
 * Prints cards as the form drawn on the screen, read back row by row, or as a list with one line
 * per card under page headers. PrintWalk hands over the cards and reports the user's stop, while
 * PrinterReady ends a job once the user gave up at a printer error. The jobs only send lines and
 * codes to the printer; EndJob is left to the caller.
 */
#include "print/printjobs.h"

#include <cstdio>

#include "platform/cp437.h"

namespace print {

namespace {

// Lines above the page header and below the last card of a page.
constexpr int kPageMarginLines = 3;
// Has to equal the number of lines PageHeader returns, or the page count drifts.
constexpr int kHeaderLines = 2;
// A paper length up to this prints one endless page.
constexpr int kShortestPagedPaper = 10;
// The card form's rows; the card print fills up from the next number on.
constexpr int kCardFormRows = 18;

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string PadTo(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.resize(width, ' ');
  return text;
}

std::string CutTo(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) text.resize(std::max(width, 0));
  return text;
}

void PrintEmptyLines(Printer& printer, int count) {
  for (int i = 0; i < count; ++i) printer.PrintLine("");
}

}  // namespace

void PrintScreenArea(Printer& printer, const tui::Screen& screen, const ScreenArea& area) {
  for (int row = area.top; row <= area.bottom; ++row) {
    if (!printer.PrinterReady()) return;
    printer.PrintLine(TrimRight(screen.ReadText(area.left, row, area.right - area.left + 1)));
  }
}

void PrintCardForm(Printer& printer, const tui::Screen& screen, const ScreenArea& area,
                   int cardSize) {
  printer.PrintCodes(".BE");
  PrintScreenArea(printer, screen, area);
  printer.PrintCodes(".EE");
  // A cardSize of 24 adds 6 lines; 18 or less adds none.
  PrintEmptyLines(printer, cardSize - kCardFormRows);
}

void PrintCards(Printer& printer, PrintWalk& walk, int total, const tui::Screen& screen,
                const ScreenArea& area, int cardSize) {
  cardbox::CardRecord card;
  for (int printed = 0; printer.PrinterReady() && walk.Next(card); ++printed) {
    // A stop takes effect after the current card, which is still printed. The number shown
    // includes this card: 5 for the first of 5.
    const bool stopped = walk.Progress(total - printed);
    if (printer.PrinterReady()) {
      walk.Show(card);
      PrintCardForm(printer, screen, area, cardSize);
    }
    if (stopped) return;
  }
}

std::string ListLine(const cardbox::CardRecord& card, const ListSettings& settings) {
  std::string line = PadTo(CutTo(card.Vokabel, settings.wordWidth), settings.wordWidth);
  line += ' ';
  line += TrimRight(card.Uebersetzung1);
  for (const std::string* more :
       {&card.Uebersetzung2, &card.Uebersetzung3, &card.Uebersetzung4, &card.Uebersetzung5}) {
    const std::string translation = TrimRight(*more);
    // Blank translations leave no separator: "house", "" and "home" give "house; home".
    if (!translation.empty()) line += "; " + translation;
  }
  return CutTo(line, settings.lineLength);
}

std::array<std::string, 2> PageHeader(const ListSettings& settings, bool markedOnly, int page,
                                      const platform::LocalTime& today) {
  char dateAndPage[32];
  // The remainders keep this part 22 characters wide; page 12345 shows as 2345.
  std::snprintf(dateAndPage, sizeof dateAndPage, " %02d.%02d.%02d  Seite: %4d", today.day % 100,
                today.month % 100, today.year % 100, page % 10000);
  std::string first =
      PadTo(markedOnly ? "Vokabel (markierte)" : "Vokabel (alle)", settings.wordWidth + 1);
  // With the default settings the parts take 31 + 25 + 22 = 78 of 79 characters. Narrow settings
  // can overflow, and the cut below then takes the end of the line with the page number.
  first += PadTo(Cp("Übersetzungen"), settings.lineLength - settings.wordWidth - 24);
  first += dateAndPage;
  return {CutTo(first, settings.lineLength), std::string(std::max(settings.lineLength, 0), '-')};
}

bool PrintList(Printer& printer, PrintWalk& walk, int total, bool markedOnly,
               const ListSettings& settings, const platform::LocalTime& today) {
  const int paperLength = printer.ActiveDriver().paperLength;
  const bool paged = paperLength > kShortestPagedPaper;
  if (printer.PrinterReady() && settings.condensed) printer.PrintCodes(".BS");
  int lines = 0;
  int counted = 0;
  bool stopped = false;
  bool deferred = false;  // the card waits for the next page
  cardbox::CardRecord card;
  while (printer.PrinterReady()) {
    if (!deferred) {
      if (!walk.Next(card)) break;
      ++counted;
    }
    deferred = false;
    stopped = walk.Progress(total - counted);
    if (paged && lines == 0) {
      PrintEmptyLines(printer, kPageMarginLines);
      for (const std::string& line :
           PageHeader(settings, markedOnly, printer.NextPageNumber(), today)) {
        printer.PrintLine(line);
      }
      lines = kPageMarginLines + kHeaderLines;
    }
    if (paged && lines == paperLength - kPageMarginLines) {
      PrintEmptyLines(printer, kPageMarginLines);
      lines = 0;
      deferred = true;
    } else {
      printer.PrintLine(ListLine(card, settings));
      ++lines;
    }
    if (stopped) break;
  }
  // Fills the last page: after 20 of 72 lines, 52 empty ones follow. Right after a page was closed
  // lines is 0 and nothing is added.
  if (lines > 0 && paperLength >= lines + 1) PrintEmptyLines(printer, paperLength - lines);
  if (settings.condensed) printer.PrintCodes(".ES");
  // Giving up at a printer error is not a stop here; the caller sees it through Aborted.
  return !stopped;
}

}  // namespace print
