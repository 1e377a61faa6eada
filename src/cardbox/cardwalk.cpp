#include "cardbox/cardwalk.h"

#include <string_view>

#include "cardbox/chunks.h"
#include "store/keyedtable.h"

namespace cardbox {

CardWalk::CardWalk(BoxFiles& box) : box_(box), previous_{} {
  store::ResetCursor(box_.cards);
  store::ResetCursor(box_.chunks.Index);
}

bool CardWalk::Next(CardRecord& card, std::string& word) {
  if (!NextListed(word)) return false;
  ClearFields(card);
  int nextSlot = 1;
  for (int n = 1; ReadChunk(word, n, card, nextSlot); ++n) {
  }
  store::StoreOK = true;
  return true;
}

// The next card list entry a walk may stop at, as NextCard steps: entries longer than a
// word can be and entries that do not lie beyond the card before (a damaged list) are
// passed over.
bool CardWalk::NextListed(std::string& word) {
  char encoded[kMaxSortKeyLength];
  for (;;) {
    std::int32_t ref = 0;
    store::StepForward(box_.cards, ref, word);
    if (!store::StoreOK) return false;
    if (word.size() > static_cast<std::size_t>(kMaxWordLength)) continue;
    const std::size_t length = EncodeSortKeyInto(word, encoded);
    const std::string_view key(encoded, length);
    if (key.compare(std::string_view(previous_, previousLength_)) <= 0) continue;
    std::copy(encoded, encoded + length, previous_);
    previousLength_ = length;
    return true;
  }
}

void CardWalk::StepChunks() {
  store::StepForward(box_.chunks.Index, aheadRef_, aheadKey_);
  ahead_ = store::StoreOK ? Ahead::kItem : Ahead::kEnd;
}

// Chunk n of the card under word into its slots from nextSlot on, as a read of the card
// finds it: the item ahead of the cursor when it is the chunk; for a later chunk, none
// when the item ahead sorts after it or the index ends there; else a search.
bool CardWalk::ReadChunk(const std::string& word, int n, CardRecord& card, int& nextSlot) {
  const std::string wanted = ChunkKey(word, n);
  if (ahead_ == Ahead::kTaken) StepChunks();
  ChunkRecordBytes record{};
  bool found = false;
  bool searched = true;
  if (ahead_ == Ahead::kItem && aheadKey_ == wanted) {
    store::GetRecord(box_.chunks.Data, aheadRef_, record.data());
    found = true;
    searched = false;
  } else if (n > 1) {
    // Keys of more than 63 characters are cut in the index, so their order is not certain.
    const bool faithful = wanted.size() < kMaxSortKeyLength - kPrimaryLength &&
                          aheadKey_.size() < kMaxSortKeyLength - kPrimaryLength;
    searched = ahead_ == Ahead::kItem && !(faithful && CompareSortKeys(wanted, aheadKey_) < 0);
  }
  if (searched) {
    std::string key = wanted;
    store::GetByKey(box_.chunks, record.data(), key, true);
    found = store::StoreOK;
  }
  if (found) {
    ahead_ = Ahead::kTaken;
    ForEachChunkField(ChunkBody(record), [&card, &nextSlot](std::string_view text) {
      SetSlot(card, nextSlot++, text);
    });
  } else if (searched) {
    ahead_ = Ahead::kTaken;
  }
  return found;
}

}  // namespace cardbox
