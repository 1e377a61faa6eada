// The walk in key order that keeps its index cursors against NextCard card after card: on
// seeded boxes with deleted cards, stray chunks, entries too long for a word and chunks of
// several cards that interleave in the chunk index, both give the same cards with the
// same texts in the same order.
#include "cardbox/cardwalk.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/chunks.h"
#include "store/indexfile.h"
#include "store/keyedtable.h"
#include "store/recordfile.h"
#include "support/box_layer.h"
#include "support/scratch_directory.h"
#include "support/seeded_cards.h"

namespace cardbox {
namespace {

// The words walked, each with its card.
using Walked = std::vector<std::pair<std::string, CardRecord>>;

Walked ByNextCard(BoxFiles& box) {
  Walked cards;
  CardRecord card;
  std::string word;
  while (NextCard(box, card, word)) cards.emplace_back(word, card);
  return cards;
}

Walked ByCardWalk(BoxFiles& box) {
  Walked cards;
  CardWalk walk(box);
  CardRecord card;
  std::string word;
  while (walk.Next(card, word)) cards.emplace_back(word, card);
  return cards;
}

class CardWalkTest : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::FreshBoxLayer();
    ASSERT_TRUE(CreateBoxFiles(box_, "WALK.DAT", "WALK.WLX"));
  }
  void TearDown() override { CloseBoxFiles(box_); }

  void ExpectTheWalkOfNextCard() {
    const Walked plain = ByNextCard(box_);
    const Walked walked = ByCardWalk(box_);
    ASSERT_EQ(walked.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(walked[i].first, plain[i].first) << i;
      EXPECT_EQ(walked[i].second, plain[i].second) << plain[i].first;
    }
  }

  testsupport::ScratchDirectory scratch_{"wl_walk"};
  BoxFiles box_;
};

TEST_F(CardWalkTest, GivesTheCardsOfNextCardOnASeededBoxWithDeletions) {
  const std::vector<std::string> kept =
      testsupport::SeedBoxWithDeletions(box_, testsupport::SeededCards(3000, 5));
  ASSERT_GT(box_.chunks.Data.FreeCount, 0);
  // Cards written after the deletions take the freed records.
  for (const CardRecord& card : testsupport::SeededCards(300, 6)) {
    WriteCard(box_, card, card.Vokabel, true);
  }
  ExpectTheWalkOfNextCard();
  EXPECT_GT(ByCardWalk(box_).size(), kept.size());
}

TEST_F(CardWalkTest, GivesTheCardsOfNextCardOnADamagedBox) {
  for (const CardRecord& card : testsupport::SeededCards(400, 9)) {
    WriteCard(box_, card, card.Vokabel, true);
  }
  // The chunks of these three cards alternate in the chunk index; each has three.
  for (const char* word : {"kiste", "KISTE", "Kiste"}) {
    CardRecord card;
    card.Vokabel = word;
    card.Beschreibung1 = std::string(60, 'b');
    card.Hilfe1 = std::string(60, 'h');
    card.Hilfe3 = std::string(58, 'i');
    card.Zusatz4 = word;
    ASSERT_TRUE(WriteCard(box_, card, word, true));
  }
  // An entry too long for a word, a card list entry without chunks, a second chunk
  // without its card and a card whose middle chunk is gone.
  std::string tooLong = "B" + std::string(64, 'x');
  store::InsertKey(box_.cards, 0, tooLong);
  std::string bare = "Ohnechunk";
  store::InsertKey(box_.cards, 0, bare);
  std::string strayKey = ChunkKey("Streuner", 2);
  const ChunkRecordBytes stray = EncodeChunkRecord(strayKey, "\x05Extra");
  store::AddByKey(box_.chunks, stray.data(), strayKey);
  std::string middle = ChunkKey("KISTE", 2);
  store::DeleteByKey(box_.chunks, middle);
  ExpectTheWalkOfNextCard();
}

TEST_F(CardWalkTest, AnEmptyBoxHasNoCard) {
  CardWalk walk(box_);
  CardRecord card;
  std::string word;
  EXPECT_FALSE(walk.Next(card, word));
  EXPECT_FALSE(walk.Next(card, word));
}

}  // namespace
}  // namespace cardbox
