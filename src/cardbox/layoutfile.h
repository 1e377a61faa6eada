// The layout record of a box (NAME.INF): the texts of the five label areas at the left of
// the card form and the box's free text block.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace cardbox {

constexpr std::size_t kLayoutRecordSize = 1296;
constexpr std::size_t kLabelCount = 15;  // 4 + 4 + 3 + 2 + 2 lines
constexpr std::size_t kLabelWidth = 14;
constexpr std::size_t kTextBlockOffset = 225;
constexpr std::size_t kTextBlockSize = 660;

struct LayoutRecord {
  std::array<std::string, kLabelCount> labels;  // each up to 14 characters
  // Bytes after the text block carry no meaning; what was read is written back unchanged.
  std::vector<unsigned char> tail =
      std::vector<unsigned char>(kLayoutRecordSize - kTextBlockOffset - kTextBlockSize, 0);
};

// The text block edited with the editor, exactly 660 bytes.
using TextBlock = std::array<char, kTextBlockSize>;

std::vector<unsigned char> EncodeLayoutRecord(const LayoutRecord& layout, const TextBlock& text);
// Decodes a record of at least 1296 bytes; returns false for a shorter one.
bool DecodeLayoutRecord(const std::vector<unsigned char>& bytes, LayoutRecord& layout,
                        TextBlock& text);

// Reads NAME.INF. Returns false when the file does not exist; any other failure of the
// operating system ends the program through the run-time error hook.
bool ReadLayoutFile(const std::string& path, LayoutRecord& layout, TextBlock& text);
// Writes NAME.INF; a failure ends the program through the run-time error hook.
void WriteLayoutFile(const std::string& path, const LayoutRecord& layout, const TextBlock& text);

}  // namespace cardbox
