#include "cardbox/layoutfile.h"

#include <algorithm>

#include "platform/filesystem.h"

namespace cardbox {

namespace {

constexpr std::size_t kLabelSlot = kLabelWidth + 1;
constexpr std::size_t kArticleSlot = kArticleWidth + 1;
static_assert(kTextBlockOffset + kTextBlockSize == kArticleListOffset);
static_assert(kArticleListOffset + kArticleCount * kArticleSlot == kGradeTableOffset);
static_assert(kGradeTableOffset + 2 * kGradeCount == kLayoutRecordSize);

void CheckOs(const BoxHooks& hooks, int error) {
  if (error != platform::kOk) RuntimeError(hooks, error);
}

// A length-prefixed string of up to width characters at offset.
void PutString(std::vector<unsigned char>& bytes, std::size_t offset, const std::string& text,
               std::size_t width) {
  const std::size_t length = std::min(text.size(), width);
  bytes[offset] = static_cast<unsigned char>(length);
  std::copy_n(text.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

std::string GetString(const std::vector<unsigned char>& bytes, std::size_t offset,
                      std::size_t width) {
  const std::size_t length = std::min<std::size_t>(bytes[offset], width);
  const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset) + 1;
  return std::string(begin, begin + static_cast<std::ptrdiff_t>(length));
}

// An all-zero table is one that was never written: a grade table of zeros would give
// every run the best grade.
GradeTable GetGrades(const std::vector<unsigned char>& bytes) {
  GradeTable grades{};
  bool written = false;
  for (std::size_t i = 0; i < kGradeCount; ++i) {
    const std::size_t at = kGradeTableOffset + 2 * i;
    grades[i] = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    written = written || grades[i] != 0;
  }
  return written ? grades : kDefaultGradeTable;
}

// Every label and listed word has a length that fits its field: a record of another
// file, or one a crash left half written, has random length bytes.
bool TextsFitTheirFields(const std::vector<unsigned char>& bytes) {
  for (std::size_t i = 0; i < kLabelCount; ++i) {
    if (bytes[i * kLabelSlot] > kLabelWidth) return false;
  }
  for (std::size_t i = 0; i < kArticleCount; ++i) {
    if (bytes[kArticleListOffset + i * kArticleSlot] > kArticleWidth) return false;
  }
  return true;
}

}  // namespace

std::vector<unsigned char> EncodeLayoutRecord(const LayoutRecord& layout, const TextBlock& text) {
  std::vector<unsigned char> bytes(kLayoutRecordSize, 0);
  for (std::size_t i = 0; i < kLabelCount; ++i) {
    PutString(bytes, i * kLabelSlot, layout.labels[i], kLabelWidth);
  }
  std::copy(text.begin(), text.end(), bytes.begin() + kTextBlockOffset);
  for (std::size_t i = 0; i < kArticleCount; ++i) {
    PutString(bytes, kArticleListOffset + i * kArticleSlot, layout.articles[i], kArticleWidth);
  }
  for (std::size_t i = 0; i < kGradeCount; ++i) {
    bytes[kGradeTableOffset + 2 * i] = static_cast<unsigned char>(layout.grades[i] & 0xFF);
    bytes[kGradeTableOffset + 2 * i + 1] = static_cast<unsigned char>(layout.grades[i] >> 8);
  }
  return bytes;
}

bool DecodeLayoutRecord(const std::vector<unsigned char>& bytes, LayoutRecord& layout,
                        TextBlock& text) {
  if (bytes.size() < kLayoutRecordSize) return false;
  for (std::size_t i = 0; i < kLabelCount; ++i) {
    layout.labels[i] = GetString(bytes, i * kLabelSlot, kLabelWidth);
  }
  std::copy_n(bytes.begin() + kTextBlockOffset, kTextBlockSize, text.begin());
  for (std::size_t i = 0; i < kArticleCount; ++i) {
    layout.articles[i] = GetString(bytes, kArticleListOffset + i * kArticleSlot, kArticleWidth);
  }
  layout.grades = GetGrades(bytes);
  return true;
}

LayoutRead ReadLayoutFile(const std::string& path, LayoutRecord& layout, TextBlock& text,
                          const BoxHooks& hooks) {
  platform::FileSystem& fs = platform::Fs();
  if (!fs.Exists(path)) return LayoutRead::kMissing;
  platform::FileHandle handle = platform::kNoHandle;
  CheckOs(hooks, fs.Open(path, platform::OpenMode::kRead, handle));
  std::vector<unsigned char> bytes(kLayoutRecordSize, 0);
  const platform::IoResult read = fs.ReadAt(handle, 0, bytes.data(), bytes.size());
  fs.Close(handle);
  CheckOs(hooks, read.error);
  if (read.bytes < kLayoutRecordSize || !TextsFitTheirFields(bytes)) return LayoutRead::kGarbage;
  DecodeLayoutRecord(bytes, layout, text);
  return LayoutRead::kRead;
}

void WriteLayoutFile(const std::string& path, const LayoutRecord& layout, const TextBlock& text,
                     const BoxHooks& hooks) {
  const std::vector<unsigned char> bytes = EncodeLayoutRecord(layout, text);
  // Written whole beside the old file and renamed over it: a crash or a power cut leaves
  // the old layout or the new one, never an empty file.
  CheckOs(hooks, platform::ReplaceFileContents(
                     platform::Fs(), path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

}  // namespace cardbox
