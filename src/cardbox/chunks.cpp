#include "cardbox/chunks.h"

#include <algorithm>
#include <cstdio>

namespace cardbox {

namespace {

constexpr int kFirstOptionalSlot = 3;
constexpr std::size_t kChunkNumberWidth = 3;

std::string StoredField(const std::string& slotText) {
  return TrimRight(slotText) + ' ';
}

// The highest slot from 27 down to 3 that holds more than a blank, else 2.
int LastFilledSlot(const std::vector<std::string>& stored) {
  for (int slot = kSlotCount; slot >= kFirstOptionalSlot; --slot) {
    if (stored[slot - 1].size() > 1) return slot;
  }
  return kFirstOptionalSlot - 1;
}

void PutString(ChunkRecordBytes& record, std::size_t offset, std::string_view text,
               std::size_t width) {
  const std::size_t length = std::min(text.size(), width);
  record[offset] = static_cast<unsigned char>(length);
  std::copy_n(text.begin(), length, record.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

std::string GetString(const ChunkRecordBytes& record, std::size_t offset, std::size_t width) {
  const std::size_t length = std::min<std::size_t>(record[offset], width);
  const auto begin = record.begin() + static_cast<std::ptrdiff_t>(offset) + 1;
  return std::string(begin, begin + static_cast<std::ptrdiff_t>(length));
}

}  // namespace

std::string TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string ChunkKey(std::string_view word, int chunkNumber) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d", chunkNumber);
  std::string key(word);
  key += number;
  return key;
}

bool IsFirstChunkKey(std::string_view chunkKey, std::string* word) {
  if (chunkKey.size() < kChunkNumberWidth) return false;
  if (chunkKey.substr(chunkKey.size() - kChunkNumberWidth) != "  1") return false;
  if (word != nullptr) *word = std::string(chunkKey.substr(0, chunkKey.size() - kChunkNumberWidth));
  return true;
}

std::vector<std::string> PackSlots(const SlotTexts& slots) {
  std::vector<std::string> stored;
  stored.reserve(kSlotCount);
  for (const std::string& text : slots) stored.push_back(StoredField(text));
  const int lastSlot = std::min(LastFilledSlot(stored) + 1, kSlotCount);

  std::vector<std::string> chunks;
  int slot = 1;
  do {
    std::string chunk;
    while (slot <= lastSlot && chunk.size() + stored[slot - 1].size() < kChunkFillLimit) {
      chunk.push_back(static_cast<char>(stored[slot - 1].size()));
      chunk += stored[slot - 1];
      ++slot;
    }
    chunks.push_back(std::move(chunk));
  } while (slot < lastSlot);
  return chunks;
}

void UnpackChunk(std::string_view body, std::vector<std::string>& fields) {
  std::size_t pos = 0;
  while (pos < body.size()) {
    const std::size_t length = static_cast<unsigned char>(body[pos]);
    ++pos;
    if (length > body.size() - pos) break;
    fields.push_back(TrimRight(body.substr(pos, length)));
    pos += length;
  }
}

SlotTexts FieldsToSlots(const std::vector<std::string>& fields) {
  SlotTexts slots;
  const std::size_t count = std::min<std::size_t>(fields.size(), kSlotCount);
  std::copy_n(fields.begin(), count, slots.begin());
  return slots;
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

}  // namespace cardbox
