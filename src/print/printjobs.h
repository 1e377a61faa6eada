// The print jobs over the cards of a box: the card print, which prints the card form as
// it is drawn on the screen, and the list print, one line per card under page headers.
#pragma once

#include <array>
#include <string>

#include "cardbox/cardrecord.h"
#include "cardform/cardform.h"
#include "platform/clock.h"
#include "print/printer.h"
#include "tui/screen.h"

namespace print {

// The cards a job prints, in word order, and how it shows its progress.
class PrintWalk {
 public:
  virtual ~PrintWalk() = default;
  // Steps to the next card and makes it the current one; false after the last.
  virtual bool Next(cardbox::CardRecord& card) = 0;
  // Shows how many cards are still to print; true when the user stopped the job.
  virtual bool Progress(int remaining) = 0;
  // Draws the card form with the card, for the card print to read back.
  virtual void Show(const cardbox::CardRecord& card) = 0;
};

struct ListSettings {
  bool condensed = false;
  int wordWidth = 30;   // 10..60
  int lineLength = 79;  // 1..255
};

// A rectangle of the screen, corners included.
struct ScreenArea {
  int left, top, right, bottom;
};
// The inside of the card form, where the card print reads the drawn card.
inline constexpr ScreenArea kCardFormArea{cardform::kInnerLeft, cardform::kInnerTop,
                                          cardform::kFormRight - 1, cardform::kFormBottom - 1};

// Prints the characters of rows top..bottom, columns left..right of the screen, each row
// without its trailing blanks, while the printer is ready.
void PrintScreenArea(Printer& printer, const tui::Screen& screen, const ScreenArea& area);

// The card on screen in elite print, then empty lines for the rest of a card of cardSize
// lines (one for each number from 19 up to cardSize).
void PrintCardForm(Printer& printer, const tui::Screen& screen, const ScreenArea& area,
                   int cardSize);

// The card print of total cards; stops after the card at which the user stopped it.
void PrintCards(Printer& printer, PrintWalk& walk, int total, const tui::Screen& screen,
                const ScreenArea& area, int cardSize);

// The list line of a card: the word in its column, then its translations.
std::string ListLine(const cardbox::CardRecord& card, const ListSettings& settings);

// The two lines at the top of every list page.
std::array<std::string, 2> PageHeader(const ListSettings& settings, bool markedOnly, int page,
                                      const platform::LocalTime& today);

// The list print of total cards with page headers and filled pages (a paper length of 10
// or less prints neither); the pages are numbered on from the last list page printed
// into the printer's output.
// false when the user stopped it.
bool PrintList(Printer& printer, PrintWalk& walk, int total, bool markedOnly,
               const ListSettings& settings, const platform::LocalTime& today);

}  // namespace print
