/*
 * Checks the bytes in which a box keeps its article list and grade table in TEST.INF, and how they
 * are read back. Two tests close and reopen a whole box; the third hands a record built in memory
 * straight to the decoder. Texts are stored as a length byte followed by their characters, grades
 * as 16-bit numbers.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "box_fixture.h"
#include "platform/cp437.h"

namespace trainer {
namespace {

using cardbox::kLayoutRecordSize;

class TrainerLayoutTest : public BoxFixture {};

TEST_F(TrainerLayoutTest, ListAndGradeTableAreWrittenAfterTheTextBlock) {
  box_.layout.labels[0] = "Nomen";
  box_.text.fill('t');
  box_.layout.articles[0] = "der ";
  box_.layout.articles[1] = Cp("l'été ");
  box_.layout.articles[18] = std::string(25, 'x');  // cut to 20
  box_.layout.grades = {95, 85, 75, 65, 55, 300};
  // Closing is what writes the layout, so the file can be read only after this.
  cardbox::CloseBox(box_);

  const std::string bytes = FileBytes("TEST.INF");
  ASSERT_EQ(bytes.size(), kLayoutRecordSize);
  // The offsets follow from each other: 225 + 660 = 885, and 19 entries of 21 bytes, a length byte
  // and 20 characters, end at 1284.
  std::string expected(kLayoutRecordSize, '\0');
  expected.replace(0, 6, std::string("\x05Nomen"));
  expected.replace(225, 660, std::string(660, 't'));
  // The literal is split because d and e are hex digits and would be read as part of the escape.
  expected.replace(885, 5,
                   std::string("\x04"
                               "der "));
  expected.replace(885 + 21, 7, "\x06" + Cp("l'été "));
  expected.replace(885 + 18 * 21, 21, "\x14" + std::string(20, 'x'));
  // Low byte first: 300 is 0x012C and stands as 2C 01. The length 12 is given because the literal
  // holds zero bytes.
  expected.replace(1284, 12, std::string("\x5F\0\x55\0\x4B\0\x41\0\x37\0\x2C\x01", 12));
  for (std::size_t i = 0; i < kLayoutRecordSize; ++i) {
    ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(bytes[i])),
              static_cast<int>(static_cast<unsigned char>(expected[i])))
        << "offset " << i;
  }

  // Emptied so that the values checked below can come only from the file.
  box_.layout = cardbox::LayoutRecord{};
  ASSERT_TRUE(OpenTheBox());
  EXPECT_EQ(box_.layout.articles[0], "der ");
  EXPECT_EQ(box_.layout.articles[1], Cp("l'été "));
  EXPECT_EQ(box_.layout.articles[18], std::string(20, 'x'));
  EXPECT_EQ(box_.layout.articles[2], "");
  EXPECT_EQ(box_.layout.grades, (cardbox::GradeTable{95, 85, 75, 65, 55, 300}));
}

TEST_F(TrainerLayoutTest, BoxWrittenBeforeOpensWithEmptyListAndDefaultGrades) {
  cardbox::CloseBox(box_);
  // A record of the old kind: labels and text block, zeros behind them.
  std::string old(kLayoutRecordSize, '\0');
  old.replace(0, 4,
              "\x03"
              "Alt");
  old.replace(225, 660, std::string(660, 'o'));
  std::ofstream(dir_.Path() / "TEST.INF", std::ios::binary) << old;

  // Leftovers of another box stand here on purpose: opening must replace them, zeros in the list
  // giving empty entries and zeros in the grades the default table.
  box_.layout.articles[0] = "vom vorigen Kasten";
  box_.layout.grades = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(OpenTheBox());
  EXPECT_EQ(box_.layout.labels[0], "Alt");
  EXPECT_EQ(box_.text[0], 'o');
  EXPECT_EQ(box_.layout.articles, cardbox::ArticleList{});
  EXPECT_EQ(box_.layout.grades, cardbox::kDefaultGradeTable);
}

TEST_F(TrainerLayoutTest, ZeroGradeTableReadsAsDefaultsBesideAList) {
  std::vector<unsigned char> record(kLayoutRecordSize, 0);
  // Only the first entry is filled. The grade bytes stay zero, and that alone must bring the
  // defaults.
  record[885] = 2;
  record[886] = 'l';
  record[887] = 'e';
  cardbox::LayoutRecord layout;
  cardbox::TextBlock text{};
  ASSERT_TRUE(cardbox::DecodeLayoutRecord(record, layout, text));
  EXPECT_EQ(layout.articles[0], "le");
  EXPECT_EQ(layout.grades, cardbox::kDefaultGradeTable);
  // A length byte beyond the entry's width is taken as the width.
  record[885] = 200;
  ASSERT_TRUE(cardbox::DecodeLayoutRecord(record, layout, text));
  EXPECT_EQ(layout.articles[0].size(), cardbox::kArticleWidth);
}

}  // namespace
}  // namespace trainer
