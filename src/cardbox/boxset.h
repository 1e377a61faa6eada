// The files of a whole box on disk: whether they are all there, and deleting or renaming
// them together. Nothing here opens the box; the box must not be open.
//
// Deleting and renaming leave NAME.WLX for last: the file picker finds a box by it, so a
// deletion or a rename that stopped part-way still shows the box under its old name, and
// doing the same again finishes the job.
#pragma once

#include <string>
#include <vector>

namespace cardbox {

// The card files of base (NAME.DAT, NAME.WLX, NAME.VO2) that are missing beside one that
// exists: the box is damaged. Empty when the box is whole or has no card file at all.
std::vector<std::string> MissingCardFiles(const std::string& base);
// Whether any card file of base exists.
bool AnyCardFile(const std::string& base);

// Deletes whichever of base's files exist: NAME.DAT, .TAG, .VO2, .INF, the NAME.OPN a
// stopped run left, and NAME.WLX. Stops at the first file the system refuses to delete
// and returns its error (failed names the file); 0 when all went.
int DeleteBoxFiles(const std::string& base, std::string& failed);

enum class RenameCheck {
  kReady,
  kTargetExists,  // a file of the new name is in the way
  kDamaged,       // a card file is missing under both names (missing names them)
};

// Whether base's files can be renamed to newBase. A rename that stopped part-way left
// some files under the new name and the rest under the old one: files found under the new
// name alone are then taken as moved, so that renaming again finishes the job. Otherwise
// every file of the new name is in the way.
RenameCheck CheckRenameBox(const std::string& base, const std::string& newBase,
                           std::vector<std::string>& missing);

// Renames base's files to newBase: NAME.DAT, .VO2, .TAG, .INF and .OPN where they exist,
// then NAME.WLX; files found moved already are passed over. Returns 0, or the error of
// the first rename the system refused (failed names that file); the files renamed before
// it keep their new names (moved lists them under those).
int RenameBoxFiles(const std::string& base, const std::string& newBase,
                   std::vector<std::string>& moved, std::string& failed);

}  // namespace cardbox
