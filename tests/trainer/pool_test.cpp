/*
 * Checks the pool of cards that a training run draws from, on a box that holds ten known words.
 * Opening the pool makes a file beside the box, and in record number mode the tests then call
 * PrepareNumberFile() to build a second one before they draw. PickCard() chooses and reads a card
 * but leaves it in the pool until DropFromPool() takes it out, so a loop needs both to come to an
 * end. The shared tests run once in each random mode; the others look into the records of the
 * number file or make chosen file operations fail.
 */
#include "trainer/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <set>

#include "box_fixture.h"
#include "platform/fault_filesystem.h"
#include "platform/halt.h"

namespace trainer {

// gtest finds it beside the type.
static void PrintTo(RandomMode mode, std::ostream* os) {
  *os << (mode == RandomMode::kAscii ? "ASCII" : "Satznr.");
}

namespace {

using cardbox::CopyFile;

// Kept in alphabetical order, on which tests rely: the sorted answers are compared with the list
// as it stands, and the number file is expected to begin with "Apfel" and end with "Zitrone".
const std::vector<std::string> kWords = {"Apfel", "Birne",   "Dattel", "Feige",  "Kirsche",
                                         "Mango", "Pflaume", "Quitte", "Traube", "Zitrone"};

// The box holds the ten words.
class CardsFixture : public BoxFixture {
 protected:
  void SetUp() override {
    BoxFixture::SetUp();
    AddCards(kWords);
  }
  RandomSource random_{1994};
};

class PoolTest : public CardsFixture, public testing::WithParamInterface<RandomMode> {
 protected:
  // Opens the pool in the test's random mode, with the number file where it needs one.
  void OpenPool(TrainingPool& pool, bool onlyMarked = false) {
    ASSERT_TRUE(pool.Open(onlyMarked, GetParam()));
    if (GetParam() == RandomMode::kRecordNumber) {
      const NumberFileResult numbers = pool.PrepareNumberFile(nullptr);
      ASSERT_FALSE(numbers.failed);
      ASSERT_FALSE(numbers.stopped);
    }
  }
};

INSTANTIATE_TEST_SUITE_P(BothModes, PoolTest,
                         testing::Values(RandomMode::kAscii, RandomMode::kRecordNumber),
                         [](const testing::TestParamInfo<RandomMode>& info) {
                           // gtest allows only letters, digits and underscores in these names, so
                           // the text from PrintTo() with its full stop can't serve here.
                           return info.param == RandomMode::kAscii ? "Ascii" : "RecordNumber";
                         });

TEST_P(PoolTest, AsksEveryCardOnceAndLeavesNoFileBehind) {
  std::vector<std::string> asked;
  {
    // The inner block ends the pool's life before the checks that its files are gone.
    TrainingPool pool(box_.files, random_);
    OpenPool(pool);
    EXPECT_TRUE(Exists("TEST.ABF"));
    EXPECT_EQ(Exists("WL2TEMP.$$$"), GetParam() == RandomMode::kRecordNumber);
    EXPECT_EQ(pool.Remaining(), 10);
    for (;;) {
      cardbox::CardRecord card;
      const std::string word = pool.PickCard("", card);
      if (word.empty()) break;
      EXPECT_EQ(card.Vokabel, word);
      EXPECT_EQ(card.Uebersetzung1, "t-" + word);
      // What the run writes to the box does not change the pool.
      card.Richtig = 1;
      cardbox::ReplaceCard(box_.files, card, word);
      asked.push_back(word);
      EXPECT_TRUE(pool.DropFromPool(word));
      EXPECT_EQ(pool.Remaining(), 10 - static_cast<int>(asked.size()));
      // Ends the test if dropped words should come up again; without it the loop might not stop.
      ASSERT_LE(asked.size(), kWords.size());
    }
  }
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, kWords);
  EXPECT_FALSE(Exists("TEST.ABF"));
  EXPECT_FALSE(Exists("WL2TEMP.$$$"));
  EXPECT_EQ(box_.files.cardCount, 10);
}

TEST_P(PoolTest, DrawsAreSpreadAndRepeatableWithTheSameSeed) {
  std::map<std::string, int> drawn;
  std::vector<std::string> first;
  for (int run = 0; run < 2; ++run) {
    RandomSource random(7);
    TrainingPool pool(box_.files, random);
    OpenPool(pool);
    std::vector<std::string> words;
    for (int i = 0; i < 200; ++i) {
      cardbox::CardRecord card;
      words.push_back(pool.PickCard("", card));
      ++drawn[words.back()];
    }
    if (run == 0) first = words;
    EXPECT_EQ(words, first);
  }
  EXPECT_EQ(drawn.count(""), 0u);
  // Random mode 2 reaches every card; the key draw at least most of them.
  EXPECT_GE(drawn.size(), GetParam() == RandomMode::kRecordNumber ? 10u : 6u);
}

TEST_P(PoolTest, LastWrongWordIsAvoidedWhileOthersRemain) {
  TrainingPool pool(box_.files, random_);
  OpenPool(pool);
  for (int i = 0; i < 300; ++i) {
    cardbox::CardRecord card;
    // If "Mango" were drawn like the other nine, 300 draws would miss it with a chance of 0.9 to
    // the power of 300, about 2 in 100 trillion, so luck can't make this pass.
    ASSERT_NE(pool.PickCard("Mango", card), "Mango");
  }
  for (const std::string& word : kWords) {
    if (word != "Mango") pool.DropFromPool(word);
  }
  cardbox::CardRecord card;
  // With no other card left, the word to avoid is handed out after all, since an empty result
  // means an empty pool.
  EXPECT_EQ(pool.PickCard("Mango", card), "Mango");
  EXPECT_EQ(pool.Remaining(), 1);
  pool.DropFromPool("Mango");
  EXPECT_EQ(pool.PickCard("Mango", card), "");
  EXPECT_EQ(pool.Remaining(), 0);
}

TEST_P(PoolTest, OnlyMarkedCardsAndMarksWithoutCards) {
  for (const char* word : {"Birne", "Mango", "Quitte"})
    ASSERT_TRUE(cardbox::MarkCard(box_.files, word));
  // A mark whose card has gone: nothing to ask, so the pool passes over it.
  cardbox::DeleteCardRecords(box_.files, "Quitte", true);
  TrainingPool pool(box_.files, random_);
  OpenPool(pool, true);
  EXPECT_EQ(pool.Remaining(), 3);
  std::set<std::string> asked;
  for (;;) {
    cardbox::CardRecord card;
    const std::string word = pool.PickCard("", card);
    if (word.empty()) break;
    asked.insert(word);
    pool.DropFromPool(word);
  }
  EXPECT_EQ(asked, (std::set<std::string>{"Birne", "Mango"}));
  // The count began at 3 and the loop dropped two words; the third came off when a draw met the
  // mark without a card.
  EXPECT_EQ(pool.Remaining(), 0);
  // The marks themselves are untouched by the pool.
  EXPECT_TRUE(cardbox::IsMarked(box_.files, "Mango"));
  EXPECT_EQ(box_.files.markedCount, 3);
}

TEST_P(PoolTest, HaltOfTheProgramRemovesTheFiles) {
  TrainingPool pool(box_.files, random_);
  OpenPool(pool);
  platform::RunCleanups();
  // The pool object still exists here, so it is the registered cleanup and not the destructor that
  // closes it.
  EXPECT_FALSE(pool.IsOpen());
  EXPECT_FALSE(Exists("TEST.ABF"));
  EXPECT_FALSE(Exists("WL2TEMP.$$$"));
}

using NumberFileTest = CardsFixture;

TEST_F(NumberFileTest, RecordsOfTheWordsAndTheLastMovedIntoADroppedOne) {
  TrainingPool pool(box_.files, random_);
  ASSERT_TRUE(pool.Open(false, RandomMode::kRecordNumber));
  const NumberFileResult numbers = pool.PrepareNumberFile(nullptr);
  EXPECT_EQ(numbers.count, 10);
  EXPECT_EQ(pool.Remaining(), 10);
  std::string bytes = FileBytes("WL2TEMP.$$$");
  ASSERT_EQ(bytes.size(), 10 * kNumberRecordSize);
  // A record is a length byte, the word, and zeros after it: 5, then "Apfel". The literal is split
  // because "\x05A" would be read as one hex number, and the length 7 is passed because a string
  // built from the bare literal would end at the zero.
  EXPECT_EQ(bytes.substr(0, 7), std::string("\x05"
                                            "Apfel\0",
                                            7));
  EXPECT_EQ(bytes.substr(kNumberRecordSize * 9, 9), std::string("\x07"
                                                                "Zitrone\0",
                                                                9));
  EXPECT_EQ(bytes[kNumberRecordSize - 1], '\0');

  pool.DropFromPool("Birne");  // not drawn: its record is looked up
  bytes = FileBytes("WL2TEMP.$$$");
  // "Birne" was record 1, counted from 0. The last record is copied over it, so the nine that
  // remain stand without a gap.
  EXPECT_EQ(bytes.substr(kNumberRecordSize, 9), std::string("\x07"
                                                            "Zitrone\0",
                                                            9));
  EXPECT_EQ(pool.Remaining(), 9);
  EXPECT_FALSE(pool.DropFromPool("Birne"));
  EXPECT_EQ(pool.Remaining(), 9);
}

TEST_F(NumberFileTest, StoppedPreparationKeepsWhatWasWritten) {
  TrainingPool pool(box_.files, random_);
  ASSERT_TRUE(pool.Open(false, RandomMode::kRecordNumber));
  // The callback gets the number written so far, and the preparation goes on while it returns
  // true. At 3 it returns false, and those three words are then the whole pool.
  const NumberFileResult numbers =
      pool.PrepareNumberFile([](std::int32_t written) { return written < 3; });
  EXPECT_TRUE(numbers.stopped);
  EXPECT_EQ(numbers.count, 3);
  EXPECT_EQ(pool.Remaining(), 3);
  EXPECT_EQ(FileBytes("WL2TEMP.$$$").size(), 3 * kNumberRecordSize);
  std::set<std::string> asked;
  for (int i = 0; i < 3; ++i) {
    cardbox::CardRecord card;
    const std::string word = pool.PickCard("", card);
    asked.insert(word);
    pool.DropFromPool(word);
  }
  EXPECT_EQ(asked, (std::set<std::string>{"Apfel", "Birne", "Dattel"}));
  EXPECT_EQ(pool.Remaining(), 0);
}

class PoolFaultTest : public CardsFixture {
 protected:
  void SetUp() override {
    CardsFixture::SetUp();
    // Put in after the box is made, so the set-up works on the plain file system, and taken out
    // again before the base class tears down.
    platform::SetFs(&faults_);
  }
  void TearDown() override {
    platform::SetFs(nullptr);
    CardsFixture::TearDown();
  }

