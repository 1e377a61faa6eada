// The layout record of a box (NAME.INF): the texts of the five label areas at the left of
// the card form, the box's free text block, and the trainer's per-box settings (the words
// the answer comparison leaves out and the grade table).
//
// Record layout, 1296 bytes: 15 labels as length-prefixed strings of 14 characters
// (offsets 0..224), the text block (225..884), 19 listed words as length-prefixed strings
// of 20 characters (885..1283), six grade thresholds as little-endian uint16 (1284..1295).
// A box written before the trainer's part existed has zeros there: it reads as an empty
// word list and the default grade table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cardbox/boxhooks.h"

namespace cardbox {

constexpr std::size_t kLayoutRecordSize = 1296;
constexpr std::size_t kLabelCount = 15;  // 4 + 4 + 3 + 2 + 2 lines
constexpr std::size_t kLabelWidth = 14;
constexpr std::size_t kTextBlockOffset = 225;
constexpr std::size_t kTextBlockSize = 660;
constexpr std::size_t kArticleListOffset = 885;
constexpr std::size_t kArticleCount = 19;
constexpr std::size_t kArticleWidth = 20;
constexpr std::size_t kGradeTableOffset = 1284;
constexpr std::size_t kGradeCount = 6;

// Words (articles, infinitive particles) the answer comparison may leave out.
using ArticleList = std::array<std::string, kArticleCount>;  // each up to 20 characters
// Lowest percentage of right answers for the grades 1..6.
using GradeTable = std::array<std::uint16_t, kGradeCount>;
constexpr GradeTable kDefaultGradeTable = {92, 80, 70, 60, 50, 36};

struct LayoutRecord {
  std::array<std::string, kLabelCount> labels;  // each up to 14 characters
  ArticleList articles;
  GradeTable grades = kDefaultGradeTable;
};

// The text block edited with the editor, exactly 660 bytes.
using TextBlock = std::array<char, kTextBlockSize>;

std::vector<unsigned char> EncodeLayoutRecord(const LayoutRecord& layout, const TextBlock& text);
// Decodes a record of at least 1296 bytes; returns false for a shorter one.
bool DecodeLayoutRecord(const std::vector<unsigned char>& bytes, LayoutRecord& layout,
                        TextBlock& text);

enum class LayoutRead {
  kRead,
  kMissing,  // no such file: layout and text are left as they were
  kGarbage,  // too short, or a text longer than its field: layout and text left as they were
};

// Reads NAME.INF. Any failure of the operating system ends the program through the
// run-time error hook.
LayoutRead ReadLayoutFile(const std::string& path, LayoutRecord& layout, TextBlock& text,
                          const BoxHooks& hooks);
// Writes NAME.INF; a failure ends the program through the run-time error hook.
void WriteLayoutFile(const std::string& path, const LayoutRecord& layout, const TextBlock& text,
                     const BoxHooks& hooks);

}  // namespace cardbox
