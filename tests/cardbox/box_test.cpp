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
#include "store/indexfile.h"
#include "store/recordfile.h"
#include "support/directory_files.h"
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
  SlotTexts slots = CardToSlots(card);
  for (int slot = 2; slot <= 23; ++slot) {
    slots[slot - 1] = std::string(SlotWidth(slot), static_cast<char>('A' + slot));
  }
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
    Hooks() = BoxHooks{};
    Hooks().runEmptyBoxProcedure = [this] { ++emptyBoxRuns_; };
    Hooks().reportDamagedBox = [this](const std::vector<std::string>& lines) { reported_ = lines; };
    WorkFileName = "TEST";
    LastCardWord.clear();
    TextImportPending = false;
    BoxLayout = LayoutRecord{};
    BoxText.fill(' ');
    CurrentBox = BoxFiles{};
  }

  void TearDown() override { CloseBox(); }

  void Reopen() {
    CloseBox();
    ASSERT_TRUE(OpenBox());
  }

  void WriteAll(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
      WriteCard(Card(word, "t-" + word), word, true);
      ASSERT_TRUE(store::StoreOK) << word;
    }
  }

  std::vector<std::string> WalkForward() {
    std::vector<std::string> words;
    CardRecord card;
    std::string word;
    for (;;) {
      NextCard(card, word);
      if (!store::StoreOK) break;
      EXPECT_EQ(card.Vokabel, word);
      words.push_back(word);
    }
    return words;
  }

  testsupport::ScratchDirectory scratch_{"wl_box"};
  const fs::path& dir_ = scratch_.Path();
  int emptyBoxRuns_ = 0;
  std::vector<std::string> reported_;
};

TEST_F(BoxTest, NewBoxIsCreatedEmptyInUpperCaseAndAsksForItsFirstCard) {
  std::string title;
  Hooks().showEmptyBoxTitle = [&title](const std::string& text) { title = text; };
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(emptyBoxRuns_, 1);
  EXPECT_EQ(title, "Wortlux 2.01");
  EXPECT_EQ(CardCount(), 0);
  CloseBox();
  EXPECT_EQ(FileNames(dir_),
            std::set<std::string>({"TEST.DAT", "TEST.INF", "TEST.TAG", "TEST.VO2", "TEST.WLX"}));
  EXPECT_EQ(fs::file_size(dir_ / "TEST.INF"), kLayoutRecordSize);

  TextImportPending = true;
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(emptyBoxRuns_, 1) << "a pending import fills the box instead";
}

TEST_F(BoxTest, WordOnlyCardIsOneChunkRecordOnDisk) {
  ASSERT_TRUE(OpenBox());
  WriteCard(Card("Haus"), "Haus", true);
  CloseBox();
  const std::string data = DirectoryContents(dir_)["TEST.DAT"];
  ASSERT_EQ(data.size(), 400u) << "the header and one chunk";
  EXPECT_EQ(data.substr(0, 14), std::string("\xFF\xFF\xFF\xFF\0\0\0\0\0\0\0\0\xC8\0", 14));
  const std::string chunk = data.substr(200);
  EXPECT_EQ(chunk.substr(0, 8), "\x07Haus  1");
  EXPECT_EQ(chunk.substr(72, 11), std::string("\x0A\x05Haus \x01 \x01 ", 11));
}

TEST_F(BoxTest, CardsReadBackWholeAfterReopen) {
  ASSERT_TRUE(OpenBox());
  const CardRecord longCard = LongCard("Haus");
  WriteCard(longCard, "Haus", true);
  ASSERT_TRUE(store::StoreOK);
  WriteCard(Card("Baum", "tree"), "Baum", true);
  EXPECT_EQ(CardCount(), 2);

  WriteCard(Card("Haus", "other"), "Haus", true);
  EXPECT_FALSE(store::StoreOK) << "a word is stored once";
  EXPECT_EQ(CardCount(), 2);

  Reopen();
  EXPECT_EQ(CardCount(), 2);
  EXPECT_EQ(CurrentCard.Vokabel, "Baum") << "the first card is current";
  CardRecord card;
  std::string word = "Haus";
  ReadCard(card, word, true);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(card, longCard);

  word = "Hau";
  ReadCard(card, word, false);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(word, "Haus");
  word = "Hau";
  ReadCard(card, word, true);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_EQ(card, CardRecord{}) << "a failed read leaves a cleared card";
}

