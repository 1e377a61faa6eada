/*
 * Checks the masked one-line field editor by script: a test queues keys on the scripted terminal,
 * calls the editor, which reads them until one ends the field, and then compares the exit, the
 * returned string and the screen. The script must be complete before the call, because a read past
 * its end throws instead of waiting. A kLook pause stores the screen at that moment, which is how
 * messages and half-filled fields are examined. The mask predicates need no terminal and are
 * tested on their own.
 */
#include "tui/field.h"

#include <gtest/gtest.h>

#include <ostream>

#include "dialog_snapshots.h"
#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::LastSnapshot;
using tui::FieldExit;
using tui::testing::ScreenAttr;
using tui::testing::ScreenRowSlice;

class FieldTest : public ::testing::Test {
 protected:
  // The patterned background makes a cell the field did not draw differ from a blank or an
  // underscore, and gives the input box something to restore.
  void SetUp() override {
    tui::Scr().Fill(1, 1, tui::kCols, tui::kRows, 176, tui::Attr(9, 1));
    dialog_test::RecordScreens();
  }
  // Edits value in a field at column 10 of row 5.
  FieldExit Edit(std::string& value, std::string_view mask, const tui::FieldOptions& options = {}) {
    return tui::ReadField(10, 5, value, mask, options);
  }
  // ScreenRowSlice takes the row first, while ReadField and ScreenAttr take the column first; the
  // 5 and 10 are swapped here on purpose.
  std::string Shown(int len) { return ScreenRowSlice(5, 10, len); }

  // Must stay above term_: members are initialised in the order of their declaration, and term_ is
  // a reference obtained from screen_.
  tui::testing::ScreenTest screen_;
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
};

TEST_F(FieldTest, ThreeNinesHoldingSevenShowUnderscoresAndReturnTheSevenAlone) {
  std::string value = "7";
  term_.Key(key::kEnter);
  EXPECT_EQ(Edit(value, "999"), FieldExit::kEnter);
  EXPECT_EQ(Shown(3), "7__");
  EXPECT_EQ(value, "7");
  EXPECT_EQ(ScreenAttr(10, 5), tui::Attr(tui::Colors().editFore, tui::Colors().editBack));
}

TEST_F(FieldTest, NumericMaskShowsAndReturnsItsSeparatorAsComma) {
  std::string value;
  term_.Wait(kLook).Type("125").Key(key::kEnter);
  Edit(value, "99.9");
  // The snapshot was taken before the first digit, so it shows the empty field with its comma
  // already in place; the row read next shows the finished one.
  EXPECT_NE(LastSnapshot().find("__,_"), std::string::npos);
  EXPECT_EQ(Shown(4), "12,5");
  EXPECT_EQ(value, "12,5");
  // A mask with two separators is no number: its points stay points.
  value.clear();
  term_.Type("241224").Key(key::kEnter);
  Edit(value, "99.99.99");
  EXPECT_EQ(value, "24.12.24");
}

TEST_F(FieldTest, OnlyCharactersOfTheMaskAreTaken) {
  std::string value;
  term_.Type("a1-b2 ").Key(key::kEnter);
  Edit(value, "NNNN");  // no blank, no sign
  EXPECT_EQ(value, "a1b2");
  value.clear();
  // The blank and the sign refused above may have rung on this same terminal, so only the
  // difference from this count is compared.
  const int bells = term_.Bells();
  term_.Type("1a").Keys({key::kF2, key::kEnd}).Type("é b").Key(key::kEnter);
  Edit(value, "AAA");
  EXPECT_EQ(value, "a b");
  EXPECT_EQ(term_.Bells(), bells + 2);  // "1" and "é", not F2 or End
}

TEST(MaskTest, CharacterSets) {
  struct Case {
    char mask;
    std::string accepted, refused;
  };
  // Cp turns the literals into single-byte screen codes, so each byte is one character to test.
  // Code 'X' takes the German umlauts and ß but refuses é and â, and 'A' refuses even ä.
  const Case cases[] = {
      {'9', "0123456789", " +-aZ,"},
      {'Z', " +-0189", "a,."},
      {'A', " azAZ", "09-" + Cp("ä")},
      {'N', "09azAZ", " -_"},
      {'X', " ~!aZ09" + Cp("üäÄöÖÜß"), Cp("éâ") + "\x7f\x1f"},
  };
  for (const Case& c : cases) {
    // Reading the bytes as unsigned char keeps codes above 127 from turning negative where char is
    // signed.
    for (unsigned char ch : c.accepted) EXPECT_TRUE(tui::MaskAccepts(c.mask, ch)) << c.mask << ch;
    for (unsigned char ch : c.refused) EXPECT_FALSE(tui::MaskAccepts(c.mask, ch)) << c.mask << ch;
  }
}

