#include "cardbox/cardloader.h"

#include <algorithm>
#include <cstring>

#include "cardbox/changenote.h"
#include "cardbox/chunks.h"
#include "cardbox/sortkey.h"
#include "store/bulkbuild.h"
#include "store/recordfile.h"

namespace cardbox {

namespace {

constexpr std::size_t kKeyBlockSize = 1 << 20;

// The key as an index of key length holds it (keys pass EncodeSortKey, the hook every
// box index has, and are cut to the key length).
std::string_view StoredForm(std::string_view plain, std::size_t keyLength, char* room) {
  return {room, std::min(EncodeSortKeyInto(plain, room), keyLength)};
}

// Only a word with a character of code 0 or 255 (both of collation rank 0) can share
// its chunk keys with another word whose card list key differs; every other word's card
// list key and chunk keys are all taken exactly when the word itself is.
bool HasRankZero(std::string_view word) {
  return word.find('\0') != std::string_view::npos || word.find('\xff') != std::string_view::npos;
}

}  // namespace

bool HoldsNoCards(const BoxFiles& box) {
  return box.filesOpen && box.cards.RootPage == 0 && box.chunks.Index.RootPage == 0;
}

CardLoader::CardLoader(BoxFiles& box) : box_(box) {
  box_.loader = this;
}

CardLoader::~CardLoader() {
  Finish();
}

namespace {

// Bytes from ahead of the key as a number that orders as they do, missing ones as 0.
std::uint64_t EightBytesAt(std::string_view key, std::size_t ahead) {
  std::uint64_t bytes = 0;
  for (std::size_t i = ahead; i < ahead + 8; ++i) {
    bytes = bytes << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0);
  }
  return bytes;
}

std::uint32_t HashOf(std::string_view key) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

}  // namespace

bool CardLoader::KeySet::Contains(std::string_view key) const {
  return slots_[Find(key, HashOf(key))].position != 0;
}

void CardLoader::KeySet::Insert(std::size_t position) {
  const std::string_view key = keys_[position].stored;
  const std::uint32_t hash = HashOf(key);
  slots_[Find(key, hash)] = {hash, static_cast<std::uint32_t>(position + 1)};
  if (++used_ * 2 > slots_.size()) Grow();
}

// The slot that holds the key, or the free one where it would go.
std::size_t CardLoader::KeySet::Find(std::string_view key, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.position == 0) return i;
    if (slot.hash == hash && keys_[slot.position - 1].stored == key) return i;
  }
}

void CardLoader::KeySet::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.position == 0) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].position != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

CardLoader::Key CardLoader::KeyOf(std::string_view stored, std::int32_t ref) {
  if (keyBlocks_.empty() || blockUsed_ + stored.size() > kKeyBlockSize) {
    keyBlocks_.push_back(std::make_unique_for_overwrite<char[]>(kKeyBlockSize));
    blockUsed_ = 0;
  }
  char* at = keyBlocks_.back().get() + blockUsed_;
  std::memcpy(at, stored.data(), stored.size());
  blockUsed_ += stored.size();
  return {EightBytesAt(stored, 0), EightBytesAt(stored, 8), {at, stored.size()}, ref};
}

// A word is refused where inserting it into the card list, or any of its chunks into the
// chunk index, would find the key there already.
bool CardLoader::Taken(const std::string& word, std::string_view cardKey) {
  if (cardKeysSeen_.Contains(cardKey)) return true;
  if (!HasRankZero(word)) return false;
  char room[kMaxSortKeyLength];
  const std::string_view first = StoredForm(ChunkKey(word, 1), kChunkKeyLength, room);
  return !rareChunkKeys_.emplace(first).second;
}

bool CardLoader::Add(const CardRecord& card, const std::string& word) {
  if (word.size() > static_cast<std::size_t>(kMaxWordLength)) return false;
  char room[kMaxSortKeyLength];
  const std::string_view cardKey = StoredForm(word, kCardKeyLength, room);
  if (Taken(word, cardKey)) return false;
  NoteChange(box_);
  // The keys are kept only once every chunk is in the data file: a write that fails
  // half-way (the store then closes the box, which finishes the loader) leaves no key
  // of a card that is not whole.
  NumberDigits digits;
  const std::vector<std::string> chunks = PackSlots(CardSlotViews(card, digits));
  std::vector<std::int32_t> refs;
  refs.reserve(chunks.size());
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const ChunkRecordBytes record =
        EncodeChunkRecord(ChunkKey(word, static_cast<int>(i) + 1), chunks[i]);
    refs.push_back(store::AddRecord(box_.chunks.Data, record.data()));
  }
  cardKeys_.push_back(KeyOf(cardKey, 0));
  cardKeysSeen_.Insert(cardKeys_.size() - 1);
  for (std::size_t i = 0; i < refs.size(); ++i) {
    const std::string chunkKey = ChunkKey(word, static_cast<int>(i) + 1);
    chunkKeys_.push_back(KeyOf(StoredForm(chunkKey, kChunkKeyLength, room), refs[i]));
  }
  ++box_.cardCount;
  return true;
}

namespace {

// Sorts the keys into index order and builds the index of them. The keys are unique, so
// the build cannot refuse them; should it all the same, the cards are in the data file
// but not in the indexes, and the store's report sends the user to Kartfix.
template <typename Key>
void BuildIndexOf(std::vector<Key>& keys, store::IndexFile& index) {
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    return a.stored < b.stored;
  });
  std::vector<store::BulkItem> items;
  items.reserve(keys.size());
  for (const Key& key : keys) items.push_back({key.stored, key.ref});
  if (!store::BuildIndex(index, items)) store::FatalStoreError(store::kShortRead);
}

}  // namespace

void CardLoader::Finish() {
  if (finished_) return;
  finished_ = true;
  box_.loader = nullptr;
  BuildIndexOf(cardKeys_, box_.cards);
  BuildIndexOf(chunkKeys_, box_.chunks.Index);
  store::StoreOK = true;
}

}  // namespace cardbox