TEST_F(BoxTest, PlaceholderUnderTheEmptyWordStandsBeforeEveryCard) {
  ASSERT_TRUE(OpenBox());
  WriteCard(Card("", "Platzhalter"), "", false);
  ASSERT_TRUE(store::StoreOK);
  WriteAll({"eins"});
  CardRecord card;
  std::string word;
  ReadCard(card, word, true);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(card.Uebersetzung1, "Platzhalter");
  EXPECT_EQ(WalkForward(), std::vector<std::string>({"eins"}));
  DeleteCardRecords("", false);
  word.clear();
  ReadCard(card, word, true);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_EQ(CardCount(), 1);
  EXPECT_EQ(CurrentBox.chunks.Data.FreeCount, 1) << "the placeholder's chunk is free again";
}

TEST_F(BoxTest, CardsWhoseChunksInterleaveInTheIndexReadBackWhole) {
  // The chunk keys of Haus, haus and HAUS sort by their first seven letters first, so the
  // chunks of the three cards alternate in the chunk index.
  ASSERT_TRUE(OpenBox());
  std::vector<CardRecord> cards;
  for (const char* word : {"haus", "HAUS", "Haus"}) {
    cards.push_back(LongCard(word));
    cards.back().Hilfe1 = word;
    WriteCard(cards.back(), word, true);
  }
  Reopen();
  for (const CardRecord& want : cards) {
    CardRecord card;
    std::string word = want.Vokabel;
    ReadCard(card, word, true);
    ASSERT_TRUE(store::StoreOK) << word;
    EXPECT_EQ(card, want) << word;
  }
}

TEST_F(BoxTest, WordsLongerThanTheKeysHoldAreRefused) {
  ASSERT_TRUE(OpenBox());
  const std::string word60(60, 'w');
  WriteCard(Card(word60), word60, true);
  EXPECT_TRUE(store::StoreOK);
  const std::string word61(61, 'w');
  WriteCard(Card(word61), word61, true);
  EXPECT_FALSE(store::StoreOK);
  Reopen();
  EXPECT_EQ(CardCount(), 1);
  EXPECT_EQ(CurrentCard.Vokabel, word60);
}

TEST_F(BoxTest, NextAndPrevWalkInKeyOrderAndStopAtBothEnds) {
  ASSERT_TRUE(OpenBox());
  std::vector<std::string> words = {"Birne", "apfel", Cp("Äpfel"), "Apfel",   "Aepfel",
                                    "Zebra", "Haus",  "haus",      "Hausboot"};
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) words.push_back("Wort" + std::to_string(random()));
  std::shuffle(words.begin(), words.end(), random);
  WriteAll(words);
  WriteCard(LongCard("Mitte"), "Mitte", true);
  words.push_back("Mitte");

  std::vector<std::string> sorted = words;
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return EncodeSortKey(a) < EncodeSortKey(b);
  });
  EXPECT_EQ(WalkForward(), sorted);

  CardRecord card;
  std::string word = sorted.back();
  NextCard(card, word);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_EQ(word, sorted.back());
  EXPECT_EQ(card.Vokabel, sorted.back()) << "the last card stays current";

  std::vector<std::string> backwards;
  word = sorted.back();
  for (;;) {
    PrevCard(card, word);
    if (!store::StoreOK) break;
    backwards.push_back(word);
  }
  std::vector<std::string> expected(sorted.rbegin() + 1, sorted.rend());
  EXPECT_EQ(backwards, expected);
  EXPECT_EQ(word, sorted.front());

  // A word that was deleted still leads to its neighbour.
  const std::string gone = sorted[5];
  DeleteCardRecords(gone, true);
  word = gone;
  NextCard(card, word);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(word, sorted[6]);
}

TEST_F(BoxTest, WalksPassOverWordsTooLongForTheirKey) {
  ASSERT_TRUE(OpenBox());
  WriteAll({"Anfang", "Ende"});
  // Such entries come from boxes whose words were longer than the card form allows.
  std::string tooLong = "B" + std::string(64, 'x');
  store::InsertKey(CurrentBox.cards, 0, tooLong);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(WalkForward(), std::vector<std::string>({"Anfang", "Ende"}));
  CardRecord card;
  std::string word = "Ende";
  PrevCard(card, word);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(word, "Anfang");
}

