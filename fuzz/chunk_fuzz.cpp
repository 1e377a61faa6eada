// The pieces of a card as they lie on disk: one 200-byte chunk record (its key and its run
// of fields) and the sort key form of index keys. Besides crashes this checks the two
// round trips the box relies on: a card packed into chunks reads back as the same card,
// and a word of up to 60 characters comes back from its sort key unchanged.
//
// Input: 200 bytes of a chunk record (zeros where the input is shorter), then a word.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "cardbox/cardbox.h"
#include "fuzz_support.h"

namespace {

// The fields of one chunk body into the card from slot nextSlot on, as ReadCard does.
void ReadFields(const cardbox::ChunkRecordBytes& record, cardbox::CardRecord& card, int& nextSlot) {
  cardbox::ForEachChunkField(cardbox::ChunkBody(record), [&](std::string_view text) {
    cardbox::SetSlot(card, nextSlot++, text);
  });
}

cardbox::CardRecord ReadBack(const std::vector<std::string>& bodies) {
  cardbox::CardRecord card;
  int nextSlot = 1;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const std::string key = cardbox::ChunkKey("Wort", static_cast<int>(i) + 1);
    const cardbox::ChunkRecordBytes record = cardbox::EncodeChunkRecord(key, bodies[i]);
    std::string keyRead, bodyRead;
    cardbox::DecodeChunkRecord(record, keyRead, bodyRead);
    if (keyRead != key || bodyRead != bodies[i]) fuzz::Finding("a chunk does not read back");
    ReadFields(record, card, nextSlot);
  }
  return card;
}

// Packs the card as WriteCard does and reads it back as ReadCard does.
cardbox::CardRecord RoundTrip(const cardbox::CardRecord& card) {
  const std::vector<std::string> bodies = cardbox::PackSlots(cardbox::CardToSlots(card));
  for (const std::string& body : bodies) {
    if (body.size() > cardbox::kChunkBodyWidth) fuzz::Finding("a packed chunk is cut");
  }
  return ReadBack(bodies);
}

void CheckChunkRecord(std::string_view bytes) {
  cardbox::ChunkRecordBytes record{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
  std::string key, body;
  cardbox::DecodeChunkRecord(record, key, body);
  std::string word;
  cardbox::IsFirstChunkKey(key, &word);
  cardbox::CardRecord card;
  int nextSlot = 1;
  ReadFields(record, card, nextSlot);
  // What was read from a damaged chunk is a card like any other from then on.
  const cardbox::CardRecord once = RoundTrip(card);
  if (RoundTrip(once) != once) fuzz::Finding("a card changes when it is stored again");
}

bool SurvivesSortKey(std::string_view word) {
  return word.size() <= static_cast<std::size_t>(cardbox::kMaxWordLength) &&
         std::none_of(word.begin(), word.end(), [](char c) {
           const auto code = static_cast<unsigned char>(c);
           return code == 0 || code == 255;  // not in the collation table
         });
}

void CheckSortKey(std::string_view bytes) {
  const std::string word(bytes);
  const std::string encoded = cardbox::EncodeSortKey(word);
  if (encoded.size() > cardbox::kMaxSortKeyLength) fuzz::Finding("a sort key is too long");
  const std::string decoded = cardbox::DecodeSortKey(encoded);
  if (!word.empty() && SurvivesSortKey(word) && decoded != word) {
    fuzz::Finding("a word does not come back from its sort key");
  }
  // Keys read from a damaged index are decoded whatever they hold.
  cardbox::DecodeSortKey(word);
}

std::vector<std::string> MakeSeeds() {
  cardbox::CardRecord card;
  card.Uebersetzung1 = "house";
  card.Beschreibung1 = std::string(60, 'b');
  card.Beschreibung4 = std::string(60, 'd');  // spreads the card over several chunks
  card.Hilfe1 = "Hilfe";
  card.Richtig = 12;
  const std::vector<std::string> bodies = cardbox::PackSlots(cardbox::CardToSlots(card));
  std::vector<std::string> seeds;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const cardbox::ChunkRecordBytes record =
        cardbox::EncodeChunkRecord(cardbox::ChunkKey("Haus", static_cast<int>(i) + 1), bodies[i]);
    seeds.emplace_back(reinterpret_cast<const char*>(record.data()), record.size());
  }
  seeds[0] +=
      "\x8e"
      "pfel";  // Äpfel in code page 437
  if (seeds.size() > 1) seeds[1] += "Aepfel";
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("chunk", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckChunkRecord(input.substr(0, cardbox::kChunkRecordSize));
  CheckSortKey(input.size() > cardbox::kChunkRecordSize ? input.substr(cardbox::kChunkRecordSize)
                                                        : std::string_view());
  return 0;
}
