/*
 * Drives a card box through its public calls against real files and checks the outcome in three
 * places: the counters in memory together with store::StoreOK, the lines handed to the hooks, and
 * the bytes or names found in the directory. BoxTest gives each test its own box, request and
 * scratch directory. Many tests open, change, close and open again, since the open recounts cards
 * and marks and so shows what reached the disk. Bare file names and dir_ paths mean the same
 * folder, so the tests rely on the scratch directory being the current one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "cardbox/cardbox.h"
#include "platform/cp437.h"
#include "platform/fault_filesystem.h"
#include "store/indexfile.h"
#include "store/recordfile.h"
#include "support/directory_files.h"
#include "support/kill_child.h"
#include "support/scratch_directory.h"

namespace cardbox {
namespace {

namespace fs = std::filesystem;

using testsupport::DirectoryContents;
using testsupport::FileNames;

CardRecord Card(const std::string& word, const std::string& translation = "") {
  CardRecord card;
  card.Vokabel = word;
  card.Uebersetzung1 = translation;
  return card;
}

// Every text field filled to its width.
CardRecord LongCard(const std::string& word) {
  CardRecord card;
  card.Vokabel = word;
  // Starting from the slots of the card keeps the word in slot 1, which the loop leaves alone.
  // Slots count from 1 and the array from 0, so slots[23] below is slot 24, the first after the
  // loop.
  SlotTexts slots = CardToSlots(card);
  for (int slot = 2; slot <= 23; ++slot) {
    // Each slot gets its own letter, from C in slot 2 to X in slot 23, so a text that comes back
    // in the wrong field shows in a comparison.
    slots[slot - 1] = std::string(SlotWidth(slot), static_cast<char>('A' + slot));
  }
  // The last three slots take numbers, with 65535 as the largest value of 16 unsigned bits.
  slots[23] = "17";
  slots[24] = "300";
  slots[25] = "65535";
  SlotsToCard(slots, card);
  return card;
}

// Each test runs in a fresh directory holding the box TEST, opened through OpenBox.
class BoxTest : public testing::Test {
 protected:
  void SetUp() override {
    store::StoreInit();
    InstallSortKeyHooks();
    // The hooks have to be set before the first open, which already calls this one for a box
    // without cards. They write into the fixture, and GoogleTest makes a new fixture object for
    // each test, so the count starts at 0.
    box_.hooks.runEmptyBoxProcedure = [this] { ++emptyBoxRuns_; };
    box_.hooks.reportDamagedBox = [this](const std::vector<std::string>& lines) {
      reported_ = lines;
    };
    box_.name = "TEST";
    request_.lastCardWord.clear();
    request_.textImportPending = false;
    box_.layout = LayoutRecord{};
    box_.text.fill(' ');
    box_.files = BoxFiles{};
  }

  // Runs also after a failed ASSERT in the test body and after tests that closed the box
  // themselves; closing a box that is not open does nothing.
  void TearDown() override { CloseBox(box_); }

  void Reopen() {
    CloseBox(box_);
    // An ASSERT in a helper leaves just the helper, so the test body goes on after a failed open;
    // the same holds for WriteAll.
    ASSERT_TRUE(OpenBox(box_, card_, request_));
  }

  void WriteAll(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
      // The word is given twice: in the card itself and as the key it is stored under.
      WriteCard(box_.files, Card(word, "t-" + word), word, true);
      ASSERT_TRUE(store::StoreOK) << word;
    }
  }

  std::vector<std::string> WalkForward() {
    std::vector<std::string> words;
    CardRecord card;
    std::string word;
    // Starts from the empty word, so the first step leads to the first card, and an entry stored
    // under the empty word itself is not listed. The loop has no bound; walks over damaged lists
    // use BoundedWalk.
    for (;;) {
      NextCard(box_.files, card, word);
      if (!store::StoreOK) break;
      EXPECT_EQ(card.Vokabel, word);
      words.push_back(word);
    }
    return words;
  }

  // Declared before dir_, which refers into it, and before box_, so that the box is destroyed
  // while the directory object still exists.
  testsupport::ScratchDirectory scratch_{"wl_box"};
  const fs::path& dir_ = scratch_.Path();
  Box box_;
  CardRecord card_;
  OpenRequest request_;
  int emptyBoxRuns_ = 0;
  std::vector<std::string> reported_;
};

TEST_F(BoxTest, NewBoxIsCreatedEmptyInUpperCaseAndAsksForItsFirstCard) {
  std::string title;
  box_.hooks.showEmptyBoxTitle = [&title](const std::string& text) { title = text; };
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_EQ(emptyBoxRuns_, 1);
  EXPECT_EQ(title, "Wortlux 2.01");
  EXPECT_EQ(box_.files.cardCount, 0);
  CloseBox(box_);
  EXPECT_EQ(FileNames(dir_),
            std::set<std::string>({"TEST.DAT", "TEST.INF", "TEST.TAG", "TEST.VO2", "TEST.WLX"}));
  EXPECT_EQ(fs::file_size(dir_ / "TEST.INF"), kLayoutRecordSize);

  // The box is still without cards, so the unchanged count comes from the pending import alone.
  request_.textImportPending = true;
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_EQ(emptyBoxRuns_, 1) << "a pending import fills the box instead";
}

// A box typed with an umlaut ("\x9a" is Ü in code page 437) gets UTF-8 file names; one
// whose files a DOS machine named in code page 437 opens under those names.
TEST_F(BoxTest, BoxNamesWithUmlautsAreUtf8FilesAndOldCodePageNamesStillOpen) {
  // The literals are split because a hex escape takes in every hex digit that follows: written in
  // one piece, the b and e of "ber" would become part of the code.
  box_.name = "\x9a" "ber";
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_TRUE(box_.created);
  EXPECT_EQ(box_.name, "\x9a" "BER");
  WriteAll({"Haus"});
  CloseBox(box_);
  EXPECT_EQ(FileNames(dir_), std::set<std::string>({"\xc3\x9c" "BER.DAT", "\xc3\x9c" "BER.INF",
                                                    "\xc3\x9c" "BER.TAG", "\xc3\x9c" "BER.VO2",
                                                    "\xc3\x9c" "BER.WLX"}));
  for (const char* extension : {".DAT", ".INF", ".TAG", ".VO2", ".WLX"}) {
    fs::rename(dir_ / (std::string("\xc3\x9c" "BER") + extension),
               dir_ / (std::string("\x9a" "BER") + extension));
  }
  box_.name = "\x9a" "BER";
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_FALSE(box_.created);
  EXPECT_EQ(card_.Vokabel, "Haus");
  CloseBox(box_);
  // The open found the files by their code page names and went on using them: the old DAT file is
  // still there, and no second one with a UTF-8 name stands beside it.
  EXPECT_EQ(FileNames(dir_).count("\x9a" "BER.DAT"), 1u);
  EXPECT_EQ(FileNames(dir_).count("\xc3\x9c" "BER.DAT"), 0u);
}

TEST_F(BoxTest, WordOnlyCardIsOneChunkRecordOnDisk) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteCard(box_.files, Card("Haus"), "Haus", true);
  CloseBox(box_);
  const std::string data = DirectoryContents(dir_)["TEST.DAT"];
  ASSERT_EQ(data.size(), 400u) << "the header and one chunk";
  // The length 14 is given because the text holds zero bytes; without it the string would end
  // after the fourth byte.
  EXPECT_EQ(data.substr(0, 14), std::string("\xFF\xFF\xFF\xFF\0\0\0\0\0\0\0\0\xC8\0", 14));
  const std::string chunk = data.substr(200);
  // The chunk key is kept with its length in front: 7 for the four letters of the word and the
  // three places of the chunk number.
  EXPECT_EQ(chunk.substr(0, 8), "\x07Haus  1");
  EXPECT_EQ(chunk.substr(72, 11), std::string("\x0A\x05Haus \x01 \x01 ", 11));
}

TEST_F(BoxTest, CardsReadBackWholeAfterReopen) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  const CardRecord longCard = LongCard("Haus");
  WriteCard(box_.files, longCard, "Haus", true);
  ASSERT_TRUE(store::StoreOK);
  WriteCard(box_.files, Card("Baum", "tree"), "Baum", true);
  EXPECT_EQ(box_.files.cardCount, 2);

  // The second card under the same word is refused as a whole: the count stays at 2, and the read
  // after the reopen still gives longCard and not "other".
  WriteCard(box_.files, Card("Haus", "other"), "Haus", true);
  EXPECT_FALSE(store::StoreOK) << "a word is stored once";
  EXPECT_EQ(box_.files.cardCount, 2);

  Reopen();
  EXPECT_EQ(box_.files.cardCount, 2);
  EXPECT_EQ(card_.Vokabel, "Baum") << "the first card is current";
  CardRecord card;
  std::string word = "Haus";
  ReadCard(box_.files, card, word, true);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(card, longCard);

  // The last argument asks for an exact match. Without it "Hau" leads to the next word in order,
  // and word is changed to "Haus", the one found; with it the read fails.
  word = "Hau";
  ReadCard(box_.files, card, word, false);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(word, "Haus");
  word = "Hau";
  ReadCard(box_.files, card, word, true);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_EQ(card, CardRecord{}) << "a failed read leaves a cleared card";
}

TEST_F(BoxTest, PlaceholderUnderTheEmptyWordStandsBeforeEveryCard) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  // The last argument tells whether the write counts as a card. The placeholder is stored and
  // removed with false, so the count at the end is 1, for "eins" alone.
  WriteCard(box_.files, Card("", "Platzhalter"), "", false);
  ASSERT_TRUE(store::StoreOK);
  WriteAll({"eins"});
  CardRecord card;
  std::string word;
  ReadCard(box_.files, card, word, true);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(card.Uebersetzung1, "Platzhalter");
  EXPECT_EQ(WalkForward(), std::vector<std::string>({"eins"}));
  DeleteCardRecords(box_.files, "", false);
  word.clear();
  ReadCard(box_.files, card, word, true);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_EQ(box_.files.cardCount, 1);
  EXPECT_EQ(box_.files.chunks.Data.FreeCount, 1) << "the placeholder's chunk is free again";
}

TEST_F(BoxTest, CardsWhoseChunksInterleaveInTheIndexReadBackWhole) {
  // The chunk keys of Haus, haus and HAUS sort by their first seven letters first, so the
  // chunks of the three cards alternate in the chunk index.
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  std::vector<CardRecord> cards;
  for (const char* word : {"haus", "HAUS", "Haus"}) {
    cards.push_back(LongCard(word));
    // LongCard fills the three cards with the same letters, so apart from the word this field
    // alone differs. Without it a chunk taken from another of the three cards could pass unseen.
    cards.back().Hilfe1 = word;
    WriteCard(box_.files, cards.back(), word, true);
  }
  Reopen();
  for (const CardRecord& want : cards) {
    CardRecord card;
    std::string word = want.Vokabel;
    ReadCard(box_.files, card, word, true);
    ASSERT_TRUE(store::StoreOK) << word;
    EXPECT_EQ(card, want) << word;
  }
}

TEST_F(BoxTest, WordsLongerThanTheKeysHoldAreRefused) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  const std::string word60(60, 'w');
  // 60 characters is the longest word taken and 61 the first length refused. The cards are counted
  // anew at the reopen, so 1 also shows that the refused write left no counted entry behind.
  WriteCard(box_.files, Card(word60), word60, true);
  EXPECT_TRUE(store::StoreOK);
  const std::string word61(61, 'w');
  WriteCard(box_.files, Card(word61), word61, true);
  EXPECT_FALSE(store::StoreOK);
  Reopen();
  EXPECT_EQ(box_.files.cardCount, 1);
  EXPECT_EQ(card_.Vokabel, word60);
}

TEST_F(BoxTest, NextAndPrevWalkInKeyOrderAndStopAtBothEnds) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  std::vector<std::string> words = {"Birne", "apfel", Cp("Äpfel"), "Apfel",   "Aepfel",
                                    "Zebra", "Haus",  "haus",      "Hausboot"};
  // The fixed seed gives the same random numbers on each run. The words are shuffled before they
  // are written, because the walk must follow the keys and not the order of writing.
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) words.push_back("Wort" + std::to_string(random()));
  std::shuffle(words.begin(), words.end(), random);
  WriteAll(words);
  WriteCard(box_.files, LongCard("Mitte"), "Mitte", true);
  words.push_back("Mitte");

  std::vector<std::string> sorted = words;
  // The expected order comes from the encoded keys, not from the words themselves: comparing bytes
  // would put "Zebra" before "apfel" and the umlaut behind both.
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return EncodeSortKey(a) < EncodeSortKey(b);
  });
  EXPECT_EQ(WalkForward(), sorted);

  CardRecord card;
  std::string word = sorted.back();
  NextCard(box_.files, card, word);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_EQ(word, sorted.back());
  EXPECT_EQ(card.Vokabel, sorted.back()) << "the last card stays current";

  std::vector<std::string> backwards;
  word = sorted.back();
  for (;;) {
    PrevCard(box_.files, card, word);
    if (!store::StoreOK) break;
    backwards.push_back(word);
  }
  // PrevCard starts on the last card and so does not return it; rbegin() + 1 leaves it out of the
  // expected list.
  std::vector<std::string> expected(sorted.rbegin() + 1, sorted.rend());
  EXPECT_EQ(backwards, expected);
  EXPECT_EQ(word, sorted.front());

  // A word that was deleted still leads to its neighbour.
  const std::string gone = sorted[5];
  // After the delete there is no entry of the word left to stand on, so the step has to find its
  // place by the key and go on to sorted[6].
  DeleteCardRecords(box_.files, gone, true);
  word = gone;
  NextCard(box_.files, card, word);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(word, sorted[6]);
}

TEST_F(BoxTest, WalksPassOverWordsTooLongForTheirKey) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"Anfang", "Ende"});
  // Such entries come from boxes whose words were longer than the card form allows.
  std::string tooLong = "B" + std::string(64, 'x');
  // WriteCard refuses words of more than 60 characters, so this entry of 65 goes into the index
  // directly. Its B puts it between "Anfang" and "Ende", where both directions have to cross it.
  store::InsertKey(box_.files.cards, 0, tooLong);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(WalkForward(), std::vector<std::string>({"Anfang", "Ende"}));
  CardRecord card;
  std::string word = "Ende";
  PrevCard(box_.files, card, word);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(word, "Anfang");
}

// Damage as an interrupted run may leave it in the only card list page (page 1 starts at
// 1545, its items are 77 bytes apart, the key 8 bytes into an item): the key of item
// `to` becomes the key of item `from`, or the two keys change places.
void DamageCardList(const fs::path& vo2Path, int from, int to, bool swap) {
  std::fstream vo2(vo2Path, std::ios::in | std::ios::out | std::ios::binary);
  // Item 1 has its key at 1558 and item 2 at 1635. The 69 bytes read are what is left of the 77
  // after the first 8. The callers close the box first and open it afterwards, so the open works
  // on the changed page.
  const auto keyAt = [](int item) { return 1545 + 5 + (item - 1) * 77 + 8; };
  char a[69], b[69];
  vo2.seekg(keyAt(from));
  vo2.read(a, sizeof a);
  vo2.seekg(keyAt(to));
  vo2.read(b, sizeof b);
  vo2.seekp(keyAt(to));
  vo2.write(a, sizeof a);
  // Both keys were read before the first write, so the old key of `to` is still at hand for the
  // exchange.
  if (swap) {
    vo2.seekp(keyAt(from));
    vo2.write(b, sizeof b);
  }
}

// At most ten steps, so a walk in a circle fails instead of hanging.
std::vector<std::string> BoundedWalk(BoxFiles& box,
                                     bool (*step)(BoxFiles&, CardRecord&, std::string&),
                                     std::string word) {
  std::vector<std::string> words;
  CardRecord card;
  // A result of ten words means that the walk was cut off. The boxes walked here hold at most five
  // cards, so a walk that ends by itself without repeating a card stays below that.
  for (int steps = 0; steps < 10; ++steps) {
    step(box, card, word);
    if (!store::StoreOK) break;
    words.push_back(word);
  }
  return words;
}

TEST_F(BoxTest, WalksEndOnACardListThatHoldsAWordTwice) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"Aepfel", Cp("Äpfel"), "apfel", "Birne", "Haus"});
  CloseBox(box_);
  // The key of item 1 is written over item 2, so "Aepfel" stands twice and the word with the
  // umlaut is gone from the list. Both walks must give the doubled word once and still reach the
  // cards beyond it.
  DamageCardList(dir_ / "TEST.VO2", 1, 2, false);
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_EQ(BoundedWalk(box_.files, NextCard, ""),
            (std::vector<std::string>{"Aepfel", "apfel", "Birne", "Haus"}));
  EXPECT_EQ(BoundedWalk(box_.files, PrevCard, "Haus"),
            (std::vector<std::string>{"Birne", "apfel", "Aepfel"}));
}

TEST_F(BoxTest, AWalkBackFromAnEmptyWordStandingTwiceEnds) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteCard(box_.files, Card(""), "", false);  // the placeholder of a box without cards
  WriteAll({"Apfel", "Haus"});
  CloseBox(box_);
  // Item 1 is the placeholder and item 2 is "Apfel", whose key becomes a second empty word. A step
  // back from the empty word then has an equal entry to meet but no smaller one, and must stop
  // there.
  DamageCardList(dir_ / "TEST.VO2", 1, 2, false);
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_TRUE(BoundedWalk(box_.files, PrevCard, "").empty());
}

TEST_F(BoxTest, WalksEndOnACardListWithKeysOutOfOrder) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"Aepfel", "apfel", "Birne", "Haus", "Zebra"});
  CloseBox(box_);
  DamageCardList(dir_ / "TEST.VO2", 3, 4, true);  // Birne and Haus change places
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  // Every walk ends, and a card comes at most once in the order it moves in.
  for (const auto& words :
       {BoundedWalk(box_.files, NextCard, ""), BoundedWalk(box_.files, PrevCard, "Zebra")}) {
    // Fewer than ten words shows that the walk ended by itself, and a set of the same size shows
    // that no word came twice. Which cards are passed over is left open.
    ASSERT_LT(words.size(), 10u);
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
  }
}

TEST_F(BoxTest, DeleteRemovesEveryChunkAndCountsEvenForAbsentWords) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteCard(box_.files, LongCard("Haus"), "Haus", true);
  WriteCard(box_.files, Card("Baum"), "Baum", true);
  ASSERT_EQ(box_.files.cardCount, 2);

  DeleteCardRecords(box_.files, "Haus", true);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(box_.files.cardCount, 1);
  std::vector<std::string> chunkKeys;
  std::int32_t ref = 0;
  std::string key;
  // Reads the raw chunk index rather than the cards, so a chunk left behind by the delete would
  // show even if no card led to it.
  store::ResetCursor(box_.files.chunks.Index);
  for (store::StepForward(box_.files.chunks.Index, ref, key); store::StoreOK;
       store::StepForward(box_.files.chunks.Index, ref, key)) {
    chunkKeys.push_back(key);
  }
  EXPECT_EQ(chunkKeys, std::vector<std::string>({"Baum  1"})) << "no chunk of Haus is left";
  EXPECT_EQ(box_.files.chunks.Data.FreeCount, 10) << "its ten chunk records are free";

  // The count goes from 1 to 0 while "Baum" is still stored: a counted delete takes one off
  // without regard to whether the word was there, and StoreOK stays true, so the caller gets no
  // sign of it.
  DeleteCardRecords(box_.files, "Nichts", true);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(box_.files.cardCount, 0) << "the count goes down although nothing was removed";
  Reopen();
  EXPECT_EQ(box_.files.cardCount, 1) << "the recount at open sets it right";
}

TEST_F(BoxTest, ReplaceCardKeepsTheCountAndReusesFreedRecords) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteCard(box_.files, LongCard("Haus"), "Haus", true);
  // Taken after the first write, so an equal number at the end shows that the new chunks went into
  // the records freed by the old ones instead of lengthening the file.
  const std::int32_t records = box_.files.chunks.Data.RecordCount;
  CardRecord changed = LongCard("Haus");
  changed.Hilfe5 = "neu";
  ReplaceCard(box_.files, changed, "Haus");
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(box_.files.cardCount, 1);
  EXPECT_EQ(box_.files.chunks.Data.RecordCount, records);
  CardRecord card;
  std::string word = "Haus";
  ReadCard(box_.files, card, word, true);
  EXPECT_EQ(card, changed);
}

TEST_F(BoxTest, MarksAndBothCountersThroughMarkUnmarkAndReopen) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"eins", "zwei", "drei"});
  EXPECT_TRUE(MarkCard(box_.files, "eins"));
  EXPECT_TRUE(MarkCard(box_.files, "zwei"));
  EXPECT_TRUE(MarkCard(box_.files, "zwei")) << "already marked";
  EXPECT_EQ(box_.files.markedCount, 2);

  // Set to false by hand, because with true a call that sets StoreOK on success would look the
  // same as one that leaves it alone.
  store::StoreOK = false;
  EXPECT_TRUE(MarkCard(box_.files, "drei")) << "the result tells whether the mark was set";
  EXPECT_FALSE(store::StoreOK) << "StoreOK is left as it was";
  UnmarkCard(box_.files, "drei");
  EXPECT_FALSE(store::StoreOK);
  EXPECT_FALSE(IsMarked(box_.files, "drei"));
  EXPECT_EQ(box_.files.markedCount, 2);

  Reopen();
  EXPECT_EQ(box_.files.markedCount, 2);
  EXPECT_EQ(box_.files.cardCount, 3);
  // The marks are checked on the cards as read this time: "*" for a marked word, a single space
  // for an unmarked one.
  CardRecord card;
  std::string word = "eins";
  ReadCard(box_.files, card, word, true);
  EXPECT_EQ(card.Markierung, "*");
  word = "drei";
  ReadCard(box_.files, card, word, true);
  EXPECT_EQ(card.Markierung, " ");

  UnmarkCard(box_.files, "eins");
  // The second call finds no mark and must not count down again: 2 goes to 1, not to 0.
  UnmarkCard(box_.files, "eins");
  EXPECT_EQ(box_.files.markedCount, 1);

  // The hook answers yes for less than 10 kilobytes, so the refusal also shows that MarkCard asks
  // for 10 or more.
  box_.hooks.checkDiskSpace = [](int kilobytes) { return kilobytes < 10; };
  EXPECT_FALSE(MarkCard(box_.files, "drei")) << "refused by the disk space check";
  EXPECT_EQ(box_.files.markedCount, 1);

  ClearMarks(box_.files);
  EXPECT_EQ(box_.files.markedCount, 0);
  EXPECT_FALSE(IsMarked(box_.files, "zwei"));
  Reopen();
  EXPECT_EQ(box_.files.markedCount, 0);
}

TEST_F(BoxTest, AMarkIndexThatDoesNotOpenKeepsItsMarksForTheNextRun) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"eins", "zwei", "drei"});
  MarkCard(box_.files, "eins");
  MarkCard(box_.files, "drei");
  CloseBox(box_);

  // The faulty file system wraps the real one and is put in after the box was filled and closed,
  // so the count of opens starts with the open under test.
  platform::FaultFileSystem files(platform::Fs());
  platform::SetFs(&files);
  // NAME.OPN (the lock), NAME.DAT, NAME.WLX, NAME.VO2, then NAME.TAG.
  files.FailNth(platform::FaultOp::kOpen, 5, platform::FaultKind::kError);
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  // Taken out again before files ends with the test body, since TearDown closes the box after
  // that.
  platform::SetFs(nullptr);
  EXPECT_EQ(box_.files.cardCount, 3);
  EXPECT_EQ(box_.files.markedCount, 0);
  EXPECT_FALSE(MarkCard(box_.files, "zwei")) << "no marks while the index is not open";

  Reopen();
  // Both old marks are back and "zwei" is unmarked: the run without the index neither cleared the
  // file nor left the refused mark in it.
  EXPECT_EQ(box_.files.markedCount, 2);
  EXPECT_TRUE(IsMarked(box_.files, "eins"));
  EXPECT_FALSE(IsMarked(box_.files, "zwei"));
}

TEST_F(BoxTest, CountersShowTheirNotices) {
  std::vector<std::string> notices;
  int ended = 0;
  box_.hooks.beginNotice = [&notices](const std::string& status, const std::string& notice) {
    notices.push_back(status + "|" + notice);
  };
  box_.hooks.endNotice = [&ended] { ++ended; };
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  // Marks are counted before cards, and each count begins one notice and ends it.
  EXPECT_EQ(notices, std::vector<std::string>({"Moment bitte...|Analysiere Markierungen...",
                                               "Moment bitte...|Analysiere Karteikarten..."}));
  EXPECT_EQ(ended, 2);
}

TEST_F(BoxTest, LayoutIsWrittenAtCloseAndRestoredAtOpen) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  box_.layout.labels[3] = "Verben";
  box_.text.fill('x');
  CloseBox(box_);
  // The values in memory are overwritten between close and open, so the label and the text seen
  // afterwards can come from the file alone.
  box_.layout = LayoutRecord{};
  box_.text.fill(' ');
  int restored = 0;
  box_.hooks.layoutRestored = [&restored] { ++restored; };
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(box_.layout.labels[3], "Verben");
  EXPECT_EQ(box_.text[659], 'x');
}

// A layout file that is no layout record (cut short, or a text longer than its field)
// is reported, and the box opens with the default layout, word list and grade table,
// which the close writes over it. A sound one is read without a word.
TEST_F(BoxTest, AGarbageLayoutFileIsReportedAndGivesTheDefaultLayout) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  box_.layout.labels[0] = "Nomen";
  box_.layout.articles[0] = "der";
  box_.layout.grades = {95, 85, 75, 65, 55, 40};
  box_.text.fill('t');
  CloseBox(box_);
  const std::string sound = DirectoryContents(dir_).at("TEST.INF");
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string longLabel = sound, longWord = sound;
  // A text is stored as a length byte and its room: 15 bytes for a label of 14 and 21 for a word
  // of 20. Byte 15 is thus the length of the second label, and 885 + 63 = 948 that of the fourth
  // listed word, where 21 is one more than fits.
  longLabel[15] = static_cast<char>(200);
  longWord[885 + 21 * 3] = 21;
  const Case cases[] = {
      {"empty", ""},
      {"cut short", sound.substr(0, 1000)},
      {"a label longer than 14", longLabel},
      {"a listed word longer than 20", longWord},
  };
  std::vector<std::string> degraded;
  box_.hooks.reportDegradedBox = [&degraded](const std::vector<std::string>& lines) {
    degraded = lines;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before OpenBox reads it.
    std::ofstream(dir_ / "TEST.INF", std::ios::binary) << c.bytes;
    degraded.clear();
    // Stands for what an earlier box would leave in memory: the open has to set the defaults
    // itself, or these values would still be there.
    box_.layout = LayoutRecord{};
    box_.layout.labels[0] = "vom vorigen";
    box_.text.fill('v');
    ASSERT_TRUE(OpenBox(box_, card_, request_));
    ASSERT_FALSE(degraded.empty());
    EXPECT_EQ(degraded[0], Cp("Die Layoutdatei TEST.INF ist beschädigt und wird nicht verwendet."));
    EXPECT_EQ(box_.layout.labels, LayoutRecord{}.labels);
    EXPECT_EQ(box_.layout.articles, ArticleList{});
    EXPECT_EQ(box_.layout.grades, kDefaultGradeTable);
    EXPECT_EQ(box_.text[0], ' ');
    CloseBox(box_);
    EXPECT_EQ(DirectoryContents(dir_).at("TEST.INF").size(), kLayoutRecordSize);
  }
  std::ofstream(dir_ / "TEST.INF", std::ios::binary) << sound;
  degraded.clear();
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_TRUE(degraded.empty());
  EXPECT_EQ(box_.layout.labels[0], "Nomen");
  EXPECT_EQ(box_.layout.articles[0], "der");
}

TEST_F(BoxTest, OpeningAnotherBoxClosesTheOpenOneUnderItsOwnName) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"eins"});
  box_.text.fill('a');
  // The name changes while TEST is still open, so the close inside OpenBox cannot go by box_.name.
  // The two fills tell the layouts apart: 'a' has to end up with TEST and 'b' with ANDERE.
  box_.name = "ANDERE";
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_EQ(box_.files.cardCount, 0);
  box_.text.fill('b');
  CloseBox(box_);
  EXPECT_EQ(fs::file_size(dir_ / "TEST.INF"), kLayoutRecordSize);
  box_.name = "TEST";
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_EQ(box_.files.cardCount, 1);
  EXPECT_EQ(box_.text[0], 'a');
}

TEST_F(BoxTest, ProfileCardIsShownWhenItExists) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"eins", "zwei"});
  request_.lastCardWord = "zwei";
  Reopen();
  EXPECT_EQ(card_.Vokabel, "zwei");
  // A remembered word that has no card is no error; the first card becomes current instead.
  request_.lastCardWord = "fehlt";
  Reopen();
  EXPECT_EQ(card_.Vokabel, "eins");
}

TEST_F(BoxTest, DamagedBoxIsReportedAndLeftUntouched) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"eins", "zwei"});
  CloseBox(box_);
  for (const char* missing : {"TEST.VO2", "TEST.WLX", "TEST.DAT"}) {
    SCOPED_TRACE(missing);
    // The file is moved aside within the same folder, so it is part of the contents compared and
    // can be put back for the next round.
    const fs::path moved = dir_ / "keep";
    fs::rename(dir_ / missing, moved);
    const auto before = DirectoryContents(dir_);
    reported_.clear();
    EXPECT_FALSE(OpenBox(box_, card_, request_));
    EXPECT_FALSE(box_.files.filesOpen);
    EXPECT_EQ(DirectoryContents(dir_), before);
    ASSERT_EQ(reported_.size(), 2u);
    EXPECT_NE(reported_[0].find(Cp("ist beschädigt (") + missing + " fehlt)"), std::string::npos)
        << reported_[0];
    EXPECT_NE(reported_[1].find("\"Kartfix\""), std::string::npos);
    CloseBox(box_);
    EXPECT_EQ(DirectoryContents(dir_), before) << "closing a box that is not open does nothing";
    fs::rename(moved, dir_ / missing);
  }
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_EQ(box_.files.cardCount, 2);
}

// Marks are not vital: a mark index the system will not open (here a folder of its
// name) leaves the box usable without marks, and the user is told.
TEST_F(BoxTest, AnUnusableMarkIndexLeavesTheBoxWithoutMarks) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"Apfel", "Haus"});
  CloseBox(box_);
  fs::remove(dir_ / "TEST.TAG");
  // A folder cannot be opened as a file for writing, so this brings the failure about whatever
  // rights the user has.
  fs::create_directory(dir_ / "TEST.TAG");
  std::vector<std::string> told;
  box_.hooks.reportDegradedBox = [&told](const std::vector<std::string>& lines) { told = lines; };
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(platform::cp437::ToUtf8(told[0]),
            "Die Markierungsdatei TEST.TAG kann nicht geöffnet oder angelegt werden.");
  EXPECT_FALSE(box_.files.marksOpen);
  EXPECT_EQ(box_.files.cardCount, 2);
  EXPECT_EQ(card_.Vokabel, "Apfel");
  EXPECT_FALSE(MarkCard(box_.files, "Apfel"));
  EXPECT_FALSE(IsMarked(box_.files, "Apfel"));
  EXPECT_EQ(box_.files.markedCount, 0);
  told.clear();
  // With no index open, clearing the marks is reported through the same hook instead of passing in
  // silence.
  ClearMarks(box_.files);
  EXPECT_FALSE(told.empty());
  // The box still takes cards while it has no marks; the walk after the reopen has to list this
  // one.
  WriteAll({"Zebra"});
  CloseBox(box_);
  EXPECT_TRUE(fs::is_directory(dir_ / "TEST.TAG"));
  box_.hooks.reportDegradedBox = nullptr;
  fs::remove(dir_ / "TEST.TAG");
  Reopen();
  EXPECT_EQ(WalkForward(), (std::vector<std::string>{"Apfel", "Haus", "Zebra"}));
  EXPECT_TRUE(box_.files.marksOpen);
}

// A box in a folder that does not exist cannot be made: the plain message, not the
// store's fatal report.
TEST_F(BoxTest, ABoxInAFolderThatIsNotThereIsReportedPlainly) {
  box_.name = "gibtsnicht/englisch";
  EXPECT_FALSE(OpenBox(box_, card_, request_));
  ASSERT_FALSE(reported_.empty());
  EXPECT_EQ(platform::cp437::ToUtf8(reported_[0]),
            "Die Kartei \"gibtsnicht/ENGLISCH\" kann nicht geöffnet oder angelegt werden.");
  EXPECT_FALSE(box_.files.filesOpen);
  // The open does not make the missing folder on its way to failing.
  EXPECT_FALSE(fs::exists(dir_ / "gibtsnicht"));
}

TEST_F(BoxTest, NextAndPreviousMarkedCardFromAnyCard) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"a", "b", "c", "d", "e"});
  // In key order the marks are b, d and dd, so "dd" lies behind the last marked card, where a step
  // forward from d and a search from the end both meet it.
  for (const char* word : {"b", "d", "dd"}) MarkCard(box_.files, word);  // "dd" has no card
  CardRecord card;
  std::string word = "a";
  ASSERT_TRUE(NextMarkedCard(box_.files, card, word));
  EXPECT_EQ(word, "b");
  EXPECT_EQ(card.Markierung, "*");
  word = "c";
  ASSERT_TRUE(NextMarkedCard(box_.files, card, word)) << "from an unmarked card";
  EXPECT_EQ(word, "d");
  EXPECT_FALSE(NextMarkedCard(box_.files, card, word)) << "the mark without a card is passed";
  EXPECT_EQ(word, "d");
  EXPECT_EQ(card.Uebersetzung1, "t-d") << "the card is read again";

  word = "e";
  ASSERT_TRUE(PrevMarkedCard(box_.files, card, word));
  EXPECT_EQ(word, "d");
  word = "c";
  ASSERT_TRUE(PrevMarkedCard(box_.files, card, word));
  EXPECT_EQ(word, "b");
  EXPECT_FALSE(PrevMarkedCard(box_.files, card, word));
  EXPECT_EQ(card.Vokabel, "b");

  word = "d";
  ASSERT_TRUE(MarkedCardAtOrAfter(box_.files, card, word)) << "the word itself when marked";
  EXPECT_EQ(word, "d");
  word = "c";
  ASSERT_TRUE(MarkedCardAtOrAfter(box_.files, card, word));
  EXPECT_EQ(word, "d");
  word = "a";
  ASSERT_TRUE(LastMarkedCard(box_.files, card, word)) << "the mark without a card is passed";
  EXPECT_EQ(word, "d");
}

TEST_F(BoxTest, NoMarkedCardNoStep) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"a"});
  CardRecord card;
  std::string word = "a";
  EXPECT_FALSE(NextMarkedCard(box_.files, card, word));
  EXPECT_FALSE(PrevMarkedCard(box_.files, card, word));
  // Both steps failed, yet the card was read: it was empty at the start and holds "a" now.
  EXPECT_EQ(card.Vokabel, "a");
}

TEST_F(BoxTest, BoxCopiedInLowerCaseIsFoundAndKeepsItsNames) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"eins", "zwei"});
  MarkCard(box_.files, "zwei");
  CloseBox(box_);
  for (const char* ext : {"DAT", "WLX", "VO2", "TAG", "INF"}) {
    fs::rename(dir_ / (std::string("TEST.") + ext), dir_ / (std::string("test.") + ext));
  }
  // The names end up in mixed spelling, Test.dat beside test.WLX, so no single spelling of the
  // base name would find them all; each file has to be matched on its own without regard to case.
  fs::rename(dir_ / "test.DAT", dir_ / "Test.dat");
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_EQ(box_.files.cardCount, 2);
  EXPECT_EQ(box_.files.markedCount, 1);
  CloseBox(box_);
  EXPECT_EQ(FileNames(dir_),
            std::set<std::string>({"Test.dat", "test.WLX", "test.VO2", "test.TAG", "test.INF"}));
}

TEST_F(BoxTest, BaseNameWithDirectoryKeepsTheDirectoryCase) {
  fs::create_directories(dir_ / "Vokabeln");
  box_.name = "Vokabeln\\englisch";
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  // The last part of the name goes to upper case, while the folder keeps its spelling, since on a
  // case-sensitive file system VOKABELN would be another folder. The backslash becomes a slash.
  EXPECT_EQ(box_.name, "Vokabeln/ENGLISCH");
  WriteAll({"one"});
  CloseBox(box_);
  EXPECT_EQ(FileNames(dir_ / "Vokabeln"),
            std::set<std::string>(
                {"ENGLISCH.DAT", "ENGLISCH.INF", "ENGLISCH.TAG", "ENGLISCH.VO2", "ENGLISCH.WLX"}));
}

// A checkpoint puts into the files what a close would: a box killed after one is byte
// for byte the box as closed, and checkpoints leave no trace in a closed box.
TEST_F(BoxTest, ABoxKilledAfterACheckpointIsTheBoxAsClosed) {
  const auto work = [this](bool checkpoints) {
    ASSERT_TRUE(OpenBox(box_, card_, request_));
    for (int n = 0; n < 120; ++n) {
      // 37 and 1000 have no common factor, so the 120 words differ. Round 0 writes, marks and
      // deletes "Wort0", which leaves freed records for the cards that follow; a later delete may
      // name a word that was not written.
      const std::string word = "Wort" + std::to_string(n * 37 % 1000);
      WriteCard(box_.files, LongCard(word), word, true);
      if (n % 5 == 0) MarkCard(box_.files, word);
      if (n % 3 == 0) DeleteCardRecords(box_.files, "Wort" + std::to_string(n * 11 % 1000), true);
      if (checkpoints) Checkpoint(box_.files);
    }
  };
  work(false);
  CloseBox(box_);
  auto closed = DirectoryContents(dir_);
  // The second round must start from an empty folder; otherwise its writes would meet the words
  // already stored.
  for (const auto& [name, bytes] : closed) fs::remove(dir_ / name);

  work(true);
  // Read while the box is open, right after the last checkpoint, so this is what the files would
  // hold if the program ended here.
  auto killed = DirectoryContents(dir_);
  CloseBox(box_);
  // This comparison has to come before the erase below, which takes the layout out of closed.
  EXPECT_EQ(DirectoryContents(dir_), closed);
  killed.erase("TEST.OPN");
  closed.erase("TEST.INF");  // the layout is written at the close only
  EXPECT_EQ(killed, closed);
}

TEST_F(BoxTest, TheOpenMarkerSaysWhetherACommandWasUnderway) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_TRUE(fs::exists(dir_ / "TEST.OPN"));
  EXPECT_FALSE(StoppedInCommand("TEST")) << "opened, nothing changed yet";
  WriteAll({"eins"});
  EXPECT_TRUE(StoppedInCommand("TEST")) << "a change since the last checkpoint";
  Checkpoint(box_.files);
  EXPECT_FALSE(StoppedInCommand("TEST"));
  MarkCard(box_.files, "eins");
  EXPECT_TRUE(StoppedInCommand("TEST")) << "marks are changes too";
  CloseBox(box_);
  EXPECT_FALSE(fs::exists(dir_ / "TEST.OPN"));
  EXPECT_FALSE(StoppedInCommand("TEST"));
}

// A long walk checkpoints after every kEvery cards once a second has passed, and when it
// ends however it ends.
TEST_F(BoxTest, AWalkCheckpointsOnItsWayAndAtItsEnd) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  platform::FakeClock clock;
  {
    // The inner block ends the life of this object before the last check, and its destructor makes
    // the closing checkpoint.
    WalkCheckpoints checkpoints(box_.files, clock);
    WriteAll({"eins"});
    for (int i = 0; i < WalkCheckpoints::kEvery; ++i) checkpoints.Step();
    EXPECT_TRUE(StoppedInCommand("TEST")) << "not yet a second";
    clock.Advance(WalkCheckpoints::kIntervalMs);
    // The time is looked at once in kEvery steps. The first round found that no time had passed
    // and began the count anew, so after the clock moves on it takes kEvery more steps, not one.
    for (int i = 0; i < WalkCheckpoints::kEvery - 1; ++i) checkpoints.Step();
    EXPECT_TRUE(StoppedInCommand("TEST")) << "not yet kEvery cards again";
    checkpoints.Step();
    EXPECT_FALSE(StoppedInCommand("TEST"));
    WriteAll({"zwei"});
    EXPECT_TRUE(StoppedInCommand("TEST"));
  }
  EXPECT_FALSE(StoppedInCommand("TEST")) << "the walk's end";
}

// ---- One box, one program ----

// A second open of a box, through the same name or another path to the same folder, finds
// it locked: nothing is opened and no file changes. The lock goes with the close.
TEST_F(BoxTest, ABoxOpenElsewhereIsRefusedWithItsHoldersNumberAndNothingWritten) {
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"eins"});
  Checkpoint(box_.files);
  // The link leads back to the folder it lies in, so ./again/TEST names the same files by another
  // path. It is made before the snapshot, which would otherwise differ from the later ones.
  fs::create_directory_symlink(".", "again");
  const auto before = DirectoryContents(dir_);
  for (const char* name : {"TEST", "test", "./again/TEST"}) {
    Box second;
    second.name = name;
    CardRecord current;
    const OpenResult result = OpenBox(second, current, request_);
    // Both boxes belong to this one process, so the lock has to refuse a second open from its own
    // process too, and the holder is the test's own number.
    EXPECT_EQ(result.outcome, OpenOutcome::kInUse) << name;
    EXPECT_EQ(result.holder, getpid()) << name;
    EXPECT_FALSE(second.files.filesOpen) << name;
    EXPECT_FALSE(second.lock.Held()) << name;
    EXPECT_EQ(DirectoryContents(dir_), before) << name;
  }
  EXPECT_EQ(emptyBoxRuns_, 1) << "only the first open asked for a first card";
  CloseBox(box_);
  EXPECT_FALSE(fs::exists(dir_ / "TEST.OPN"));
  Box second;
  second.name = "./again/TEST";
  CardRecord current;
  EXPECT_TRUE(OpenBox(second, current, request_));
  EXPECT_EQ(second.files.cardCount, 1);
  CloseBox(second);
}

// The system drops the lock of a program that is killed: its box opens again at once,
// and the marker it left tells that no command was under way.
TEST_F(BoxTest, TheLockOfAKilledProgramIsGoneAtOnce) {
  const int reported = testsupport::RunAndKill(
      [](int reportFd) {
        Box box;
        box.name = "TEST";
        CardRecord current;
        OpenRequest request;
        // A pending import keeps the child's open from asking for a first card, as the box it
        // makes has none.
        request.textImportPending = true;
        const int opened = OpenBox(box, current, request) ? 1 : 2;
        // The child reports 1 once the box is open and then sleeps with it, so it ends without a
        // close and the lock has to go with the process.
        if (::write(reportFd, &opened, sizeof opened) < 0) ::_exit(3);
        ::pause();
      },
      1, 0);
  ASSERT_EQ(reported, 1);
  EXPECT_TRUE(fs::exists(dir_ / "TEST.OPN"));
  EXPECT_FALSE(StoppedInCommand("TEST"));
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_EQ(emptyBoxRuns_, 1);
}

// A link planted under the name of the lock's file is replaced, never followed; a marker
// an earlier run left in the middle of a command keeps saying so while it is locked and
// after the lock is given up without a close.
TEST_F(BoxTest, TheLockReplacesALinkAndKeepsWhatAnEarlierRunLeft) {
  std::ofstream("outside") << "the user's own";
  fs::create_symlink("outside", "TEST.OPN");
  BoxLock lock;
  long holder = 0;
  ASSERT_EQ(LockBox("TEST", lock, holder), LockResult::kTaken);
  EXPECT_TRUE(lock.made);
  // symlink_status looks at the name itself; status would follow a link and find a regular file in
  // either case.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("TEST.OPN")));
  UnlockBox(lock, false);
  EXPECT_FALSE(fs::exists("TEST.OPN")) << "made for the lock, so gone with it";
  EXPECT_EQ(DirectoryContents(dir_).at("outside"), "the user's own");

  // The marker exists beforehand this time, so made is false and UnlockBox leaves the file and its
  // content in place.
  std::ofstream("TEST.OPN") << "1";
  ASSERT_EQ(LockBox("TEST", lock, holder), LockResult::kTaken);
  EXPECT_FALSE(lock.made);
  EXPECT_TRUE(StoppedInCommand("TEST"));
  UnlockBox(lock, false);
  EXPECT_TRUE(StoppedInCommand("TEST"));
}

TEST_F(BoxTest, StoreFailureReportsAndClosesTheBox) {
  std::vector<std::string> calls;
  box_.hooks.showStoreFailure = [&calls](const std::string& text) { calls.push_back(text); };
  box_.hooks.restoreScreen = [&calls] { calls.push_back("restore"); };
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  WriteAll({"eins"});
  StoreFailure(box_);
  // The order is part of the check: the message is shown first and the screen restored after it.
  EXPECT_EQ(calls,
            std::vector<std::string>({"Datenverwaltungs-Fehler. Programm angehalten!", "restore"}));
  EXPECT_FALSE(box_.files.filesOpen);
  ASSERT_TRUE(OpenBox(box_, card_, request_));
  EXPECT_EQ(box_.files.cardCount, 1) << "the box was closed in order";
}

TEST(BoxNames, TypedNamesBecomeBaseNames) {
  EXPECT_EQ(BoxBaseName("englisch"), "ENGLISCH");
  EXPECT_EQ(BoxBaseName(" Test "), "TEST");
  EXPECT_EQ(BoxBaseName("a\\b/Mixed"), "a/b/MIXED");
  EXPECT_EQ(RemoveExtension("test.wlx"), "test");
  // A dot starts an extension just in the last part of the path, and there the last dot counts:
  // "dir.x/test" stays whole and "a.b.c" loses ".c".
  EXPECT_EQ(RemoveExtension("dir.x/test"), "dir.x/test");
  EXPECT_EQ(RemoveExtension("dir.x\\test.dat"), "dir.x/test");
  EXPECT_EQ(RemoveExtension("a.b.c"), "a.b");
  // Names read from the disk: UTF-8 there, code page 437 in the program where it can be.
  EXPECT_EQ(BoxNameOfFile("\xc3\xbc" "ber.wlx"), "\x9a" "BER");
  EXPECT_EQ(BoxNameOfFile("boxen/K\xc3\xa4se.WLX"), "boxen/K\x8e" "SE");
  // 0x81 cannot begin a UTF-8 character, so the name is taken as code page 437 already. That byte
  // stays as it is on the disk while the plain letters go to upper case.
  EXPECT_EQ(BoxNameOfFile("\x81" "ber.WLX"), "\x81" "BER");  // as a DOS machine named it
  EXPECT_EQ(BoxNameOfFile("\xe2\x82\xac" "uro.wlx"), "\xe2\x82\xac" "URO");  // € has no code
}

}  // namespace
}  // namespace cardbox
