// The scan of the data file and the finder built on it must see exactly what a walk
// through the indexes sees.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "cardbox/cardscan.h"
#include "cardbox/chunks.h"
#include "platform/cp437.h"
#include "search/criteria.h"
#include "search/marks.h"
#include "search/search_fixture.h"

namespace search {
namespace {

using cardbox::CardRecord;
using cardbox::ScanCards;
using cardbox::ScanResult;
using cardbox::ScanSink;
using cardbox::SlotViews;
using Words = std::vector<std::string>;
using SlotStrings = std::vector<std::string>;

class ScanTest : public SearchBoxTest {
 protected:
  // Cards of every size: short ones, long words and translations that push the later
  // translations into a second chunk, cards with samples and statistics, and cards
  // deleted and written again so that chunks lie out of order and free records between.
  void WriteRandomBox(int cards) {
    std::mt19937 random(20240611);
    const std::vector<std::string> vocabulary = {"Haus",    "Tag",   "guten Tag!",      "Tagebuch",
                                                 Cp("Bär"), "Nacht", "das Haus am See", "Boot"};
    const auto pick = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const auto text = [&](std::size_t length) {
      std::string t = vocabulary[random() % vocabulary.size()];
      while (t.size() < length) t += " " + vocabulary[random() % vocabulary.size()];
      return t.substr(0, std::min<std::size_t>(length, 60));
    };
    for (int n = 0; n < cards; ++n) {
      CardRecord card;
      card.Vokabel = (pick(30) ? std::string(50, 'x') : std::string()) +
                     (pick(50) ? "Wort" : "wort") + std::to_string(n);
      card.Uebersetzung1 = text(pick(40) ? 60 : 8);
      if (pick(60)) card.Uebersetzung2 = text(10);
      if (pick(30)) card.Uebersetzung5 = text(20);
      if (pick(30)) card.Beschreibung3 = text(60);
      if (pick(20)) card.Hilfe4 = text(30);
      if (pick(20)) card.Zusatz3 = "Tag";
      if (pick(15)) card.Soundblaster = "VOC" + std::to_string(n % 10);
      if (pick(15)) card.Voicemaker = "SPR" + std::to_string(n % 10);
      if (pick(70)) {
        card.Richtig = static_cast<std::uint16_t>(random() % 5);
        card.Falsch = static_cast<std::uint16_t>(random() % 5);
        card.LetzteAbfrage = "0" + std::to_string(1 + random() % 9) + "0" +
                             std::to_string(1 + random() % 9) + "9" + std::to_string(random() % 3);
      }
      Write(card);
    }
    const Words words = WalkWords();
    for (std::size_t i = 0; i < words.size(); i += 7) {
      CardRecord card;
      std::string word = words[i];
      cardbox::ReadCard(Box(), card, word, true);
      cardbox::DeleteCardRecords(Box(), word, true);
      if (i % 2 == 0) {
        card.Uebersetzung3 = "Haus";
        Write(card);
      }
    }
  }

  // The words a walk through the indexes finds for the test.
  Words WalkedHits(const CardTest& test) {
    Words hits;
    CardRecord card;
    std::string word;
    for (;;) {
      cardbox::NextCard(Box(), card, word);
      if (!store::StoreOK) break;
      cardbox::NumberDigits digits;
      if (test.accepts(cardbox::CardSlotViews(card, digits))) hits.push_back(word);
    }
    return hits;
  }

  Words FoundHits(const CardTest& test) {
    cardbox::ClearMarks(Box());
    RecordingProgress progress;
    EXPECT_EQ(MarkCards(Box(), test, MarkAction::kSet, progress).end, WalkEnd::kComplete);
    EXPECT_EQ(progress.LastDone(), Box().cardCount);
    return Marked();
  }

