#include <gtest/gtest.h>

#include <fstream>

#include "box_fixture.h"
#include "platform/cp437.h"

namespace trainer {
namespace {

using cardbox::BoxLayout;
using cardbox::kLayoutRecordSize;

class TrainerLayoutTest : public BoxFixture {};

TEST_F(TrainerLayoutTest, ListAndGradeTableAreWrittenAfterTheTextBlock) {
  BoxLayout.labels[0] = "Nomen";
  cardbox::BoxText.fill('t');
  BoxLayout.articles[0] = "der ";
  BoxLayout.articles[1] = Cp("l'été ");
  BoxLayout.articles[18] = std::string(25, 'x');  // cut to 20
  BoxLayout.grades = {95, 85, 75, 65, 55, 300};
  cardbox::CloseBox();

  const std::string bytes = FileBytes("TEST.INF");
  ASSERT_EQ(bytes.size(), kLayoutRecordSize);
  std::string expected(kLayoutRecordSize, '\0');
  expected.replace(0, 6, std::string("\x05Nomen"));
  expected.replace(225, 660, std::string(660, 't'));
  expected.replace(885, 5,
                   std::string("\x04"
                               "der "));
  expected.replace(885 + 21, 7, "\x06" + Cp("l'été "));
  expected.replace(885 + 18 * 21, 21, "\x14" + std::string(20, 'x'));
  expected.replace(1284, 12, std::string("\x5F\0\x55\0\x4B\0\x41\0\x37\0\x2C\x01", 12));
  for (std::size_t i = 0; i < kLayoutRecordSize; ++i) {
    ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(bytes[i])),
              static_cast<int>(static_cast<unsigned char>(expected[i])))
        << "offset " << i;
  }

  BoxLayout = cardbox::LayoutRecord{};
  ASSERT_TRUE(cardbox::OpenBox());
  EXPECT_EQ(BoxLayout.articles[0], "der ");
  EXPECT_EQ(BoxLayout.articles[1], Cp("l'été "));
  EXPECT_EQ(BoxLayout.articles[18], std::string(20, 'x'));
  EXPECT_EQ(BoxLayout.articles[2], "");
  EXPECT_EQ(BoxLayout.grades, (cardbox::GradeTable{95, 85, 75, 65, 55, 300}));
}

TEST_F(TrainerLayoutTest, BoxWrittenBeforeOpensWithEmptyListAndDefaultGrades) {
  cardbox::CloseBox();
  // A record of the old kind: labels and text block, zeros behind them.
  std::string old(kLayoutRecordSize, '\0');
  old.replace(0, 4,
              "\x03"
              "Alt");
  old.replace(225, 660, std::string(660, 'o'));
  std::ofstream(dir_.Path() / "TEST.INF", std::ios::binary) << old;

  BoxLayout.articles[0] = "vom vorigen Kasten";
  BoxLayout.grades = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(cardbox::OpenBox());
  EXPECT_EQ(BoxLayout.labels[0], "Alt");
  EXPECT_EQ(cardbox::BoxText[0], 'o');
  EXPECT_EQ(BoxLayout.articles, cardbox::ArticleList{});
  EXPECT_EQ(BoxLayout.grades, cardbox::kDefaultGradeTable);
}

TEST_F(TrainerLayoutTest, ZeroGradeTableReadsAsDefaultsBesideAList) {
  std::vector<unsigned char> record(kLayoutRecordSize, 0);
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
