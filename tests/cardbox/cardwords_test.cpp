/*
 * Checks that ReadBoxWords lists a box by its name in box order and leaves the directory as it
 * was, and that it refuses an absent or incomplete box with lines giving the reason. MakeBox
 * supplies the box through OpenBox and WriteCard. Both tests use it, one reading while the box is
 * still open, the other after closing it and removing one of its files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cardbox/cardbox.h"
#include "platform/cp437.h"
#include "support/box_layer.h"
#include "support/directory_files.h"
#include "support/scratch_directory.h"

namespace cardbox {
namespace {

using testsupport::DirectoryContents;

class CardWordsTest : public testing::Test {
 protected:
  void SetUp() override { testsupport::FreshBoxLayer(); }

  // The box base with one card a word, written through the program's own box.
  void MakeBox(const std::vector<std::string>& words) {
    box_.name = "TEST";
    CardRecord current;
    ASSERT_TRUE(OpenBox(box_, current));
    for (const std::string& word : words) {
      CardRecord card;
      card.Vokabel = word;
      ASSERT_TRUE(WriteCard(box_.files, card, word, true));
    }
  }

  testsupport::ScratchDirectory dir_{"cardwords"};
  Box box_;
};

TEST_F(CardWordsTest, TheWordsComeInBoxOrderWithoutAChangeToAnyFile) {
  MakeBox({"Zebra", Cp("Äpfel"), "apple", "Bär", "ab"});
  // The box stays open, as in a running program: what the last checkpoint wrote is read.
  Checkpoint(box_.files);
  // Taken after the checkpoint, whose own writes must not count as a change made by ReadBoxWords.
  const auto before = DirectoryContents(dir_.Path());
  std::vector<std::string> words;
  std::vector<std::string> why;
  ASSERT_TRUE(ReadBoxWords("TEST", words, why));
  EXPECT_EQ(words, CardListWords(box_.files.cards));
  // Äpfel sorts as AEPFEL, hence after ab and before apple.
  EXPECT_EQ(words, (std::vector<std::string>{"ab", Cp("Äpfel"), "apple", "Bär", "Zebra"}));
  EXPECT_EQ(DirectoryContents(dir_.Path()), before);
  CloseBox(box_);
}

TEST_F(CardWordsTest, AMissingOrDamagedBoxIsRefusedWithItsReason) {
  std::vector<std::string> words;
  std::vector<std::string> why;
  EXPECT_FALSE(ReadBoxWords("NIRGENDS", words, why));
  EXPECT_EQ(why, std::vector<std::string>{Cp("Die Kartei \"NIRGENDS\" gibt es nicht.")});
  MakeBox({"eins"});
  CloseBox(box_);
  std::filesystem::remove("TEST.VO2");
  EXPECT_FALSE(ReadBoxWords("TEST", words, why));
  // why still held the line of the first refusal, so equality also shows that a call replaces the
  // old lines instead of adding to them.
  EXPECT_EQ(why, DamagedBoxLines("TEST", {"TEST.VO2"}));
  EXPECT_TRUE(words.empty());
}

}  // namespace
}  // namespace cardbox
