/*
 * Checks the text search from the bottom up: which characters separate words, where a part lies in
 * a word, and whether a query of term rows hits the fields of a card. Non-ASCII test texts pass
 * through Cp first, because matching works on code page 437 bytes and not on the encoding of the
 * source. Each table case of the matcher runs twice, with and without collecting places, and both
 * runs must agree.
 */
#include "search/matching.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/cp437.h"

namespace search {
namespace {

// Digits, the underscore, the apostrophe and even the tab count as parts of a word, which decides
// where a whole-word match may end.
TEST(WordSeparatorTest, ExactlyTheSeparatorSet) {
  for (char c : std::string(" .,-:;/!?=\"()[]{}&<>")) EXPECT_TRUE(IsWordSeparator(c)) << c;
  for (char c : std::string("aZ09_'*+#~\t")) EXPECT_FALSE(IsWordSeparator(c)) << c;
}

// The expected place is a zero-based offset, so ab in Haben is at 1, and npos stands for no match.
struct WordPartCase {
  const char* word;
  const char* term;
  std::size_t at;
};

void PrintTo(const WordPartCase& c, std::ostream* os) {
  *os << "\"" << c.term << "\" in \"" << c.word << "\"";
}

class WordPartTest : public testing::TestWithParam<WordPartCase> {};

TEST_P(WordPartTest, FindsThePartIgnoringCase) {
  EXPECT_EQ(FindWordPart(Cp(GetParam().word), Cp(GetParam().term)), GetParam().at);
}

constexpr std::size_t kNone = std::string::npos;
// Case folding covers ASCII letters and umlauts but not é, and ß is not treated as SS. An empty
// term finds nothing rather than matching at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WordPartTest,
    testing::Values(WordPartCase{"Abend", "ab", 0}, WordPartCase{"Haben", "ab", 1},
                    WordPartCase{"Haben", "AB", 1}, WordPartCase{"Tag", "ab", kNone},
                    WordPartCase{"Ärger", "är", 0}, WordPartCase{"Straße", "SS", kNone},
                    WordPartCase{"café", "CAFÉ", kNone}, WordPartCase{"Tag", "", kNone}));

// The rows of a query are alternatives, while both terms of one row have to be found in the same
// field.
struct TermCase {
  const char* name;
  std::vector<const char*> fields;
  std::vector<TermRow> rows;
  bool matchCase;
  bool wholeWords;
  bool hit;
};

void PrintTo(const TermCase& c, std::ostream* os) {
  *os << c.name;
}

class TermMatchTest : public testing::TestWithParam<TermCase> {};

TEST_P(TermMatchTest, DecidesTheHit) {
  const TermCase& c = GetParam();
  TermQuery query;
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    query.rows[i] = {Cp(c.rows[i].first), Cp(c.rows[i].second)};
  }
  query.matchCase = c.matchCase;
  query.wholeWords = c.wholeWords;
  std::vector<std::string> texts;
  for (const char* field : c.fields) texts.push_back(Cp(field));
  // The views point into the strings of texts, so they are made only after the last push_back; a
  // later reallocation could leave them dangling.
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  const TermMatcher matcher(query);
  EXPECT_EQ(matcher.Matches(views), c.hit);
  std::vector<Occurrence> found;
  EXPECT_EQ(matcher.Matches(views, &found), c.hit) << "with the places collected";
  // The list of places must be empty exactly when there is no hit, so a row that fails halfway may
  // not leave its first term behind.
  EXPECT_EQ(found.empty(), !c.hit);
}

