/*
 * Checks the percentage and grade worked out from the right and wrong answers, and the counting of
 * one attempt on a card. The percentage is rounded down, and the grade is the place of the first
 * threshold it reaches, or 6 when it misses the first five. A table of cases covers the default
 * thresholds; two tables of the test's own cover edited ones.
 */
#include "trainer/grades.h"

#include <gtest/gtest.h>

#include <ostream>

namespace trainer {
namespace {

struct GradeCase {
  std::uint32_t right;
  std::uint32_t wrong;
  std::uint16_t percentage;
  int grade;
};

void PrintTo(const GradeCase& c, std::ostream* os) {
  *os << c.right << " right, " << c.wrong << " wrong";
}

class DefaultGradeTable : public testing::TestWithParam<GradeCase> {};

TEST_P(DefaultGradeTable, GivesPercentageAndGrade) {
  const GradeCase& c = GetParam();
  const Grade result = ComputeGrade(c.right, c.wrong, cardbox::kDefaultGradeTable);
  EXPECT_EQ(result.percentage, c.percentage) << c.right << " right, " << c.wrong << " wrong";
  EXPECT_EQ(result.grade, c.grade) << c.right << " right, " << c.wrong << " wrong";
}

// Pairs stand on both sides of a limit: 80 gives grade 2 and 79 gives 3. 656 is the smallest count
// whose hundredfold, 65600, passes 65535.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, DefaultGradeTable,
    testing::Values(GradeCase{92, 8, 92, 1}, GradeCase{91, 9, 91, 2}, GradeCase{100, 0, 100, 1},
                    GradeCase{80, 20, 80, 2}, GradeCase{79, 21, 79, 3}, GradeCase{50, 50, 50, 5},
                    GradeCase{49, 51, 49, 6}, GradeCase{36, 64, 36, 6}, GradeCase{0, 5, 0, 6},
                    // 2 of 3 is 66.6 %: rounded down.
                    GradeCase{2, 1, 66, 4},
                    // right * 100 no longer fits 16 bits.
                    GradeCase{700, 300, 70, 3}, GradeCase{656, 0, 100, 1},
                    GradeCase{65535, 65535, 50, 5}, GradeCase{65535, 0, 100, 1}));

// The sum of the answers is zero here and cannot be a divisor, so the result is fixed at 0 % and
// grade 6.
TEST(ComputeGrade, NoAnswersYet) {
  const Grade result = ComputeGrade(0, 0, cardbox::kDefaultGradeTable);
  EXPECT_EQ(result.percentage, 0);
  EXPECT_EQ(result.grade, 6);
}

TEST(ComputeGrade, EditedTableAndUnusedSixthThreshold) {
  const GradeTable strict = {99, 95, 90, 85, 80, 100};
  EXPECT_EQ(ComputeGrade(98, 2, strict).grade, 2);
  // 79 misses the fifth threshold, 80; the 100 in sixth place is not consulted.
  EXPECT_EQ(ComputeGrade(79, 21, strict).grade, 6);
  // Thresholds out of order: the best grade reached counts.
  const GradeTable odd = {50, 90, 70, 60, 50, 0};
  EXPECT_EQ(ComputeGrade(95, 5, odd).grade, 1);
  EXPECT_EQ(ComputeGrade(40, 60, odd).grade, 6);
}

TEST(CountAttempt, DateAndCountsUpTo9999) {
  cardbox::CardRecord card;
  card.LetzteAbfrage = "000000";
  card.Richtig = 9998;
  card.Falsch = 3;
  CountAttempt(card, true, "241293");
  EXPECT_EQ(card.LetzteAbfrage, "241293");
  EXPECT_EQ(card.Richtig, 9999);
  EXPECT_EQ(card.Falsch, 3);
  // The count stays at 9999 instead of growing further, while the wrong answers go on counting by
  // themselves.
  CountAttempt(card, true, "251293");
  EXPECT_EQ(card.Richtig, 9999);
  CountAttempt(card, false, "251293");
  EXPECT_EQ(card.Falsch, 4);
}

}  // namespace
}  // namespace trainer