  std::unique_ptr<platform::FileSystem> posix_ = platform::MakePosixFileSystem();
  // Wraps posix_ by reference, so posix_ has to be declared first: members are built in that order
  // and destroyed in reverse.
  platform::FaultFileSystem faults_{*posix_};
};

TEST_F(PoolFaultTest, FailedCopyLeavesNoPoolAndTheBoxWorking) {
  TrainingPool pool(box_.files, random_);
  faults_.FailNth(platform::FaultOp::kOpen, 2, platform::FaultKind::kError);  // the copy
  EXPECT_FALSE(pool.Open(false, RandomMode::kAscii));
  EXPECT_FALSE(pool.IsOpen());
  EXPECT_FALSE(Exists("TEST.ABF"));
  cardbox::CardRecord card;
  std::string word = "Mango";
  cardbox::ReadCard(box_.files, card, word, true);
  EXPECT_TRUE(store::StoreOK);
  cardbox::CountCards(box_.files);
  EXPECT_EQ(box_.files.cardCount, 10);
}

TEST_F(PoolFaultTest, ShortWriteDuringTheCopyRemovesThePartOfTheFile) {
  // Larger than one block of the copy.
  std::string source(3 << 20, '\0');
  // The second term shifts the pattern by one every 4096 bytes. Without it each stretch of 256
  // bytes would be alike, and a misplaced block could go unseen.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7 + i / 4096);
  std::ofstream(dir_.Path() / "SOURCE", std::ios::binary) << source;
  faults_.FailNth(platform::FaultOp::kWrite, 2, platform::FaultKind::kShort);
  EXPECT_FALSE(CopyFile("SOURCE", "COPY.ABF"));
  EXPECT_FALSE(Exists("COPY.ABF"));
  faults_.Disarm();
  EXPECT_TRUE(CopyFile("SOURCE", "COPY.ABF"));
  EXPECT_EQ(FileBytes("COPY.ABF"), source);
  EXPECT_FALSE(CopyFile("MISSING", "COPY2.ABF"));
  EXPECT_FALSE(Exists("COPY2.ABF"));
}

TEST_F(PoolFaultTest, NumberFileThatCannotBeWritten) {
  TrainingPool pool(box_.files, random_);
  ASSERT_TRUE(pool.Open(false, RandomMode::kRecordNumber));
  faults_.FailNth(platform::FaultOp::kWrite, 1, platform::FaultKind::kNoSpace);
  const NumberFileResult numbers = pool.PrepareNumberFile(nullptr);
  faults_.Disarm();
  EXPECT_TRUE(numbers.failed);
  EXPECT_FALSE(Exists("WL2TEMP.$$$"));
  // The failure removed the number file only; the pool file goes with Close().
  pool.Close();
  EXPECT_FALSE(Exists("TEST.ABF"));
}

}  // namespace
}  // namespace trainer