// The two terms of a row need separate places: in banana, nan lies inside banan, so there is no
// hit, and tag twice needs two occurrences. A rejected whole word may overlap the right one: in
// "ba a a" the match at 1 follows a letter, and the good one starts at 3, on the last character of
// the first. The search therefore goes on one character further, not one term length.
INSTANTIATE_TEST_SUITE_P(
    Table, TermMatchTest,
    testing::Values(
        TermCase{"PartOfAWord", {"Tagebuch"}, {{"tag", ""}}, false, false, true},
        TermCase{"WholeWordBeforeAPunct", {"guten Tag!"}, {{"Tag", ""}}, false, true, true},
        TermCase{"WholeWordNotInsideAWord", {"Tagebuch"}, {{"Tag", ""}}, false, true, false},
        TermCase{
            "WholeWordBehindARejectedOne", {"Tagebuch, Tag"}, {{"tag", ""}}, false, true, true},
        TermCase{"WholeWordInBrackets", {"(Tag)"}, {{"Tag", ""}}, false, true, true},
        TermCase{"WholeWordEndsAtAnyLetter", {"Tags"}, {{"Tag", ""}}, false, true, false},
        TermCase{"OverlapWithARejectedOne", {"ba a a"}, {{"a a", ""}}, false, true, true},
        TermCase{"CaseIgnored", {"Haus"}, {{"HAUS", ""}}, false, false, true},
        TermCase{"CaseKept", {"Haus"}, {{"HAUS", ""}}, true, false, false},
        TermCase{"UmlautsUpperCased", {"Bär"}, {{"BÄR", ""}}, false, false, true},
        TermCase{"BothTermsInOneField", {"das Haus am See"}, {{"see", "haus"}}, false, false, true},
        TermCase{"TermsInTwoFieldsAreNoHit",
                 {"das Haus", "am See"},
                 {{"haus", "see"}},
                 false,
                 false,
                 false},
        TermCase{"EmptySecondTermCountsAsFound", {"", "am See"}, {{"see", ""}}, false, false, true},
        TermCase{"SameTextNeverCountsTwice", {"ein Tag"}, {{"tag", "tag"}}, false, false, false},
        TermCase{"TwoOccurrencesCountTwice", {"Tag für Tag"}, {{"tag", "tag"}}, false, false, true},
        TermCase{
            "SecondTermNotInsideTheFirst", {"banana"}, {{"banan", "nan"}}, false, false, false},
        TermCase{
            "RowsAreAlternatives", {"Haus"}, {{"haus", "boot"}, {"haus", ""}}, false, false, true},
        TermCase{"NoRowHolds", {"Haus"}, {{"haus", "boot"}, {"baum", ""}}, false, false, false},
        TermCase{
            "RowAfterAnEmptyRowTakesPart", {"Baum"}, {{"", ""}, {"baum", ""}}, false, false, true},
        TermCase{"SecondTermAloneFindsNothing", {"Baum"}, {{"", "baum"}}, false, false, false},
        // Rows "straße", "ü und ö", and "Bär" alone as the second term of the third row:
        // only the first two take part.
        TermCase{"RowWithOnlyASecondTermAfterTheLastFirstTerm",
                 {"der Bär"},
                 {{"straße", ""}, {"ü", "ö"}, {"", "Bär"}},
                 false,
                 false,
                 false},
        TermCase{"RowsUpToTheLastFirstTermTakePart",
                 {"Bär", "müde und böse"},
                 {{"straße", ""}, {"ü", "ö"}, {"", "Bär"}},
                 false,
                 false,
                 true},
        TermCase{"NoTermFindsNothing", {"Baum"}, {}, false, false, false}),
    [](const testing::TestParamInfo<TermCase>& info) { return std::string(info.param.name); });

// Only a first term makes a row count, even in row 11 with all the rows before it empty.
TEST(TermMatcherTest, EmptyQueryHasNoTerms) {
  EXPECT_FALSE(TermMatcher(TermQuery{}).HasTerms());
  TermQuery query;
  query.rows[11].second = "x";
  EXPECT_FALSE(TermMatcher(query).HasTerms()) << "a second term alone takes no part";
  query.rows[11].first = "y";
  EXPECT_TRUE(TermMatcher(query).HasTerms());
}

// An occurrence is field index, offset and length, so Nacht in the second field is {1, 8, 5}. It
// appears twice because two rows find it and duplicates are kept. The Tag at offset 15 is not
// listed, since a row reports one place for each of its terms.
TEST(TermMatcherTest, PlacesOfEveryRowThatHitsForHighlighting) {
  TermQuery query;
  query.rows[0] = {"tag", "nacht"};
  query.rows[1] = {"NACHT", ""};
  query.rows[2] = {"mond", ""};  // no hit: no place
  const std::string first = "Licht";
  const std::string second = "Tag und Nacht, Tag";
  const std::vector<std::string_view> fields = {first, second};
  std::vector<Occurrence> found;
  ASSERT_TRUE(TermMatcher(query).Matches(fields, &found));
  EXPECT_EQ(found, (std::vector<Occurrence>{{1, 0, 3}, {1, 8, 5}, {1, 8, 5}}));
}

}  // namespace
}  // namespace search
