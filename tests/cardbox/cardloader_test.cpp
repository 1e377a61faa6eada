// The bulk load of a box without cards against WriteCard of each card in turn: two boxes
// that held cards and lost them all again (free records in the data file, free pages in
// the indexes) take the same seeded cards, one each way; the data files come out byte
// for byte the same, every index holds the same keys with the same references, and the
// built trees pass the store's integrity check, as Kartfix checks its rebuilt indexes.
#include "cardbox/cardloader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/chunks.h"
#include "store/indexfile.h"
#include "store/recordfile.h"
#include "support/box_layer.h"
#include "support/directory_files.h"
#include "support/scratch_directory.h"
#include "support/seeded_cards.h"

namespace cardbox {
namespace {

using KeyList = std::vector<std::pair<std::string, std::int32_t>>;

KeyList KeysOf(store::IndexFile& index) {
  KeyList keys;
  store::ResetCursor(index);
  std::int32_t ref = 0;
  std::string key;
  for (store::StepForward(index, ref, key); store::StoreOK; store::StepForward(index, ref, key)) {
    keys.emplace_back(key, ref);
  }
  return keys;
}

void ExpectSoundTree(store::IndexFile& index, std::size_t items) {
  const store::IndexCheck check = store::CheckIndexFile(index);
  EXPECT_EQ(check.Errors, 0) << (check.Messages.empty() ? "" : check.Messages.front());
  EXPECT_EQ(check.Items, static_cast<std::int64_t>(items));
}

class CardLoaderTest : public testing::Test {
 protected:
  void SetUp() override { testsupport::FreshBoxLayer(); }

  void TearDown() override {
    CloseBoxFiles(plain_);
    CloseBoxFiles(bulk_);
  }

  // The box base, made and then emptied of the seeded cards again.
  static void MakeEmptiedBox(BoxFiles& box, const std::string& base) {
    ASSERT_TRUE(CreateBoxFiles(box, base + ".DAT", base + ".WLX"));
    for (const std::string& word :
         testsupport::SeedBoxWithDeletions(box, testsupport::SeededCards(900, 7))) {
      DeleteCardRecords(box, word, true);
    }
    ASSERT_TRUE(HoldsNoCards(box));
    ASSERT_GT(box.chunks.Data.FreeCount, 0);
    ASSERT_GT(box.cards.File.FreeCount, 0);
  }

  static void Reopen(BoxFiles& box, const std::string& base) {
    CloseBoxFiles(box);
    ASSERT_TRUE(OpenBoxFiles(box, base + ".DAT", base + ".WLX"));
  }

