// Loading many new cards at once into a box that holds none, as a text import into a new
// or empty box does: each card's chunks go into the data file as it comes, as WriteCard
// would write them, and its keys are kept; at the end they are sorted and the card list
// and the chunk index are built from them bottom up (store/bulkbuild.h) instead of
// inserted one at a time. The box ends up with the same cards and the same keys in
// every index as after WriteCard of each card in turn, in the same file format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/cardrecord.h"
#include "cardbox/chunks.h"

namespace cardbox {

// Whether the box holds no card at all, not even a chunk without its card list entry:
// then a CardLoader may fill it.
bool HoldsNoCards(const BoxFiles& box);

class CardLoader {
 public:
  // box must hold no card (HoldsNoCards) and stay open while the loader lives.
  explicit CardLoader(BoxFiles& box);
  CardLoader(const CardLoader&) = delete;
  CardLoader& operator=(const CardLoader&) = delete;
  // Finishes, where Finish was not called.
  ~CardLoader();

  // Stores the card under word and counts it, as WriteCard with its count flag does; its
  // data records reach the file with those of the cards around it, at the latest at
  // Finish, and it counts from then on; its keys reach the indexes at Finish. False, with nothing
  // written, where WriteCard would refuse it: a word longer than kMaxWordLength, or one whose keys
  // a card added before holds already.
  bool Add(const CardRecord& card, const std::string& word);

  // Keeps room for the keys of about this many cards to come, so that they need not be
  // moved on the way.
  void ExpectCards(std::size_t cards);

  // Builds the card list and the chunk index of the cards added.
  void Finish();

 private:
  struct Key {
    // The first sixteen bytes as two numbers that order like them, so that most keys
    // sort without a look at their bytes.
    std::uint64_t head = 0;
    std::uint64_t next = 0;
    std::string_view stored;  // in keyBlocks_
    std::int32_t ref = 0;
  };

  // The card list keys of the cards added, to tell a word that is there already; it
  // names them by their place in the keys it is given.
  class KeySet {
   public:
    explicit KeySet(const std::vector<Key>& keys) : keys_(keys) {}
    static std::uint32_t HashOf(std::string_view key);
    // Asks for the place of a key with this hash ahead of its look-up, which then need not
    // wait for the memory.
    void FetchAhead(std::uint32_t hash) const;
    bool Contains(std::string_view key, std::uint32_t hash) const;
    // Takes in the key at position, which it does not hold yet.
    void Insert(std::size_t position, std::uint32_t hash);

   private:
    struct Slot {
      std::uint32_t hash = 0;
      std::uint32_t position = 0;  // from 1; 0: the slot is free
    };
    std::size_t Find(std::string_view key, std::uint32_t hash) const;
    void Grow();

    const std::vector<Key>& keys_;
    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::size_t used_ = 0;
  };

  Key KeyOf(std::string_view stored, std::int32_t ref);
  bool Taken(const std::string& word, std::string_view cardKey, std::uint32_t hash);
  // Takes the next data record into the records not yet written; returns its number.
  std::int32_t Append(const ChunkRecordBytes& record);
  void WritePending();
  // Keeps the keys of the cards whose records are all in the file now that the pending
  // ones from pendingFirst_ on up to written went there.
  void KeepWholeCards(std::int32_t written);

  BoxFiles& box_;
  bool finished_ = false;
  // Every kept key in its stored form, in blocks that never move, so that the views of
  // them stay valid.
  std::vector<std::unique_ptr<char[]>> keyBlocks_;
  std::size_t blockUsed_ = 0;
  std::vector<Key> cardKeys_;
  std::vector<Key> chunkKeys_;
  // The chunks and chunk keys of the card being added, kept to be filled anew.
  std::vector<std::string> thisCardsChunks_;
  std::vector<Key> thisCardsChunkKeys_;
  KeySet cardKeysSeen_{cardKeys_};
  std::unordered_set<std::string> rareChunkKeys_;
  // The data records not yet written, numbered on from pendingFirst_, to go to the file
  // in one write. The keys from keptCardKeys_ and keptChunkKeys_ on are those of cards
  // with a record among them and count only once the card is whole in the file;
  // chunkKeyEnds_ holds for each of those cards where its chunk keys end.
  std::vector<std::uint8_t> pending_;
  std::int32_t pendingFirst_ = 0;
  std::int32_t pendingCount_ = 0;
  std::size_t keptCardKeys_ = 0;
  std::size_t keptChunkKeys_ = 0;
  std::vector<std::size_t> chunkKeyEnds_;
};

}  // namespace cardbox