  void ExpectSameHitsAsAWalk() {
    TermQuery translations;
    translations.rows[0] = {"tag", ""};
    translations.rows[1] = {"haus", "see"};
    TermQuery whole = translations;
    whole.wholeWords = true;
    TermQuery explanations;
    explanations.rows[0] = {"Tag", "Haus"};
    explanations.matchCase = true;
    StatisticsRanges ranges;
    ranges.percent = {20, 80};
    ranges.queries = {2, std::nullopt};
    ranges.dateFrom = "010191";
    const std::vector<std::pair<const char*, CardTest>> tests = {
        {"word part", WordPartTest("WORT1")},
        {"translations", TermTest(translations, SearchArea::kTranslations)},
        {"whole words", TermTest(whole, SearchArea::kTranslations)},
        {"explanations", TermTest(explanations, SearchArea::kExplanations)},
        {"voc samples", SampleTest(SampleKind::kSoundblaster)},
        {"any sample", SampleTest(SampleKind::kAny)},
        {"statistics", StatisticsTest(ranges)},
    };
    for (const auto& [name, test] : tests) {
      const Words walked = WalkedHits(test);
      EXPECT_FALSE(walked.empty()) << name << ": the box holds hits";
      EXPECT_EQ(FoundHits(test), walked) << name;
    }
  }

