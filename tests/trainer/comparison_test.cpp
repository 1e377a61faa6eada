/*
 * Checks how a typed answer is judged against a card, from the whole judgement down to the single
 * text steps. One parameterised test runs a table of cases through IsRightAnswer; the tests after
 * it call the steps directly: joining blanks, removing listed words, preparing the text and
 * matching the alternatives between semicolons. Letters beyond ASCII pass through Cp first, so
 * both sides of a comparison are in the same code page. A switch that is on makes a difference
 * count, except ignoreArticles, which leaves one out.
 */
#include "trainer/comparison.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace trainer {
namespace {

// The words take the first entries in the order given, so a caller may pass at most as many as the
// list has.
ArticleList Articles(std::initializer_list<const char*> words) {
  ArticleList list;
  std::size_t i = 0;
  for (const char* word : words) list[i++] = Cp(word);
  return list;
}

// The switches as the program starts: all off except leaving out articles.
ComparisonSwitches Lenient() {
  return {};
}

// The switch comes as a pointer to member, so one helper can set whichever is wanted while the
// rest keep their starting values. With blanks turned on, for example, articles are still left
// out.
ComparisonSwitches With(bool ComparisonSwitches::*which, bool on) {
  ComparisonSwitches switches;
  switches.*which = on;
  return switches;
}

// The table fills these fields by position, so a new or moved field means changing each row. The
// name becomes part of the test's name: it must be unique and made of letters and digits, or
// googletest refuses it.
struct Case {
  const char* name;
  const char* answer;
  const char* expected;  // the first translation, or the word when askWord
  bool askWord;
  ComparisonSwitches switches;
  ArticleList articles;
  bool right;
};

// googletest finds this by the type of its argument and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class IsRightAnswerTable : public testing::TestWithParam<Case> {};

TEST_P(IsRightAnswerTable, Judges) {
  const Case& c = GetParam();
  cardbox::CardRecord card;
  // The side that is not compared gets a filler word. AskWordNotTranslation relies on it: its
  // answer equals the filler translation and must still be wrong, because the word is asked.
  card.Vokabel = c.askWord ? Cp(c.expected) : Cp("Wort");
  card.Uebersetzung1 = c.askWord ? Cp("Übersetzung") : Cp(c.expected);
  EXPECT_EQ(IsRightAnswer(Cp(c.answer), card, c.askWord, c.switches, c.articles), c.right)
      << "answer \"" << c.answer << "\" for \"" << c.expected << "\"";
}

// These entries end in a blank, the form in which the list editor stores them; other lists here
// leave it out.
const ArticleList kDerDie = Articles({"der ", "die "});
const ArticleList kNone{};

// Neighbouring cases mostly differ in one switch, so a failure points to one rule: "Baer" matches
// "Bär" while umlauts are spelled out and no longer once they count. In UmlautsInLongLine each of
// the twelve umlauts makes the line one character longer, and the last alternative must still be
// found. The lambda at the end puts the case's name into the test's name in place of a number.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, IsRightAnswerTable,
    testing::Values(
        // Articles left out on both sides; each alternative stands on its own.
        Case{"ArticleDropped", "Hund", "der Hund; die Katze", false, Lenient(), kDerDie, true},
        Case{"SecondAlternativeAnyCase", "katze", "der Hund; die Katze", false, Lenient(), kDerDie,
             true},
        Case{"SecondAlternative", "Katze", "der Hund; die Katze", false, Lenient(), kDerDie, true},
        Case{"ArticleTypedToo", "die Katze", "der Hund; die Katze", false, Lenient(), kDerDie,
             true},
        Case{"ArticlesKept", "Hund", "der Hund; die Katze", false,
             With(&ComparisonSwitches::ignoreArticles, false), kDerDie, false},
        Case{"OnlyTheArticle", "der", "der Hund; die Katze", false, Lenient(), kDerDie, false},
        // An answer that is nothing but a listed word is no match for an empty line.
        Case{"OnlyTheArticleForEmptyLines", "die", "Hund", false, Lenient(), kDerDie, false},
        // Without blanks the listed letters go inside words too.
        Case{"WiederBecomesWie", "wie", "wieder", false, Lenient(), Articles({"der"}), true},
        Case{"WiederWithBlanksKept", "wie", "wieder", false,
             With(&ComparisonSwitches::blanks, true), Articles({"der"}), false},
        // With blanks a word ending like an article keeps its ending, so it still matches
        // where it stands before a ";".
        Case{"WordEndingLikeArticle", "Leder", "Leder; Haut", false,
             With(&ComparisonSwitches::blanks, true), Articles({"der"}), true},
        Case{"ArticleAfterSemicolon", "Katze", "Hund;die Katze", false,
             With(&ComparisonSwitches::blanks, true), kDerDie, true},
        // Blanks.
        Case{"BlanksLeftOut", "HausTür", "Haus Tür", false, Lenient(), kNone, true},
        Case{"BlanksKept", "HausTür", "Haus Tür", false, With(&ComparisonSwitches::blanks, true),
             kNone, false},
        Case{"BlanksNormalised", "  Haus   Tür ", "Haus  Tür", false,
             With(&ComparisonSwitches::blanks, true), kNone, true},
        // Umlauts.
        Case{"UmlautSpelledOut", "Baer", "Bär", false, Lenient(), kNone, true},
        Case{"SharpS", "gross", "groß", false, Lenient(), kNone, true},
        Case{"CapitalUmlaut", "Oel", "Öl", false, Lenient(), kNone, true},
        Case{"UmlautsKept", "Baer", "Bär", false, With(&ComparisonSwitches::umlauts, true), kNone,
             false},
        Case{"UmlautsInLongLine", "Öl", "Bär; Bär; Bär; Bär; Bär; Bär; Bär; Bär; Bär; Bär; Bär; Öl",
             false, Lenient(), kNone, true},
        // Accents; an apostrophe counts as a blank.
        Case{"AccentDropped", "cafe", "café", false, Lenient(), kNone, true},
        Case{"AccentsKept", "cafe", "café", false, With(&ComparisonSwitches::accents, true), kNone,
             false},
        Case{"ApostropheWithoutBlanks", "leau", "l'eau", false, Lenient(), kNone, true},
        Case{"ApostropheAsBlank", "l eau", "l'eau", false, With(&ComparisonSwitches::blanks, true),
             kNone, true},
        Case{"ApostropheAsBlankNotJoined", "leau", "l'eau", false,
             With(&ComparisonSwitches::blanks, true), kNone, false},
        // Case.
        Case{"CaseIgnored", "hund", "Hund", false, Lenient(), kNone, true},
        Case{"CaseKept", "hund", "Hund", false, With(&ComparisonSwitches::caseSensitive, true),
             kNone, false},
        Case{"CaseOfAccentedLetters", "CAFÉ", "café", false,
             With(&ComparisonSwitches::accents, true), kNone, true},
        // Empty answers and empty alternatives.
        Case{"EmptyAnswer", "", "Hund", false, Lenient(), kNone, false},
        Case{"BlankAnswer", "   ", "Hund", false, Lenient(), kNone, false},
        Case{"TrailingSemicolon", "Hund", "Hund;", false, Lenient(), kNone, true},
        Case{"ApostropheOnlyForTrailingSemicolon", "'", "Hund;", false, Lenient(), kNone, false},
        // Asking the word compares with the word only.
        Case{"AskWord", "Hund", "der Hund", true, Lenient(), kDerDie, true},
        Case{"AskWordNotTranslation", "Übersetzung", "Hund", true, Lenient(), kNone, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// "Töle" stands second in the fourth translation, with empty translations before it, so the search
// may stop neither at an empty field nor at the first alternative.
TEST(IsRightAnswer, AnyOfTheFiveTranslationsCounts) {
  cardbox::CardRecord card;
  card.Vokabel = "dog";
  card.Uebersetzung1 = "Hund";
  card.Uebersetzung4 = Cp("Köter; Töle");
  EXPECT_TRUE(IsRightAnswer(Cp("Töle"), card, false, Lenient(), kNone));
  EXPECT_FALSE(IsRightAnswer("dog", card, false, Lenient(), kNone));
  EXPECT_TRUE(IsRightAnswer("dog", card, true, Lenient(), kNone));
}

TEST(IsEmptyAnswer, OnlyBlanks) {
  EXPECT_TRUE(IsEmptyAnswer(""));
  EXPECT_TRUE(IsEmptyAnswer("    "));
  EXPECT_FALSE(IsEmptyAnswer(" a "));
}

// The number is the greatest length, and it applies after the blanks are joined: "ab  cd" becomes
// "ab cd", whose first four characters are "ab c". Cutting first would lose the c.
TEST(NormaliseBlanks, OneBlankBetweenWordsAndCut) {
  EXPECT_EQ(NormaliseBlanks(Cp("  der   große  Hund "), 60), Cp("der große Hund"));
  EXPECT_EQ(NormaliseBlanks("   ", 60), "");
  EXPECT_EQ(NormaliseBlanks("ab  cd", 4), "ab c");
}

TEST(RemoveListedWords, RemovesEveryOccurrenceCaseBlind) {
  const ArticleList list = Articles({"der", "die", "to"});
  // The blanks at the end belong to the expected result: one removal leaves one, two leave three.
  // MatchesAlternatives ignores blanks at the ends, so they do no harm there.
  EXPECT_EQ(RemoveListedWords("Der Hund der Nachbarn", 60, list, true), "Hund Nachbarn   ");
  EXPECT_EQ(RemoveListedWords("to go; to be", 60, list, true), "go; be   ");
  // Without blanks the letters go wherever they stand.
  EXPECT_EQ(RemoveListedWords("wieder", 60, list, false), "wie");
  // Both entries apply in turn, "der" at the end and "die" at the front, so nothing is left.
  EXPECT_EQ(RemoveListedWords("Dieder", 60, list, false), "");
  // Letters of umlauts are found in either case.
  EXPECT_EQ(RemoveListedWords(Cp("über Äpfel"), 60, Articles({"ÜBER"}), true), Cp("Äpfel "));
  // The length limits the result, not the input: cut to four characters first, the line would be
  // "der " and the noun would be lost.
  EXPECT_EQ(RemoveListedWords("der Hund", 4, list, true), "Hund");
}

TEST(RemoveListedWords, SkipsEntriesTooShortToBeSafe) {
  // One letter and its blank is still a word; a single letter without blanks is not.
  EXPECT_EQ(RemoveListedWords("a dog", 60, Articles({"a"}), true), "dog ");
  // An entry of blanks alone must leave the line as it is, just like the single letter.
  EXPECT_EQ(RemoveListedWords("a dog", 60, Articles({"a", "  "}), false), "a dog");
}

TEST(PrepareForComparison, StepsOfTheSwitchesThatAreOff) {
  ComparisonSwitches all;
  all.blanks = all.accents = all.umlauts = true;
  EXPECT_EQ(PrepareForComparison(Cp("l'été Bär"), all), Cp("l'été Bär"));
  // The apostrophe turns into a blank and goes with the other one, é becomes e and ä becomes ae.
  EXPECT_EQ(PrepareForComparison(Cp("l'été Bär"), Lenient()), "leteBaer");
  // Each of the last four signs becomes a blank, which stays because blanks count here; hence the
  // four at the end.
  EXPECT_EQ(PrepareForComparison(Cp("ÇÅÉÑñÿºª^~_`"), With(&ComparisonSwitches::blanks, true)),
            "CAENnyoa    ");
  EXPECT_EQ(PrepareForComparison(Cp("üäæÄÆöøÖÜß"), all), Cp("üäæÄÆöøÖÜß"));
  ComparisonSwitches spelled = all;
  spelled.umlauts = false;
  // æ and ø follow the umlaut switch, not the accent switch. Each of the ten characters becomes
  // two.
  EXPECT_EQ(PrepareForComparison(Cp("üäæÄÆöøÖÜß"), spelled), "ueaeaeAeAeoeoeOeUess");
}

// The last argument asks for equal case. An empty answer matches nothing, not even the empty
// alternative that a semicolon at the end leaves behind.
TEST(MatchesAlternatives, EachAlternativeTrimmed) {
  EXPECT_TRUE(MatchesAlternatives(" Katze ", "Hund ;  Katze  ;Maus", true));
  EXPECT_TRUE(MatchesAlternatives("Maus", "Hund;Katze;Maus", true));
  EXPECT_FALSE(MatchesAlternatives("maus", "Hund;Katze;Maus", true));
  EXPECT_TRUE(MatchesAlternatives(Cp("MÄUSE"), Cp("mäuse"), false));
  EXPECT_FALSE(MatchesAlternatives("", "Hund;", false));
  EXPECT_FALSE(MatchesAlternatives("", ";;", false));
}

// A blank at the end does not count, so "a " is still too short. One long enough entry will do,
// wherever it stands in the list.
TEST(HasUsableArticle, NeedsTwoCharacters) {
  EXPECT_FALSE(HasUsableArticle(kNone));
  EXPECT_FALSE(HasUsableArticle(Articles({"a ", " ", "b"})));
  EXPECT_TRUE(HasUsableArticle(Articles({"a", "", "le "})));
}

}  // namespace
}  // namespace trainer