  testsupport::ScratchDirectory scratch_{"wl_loader"};
  BoxFiles plain_;
  BoxFiles bulk_;
};

TEST_F(CardLoaderTest, GivesTheBoxThatWritingEachCardGives) {
  MakeEmptiedBox(plain_, "PLAIN");
  MakeEmptiedBox(bulk_, "BULK");
  const std::vector<CardRecord> cards = testsupport::SeededCards(4000, 11);
  std::vector<bool> written;
  std::vector<bool> loaded;
  for (const CardRecord& card : cards)
    written.push_back(WriteCard(plain_, card, card.Vokabel, true));
  {
    CardLoader loader(bulk_);
    for (const CardRecord& card : cards) loaded.push_back(loader.Add(card, card.Vokabel));
  }
  EXPECT_EQ(loaded, written);
  EXPECT_EQ(bulk_.cardCount, plain_.cardCount);
  ASSERT_GT(plain_.cardCount, 3000) << "the seed gives few refused words";
  ASSERT_LT(plain_.cardCount, 4000) << "the seed gives refused words";

  Reopen(plain_, "PLAIN");
  Reopen(bulk_, "BULK");
  EXPECT_EQ(testsupport::ReadFileBytes("BULK.DAT"), testsupport::ReadFileBytes("PLAIN.DAT"));
  const KeyList cardKeys = KeysOf(plain_.cards);
  const KeyList chunkKeys = KeysOf(plain_.chunks.Index);
  EXPECT_EQ(KeysOf(bulk_.cards), cardKeys);
  EXPECT_EQ(KeysOf(bulk_.chunks.Index), chunkKeys);
  ExpectSoundTree(bulk_.cards, cardKeys.size());
  ExpectSoundTree(bulk_.chunks.Index, chunkKeys.size());
  EXPECT_GT(chunkKeys.size(), cardKeys.size()) << "some cards have several chunks";
  for (std::size_t i = 0; i < cards.size(); i += 37) {
    if (!written[i]) continue;
    CardRecord fromPlain;
    CardRecord fromBulk;
    std::string word = cards[i].Vokabel;
    ASSERT_TRUE(ReadCard(plain_, fromPlain, word, true)) << word;
    ASSERT_TRUE(ReadCard(bulk_, fromBulk, word, true)) << word;
    EXPECT_EQ(fromBulk, fromPlain) << word;
  }
}

TEST_F(CardLoaderTest, TheBuiltBoxTakesNewAndDeletedCardsLikeAnyOther) {
  MakeEmptiedBox(bulk_, "BULK");
  const std::vector<CardRecord> cards = testsupport::SeededCards(3000, 13);
  {
    CardLoader loader(bulk_);
    for (std::size_t i = 0; i < cards.size(); i += 2) loader.Add(cards[i], cards[i].Vokabel);
  }
  // The odd cards fall between the loaded ones, into full pages that must split.
  for (std::size_t i = 1; i < cards.size(); i += 2)
    WriteCard(bulk_, cards[i], cards[i].Vokabel, true);
  std::set<std::string> deleted;
  for (std::size_t i = 0; i < cards.size(); i += 3) {
    DeleteCardRecords(bulk_, cards[i].Vokabel, true);
    deleted.insert(cards[i].Vokabel);
  }
  Reopen(bulk_, "BULK");
  ExpectSoundTree(bulk_.cards, KeysOf(bulk_.cards).size());
  ExpectSoundTree(bulk_.chunks.Index, KeysOf(bulk_.chunks.Index).size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    CardRecord card;
    std::string word = cards[i].Vokabel;
    if (word.size() > static_cast<std::size_t>(kMaxWordLength)) continue;
    EXPECT_EQ(ReadCard(bulk_, card, word, true), deleted.count(word) == 0) << word;
  }
}

// A store failure closes the box on its way out of the program; the cards loaded until
// then are in its indexes.
TEST_F(CardLoaderTest, ABoxClosedWhileLoadingKeepsTheCardsLoadedSoFar) {
  ASSERT_TRUE(CreateBoxFiles(bulk_, "BULK.DAT", "BULK.WLX"));
  const std::vector<CardRecord> cards = testsupport::SeededCards(500, 17);
  CardLoader loader(bulk_);
  int added = 0;
  for (const CardRecord& card : cards) added += loader.Add(card, card.Vokabel) ? 1 : 0;
  CloseBoxFiles(bulk_);
  ASSERT_TRUE(OpenBoxFiles(bulk_, "BULK.DAT", "BULK.WLX"));
  EXPECT_EQ(static_cast<int>(KeysOf(bulk_.cards).size()), added);
  ExpectSoundTree(bulk_.cards, static_cast<std::size_t>(added));
  ExpectSoundTree(bulk_.chunks.Index, KeysOf(bulk_.chunks.Index).size());
}

// The room kept for a file's lines is a hint: where the system will not give that much
// at once, the cards load all the same.
TEST_F(CardLoaderTest, RoomTheSystemRefusesIsNoFault) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer ends the program on an allocation it cannot make";
#endif
#endif
  ASSERT_TRUE(CreateBoxFiles(bulk_, "BULK.DAT", "BULK.WLX"));
  const std::vector<CardRecord> cards = testsupport::SeededCards(50, 5);
  int added = 0;
  {
    CardLoader loader(bulk_);
    loader.ExpectCards(std::size_t{1} << 44);
    for (const CardRecord& card : cards) added += loader.Add(card, card.Vokabel) ? 1 : 0;
  }
  EXPECT_GT(added, 40);
  EXPECT_EQ(static_cast<int>(KeysOf(bulk_.cards).size()), added);
}

TEST_F(CardLoaderTest, OnlyABoxWithoutAnyCardIsLoaded) {
  ASSERT_TRUE(CreateBoxFiles(bulk_, "BULK.DAT", "BULK.WLX"));
  EXPECT_TRUE(HoldsNoCards(bulk_));
  ASSERT_TRUE(WriteCard(bulk_, testsupport::SeededCards(1, 3).front(), "Haus", true));
  EXPECT_FALSE(HoldsNoCards(bulk_));
  DeleteCardRecords(bulk_, "Haus", true);
  EXPECT_TRUE(HoldsNoCards(bulk_));
  // A chunk without its card list entry, as a crash can leave one, is a card all the same.
  std::string chunkKey = ChunkKey("Haus", 1);
  const ChunkRecordBytes record = EncodeChunkRecord(chunkKey, "");
  store::AddByKey(bulk_.chunks, record.data(), chunkKey);
  EXPECT_FALSE(HoldsNoCards(bulk_));
  CloseBoxFiles(bulk_);
  EXPECT_FALSE(HoldsNoCards(bulk_)) << "a closed box is never loaded";
}

}  // namespace
}  // namespace cardbox
