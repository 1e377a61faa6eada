/*
 * Copies one index of a box into a pool file and lets words be looked up, walked and removed
 * there. Opening runs in a fixed order: close the source index, copy its file, reopen the source,
 * open the copy. The open flag is raised last, and until then the calls that draw or remove words
 * return false.
 */
#include "cardbox/pool.h"

#include <cstdint>
#include <vector>

#include "cardbox/boxnames.h"
#include "cardbox/chunks.h"
#include "platform/filesystem.h"
#include "store/recordfile.h"

namespace cardbox {

namespace {

constexpr std::size_t kCopyBlock = 1 << 20;

// The box cannot go on without the index it just closed for the copy: the store's fatal
// path closes the rest of the box and ends the program; the index itself is on disk as
// it was closed.
void ReopenOrHalt(BoxFiles& box, store::IndexFile& index, const std::string& name) {
  store::OpenIndexFile(index, name, kCardKeyLength, false);
  if (store::StoreOK) return;
  // The flags must match what is really open before the fatal path runs, since it closes what is
  // left of the box. The chunk table is closed here because clearing filesOpen covers it together
  // with the card list.
  if (&index == &box.cards) {
    store::CloseTable(box.chunks);
    box.filesOpen = false;
  } else {
    box.marksOpen = false;
  }
  store::FatalStoreError(store::StoreStatus);
}

// A short write counts as a failure even when the system reports no error, as on a full disk.
bool WriteWhole(platform::FileHandle handle, std::int64_t offset, const void* data,
                std::size_t size) {
  const platform::IoResult written = platform::Fs().WriteAt(handle, offset, data, size);
  return written.error == platform::kOk && written.bytes == size;
}

}  // namespace

bool CopyFile(const std::string& from, const std::string& to, bool sync) {
  platform::FileSystem& fs = platform::Fs();
  platform::FileHandle in = platform::kNoHandle;
  platform::FileHandle out = platform::kNoHandle;
  if (fs.Open(from, platform::OpenMode::kRead, in) != platform::kOk) return false;
  if (fs.CreateFresh(to, out) != platform::kOk) {
    fs.Close(in);
    return false;
  }
  std::vector<unsigned char> buffer(kCopyBlock);
  bool copied = true;
  for (std::int64_t offset = 0;;) {
    const platform::IoResult read = fs.ReadAt(in, offset, buffer.data(), buffer.size());
    if (read.error != platform::kOk) copied = false;
    // The end of the file shows as a read of zero bytes, not as a short one: a file of 2.5 MB
    // takes reads at 0, 1 MB and 2 MB and a last, empty one at 2.5 MB.
    if (read.error != platform::kOk || read.bytes == 0) break;
    if (!WriteWhole(out, offset, buffer.data(), read.bytes)) {
      copied = false;
      break;
    }
    offset += static_cast<std::int64_t>(read.bytes);
  }
  fs.Close(in);
  if (copied && sync && fs.Sync(out) != platform::kOk) copied = false;
  // The target is closed after a failure too, and before it is removed. An error on closing spoils
  // the copy, since data may still be written out at that point.
  if (fs.Close(out) != platform::kOk) copied = false;
  if (!copied) fs.Remove(to);
  return copied;
}

bool PoolIndex::Open(BoxFiles& box, bool onlyMarked, const std::string& name) {
  // A pool still open from before goes first, along with its file, which may bear the same name.
  Close();
  if (!box.filesOpen || (onlyMarked && !box.marksOpen)) return false;
  store::IndexFile& source = onlyMarked ? box.marks : box.cards;
  const std::string sourceName = BoxFile(box.baseName, onlyMarked ? ".TAG" : ".VO2");
  // Closing writes the root and every changed page, so the file holds the whole index.
  store::CloseIndexFile(source);
  const bool copied = CopyFile(sourceName, name);
  // Comes before the look at copied: the box needs its index back whether or not the copy worked.
  ReopenOrHalt(box, source, sourceName);
  if (!copied) return false;
  store::OpenIndexFile(index_, name, kCardKeyLength, false);
  if (!store::StoreOK) {
    platform::Fs().Remove(name);
    return false;
  }
  name_ = name;
  open_ = true;
  return true;
}

bool PoolIndex::AtOrAfter(std::string& word) {
  if (!open_) return false;
  std::int32_t ref = 0;
  // The store works on a copy, so the caller's word stays unchanged when nothing is found.
  std::string key = word;
  store::FindAtLeast(index_, ref, key);
  if (!store::StoreOK) return false;
  word = key;
  return true;
}

void PoolIndex::Rewind() {
  if (open_) store::ResetCursor(index_);
}

bool PoolIndex::Next(std::string& word) {
  if (!open_) return false;
  std::int32_t ref = 0;
  std::string key;
  store::StepForward(index_, ref, key);
  if (!store::StoreOK) return false;
  word = key;
  return true;
}

bool PoolIndex::Remove(const std::string& word) {
  if (!open_) return false;
  std::int32_t ref = 0;
  std::string key = word;
  store::RemoveKey(index_, ref, key);
  return store::StoreOK;
}

void PoolIndex::Close() {
  if (!open_) return;
  open_ = false;
  store::CloseIndexFile(index_);
  platform::Fs().Remove(name_);
}

void RemoveLeftPool(const std::string& base) {
  platform::FileSystem& fs = platform::Fs();
  const std::string pool = BoxFile(base, kPoolExtension);
  if (!fs.Exists(pool)) return;
  fs.Remove(pool);
  // Only a run of this box leaves its pool: the number file was that run's too.
  if (fs.Exists(kNumberFileName)) fs.Remove(kNumberFileName);
}

}  // namespace cardbox