  // Adds a record to the data file that no index knows: what a program stopped in the
  // middle of deleting a card can leave behind.
  void AddStrayChunk(const std::string& word, int chunk, const CardRecord& card) {
    const std::vector<std::string> bodies = cardbox::PackSlots(cardbox::CardToSlots(card));
    const cardbox::ChunkRecordBytes record =
        cardbox::EncodeChunkRecord(cardbox::ChunkKey(word, chunk), bodies.at(chunk - 1));
    store::AddRecord(Box().chunks.Data, record.data());
  }
};

class SlotSink : public ScanSink {
 public:
  void Card(std::string_view word, const SlotViews& slots) override {
    SlotStrings& kept = cards[std::string(word)];
    EXPECT_TRUE(kept.empty()) << "one call a card: " << word;
    kept.assign(slots.begin(), slots.end());
  }
  void Unsure(std::string_view word) override { ADD_FAILURE() << "unsure of " << word; }
  bool Next() override { return true; }
  std::map<std::string, SlotStrings> cards;
};

TEST_F(ScanTest, ScanHandsOverEveryCardWithTheTextsARead) {
  WriteRandomBox(300);
  for (int lastSlot : {1, 6, 15, 26}) {
    SlotSink sink;
    const ScanResult result = ScanCards(Box(), lastSlot, sink);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.cards, Box().cardCount);
    ASSERT_EQ(sink.cards.size(), static_cast<std::size_t>(Box().cardCount));
    CardRecord card;
    std::string word;
    for (;;) {
      cardbox::NextCard(Box(), card, word);
      if (!store::StoreOK) break;
      cardbox::NumberDigits digits;
      const SlotViews read = cardbox::CardSlotViews(card, digits);
      const SlotStrings& scanned = sink.cards[word];
      ASSERT_EQ(scanned.size(), read.size()) << word;
      for (int slot = 1; slot <= lastSlot; ++slot) {
        EXPECT_EQ(scanned[slot - 1], read[slot - 1]) << word << " slot " << slot;
      }
    }
  }
}

TEST_F(ScanTest, FinderFindsWhatAWalkFinds) {
  WriteRandomBox(400);
  ExpectSameHitsAsAWalk();
}

TEST_F(ScanTest, RecordsNoIndexKnowsAreNeverTakenForTheCard) {
  WriteRandomBox(200);
  // A stray first chunk of a card whose own texts hit nothing, with texts that would hit,
  // and a card list entry without any chunk, so that the counts agree again.
  CardRecord plain = Card("schlicht", "nichts");
  Write(plain);
  CardRecord stray = plain;
  stray.Uebersetzung1 = "Tag";
  stray.Soundblaster = "VOC";
  stray.Richtig = 3;
  AddStrayChunk("schlicht", 1, stray);
  std::string ghost = "leer";
  store::InsertKey(Box().cards, 0, ghost);
  ++Box().cardCount;
  ExpectSameHitsAsAWalk();
}

TEST_F(ScanTest, DamagedBoxIsWalkedThroughTheIndexes) {
  WriteRandomBox(200);
  // A stray first chunk of a deleted card: the scan counts one card more than the box.
  CardRecord stray = Card("weg", "Tag");
  stray.Soundblaster = "VOC";
  AddStrayChunk("weg", 1, stray);
  ExpectSameHitsAsAWalk();
}

TEST_F(ScanTest, SecondCopyOfALaterChunkIsLeftToARead) {
  // The stray copy lies before the card's own chunks in the file.
  CardRecord card = Card(std::string(60, 'w'), std::string(60, 'u'));
  card.Uebersetzung2 = "Tag";
  CardRecord stray = card;
  stray.Uebersetzung2 = "Nacht";
  stray.Uebersetzung3 = stray.Uebersetzung4 = stray.Uebersetzung5 = stray.Beschreibung1 = "-";
  AddStrayChunk(card.Vokabel, 2, stray);
  Write(card);
  TermQuery query;
  query.rows[0] = {"Tag", ""};
  const CardTest test = TermTest(query, SearchArea::kTranslations);
  EXPECT_EQ(FoundHits(test), Words{card.Vokabel});
  query.rows[0] = {"Nacht", ""};
  EXPECT_TRUE(FoundHits(TermTest(query, SearchArea::kTranslations)).empty());
}

TEST_F(ScanTest, ShortFirstChunkWithASecondOneInTheIndexIsLeftToARead) {
  // A first chunk that a full second one never follows, yet the chunk index holds one: a
  // read of the card takes its fields as translations 3 and 4.
  Write(Card("kurz", "nichts"));
  std::string key = cardbox::ChunkKey("kurz", 2);
  const cardbox::ChunkRecordBytes record =
      cardbox::EncodeChunkRecord(key, std::string("\x04Tag \x06Nacht ", 12));
  store::AddByKey(Box().chunks, record.data(), key);
  ASSERT_TRUE(store::StoreOK);
  TermQuery query;
  query.rows[0] = {"nacht", ""};
  const CardTest test = TermTest(query, SearchArea::kTranslations);
  ASSERT_EQ(WalkedHits(test), Words{"kurz"});
  EXPECT_EQ(FoundHits(test), Words{"kurz"});
}

TEST_F(ScanTest, WordInALaterChunkIsFoundBehindAFirstChunkWithoutIt) {
  // A search for the word alone looks at the further chunks only for a first chunk that
  // does not hold the word: an empty one, or one whose field runs past its end. A read
  // of the card takes its word from the second chunk then.
  struct Case {
    const char* word;
    std::string firstBody;
    std::string secondBody;
    const char* term;
  };
  const std::vector<Case> cases = {
      {"leer", "",
       std::string("\x06"
                   "Alpha \x06Nacht ",
                   14),
       "ALPHA"},
      {"abgeschnitten", "\x7f" + std::string(120, 'x'),
       std::string("\x05"
                   "Beta ",
                   6),
       "BETA"},
  };
  for (const Case& c : cases) {
    Write(Card(c.word, "nichts"));
    std::string key = cardbox::ChunkKey(c.word, 1);
    std::int32_t first = 0;
    store::FindExact(Box().chunks.Index, first, key);
    ASSERT_TRUE(store::StoreOK) << c.word;
    store::PutRecord(Box().chunks.Data, first, cardbox::EncodeChunkRecord(key, c.firstBody).data());
    key = cardbox::ChunkKey(c.word, 2);
    const cardbox::ChunkRecordBytes second = cardbox::EncodeChunkRecord(key, c.secondBody);
    store::AddByKey(Box().chunks, second.data(), key);
    ASSERT_TRUE(store::StoreOK) << c.word;
  }
  for (const Case& c : cases) {
    const CardTest test = WordPartTest(c.term);
    ASSERT_EQ(WalkedHits(test), Words{c.word}) << c.word;
    EXPECT_EQ(FoundHits(test), Words{c.word}) << c.word;
  }
}

TEST_F(ScanTest, ScanStoppedByTheUserChangesNothing) {
  WriteRandomBox(50);
  RecordingProgress progress(0);  // the first step already asks to stop
  EXPECT_EQ(MarkCards(Box(), WordPartTest("wort"), MarkAction::kSet, progress).end,
            WalkEnd::kStopped);
  EXPECT_EQ(progress.steps, 1);
  EXPECT_TRUE(Marked().empty());
}

}  // namespace
}  // namespace search
