// How a card lies in its box's data file: its slot texts packed into 200-byte chunk
// records, each keyed by the word and the chunk number.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardbox/cardrecord.h"

namespace cardbox {

constexpr int kChunkRecordSize = 200;
constexpr int kChunkKeyLength = 71;  // NAME.WLX
constexpr int kCardKeyLength = 68;   // NAME.VO2 and NAME.TAG
constexpr std::size_t kChunkBodyOffset = 72;
constexpr std::size_t kChunkBodyWidth = 127;
// A chunk takes a further field only while it stays below this length before adding it.
constexpr std::size_t kChunkFillLimit = 125;

using ChunkRecordBytes = std::array<unsigned char, kChunkRecordSize>;
// A chunk record where it lies, in a buffer or in the mapped file.
using ChunkRecordView = std::span<const unsigned char, kChunkRecordSize>;

// The chunk key in plain form: the word followed by the chunk number right-aligned in
// three characters ("Haus  1").
std::string ChunkKey(std::string_view word, int chunkNumber);

// Tells whether a chunk key belongs to the first chunk of a card, and gives its word.
bool IsFirstChunkKey(std::string_view chunkKey, std::string* word);

// The chunk bodies of a card, in chunk order. Each stored field is the slot text without
// trailing blanks plus one blank; the slots run up to the last non-empty one (at least
// slot 2) plus one blank slot where that still fits into the last chunk.
std::vector<std::string> PackSlots(const SlotViews& slots);
std::vector<std::string> PackSlots(const SlotTexts& slots);
// The same into chunks, whose strings keep their room from one card to the next.
void PackSlotsInto(const SlotViews& slots, std::vector<std::string>& chunks);

// Removes trailing blanks.
std::string_view TrimRight(std::string_view text);

// Calls take(text) with each field of a chunk body in turn, trailing blanks removed. A
// damaged body yields the fields that are whole.
template <typename Take>
void ForEachChunkField(std::string_view body, Take&& take) {
  std::size_t pos = 0;
  while (pos < body.size()) {
    const std::size_t length = static_cast<unsigned char>(body[pos]);
    ++pos;
    if (length > body.size() - pos) break;
    take(TrimRight(body.substr(pos, length)));
    pos += length;
  }
}

// The 200 bytes of a chunk record; key and body are cut to their widths.
ChunkRecordBytes EncodeChunkRecord(std::string_view key, std::string_view body);

// Key and body of a chunk record; lengths are bounded by their widths.
void DecodeChunkRecord(const ChunkRecordBytes& record, std::string& key, std::string& body);
// The body alone, as a view into the record.
std::string_view ChunkBody(ChunkRecordView record);

}  // namespace cardbox
