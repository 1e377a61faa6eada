// The card form as drawn: fixed texts, values and hot letters at their places.
#include "cardform/cardform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/screen.h"
#include "tui/testing/scripted_terminal.h"

namespace cardform {
namespace {

using tui::testing::ScreenAttr;
using tui::testing::ScreenRowSlice;

// Uebersetzung3 and 4 and Beschreibung2 to 4 stay empty, so the form has to keep blank rows for
// them instead of moving later lines up. Values with umlauts are in CP437, as in a stored card.
CardRecord SampleCard() {
  CardRecord card;
  card.Vokabel = "Haus";
  card.Uebersetzung1 = "house";
  card.Uebersetzung2 = "home";
  card.Uebersetzung5 = "shelter";
  card.Beschreibung1 = Cp("das Gebäude");
  card.Beschreibung5 = "Ende";
  card.Hilfe1 = "Hilfe eins";
  card.Hilfe2 = "Hilfe zwei";
  card.Hilfe3 = "drei";
  card.Hilfe4 = "vier";
  card.Hilfe5 = Cp("fünf");
  card.Zusatz1 = "Zusatz1";
  card.Zusatz2 = "Zusatz2";
  card.Zusatz3 = "Zusatz3";
  card.Zusatz4 = "Zusatz4";
  card.Soundblaster = "HAUS";
  card.Voicemaker = "HAUSSPR";
  card.LetzteAbfrage = "241293";
  // 3 right and 1 wrong answer give 4 queries and 75 percent in the heading.
  card.Richtig = 3;
  card.Falsch = 1;
  card.Markierung = "*";
  return card;
}

// A scripted screen; the form window is closed again after each test.
class CardFormTest : public testing::Test {
 protected:
  // This runs before the members are destroyed, so the form window is closed while the scripted
  // screen still exists. The colours are global, and a test that changes them would otherwise
  // affect the following ones.
  void TearDown() override {
    CloseCardForm();
    tui::Colors() = saved_;
  }
  tui::testing::ScreenTest screen_;
  // This is a copy, not a reference, so it keeps the colours from before the test body even when
  // the test writes through tui::Colors().
  tui::ColorSettings saved_ = tui::Colors();
};

// Rows 3..23 from column 2 to 77.
std::vector<std::string> FormRows() {
  // The result has 21 rows, frame included. Entry 0 is screen row 3, so a mismatch at entry i lies
  // on row i + 3.
  std::vector<std::string> rows;
  for (int row = 3; row <= 23; ++row) rows.push_back(ScreenRowSlice(row, 2, 76));
  return rows;
}

TEST_F(CardFormTest, MarkedCardWithStatisticsAndSamplesIsDrawnInPlace) {
  DrawCardForm(SampleCard(), {});
  const std::vector<std::string> expected{
      "┌──┬─────────────────────────┬──────────────────┬────────┬────────┬────────┐",
      "│* │ Letzte Abfrage 24.12.93 │    4 Abfragen    │    1 f │    3 √ │  75% √ │",
      "│Vokabel.......Haus                                                        │",
      "│Übersetzungen.house                                                       │",
      "│              home                                                        │",
      "│                                                                          │",
      "│                                                                          │",
      "│              shelter                                                     │",
      "│Beschreibung..das Gebäude                                                 │",
      "│                                                                          │",
      "│                                                                          │",
      "│                                                                          │",
      "│              Ende                                                        │",
      "│1. Hilfetext..Hilfe eins                                                  │",
      "│2. Hilfetext..Hilfe zwei                                                  │",
      "│              drei                                                        │",
      "│              vier                                                        │",
      "│              fünf                                                        │",
      "│              Zusatz1                  Zusatz2    SoundblasterHAUS    .VOC│",
      "│              Zusatz3                  Zusatz4    Voicemaker..HAUSSPR .SPR│",
      "└──────────────────────────────────────────────────────────────────────────┘",
  };
  EXPECT_EQ(FormRows(), expected);
}

TEST_F(CardFormTest, HotLettersStandInTheHotLetterColour) {
  DrawCardForm(SampleCard(), {});
  // The hot letter changes only the foreground. Its background is that of the card, so both
  // attributes share kartBack.
  const unsigned char hot = tui::Attr(tui::Colors().pullChar, tui::Colors().kartBack);
  const unsigned char card = tui::Attr(tui::Colors().kartFore, tui::Colors().kartBack);
  // Positions count from 1. In row 6, for example, the frame is in column 2 and "Übersetzungen"
  // starts in column 3, which puts its t in column 9.
  const struct {
    int col, row;
    const char* letter;
  } letters[] = {{57, 4, "f"}, {3, 5, "V"},   {9, 6, "t"},  {3, 11, "B"},
                 {6, 16, "H"}, {56, 21, "n"}, {55, 22, "i"}};
  for (const auto& l : letters) {
    // The letter is checked along with its colour, so a shifted label is reported as such and not
    // only as a wrong attribute.
    EXPECT_EQ(ScreenRowSlice(l.row, l.col, 1), l.letter) << l.col << "," << l.row;
    EXPECT_EQ(ScreenAttr(l.col, l.row), hot) << l.col << "," << l.row;
  }
  // Column 4 is the o right after the hot V, and column 20 is the last letter of Haus. Both must
  // be in the plain card colour, so the highlight covers one cell only.
  EXPECT_EQ(ScreenAttr(4, 5), card);
  EXPECT_EQ(ScreenAttr(20, 5), card);
}

TEST_F(CardFormTest, HeadingValuesFollowTheCounters) {
  // The cases cover the edges of the heading. No answers give 0 percent without a division by
  // zero, and a single query takes the singular "Abfrage". 9999 + 1 needs five places and becomes
  // stars, and 2 of 3 is 66.67 percent, cut to 66. An empty date looks like 000000. For 9999 right
  // answers the product with 100 is 999900, more than 16 bits hold.
  const struct {
    std::uint16_t right, wrong;
    const char* date;
    const char* heading;  // columns 3..77 of row 4
  } cases[] = {
      {0, 0, "000000",
       "  │ Letzte Abfrage __.__.__ │    0 Abfragen    │    0 f │    0 √ │   0% √ │"},
      {1, 0, "010100",
       "  │ Letzte Abfrage 01.01.00 │    1 Abfrage     │    0 f │    1 √ │ 100% √ │"},
      {0, 1, "311299",
       "  │ Letzte Abfrage 31.12.99 │    1 Abfrage     │    1 f │    0 √ │   0% √ │"},
      {9999, 1, "241224",
       "  │ Letzte Abfrage 24.12.24 │ **** Abfragen    │    1 f │ 9999 √ │  99% √ │"},
      {9999, 9999, "",
       "  │ Letzte Abfrage __.__.__ │ **** Abfragen    │ 9999 f │ 9999 √ │  50% √ │"},
      {2, 1, "241224",
       "  │ Letzte Abfrage 24.12.24 │    3 Abfragen    │    1 f │    2 √ │  66% √ │"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh card without a mark, which is why the expected headings begin
    // with blanks.
    CardRecord card;
    card.Richtig = c.right;
    card.Falsch = c.wrong;
    card.LetzteAbfrage = c.date;
    // From the second case on the form is already open, so this also shows that a redraw replaces
    // all the heading values.
    DrawCardForm(card, {});
    EXPECT_EQ(ScreenRowSlice(4, 3, 75), c.heading) << c.right << "/" << c.wrong;
  }
}

TEST_F(CardFormTest, RedrawingTheOpenFormTakesTheColoursInForce) {
  // The first call opens the window in the old colours, so the second one has to recolour a window
  // that already exists.
  DrawCardForm(SampleCard(), {});
  tui::Colors().kartFore = 14;
  tui::Colors().kartBack = 1;
  DrawCardForm(SampleCard(), {});
  const unsigned char card = tui::Attr(14, 1);
  // The checked cells are the top left corner, a cell inside and the bottom right corner, so frame
  // and interior must both have changed.
  EXPECT_EQ(ScreenAttr(2, 3), card);
  EXPECT_EQ(ScreenAttr(40, 12), card);
  EXPECT_EQ(ScreenAttr(77, 23), card);
  // Only the card colours were changed. The hot letter keeps its foreground and takes the new
  // background.
  EXPECT_EQ(ScreenAttr(3, 5), tui::Attr(tui::Colors().pullChar, 1));
}

TEST_F(CardFormTest, ShowCardDrawsOnlyTheListedFieldsAndBlanksOldValues) {
  DrawCardForm(SampleCard(), {});
  CardRecord other;
  other.Vokabel = "Baum";
  other.Soundblaster = "X";
  other.Uebersetzung1 = "tree";
  // The list decides what is drawn. The card has a new translation as well, but the old "house"
  // must stay until a list with the translations is shown.
  ShowCard(other, WordOnlyList());
  // The whole field of 60 columns is rewritten, so nothing of a longer old word could remain
  // behind the new one.
  EXPECT_EQ(ScreenRowSlice(5, 17, 60), "Baum" + std::string(56, ' '));
  EXPECT_EQ(ScreenRowSlice(6, 17, 5), "house");
  ShowCard(other, SoundblasterList());
  EXPECT_EQ(ScreenRowSlice(21, 65, 8), "X       ");
  EXPECT_EQ(ScreenRowSlice(22, 65, 8), "HAUSSPR ");
  ShowCard(other, TranslationsList());
  EXPECT_EQ(ScreenRowSlice(6, 17, 5), "tree ");
  // The second translation of this card is empty. Its row must be blanked, or "home" from the card
  // before would remain.
  EXPECT_EQ(ScreenRowSlice(7, 17, 4), "    ");
}

TEST_F(CardFormTest, LabelAreasStandLeftOfTheirFields) {
  // An empty card leaves all the fields blank, so any label text that runs into a field can be
  // seen.
  DrawCardForm(CardRecord{}, {});
  LabelLines labels;
  // Each label carries its own number, so the table below shows which entry belongs to which area.
  // L4, for example, stands on row 10.
  for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = "L" + std::to_string(i + 1);
  // An area is 14 columns wide, so the 17 letters are cut after N.
  labels[0] = "ABCDEFGHIJKLMNOPQ";  // longer than an area is wide
  DrawLabelAreas(labels);
  // The left areas cover columns 3 to 16. The two before Zusatz 2 and Zusatz 4 cover columns 28 to
  // 41. Short labels are padded to the full 14 columns, which wipes older text.
  const struct {
    int col, row;
    const char* text;
  } expected[] = {{3, 7, "ABCDEFGHIJKLMN"},   {3, 8, "L2            "},  {3, 10, "L4            "},
                  {3, 12, "L5            "},  {3, 15, "L8            "}, {3, 18, "L9            "},
                  {3, 20, "L11           "},  {3, 21, "L12           "}, {3, 22, "L13           "},
                  {28, 21, "L14           "}, {28, 22, "L15           "}};
  for (const auto& e : expected) {
    EXPECT_EQ(ScreenRowSlice(e.row, e.col, 14), e.text) << e.col << "," << e.row;
  }
  // Columns 17 and 42 are the first cells of Zusatz 1 and Zusatz 2, directly after their label
  // areas, and must stay untouched.
  EXPECT_EQ(ScreenRowSlice(21, 17, 1), " ");
  EXPECT_EQ(ScreenRowSlice(21, 42, 1), " ");
}

}  // namespace
}  // namespace cardform