// Damage as an interrupted run may leave it in the only card list page (page 1 starts at
// 1545, its items are 77 bytes apart, the key 8 bytes into an item): the key of item
// `to` becomes the key of item `from`, or the two keys change places.
void DamageCardList(const fs::path& vo2Path, int from, int to, bool swap) {
  std::fstream vo2(vo2Path, std::ios::in | std::ios::out | std::ios::binary);
  const auto keyAt = [](int item) { return 1545 + 5 + (item - 1) * 77 + 8; };
  char a[69], b[69];
  vo2.seekg(keyAt(from));
  vo2.read(a, sizeof a);
  vo2.seekg(keyAt(to));
  vo2.read(b, sizeof b);
  vo2.seekp(keyAt(to));
  vo2.write(a, sizeof a);
  if (swap) {
    vo2.seekp(keyAt(from));
    vo2.write(b, sizeof b);
  }
}

// At most ten steps, so a walk in a circle fails instead of hanging.
std::vector<std::string> BoundedWalk(void (*step)(CardRecord&, std::string&), std::string word) {
  std::vector<std::string> words;
  CardRecord card;
  for (int steps = 0; steps < 10; ++steps) {
    step(card, word);
    if (!store::StoreOK) break;
    words.push_back(word);
  }
  return words;
}

TEST_F(BoxTest, WalksEndOnACardListThatHoldsAWordTwice) {
  ASSERT_TRUE(OpenBox());
  WriteAll({"Aepfel", Cp("Äpfel"), "apfel", "Birne", "Haus"});
  CloseBox();
  DamageCardList(dir_ / "TEST.VO2", 1, 2, false);
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(BoundedWalk(NextCard, ""),
            (std::vector<std::string>{"Aepfel", "apfel", "Birne", "Haus"}));
  EXPECT_EQ(BoundedWalk(PrevCard, "Haus"), (std::vector<std::string>{"Birne", "apfel", "Aepfel"}));
}

TEST_F(BoxTest, AWalkBackFromAnEmptyWordStandingTwiceEnds) {
  ASSERT_TRUE(OpenBox());
  WriteCard(Card(""), "", false);  // the placeholder of a box without cards
  WriteAll({"Apfel", "Haus"});
  CloseBox();
  DamageCardList(dir_ / "TEST.VO2", 1, 2, false);
  ASSERT_TRUE(OpenBox());
  EXPECT_TRUE(BoundedWalk(PrevCard, "").empty());
}

TEST_F(BoxTest, WalksEndOnACardListWithKeysOutOfOrder) {
  ASSERT_TRUE(OpenBox());
  WriteAll({"Aepfel", "apfel", "Birne", "Haus", "Zebra"});
  CloseBox();
  DamageCardList(dir_ / "TEST.VO2", 3, 4, true);  // Birne and Haus change places
  ASSERT_TRUE(OpenBox());
  // Every walk ends, and a card comes at most once in the order it moves in.
  for (const auto& words : {BoundedWalk(NextCard, ""), BoundedWalk(PrevCard, "Zebra")}) {
    ASSERT_LT(words.size(), 10u);
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
  }
}

TEST_F(BoxTest, DeleteRemovesEveryChunkAndCountsEvenForAbsentWords) {
  ASSERT_TRUE(OpenBox());
  WriteCard(LongCard("Haus"), "Haus", true);
  WriteCard(Card("Baum"), "Baum", true);
  ASSERT_EQ(CardCount(), 2);

  DeleteCardRecords("Haus", true);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(CardCount(), 1);
  std::vector<std::string> chunkKeys;
  std::int32_t ref = 0;
  std::string key;
  store::ResetCursor(CurrentBox.chunks.Index);
  for (store::StepForward(CurrentBox.chunks.Index, ref, key); store::StoreOK;
       store::StepForward(CurrentBox.chunks.Index, ref, key)) {
    chunkKeys.push_back(key);
  }
  EXPECT_EQ(chunkKeys, std::vector<std::string>({"Baum  1"})) << "no chunk of Haus is left";
  EXPECT_EQ(CurrentBox.chunks.Data.FreeCount, 10) << "its ten chunk records are free";

  DeleteCardRecords("Nichts", true);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(CardCount(), 0) << "the count goes down although nothing was removed";
  Reopen();
  EXPECT_EQ(CardCount(), 1) << "the recount at open sets it right";
}

