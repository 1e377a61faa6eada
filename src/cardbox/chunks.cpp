/*
 * Converts between the slot texts of a card and its 200-byte chunk records. Packing trims the
 * slots and strings them together as length-prefixed fields, starting a new body when the next
 * field does not fit; encoding then puts key and body into a record. A field carries no slot
 * number, so empty slots between filled ones are stored too, and a reader must take the chunks in
 * order and count.
 */
#include "cardbox/chunks.h"

#include <algorithm>

namespace cardbox {

namespace {

constexpr int kFirstOptionalSlot = 3;
constexpr std::size_t kChunkNumberWidth = 3;

// The highest slot from 27 down to 3 that holds more than a blank, else 2.
int LastFilledSlot(const std::array<std::string_view, kSlotCount>& trimmed) {
  for (int slot = kSlotCount; slot >= kFirstOptionalSlot; --slot) {
    if (!trimmed[slot - 1].empty()) return slot;
  }
  return kFirstOptionalSlot - 1;
}

// Writes a length byte, then the text; the key's 1 + 71 bytes end where the body starts, and 72 +
// 1 + 127 fills the record exactly. Bytes behind a shorter text are not touched.
void PutString(ChunkRecordBytes& record, std::size_t offset, std::string_view text,
               std::size_t width) {
  const std::size_t length = std::min(text.size(), width);
  record[offset] = static_cast<unsigned char>(length);
  std::copy_n(text.begin(), length, record.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

std::string_view GetString(ChunkRecordView record, std::size_t offset, std::size_t width) {
  // A damaged length byte is capped: 255 in front of a body still yields 127 characters, so the
  // view stays inside the record.
  const std::size_t length = std::min<std::size_t>(record[offset], width);
  return std::string_view(reinterpret_cast<const char*>(record.data()) + offset + 1, length);
}

}  // namespace

std::string_view TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string ChunkKey(std::string_view word, int chunkNumber) {
  std::string key(word);
  key.append(kChunkNumberWidth, ' ');
  // Right-aligned in three places, as "%3d" writes it.
  for (std::size_t i = key.size(); chunkNumber > 0 && i > word.size(); --i) {
    // Digits go in from the right: 12 writes '2', then '1', and the first place keeps its blank,
    // giving " 12". The bound on i keeps digits out of the word.
    key[i - 1] = static_cast<char>('0' + chunkNumber % 10);
    chunkNumber /= 10;
  }
  return key;
}

bool IsFirstChunkKey(std::string_view chunkKey, std::string* word) {
  if (chunkKey.size() < kChunkNumberWidth) return false;
  // The blanks are part of the comparison, so chunk 11 (" 11") does not match.
  if (chunkKey.substr(chunkKey.size() - kChunkNumberWidth) != "  1") return false;
  if (word != nullptr) *word = std::string(chunkKey.substr(0, chunkKey.size() - kChunkNumberWidth));
  return true;
}

std::vector<std::string> PackSlots(const SlotTexts& slots) {
  SlotViews views;
  for (int i = 0; i < kSlotCount; ++i) views[i] = slots[i];
  return PackSlots(views);
}

std::vector<std::string> PackSlots(const SlotViews& slots) {
  std::vector<std::string> chunks;
  PackSlotsInto(slots, chunks);
  return chunks;
}

void PackSlotsInto(const SlotViews& slots, std::vector<std::string>& chunks) {
  // Each stored field is the trimmed text plus one blank: its length is trimmed + 1.
  std::array<std::string_view, kSlotCount> trimmed;
  for (int i = 0; i < kSlotCount; ++i) trimmed[i] = TrimRight(slots[i]);
  // One blank slot follows the last filled one: with only slots 1 and 2 filled, lastSlot is 3.
  const int lastSlot = std::min(LastFilledSlot(trimmed) + 1, kSlotCount);

  std::size_t count = 0;
  int slot = 1;
  // The loop stops at slot == lastSlot, so a closing blank slot that did not fit begins no chunk
  // of its own. The body runs at least once, so even an empty card gets a chunk.
  do {
    if (count == chunks.size()) chunks.emplace_back().reserve(kChunkFillLimit);
    std::string& chunk = chunks[count++];
    chunk.clear();
    // A text of n characters takes n + 2 bytes, so a body ends at 125 bytes at most, within its
    // width of 127. Texts must stay below 124 characters, since a longer one would not fit even an
    // empty chunk and slot would never advance.
    while (slot <= lastSlot && chunk.size() + trimmed[slot - 1].size() + 1 < kChunkFillLimit) {
      const std::string_view text = trimmed[slot - 1];
      chunk.push_back(static_cast<char>(text.size() + 1));
      chunk.append(text);
      chunk.push_back(' ');
      ++slot;
    }
  } while (slot < lastSlot);
  // Drops bodies left over from a card with more chunks.
  chunks.resize(count);
}

ChunkRecordBytes EncodeChunkRecord(std::string_view key, std::string_view body) {
  ChunkRecordBytes record{};
  PutString(record, 0, key, kChunkKeyLength);
  PutString(record, kChunkBodyOffset, body, kChunkBodyWidth);
  return record;
}

void DecodeChunkRecord(const ChunkRecordBytes& record, std::string& key, std::string& body) {
  key = GetString(record, 0, kChunkKeyLength);
  body = GetString(record, kChunkBodyOffset, kChunkBodyWidth);
}

std::string_view ChunkBody(ChunkRecordView record) {
  return GetString(record, kChunkBodyOffset, kChunkBodyWidth);
}

}  // namespace cardbox
