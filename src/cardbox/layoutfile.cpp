#include "cardbox/layoutfile.h"

#include <algorithm>

#include "cardbox/boxhooks.h"
#include "platform/filesystem.h"

namespace cardbox {

namespace {

constexpr std::size_t kLabelSlot = kLabelWidth + 1;
constexpr std::size_t kTailOffset = kTextBlockOffset + kTextBlockSize;

void CheckOs(int error) {
  if (error != platform::kOk) RuntimeError(error);
}

}  // namespace

std::vector<unsigned char> EncodeLayoutRecord(const LayoutRecord& layout, const TextBlock& text) {
  std::vector<unsigned char> bytes(kLayoutRecordSize, 0);
  for (std::size_t i = 0; i < kLabelCount; ++i) {
    const std::string& label = layout.labels[i];
    const std::size_t length = std::min(label.size(), kLabelWidth);
    bytes[i * kLabelSlot] = static_cast<unsigned char>(length);
    std::copy_n(label.begin(), length,
                bytes.begin() + static_cast<std::ptrdiff_t>(i * kLabelSlot) + 1);
  }
  std::copy(text.begin(), text.end(), bytes.begin() + kTextBlockOffset);
  const std::size_t tail = std::min(layout.tail.size(), kLayoutRecordSize - kTailOffset);
  std::copy_n(layout.tail.begin(), tail, bytes.begin() + kTailOffset);
  return bytes;
}

bool DecodeLayoutRecord(const std::vector<unsigned char>& bytes, LayoutRecord& layout,
                        TextBlock& text) {
  if (bytes.size() < kLayoutRecordSize) return false;
  for (std::size_t i = 0; i < kLabelCount; ++i) {
    const std::size_t length = std::min<std::size_t>(bytes[i * kLabelSlot], kLabelWidth);
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(i * kLabelSlot) + 1;
    layout.labels[i].assign(begin, begin + static_cast<std::ptrdiff_t>(length));
  }
  std::copy_n(bytes.begin() + kTextBlockOffset, kTextBlockSize, text.begin());
  layout.tail.assign(bytes.begin() + kTailOffset, bytes.begin() + kLayoutRecordSize);
  return true;
}

bool ReadLayoutFile(const std::string& path, LayoutRecord& layout, TextBlock& text) {
  platform::FileSystem& fs = platform::Fs();
  if (!fs.Exists(path)) return false;
  platform::FileHandle handle = platform::kNoHandle;
  CheckOs(fs.Open(path, platform::OpenMode::kRead, handle));
  std::vector<unsigned char> bytes(kLayoutRecordSize, 0);
  const platform::IoResult read = fs.ReadAt(handle, 0, bytes.data(), bytes.size());
  fs.Close(handle);
  CheckOs(read.error);
  // A short file (cut by a crash) is read as far as it goes, the rest as zeros.
  return DecodeLayoutRecord(bytes, layout, text);
}

void WriteLayoutFile(const std::string& path, const LayoutRecord& layout, const TextBlock& text) {
  platform::FileSystem& fs = platform::Fs();
  platform::FileHandle handle = platform::kNoHandle;
  CheckOs(fs.Open(path, platform::OpenMode::kCreate, handle));
  const std::vector<unsigned char> bytes = EncodeLayoutRecord(layout, text);
  const platform::IoResult written = fs.WriteAt(handle, 0, bytes.data(), bytes.size());
  const int closed = fs.Close(handle);
  CheckOs(written.error);
  if (written.bytes != bytes.size()) RuntimeError(platform::kDiskFull);
  CheckOs(closed);
}

}  // namespace cardbox