TEST_F(BoxTest, ReplaceCardKeepsTheCountAndReusesFreedRecords) {
  ASSERT_TRUE(OpenBox());
  WriteCard(LongCard("Haus"), "Haus", true);
  const std::int32_t records = CurrentBox.chunks.Data.RecordCount;
  CardRecord changed = LongCard("Haus");
  changed.Hilfe5 = "neu";
  ReplaceCard(changed, "Haus");
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(CardCount(), 1);
  EXPECT_EQ(CurrentBox.chunks.Data.RecordCount, records);
  CardRecord card;
  std::string word = "Haus";
  ReadCard(card, word, true);
  EXPECT_EQ(card, changed);
}

TEST_F(BoxTest, MarksAndBothCountersThroughMarkUnmarkAndReopen) {
  ASSERT_TRUE(OpenBox());
  WriteAll({"eins", "zwei", "drei"});
  EXPECT_TRUE(MarkCard("eins"));
  EXPECT_TRUE(MarkCard("zwei"));
  EXPECT_TRUE(MarkCard("zwei")) << "already marked";
  EXPECT_EQ(MarkedCount(), 2);

  store::StoreOK = false;
  EXPECT_TRUE(MarkCard("drei")) << "the result tells whether the mark was set";
  EXPECT_FALSE(store::StoreOK) << "StoreOK is left as it was";
  UnmarkCard("drei");
  EXPECT_FALSE(store::StoreOK);
  EXPECT_FALSE(IsMarked("drei"));
  EXPECT_EQ(MarkedCount(), 2);

  Reopen();
  EXPECT_EQ(MarkedCount(), 2);
  EXPECT_EQ(CardCount(), 3);
  CardRecord card;
  std::string word = "eins";
  ReadCard(card, word, true);
  EXPECT_EQ(card.Markierung, "*");
  word = "drei";
  ReadCard(card, word, true);
  EXPECT_EQ(card.Markierung, " ");

  UnmarkCard("eins");
  UnmarkCard("eins");
  EXPECT_EQ(MarkedCount(), 1);

  Hooks().checkDiskSpace = [](int kilobytes) { return kilobytes < 10; };
  EXPECT_FALSE(MarkCard("drei")) << "refused by the disk space check";
  EXPECT_EQ(MarkedCount(), 1);

  ClearMarks();
  EXPECT_EQ(MarkedCount(), 0);
  EXPECT_FALSE(IsMarked("zwei"));
  Reopen();
  EXPECT_EQ(MarkedCount(), 0);
}

TEST_F(BoxTest, CountersShowTheirNotices) {
  std::vector<std::string> notices;
  int ended = 0;
  Hooks().beginNotice = [&notices](const std::string& status, const std::string& notice) {
    notices.push_back(status + "|" + notice);
  };
  Hooks().endNotice = [&ended] { ++ended; };
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(notices, std::vector<std::string>({"Moment bitte...|Analysiere Markierungen...",
                                               "Moment bitte...|Analysiere Karteikarten..."}));
  EXPECT_EQ(ended, 2);
}

TEST_F(BoxTest, LayoutIsWrittenAtCloseAndRestoredAtOpen) {
  ASSERT_TRUE(OpenBox());
  BoxLayout.labels[3] = "Verben";
  BoxText.fill('x');
  CloseBox();
  BoxLayout = LayoutRecord{};
  BoxText.fill(' ');
  int restored = 0;
  Hooks().layoutRestored = [&restored] { ++restored; };
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(BoxLayout.labels[3], "Verben");
  EXPECT_EQ(BoxText[659], 'x');
}

TEST_F(BoxTest, OpeningAnotherBoxClosesTheOpenOneUnderItsOwnName) {
  ASSERT_TRUE(OpenBox());
  WriteAll({"eins"});
  BoxText.fill('a');
  WorkFileName = "ANDERE";
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(CardCount(), 0);
  BoxText.fill('b');
  CloseBox();
  EXPECT_EQ(fs::file_size(dir_ / "TEST.INF"), kLayoutRecordSize);
  WorkFileName = "TEST";
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(CardCount(), 1);
  EXPECT_EQ(BoxText[0], 'a');
}

