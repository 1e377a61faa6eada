// The card print and the list print, printed into the text file of a driver with codes.
#include "print/printjobs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/cp437.h"
#include "print_fixture.h"

namespace {

using cardbox::CardRecord;
using print::ListSettings;

// Runs made-up cards through the list print and the card print and compares the text they leave
// with the expected lines. The print functions drive a ListWalk, which hands out the cards, draws
// them on the screen, notes the progress it is told and plays the user who stops. Their output
// passes through the printer into TEST.ASC, where the driver's codes appear as plain letters such
// as "E+" and "S-". Single list lines and page headers are checked directly, without a printer.
CardRecord Card(const std::string& word, const std::string& t1 = "", const std::string& t2 = "",
                const std::string& t5 = "") {
  CardRecord card;
  card.Vokabel = word;
  card.Uebersetzung1 = t1;
  card.Uebersetzung2 = t2;
  card.Uebersetzung5 = t5;
  return card;
}

std::vector<CardRecord> Cards(int n) {
  std::vector<CardRecord> cards;
  for (int i = 1; i <= n; ++i) cards.push_back(Card("w" + std::to_string(i), "t"));
  return cards;
}

// Walks a list of cards; the user stops the job at card stopAt (1-based, 0: never). Shows
// each card on the screen as "<word>" in the first row of the card area.
class ListWalk final : public print::PrintWalk {
 public:
  // Keeps its own copy of the cards but only a reference to the screen, which must outlive the
  // walk.
  explicit ListWalk(std::vector<CardRecord> cards, tui::Screen& screen, int stopAt = 0)
      : cards_(std::move(cards)), screen_(screen), stopAt_(stopAt) {}
  // After each call next_ is the number of cards handed out, which is also the 1-based number of
  // the current card; Progress relies on this. At the end of the list the caller's card is left
  // untouched.
  bool Next(CardRecord& card) override {
    if (next_ >= cards_.size()) return false;
    card = cards_[next_++];
    return true;
  }
  bool Progress(int remaining) override {
    remaining_.push_back(remaining);
    // With stopAt 3 the answer is false for cards 1 and 2 and true once the third has been handed
    // out.
    return stopAt_ != 0 && static_cast<int>(next_) >= stopAt_;
  }
  void Show(const CardRecord& card) override {
    // Cleared first so that nothing of the card before is printed with this one.
    screen_.Clear();
    screen_.Write(3, 4, "<" + card.Vokabel + ">", 7);
    // Marks the last row of the card area, as the word marks the first: rows 4 to 22 make the 19
    // rows of a printed card.
    screen_.Write(76, 22, "|", 7);
  }
  std::vector<int> remaining_;

 private:
  std::vector<CardRecord> cards_;
  std::size_t next_ = 0;
  tui::Screen& screen_;
  int stopAt_;
};

// Splits at CR LF and drops the line ends, so "a", CR LF, CR LF gives "a" and an empty line. Text
// after the last CR LF is not returned but fails the test.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

class PrintJobs : public printtest::PrintTest {
 protected:
  PrintJobs() {
    print::Driver& d = printer_.ActiveDriver();
    d.name = "TEST";
    d.target = print::kAsciiFile;
    d.Code(print::kEliteOn).bytes = {'E', '+'};
    d.Code(print::kEliteOn).count = 2;
    d.Code(print::kEliteOff).bytes = {'E', '-'};
    d.Code(print::kEliteOff).count = 2;
    d.Code(print::kCondensedOn).bytes = {'S', '+'};
    d.Code(print::kCondensedOn).count = 2;
    d.Code(print::kCondensedOff).bytes = {'S', '-'};
    d.Code(print::kCondensedOff).count = 2;
    // Only now are the driver's name and target complete.
    printer_.OpenOutput();
  }
  std::string Printed() { return printtest::ReadFile("TEST.ASC"); }
  // Does not open the output again, so two calls in one test print into the same file as one run.
  // The result is false when the user stopped the list.
  bool List(int cards, int paperLength, ListSettings settings = {}, int stopAt = 0) {
    printer_.ActiveDriver().paperLength = static_cast<std::uint8_t>(paperLength);
    ListWalk walk(Cards(cards), screen_, stopAt);
    return print::PrintList(printer_, walk, cards, false, settings, today_);
  }

