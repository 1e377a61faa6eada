/*
 * Checks the card tests for percentages, query counts, dates, sample names and term areas against
 * cards built in memory, with no card box involved. Accepts is the common path: it turns a card
 * into slot views and asks the test about them. The statistics rules run from a table in which
 * each row holds ranges, a card and the expected answer.
 */
#include "search/criteria.h"

#include <gtest/gtest.h>

#include <ostream>

#include "cardbox/cardrecord.h"

namespace search {
namespace {

using cardbox::CardRecord;

// The digits buffer is a named local so that it outlives the slot views that accepts reads.
bool Accepts(const CardTest& test, const CardRecord& card) {
  cardbox::NumberDigits digits;
  return test.accepts(cardbox::CardSlotViews(card, digits));
}

CardRecord Asked(std::uint16_t right, std::uint16_t wrong, const char* date = "") {
  CardRecord card;
  card.Vokabel = "Wort";
  card.Richtig = right;
  card.Falsch = wrong;
  card.LetzteAbfrage = date;
  return card;
}

// The result is the right share of all answers, cut off rather than rounded: 2 of 3 gives 66, and
// 65535 of 65536 gives 99, not 100. The sum 65535 + 65535 does not fit in 16 bits, so it must be
// formed in a wider type. Zero queries give 0 instead of a division by zero.
TEST(RightPercentageTest, RoundedDownWithoutOverflow) {
  EXPECT_EQ(RightPercentage(0, 0), 0) << "never asked";
  EXPECT_EQ(RightPercentage(2, 1), 66);
  EXPECT_EQ(RightPercentage(1, 0), 100);
  EXPECT_EQ(RightPercentage(65535, 65535), 50);
  EXPECT_EQ(RightPercentage(65535, 1), 99);
}

// An empty Bounds or an empty date string leaves that side of the check open.
struct RangeCase {
  const char* name;
  Bounds percent;
  Bounds queries;
  const char* dateFrom;
  const char* dateTo;
  CardRecord card;
  bool inside;
};

// GoogleTest finds this overload through the namespace of RangeCase, so a failure prints the case
// name instead of raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.name;
}

class StatisticsTestTable : public testing::TestWithParam<RangeCase> {};

TEST_P(StatisticsTestTable, InsideEveryRangeBoundsIncluded) {
  const RangeCase& c = GetParam();
  StatisticsRanges ranges{c.percent, c.queries, c.dateFrom, c.dateTo};
  EXPECT_EQ(Accepts(StatisticsTest(ranges), c.card), c.inside);
}

// Dates are day, month, year with two digits each, so they cannot be compared as plain text:
// 010125 would then fall between 010124 and 311224. A year of 99 sorts before 00. In the last row
// the percentage and the date pass, and only the query count 0 misses the lower bound 1.
INSTANTIATE_TEST_SUITE_P(
    Table, StatisticsTestTable,
    testing::Values(
        RangeCase{"NoRangeTakesAll", {}, {}, "", "", Asked(0, 0), true},
        RangeCase{"PercentLowerBound", {50, 60}, {}, "", "", Asked(1, 1), true},
        RangeCase{"PercentUpperBound", {40, 50}, {}, "", "", Asked(1, 1), true},
        RangeCase{"PercentBelow", {51, 60}, {}, "", "", Asked(1, 1), false},
        RangeCase{"NeverAskedIsZeroPercent", {0, 0}, {}, "", "", Asked(0, 0), true},
        RangeCase{"NeverAskedNotAboveZero", {1, 100}, {}, "", "", Asked(0, 0), false},
        RangeCase{"QueriesBothBounds", {}, {3, 3}, "", "", Asked(2, 1), true},
        RangeCase{"QueriesAbove", {}, {0, 2}, "", "", Asked(2, 1), false},
        RangeCase{
            "QueriesBeyondSixteenBits", {}, {131070, 131070}, "", "", Asked(65535, 65535), true},
        RangeCase{"DateOnTheFirstDay", {}, {}, "010124", "311224", Asked(1, 0, "010124"), true},
        RangeCase{"DateOnTheLastDay", {}, {}, "010124", "311224", Asked(1, 0, "311224"), true},
        RangeCase{"DateAfter", {}, {}, "010124", "311224", Asked(1, 0, "010125"), false},
        RangeCase{"NinetiesBeforeTwoThousands", {}, {}, "010100", "", Asked(1, 0, "311299"), false},
        RangeCase{"NeverAskedBeforeEveryDate", {}, {}, "", "010180", Asked(0, 0, "000000"), true},
        RangeCase{"NeverAskedNotAfterADate", {}, {}, "010180", "", Asked(0, 0, ""), false},
        RangeCase{
            "AllThreeMustHold", {0, 100}, {1, 9}, "010124", "", Asked(0, 0, "010124"), false}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(SampleTestTable, WhichNameCounts) {
  CardRecord voc;
  voc.Soundblaster = "HAUS";
  CardRecord spr;
  spr.Voicemaker = "HAUS";
  const CardRecord none;
  EXPECT_TRUE(Accepts(SampleTest(SampleKind::kSoundblaster), voc));
  EXPECT_FALSE(Accepts(SampleTest(SampleKind::kSoundblaster), spr));
  EXPECT_TRUE(Accepts(SampleTest(SampleKind::kVoicemaker), spr));
  EXPECT_FALSE(Accepts(SampleTest(SampleKind::kVoicemaker), voc));
  EXPECT_TRUE(Accepts(SampleTest(SampleKind::kAny), voc));
  EXPECT_TRUE(Accepts(SampleTest(SampleKind::kAny), spr));
  EXPECT_FALSE(Accepts(SampleTest(SampleKind::kAny), none));
}

TEST(AreaTestTable, TermsInTheAreaOnly) {
  TermQuery query;
  query.rows[0] = {"Tag", ""};
  CardRecord card;
  // The headword also holds the term, so the first check shows that the translations area leaves
  // the headword out.
  card.Vokabel = "Tag";
  card.Zusatz2 = "Tag";
  EXPECT_FALSE(Accepts(TermTest(query, SearchArea::kTranslations), card));
  EXPECT_TRUE(Accepts(TermTest(query, SearchArea::kExplanations), card));
  card.Uebersetzung5 = "guten Tag";
  EXPECT_TRUE(Accepts(TermTest(query, SearchArea::kTranslations), card));
}

}  // namespace
}  // namespace search