// A numeric mask has exactly one point or comma among its nines, with an optional sign in front:
// "999" has none and "99.9.9" has two, so both are refused. Free text means X throughout, and an
// empty mask does not count.
TEST(MaskTest, NumericAndFreeTextMasks) {
  EXPECT_TRUE(tui::IsNumericMask("99.9"));
  EXPECT_TRUE(tui::IsNumericMask("+99,99"));
  EXPECT_TRUE(tui::IsNumericMask("-9.9"));
  EXPECT_FALSE(tui::IsNumericMask("999"));
  EXPECT_FALSE(tui::IsNumericMask("99.9.9"));
  EXPECT_FALSE(tui::IsNumericMask("9Z.9"));
  EXPECT_TRUE(tui::IsFreeTextMask("XXXX"));
  EXPECT_FALSE(tui::IsFreeTextMask("AXXXXXXXXXXX"));
  EXPECT_FALSE(tui::IsFreeTextMask(""));
}

struct ExitCase {
  const char* name;
  const char* mask;
  unsigned char key;
  bool commaEnds;
  FieldExit exit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExitCase; without it a failure would print the bytes of the struct.
void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one FieldTest already has.
class FieldExits : public FieldTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(FieldExits, ReportHowTheFieldWasLeft) {
  const ExitCase& c = GetParam();
  std::string value = "ab";
  term_.Key(c.key);
  // A comma that does not end the field leaves it waiting, so Enter must follow.
  // PictureCommaIgnored therefore expects kEnter, and a value still "ab" shows that the comma was
  // not taken as text.
  if (!c.commaEnds && c.key == ',') term_.Key(key::kEnter);
  tui::FieldOptions options;
  options.commaEnds = c.commaEnds;
  EXPECT_EQ(Edit(value, c.mask, options), c.exit);
  EXPECT_EQ(value, "ab");
}

// The names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, FieldExits,
    ::testing::Values(ExitCase{"PictureEnter", "AAAA", key::kEnter, false, FieldExit::kEnter},
                      ExitCase{"PictureEsc", "AAAA", key::kEsc, false, FieldExit::kEscape},
                      ExitCase{"PictureUp", "AAAA", key::kUp, false, FieldExit::kUp},
                      ExitCase{"PictureDown", "AAAA", key::kDown, false, FieldExit::kDown},
                      ExitCase{"PictureF10", "AAAA", key::kF10, false, FieldExit::kF10},
                      ExitCase{"PictureComma", "AAAA", ',', true, FieldExit::kComma},
                      ExitCase{"PictureCommaIgnored", "AAAA", ',', false, FieldExit::kEnter},
                      ExitCase{"TextEnter", "XXXX", key::kEnter, false, FieldExit::kEnter},
                      ExitCase{"TextEsc", "XXXX", key::kEsc, false, FieldExit::kEscape},
                      ExitCase{"TextUp", "XXXX", key::kUp, false, FieldExit::kUp},
                      ExitCase{"TextDown", "XXXX", key::kDown, false, FieldExit::kDown},
                      ExitCase{"TextComma", "XXXX", ',', true, FieldExit::kComma}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldTest, SignTypedAnywhereReplacesTheSign) {
  std::string value;
  // The minus goes to the sign position without moving the cursor among the digits: 1 and 2 fill
  // the places before the separator and 3 the one behind it, giving "-12,3". The second edit
  // starts from that value and changes its sign alone.
  term_.Type("12-3").Key(key::kEnter);
  Edit(value, "+99.9");
  EXPECT_EQ(value, "-12,3");
  term_.Type("+").Key(key::kEnter);
  Edit(value, "+99.9");
  EXPECT_EQ(value, "+12,3");
}

TEST_F(FieldTest, EditingKeys) {
  std::string value;
  // "abc", Left, Backspace deletes the b and closes the gap; End goes behind the text.
  term_.Type("abc").Keys({key::kLeft, key::kBackspace, key::kEnd}).Type("x").Key(key::kEnter);
  Edit(value, "AAAAA");
  EXPECT_EQ(value, "acx");
  // Ctrl-Y clears from the first position; Home and Del.
  term_.Keys({key::kCtrlY}).Type("xyz").Keys({key::kHome, key::kDel, key::kEnter});
  // "acx" is cleared, "xyz" typed, and Home puts the cursor on the x that Del removes.
  Edit(value, "AAAAA");
  EXPECT_EQ(value, "yz");
  // Ctrl-T deletes from the cursor to the end of the word; Ctrl-Left and Ctrl-Right.
  value = "ab cd ef";
  term_.Keys({key::kCtrlRight, key::kRight, key::kCtrlT, key::kEnter});
  // The cursor starts on a, Ctrl-Right takes it to c and Right to d; Ctrl-T then removes only the
  // d and leaves the blank behind the word.
  Edit(value, "AAAAAAAA");
  EXPECT_EQ(value, "ab c ef");
  value = "ab cd ef";
  term_.Keys({key::kEnd, key::kCtrlLeft, key::kCtrlLeft}).Type("Z").Key(key::kEnter);
  // From behind "ef" the first Ctrl-Left goes to e and the second to c. Z replaces the c, so
  // typing overwrites and does not insert.
  Edit(value, "AAAAAAAA");
  EXPECT_EQ(value, "ab Zd ef");
}

TEST_F(FieldTest, LiteralPositionsAreSkippedAndKept) {
  std::string value;
  // The star is not typed: after the 2 the cursor steps over it, so 3 lands in the fourth column,
  // and the returned value still contains the star.
  term_.Type("1234").Key(key::kEnter);
  Edit(value, "99*99");
  EXPECT_EQ(Shown(5), "12*34");
  EXPECT_EQ(value, "12*34");
}

TEST_F(FieldTest, AutoExitEndsWhenTheLastPositionIsTyped) {
  std::string value;
  // No Enter follows, so a field that failed to end by itself would run out of keys and throw.
  term_.Type("42");
  tui::FieldOptions options;
  options.autoExit = true;
  EXPECT_EQ(Edit(value, "99", options), FieldExit::kComplete);
  EXPECT_EQ(value, "42");
  // Without auto-exit the field waits, and the last position is typed over.
  term_.Type("423").Key(key::kEnter);
  // The field starts with "42"; 4 and 2 are typed over it, the cursor stays on the last position,
  // and 3 replaces the 2.
  EXPECT_EQ(Edit(value, "99"), FieldExit::kEnter);
  EXPECT_EQ(value, "43");
}

TEST_F(FieldTest, SwallowedKeyNeverArrives) {
  std::string value;
  term_.Type("ab.c").Key(key::kEnter);
  tui::FieldOptions options;
  options.swallow = '.';
  Edit(value, "NNNNNNNN", options);
  EXPECT_EQ(value, "abc");
  value.clear();
  term_.Type("usw.").Key(key::kEnter);
  // An X mask takes a point as text, as the "usw." case further down shows, so here only the
  // swallow option keeps it out.
  Edit(value, "XXXXXXXX", options);
  EXPECT_EQ(value, "usw");
}

// A hot key runs its action in the middle of typing; the field then goes on with its
// text and cursor as they were, drawn again over whatever the action showed.
TEST_F(FieldTest, AHotKeyRunsItsActionAndTheFieldGoesOn) {
  struct Case {
    const char* mask;
    const char* shown;
  };
  for (const auto& [mask, shown] : {Case{"XXXXXXXX", "Hund    "}, Case{"AAAAAAAA", "Hund____"}}) {
    int runs = 0;
    tui::FieldOptions options;
    // The action overwrites all eight cells of the field, so the later check of the screen fails
    // if the field is not drawn again. Runs is captured by reference and outlives the Edit call.
    options.hotKey = {key::kF9, [&runs] {
                        ++runs;
                        tui::Scr().Write(10, 5, "########", tui::Attr(15, 0));
                      }};
    std::string value;
    term_.Type("Hu").Key(key::kF9).Type("nd").Key(key::kEnter);
    EXPECT_EQ(Edit(value, mask, options), FieldExit::kEnter) << mask;
    EXPECT_EQ(runs, 1) << mask;
    EXPECT_EQ(value, "Hund") << mask;
    EXPECT_EQ(Shown(8), shown) << mask;
  }
  // The hot key's code typed as a character is text ("├" is 195 like F9).
  int runs = 0;
  tui::FieldOptions options;
  options.hotKey = {key::kF9, [&runs] { ++runs; }};
  std::string value;
  // Type delivers characters and Key delivers keys, and both can carry the same code; the field
  // has to tell them apart or this letter would start the action.
  term_.Type("a├").Key(key::kEnter);
  Edit(value, "XXXX", options);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(value, Cp("a├"));
}

TEST_F(FieldTest, FreeTextIsCutToTheMaskAndKeepsATrailingPoint) {
  std::string value;
  term_.Type("Häuser").Key(key::kEnter);
  Edit(value, "XXXXX");
  // The sixth letter finds no position and is dropped. The value holds screen codes and needs Cp,
  // while the row read from the screen compares with the plain literal.
  EXPECT_EQ(value, Cp("Häuse"));
  EXPECT_EQ(Shown(5), "Häuse");
  value = "usw";
  term_.Keys({key::kEnd}).Type(".  ").Key(key::kEnter);
  // The two blanks typed after the point are cut from the end, the point itself is not.
  Edit(value, "XXXXXXXX");
  EXPECT_EQ(value, "usw.");
}

TEST_F(FieldTest, WordFieldRejectsValuesAbove65535AndEditsAgain) {
  std::uint16_t value = 12;
  // 70000 fits the five digits of the mask but not 16 bits, so the check comes after Enter. The
  // script then needs a key for the message and a second entry, with Ctrl-Y first to clear the
  // field.
  term_.Keys({key::kCtrlY}).Type("70000").Key(key::kEnter);
  term_.Wait(kLook).Key(key::kEnter);  // the message
  term_.Keys({key::kCtrlY}).Type("65535").Key(key::kEnter);
  EXPECT_EQ(tui::ReadWordField(10, 5, value, "99999"), FieldExit::kEnter);
  // The search is case-sensitive: this message has a capital G, the one from AskWord below a small
  // one.
  EXPECT_NE(LastSnapshot().find("ACHTUNG: Word-Wert zu Groß"), std::string::npos) << LastSnapshot();
  EXPECT_EQ(value, 65535);
  // Esc keeps the value.
  term_.Type("9").Key(key::kEsc);
  EXPECT_EQ(tui::ReadWordField(10, 5, value, "99999"), FieldExit::kEscape);
  EXPECT_EQ(value, 65535);
}

TEST_F(FieldTest, InputBoxShowsThePromptAndClosesAgain) {
  // A copy of the cells, not a reference, so the comparison after the box has closed is a real
  // one.
  const auto before = tui::Scr().Image().cells;
  std::string value;
  term_.Type("haus").Wait(kLook).Key(key::kEnter);
  EXPECT_EQ(tui::AskField("Name der neuen Datei", value, "NNNNNNNN"), FieldExit::kEnter);
  EXPECT_EQ(value, "haus");
  const std::string shown = LastSnapshot();
  EXPECT_NE(shown.find("Name der neuen Datei"), std::string::npos) << shown;
  EXPECT_NE(shown.find("haus____"), std::string::npos) << shown;
  EXPECT_EQ(tui::Scr().Image().cells, before);

  std::uint16_t number = 5;
  term_.Keys({key::kCtrlY}).Type("99999").Key(key::kEnter);
  term_.Wait(kLook).Key(key::kEnter);
  // The refused number opens the box again, and Esc leaves it with the old 5 untouched.
  term_.Key(key::kEsc);
  EXPECT_EQ(tui::AskWord("Sample-Geschwindigkeit", number, "99999"), FieldExit::kEscape);
  EXPECT_NE(LastSnapshot().find("ACHTUNG: Word-Wert zu groß"), std::string::npos);
  EXPECT_EQ(number, 5);
}

}  // namespace
