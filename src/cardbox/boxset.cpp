#include "cardbox/boxset.h"

#include "cardbox/boxnames.h"
#include "platform/filesystem.h"

namespace cardbox {

namespace {

struct BoxFileKind {
  const char* extension;
  bool cardFile;  // without it the box cannot be opened
};

// Every file of a box, in the order they are deleted and renamed: NAME.WLX last.
constexpr BoxFileKind kBoxFiles[] = {
    {".DAT", true},  {".VO2", true},  {".TAG", false},
    {".INF", false}, {".OPN", false}, {".WLX", true},
};

bool Exists(const std::string& base, const char* extension) {
  return platform::Fs().Exists(BoxFile(base, extension));
}

// A file that is under the new name only: moved by a rename that stopped part-way.
bool MovedAlready(const std::string& base, const std::string& newBase, const char* extension) {
  return !Exists(base, extension) && Exists(newBase, extension);
}

}  // namespace

std::vector<std::string> MissingCardFiles(const std::string& base) {
  std::vector<std::string> missing;
  for (const char* extension : {".DAT", ".WLX", ".VO2"}) {
    if (!Exists(base, extension)) missing.push_back(BoxFile(base, extension));
  }
  if (missing.size() == 3) missing.clear();
  return missing;
}

bool AnyCardFile(const std::string& base) {
  return Exists(base, ".DAT") || Exists(base, ".WLX") || Exists(base, ".VO2");
}

int DeleteBoxFiles(const std::string& base, std::string& failed) {
  platform::FileSystem& fs = platform::Fs();
  for (const BoxFileKind& kind : kBoxFiles) {
    const std::string name = BoxFile(base, kind.extension);
    if (!fs.Exists(name)) continue;
    const int error = fs.Remove(name);
    if (error != platform::kOk) {
      failed = name;
      return error;
    }
  }
  return platform::kOk;
}

RenameCheck CheckRenameBox(const std::string& base, const std::string& newBase,
                           std::vector<std::string>& missing) {
  bool resumed = false;
  for (const BoxFileKind& kind : kBoxFiles) {
    if (kind.cardFile && MovedAlready(base, newBase, kind.extension)) resumed = true;
  }
  missing.clear();
  RenameCheck result = RenameCheck::kReady;
  for (const BoxFileKind& kind : kBoxFiles) {
    const bool atOld = Exists(base, kind.extension);
    const bool atNew = Exists(newBase, kind.extension);
    // Beside a fresh rename, a file of the new name belongs to some other box.
    if (atNew && (atOld || !resumed)) return RenameCheck::kTargetExists;
    if (kind.cardFile && !atOld && !atNew) {
      missing.push_back(BoxFile(base, kind.extension));
      result = RenameCheck::kDamaged;
    }
  }
  return result;
}

int RenameBoxFiles(const std::string& base, const std::string& newBase,
                   std::vector<std::string>& moved, std::string& failed) {
  platform::FileSystem& fs = platform::Fs();
  moved.clear();
  for (const BoxFileKind& kind : kBoxFiles) {
    const std::string from = BoxFile(base, kind.extension);
    if (!fs.Exists(from)) continue;
    const std::string to = BoxFile(newBase, kind.extension);
    const int error = fs.Rename(from, to);
    if (error != platform::kOk) {
      failed = from;
      return error;
    }
    moved.push_back(to);
  }
  // The new names reach the disk with the directory.
  fs.SyncDirectory(platform::DirectoryOf(BoxFile(newBase, ".WLX")));
  return platform::kOk;
}

}  // namespace cardbox
