// One box, one program. While a program works on a box it holds the box's lock: the file
// NAME.OPN, held open with an exclusive lock that the system drops when the program ends,
// however it ends, so that a crash never leaves a box locked. Another program, or another
// open of the same box through another path to it, finds the lock taken and leaves the
// box alone. Programs that only read a box (a report on the console) take no lock.
//
// The first byte of NAME.OPN is the box's state (see Checkpoint in boxfiles.h); the line
// after it names the process that holds the box, for the message of the one that finds
// it taken. The DOS program and other tools ignore the file.
#pragma once

#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace cardbox {

constexpr char kOpenMarkerExtension[] = ".OPN";
// The state byte of NAME.OPN.
constexpr char kBetweenCommands = '0';
constexpr char kInCommand = '1';

struct BoxLock {
  platform::FileHandle handle = platform::kNoHandle;
  // NAME.OPN as an absolute path, so that a change of directory keeps it.
  std::string path;
  // NAME.OPN was made for this lock: no earlier run had left one.
  bool made = false;

  bool Held() const { return handle != platform::kNoHandle; }
  // Whether this is the lock of the box base, named as in the current directory.
  bool Guards(const std::string& base) const;
};

enum class LockResult {
  kTaken,
  kInUse,        // another program, or another open in this one, holds the box
  kUnavailable,  // the folder takes no NAME.OPN (read-only, a folder of that name): the
                 // box is worked on without a lock, as before there were locks
};

// Takes the lock of the box base into lock, giving up the one held there first. A link
// under the name NAME.OPN is replaced by a file, never followed. An earlier run's NAME.OPN
// keeps its state byte, so that the state can still be asked for (StoppedInCommand). With
// kInUse, holder is the process number of the program that holds the box, 0 when its file
// does not tell.
LockResult LockBox(const std::string& base, BoxLock& lock, long& holder);

// Gives the lock up. NAME.OPN goes when the lock made it, or always with remove (the box
// was closed in order, or repaired); an earlier run's NAME.OPN stays otherwise, with what
// it says.
void UnlockBox(BoxLock& lock, bool remove);

// Writes the state byte into NAME.OPN, open as marker; the mark of a change ("1") is on
// the disk when this returns, before any of the change itself.
void WriteBoxState(platform::FileHandle marker, char state);

// The box's files, NAME.OPN among them, were renamed to newBase while the lock was held:
// the lock now guards that box.
void MoveLock(BoxLock& lock, const std::string& newBase);

// The message that the box base is open in another program, with its process number when
// it is known (holder above 0).
std::vector<std::string> BoxInUseLines(const std::string& base, long holder);

}  // namespace cardbox