  // Has to stand before the printer, which is built with it.
  printtest::ScriptedDialogs dialogs_;
  print::Printer printer_{dialogs_};
  tui::Screen screen_;
  // A fixed date keeps the page headers the same on whatever day the tests run.
  platform::LocalTime today_{2024, 3, 7, 12, 0, 0};
};

TEST(ListPrintLines, WordColumnThenTranslations) {
  // A word column of 10 and a line of 40. The word is padded or cut to 10 and followed by one
  // blank, which leaves 29 characters for the translations. Trailing blanks go, and blank
  // translations after the first are skipped; an empty first one still keeps its place, hence the
  // line with "; x".
  const ListSettings s{false, 10, 40};
  const struct {
    CardRecord card;
    std::string line;
  } cases[] = {
      {Card("Haus", "house  "), "Haus       house"},
      {Card("Haus", "house", "home ", "building"), "Haus       house; home; building"},
      {Card("Haus", "", "  ", "x"), "Haus       ; x"},
      {Card("Donaudampfschiff", "steamer"), "Donaudampf steamer"},
      {Card("a", std::string(50, 'x')), "a          " + std::string(29, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(print::ListLine(c.card, s), c.line);
}

std::string PadRight(std::string text, std::size_t width) {
  // The larger of the two sizes is taken because resize would otherwise cut a text that is longer
  // than the width.
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

TEST(ListPrintLines, PageHeaderHasDateAndPageAtTheRight) {
  const platform::LocalTime today{2024, 3, 7, 0, 0, 0};
  const auto header = print::PageHeader(ListSettings{false, 30, 79}, false, 12, today);
  // The first heading takes 31 places, the word column of 30 and the blank after it, so the second
  // stands right above the translations.
  EXPECT_EQ(header[0], PadRight("Vokabel (alle)", 31) + PadRight(Cp("Übersetzungen"), 25) +
                           " 07.03.24  Seite:   12");
  EXPECT_EQ(header[1], std::string(79, '-'));
  // Too narrow for its parts: nothing is padded and the whole is cut to the line length.
  const auto narrow = print::PageHeader(ListSettings{false, 10, 30}, true, 1, today);
  // The first heading has 19 characters, more than the 11 of its column. The two together have 32
  // and lose their last two.
  EXPECT_EQ(narrow[0], ("Vokabel (markierte)" + Cp("Übersetzungen")).substr(0, 30));
}

TEST_F(PrintJobs, ListPageOf72LinesHoldsHeaderAnd64Cards) {
  ASSERT_TRUE(List(70, 72));
  const std::vector<std::string> lines = Lines(Printed());
  ASSERT_EQ(lines.size(), 144u);
  // Turns the 72 lines of a page into one letter each, so a misplaced line shows up in a single
  // comparison: "_" empty, "H" heading, "-" rule, "c" card.
  const auto page = [&](int first) {
    std::ostringstream shape;
    for (int i = first; i < first + 72; ++i) {
      const std::string& l = lines[i];
      shape << (l.empty()                  ? '_'
                : l.starts_with("Vokabel") ? 'H'
                : l.starts_with("---")     ? '-'
                                           : 'c');
    }
    return shape.str();
  };
  // 3 empty lines, heading, rule, 64 cards and 3 empty lines make 72. The second page has the 6
  // cards left over and is filled with 61 empty lines.
  EXPECT_EQ(page(0), "___H-" + std::string(64, 'c') + "___");
  EXPECT_EQ(page(72), "___H-" + std::string(6, 'c') + std::string(61, '_'));
  EXPECT_EQ(lines[5], "w1                             t");
  EXPECT_EQ(lines[68], "w64                            t");
  // The second page starts at index 72, and its first card follows five lines later.
  EXPECT_EQ(lines[77], "w65                            t");
  EXPECT_TRUE(lines[3].ends_with("Seite:    1"));
  EXPECT_TRUE(lines[75].ends_with("Seite:    2"));
}

// The page numbers count on over the lists of one run: the second list of two pages
// after a first of two goes on with pages 3 and 4.
TEST_F(PrintJobs, PageNumbersCountOnOverTwoListsOfARun) {
  ASSERT_TRUE(List(70, 72));
  // The same printer goes on without opening its output again, and the count of pages goes on with
  // it.
  ASSERT_TRUE(List(70, 72));
  std::vector<std::string> headers;
  for (const std::string& line : Lines(Printed())) {
    if (line.starts_with("Vokabel")) headers.push_back(line.substr(line.size() - 4));
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"   1", "   2", "   3", "   4"}));
}

TEST_F(PrintJobs, ListOnShortPaperHasNoHeadersOrBreaks) {
  ASSERT_TRUE(List(12, 10));
  const std::vector<std::string> lines = Lines(Printed());
  // Twelve cards are more than the 10 lines of the paper and are not filled up to 20; the four
  // cards below are filled up to 10.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0].substr(0, 3), "w1 ");
  EXPECT_EQ(lines[11].substr(0, 4), "w12 ");
  std::filesystem::remove("TEST.ASC");
  // Starts a new run, so that the file holds the second list alone.
  printer_.OpenOutput();
  ASSERT_TRUE(List(4, 10));
  EXPECT_EQ(Lines(Printed()).size(), 10u);  // the page is filled
}

TEST_F(PrintJobs, ListWithoutCardsPrintsOnlyTheNarrowCodes) {
  ASSERT_TRUE(List(0, 72, ListSettings{true, 30, 132}));
  // No heading, no card and no filling of the page: with no cards there is not even a line end
  // between the two codes.
  EXPECT_EQ(Printed(), "S+S-");
}

TEST_F(PrintJobs, StoppedListEndsItsPage) {
  printer_.ActiveDriver().paperLength = 72;
  ListWalk walk(Cards(10), screen_, 3);
  EXPECT_FALSE(print::PrintList(printer_, walk, 10, false, ListSettings{}, today_));
  const std::vector<std::string> lines = Lines(Printed());
  ASSERT_EQ(lines.size(), 72u);
  // The card at which the user stops is still printed: index 5 is the first card, so 7 is the
  // third. After it the page is filled to its 72 lines.
  EXPECT_EQ(lines[7].substr(0, 3), "w3 ");
  EXPECT_TRUE(lines[8].empty());
  // The list counts the cards still to come after the current one, so ten cards begin at 9. The
  // card print below counts the current one too and begins at 2 for two cards.
  EXPECT_EQ(walk.remaining_, (std::vector<int>{9, 8, 7}));
}

TEST_F(PrintJobs, CardOfSize24PrintsItsRowsAndSixEmptyLines) {
  ListWalk walk(Cards(2), screen_);
  print::PrintCards(printer_, walk, 2, screen_, print::kCardFormArea, 24);
  const std::string printed = Printed();
  // Each card: the elite code, 19 rows (the first and last drawn, the others empty), the
  // elite end and six empty lines.
  std::string expected;
  for (const char* word : {"w1", "w2"}) {
    expected += "E+<" + std::string(word) + ">\r\n";
    for (int i = 0; i < 17; ++i) expected += "\r\n";
    // The mark stands in column 76 and the area begins at column 3, which leaves 73 blanks before
    // it. Blanks in front are printed, those at the end of a row are not.
    expected += std::string(73, ' ') + "|\r\nE-";
    for (int i = 0; i < 6; ++i) expected += "\r\n";
  }
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(walk.remaining_, (std::vector<int>{2, 1}));
}

// The stop takes effect after the current card, so the second is still on paper and the third is
// not.
TEST_F(PrintJobs, CardPrintStopsAfterTheCardAtWhichTheUserStopped) {
  ListWalk walk(Cards(5), screen_, 2);
  print::PrintCards(printer_, walk, 5, screen_, print::kCardFormArea, 20);
  const std::string printed = Printed();
  EXPECT_NE(printed.find("<w2>"), std::string::npos);
  EXPECT_EQ(printed.find("<w3>"), std::string::npos);
}

TEST_F(PrintJobs, NothingIsPrintedOnceTheUserGaveUpAtThePrinter) {
  const printtest::ScopedEnv lpt1("WORTLUX_LPT1", (scratch_.Path() / "missing").string());
  printer_.ActiveDriver().target = print::kPort1;
  // The constructor opened the output for the text file, so the change of target needs a new
  // opening.
  printer_.OpenOutput();
  ListWalk walk(Cards(5), screen_);
  print::PrintCards(printer_, walk, 5, screen_, print::kCardFormArea, 24);
  // The port leads to a missing device and the dialogs allow no retry, so the first box already
  // ends the job.
  EXPECT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_TRUE(walk.remaining_.empty());  // the walk ended at the status check
}

}  // namespace