TEST_F(BoxTest, ProfileCardIsShownWhenItExists) {
  ASSERT_TRUE(OpenBox());
  WriteAll({"eins", "zwei"});
  LastCardWord = "zwei";
  Reopen();
  EXPECT_EQ(CurrentCard.Vokabel, "zwei");
  LastCardWord = "fehlt";
  Reopen();
  EXPECT_EQ(CurrentCard.Vokabel, "eins");
}

TEST_F(BoxTest, DamagedBoxIsReportedAndLeftUntouched) {
  ASSERT_TRUE(OpenBox());
  WriteAll({"eins", "zwei"});
  CloseBox();
  for (const char* missing : {"TEST.VO2", "TEST.WLX"}) {
    SCOPED_TRACE(missing);
    const fs::path moved = dir_ / "keep";
    fs::rename(dir_ / missing, moved);
    const auto before = DirectoryContents(dir_);
    reported_.clear();
    EXPECT_FALSE(OpenBox());
    EXPECT_FALSE(CurrentBox.filesOpen);
    EXPECT_EQ(DirectoryContents(dir_), before);
    ASSERT_EQ(reported_.size(), 2u);
    EXPECT_NE(reported_[0].find(Cp("ist beschädigt (") + missing + " fehlt)"), std::string::npos)
        << reported_[0];
    EXPECT_NE(reported_[1].find("\"Kartfix\""), std::string::npos);
    CloseBox();
    EXPECT_EQ(DirectoryContents(dir_), before) << "closing a box that is not open does nothing";
    fs::rename(moved, dir_ / missing);
  }
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(CardCount(), 2);
}

TEST_F(BoxTest, BoxCopiedInLowerCaseIsFoundAndKeepsItsNames) {
  ASSERT_TRUE(OpenBox());
  WriteAll({"eins", "zwei"});
  MarkCard("zwei");
  CloseBox();
  for (const char* ext : {"DAT", "WLX", "VO2", "TAG", "INF"}) {
    fs::rename(dir_ / (std::string("TEST.") + ext), dir_ / (std::string("test.") + ext));
  }
  fs::rename(dir_ / "test.DAT", dir_ / "Test.dat");
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(CardCount(), 2);
  EXPECT_EQ(MarkedCount(), 1);
  CloseBox();
  EXPECT_EQ(FileNames(dir_),
            std::set<std::string>({"Test.dat", "test.WLX", "test.VO2", "test.TAG", "test.INF"}));
}

TEST_F(BoxTest, BaseNameWithDirectoryKeepsTheDirectoryCase) {
  fs::create_directories(dir_ / "Vokabeln");
  WorkFileName = "Vokabeln\\englisch";
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(WorkFileName, "Vokabeln/ENGLISCH");
  WriteAll({"one"});
  CloseBox();
  EXPECT_EQ(FileNames(dir_ / "Vokabeln"),
            std::set<std::string>(
                {"ENGLISCH.DAT", "ENGLISCH.INF", "ENGLISCH.TAG", "ENGLISCH.VO2", "ENGLISCH.WLX"}));
}

TEST_F(BoxTest, StoreFailureReportsAndClosesTheBox) {
  std::vector<std::string> calls;
  Hooks().showStoreFailure = [&calls](const std::string& text) { calls.push_back(text); };
  Hooks().restoreScreen = [&calls] { calls.push_back("restore"); };
  ASSERT_TRUE(OpenBox());
  WriteAll({"eins"});
  StoreFailure();
  EXPECT_EQ(calls,
            std::vector<std::string>({"Datenverwaltungs-Fehler. Programm angehalten!", "restore"}));
  EXPECT_FALSE(CurrentBox.filesOpen);
  ASSERT_TRUE(OpenBox());
  EXPECT_EQ(CardCount(), 1) << "the box was closed in order";
}

TEST(BoxNames, TypedNamesBecomeBaseNames) {
  EXPECT_EQ(BoxBaseName("englisch"), "ENGLISCH");
  EXPECT_EQ(BoxBaseName(" Test "), "TEST");
  EXPECT_EQ(BoxBaseName("a\\b/Mixed"), "a/b/MIXED");
  EXPECT_EQ(RemoveExtension("test.wlx"), "test");
  EXPECT_EQ(RemoveExtension("dir.x/test"), "dir.x/test");
  EXPECT_EQ(RemoveExtension("dir.x\\test.dat"), "dir.x/test");
  EXPECT_EQ(RemoveExtension("a.b.c"), "a.b");
}

}  // namespace
}  // namespace cardbox
