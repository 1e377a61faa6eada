// A pool of words taken from a box: a copy of its card list or of its mark index in a
// file of its own, from which words are drawn and removed without touching the box. The
// training run keeps its cards still to ask in one (NAME.ABF).
#pragma once

#include <string>

#include "cardbox/boxfiles.h"
#include "store/indexfile.h"

namespace cardbox {

// The files of a training run while it lasts: the pool NAME.ABF and, in random mode 2,
// the number file in the current directory.
constexpr const char* kPoolExtension = ".ABF";
constexpr const char* kNumberFileName = "WL2TEMP.$$$";

// Removes the pool, and the number file beside it, that a run on the box base left when
// the program was killed during it. The caller holds the box's lock.
void RemoveLeftPool(const std::string& base);

class PoolIndex {
 public:
  PoolIndex() = default;
  // Closes the pool and removes its file.
  ~PoolIndex() { Close(); }
  PoolIndex(const PoolIndex&) = delete;
  PoolIndex& operator=(const PoolIndex&) = delete;

  // Copies the mark index (onlyMarked) or the card list of the box to the file name and
  // opens the copy: the source index is closed for the copy, so the copy holds all of it,
  // and opened again (should that fail, the store's fatal path ends the program). False
  // when the box lacks that index or the copy failed; then no pool file is left.
  bool Open(BoxFiles& box, bool onlyMarked, const std::string& name);
  bool IsOpen() const { return open_; }

  // The first word at or after word, which becomes it; false when there is none.
  bool AtOrAfter(std::string& word);
  // The words in key order: after Rewind, each Next gives the following one, false at
  // the end.
  void Rewind();
  bool Next(std::string& word);
  // Removes the word; false when it is not in the pool.
  bool Remove(const std::string& word);

  // Closes the pool and removes its file; does nothing when it is not open.
  void Close();

 private:
  store::IndexFile index_;
  std::string name_;
  bool open_ = false;
};

// Copies a file whole; false (and no target left) when it could not be done. With sync
// the copy is on the disk when it returns.
bool CopyFile(const std::string& from, const std::string& to, bool sync = false);

}  // namespace cardbox
