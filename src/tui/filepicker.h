// The file picker: subdirectories first, then the files that match a DOS mask, sorted,
// in one of two layouts. Enter on a directory changes the current directory into it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tui {

// What PickFile returns when the user cancels: a string of the single character Esc.
inline const std::string kPickCancelled(1, '\x1b');

constexpr int kMaxPickerEntries = 3000;

struct PickerEntry {
  std::string name;  // as on disk
  bool isDirectory = false;
};

// The entries the picker shows for the current directory: ".." (when not at the root)
// and the subdirectories, sorted, then the files matching mask (case-insensitively),
// sorted; at most kMaxPickerEntries in all.
std::vector<PickerEntry> ListPickerEntries(std::string_view mask, bool withDirectories = true);

// Lets the user choose a file of the current directory (or of one reached from it).
// Returns the file name as on disk (no directory part; the current directory is where
// the user went), kPickCancelled on Esc, or "" when nothing matches (after the message
// "Keine passenden Dateien gefunden!"). The caller pushes its own footer hint first.
// The picker shows one of two layouts: four columns of nine names (columns 10..68, rows
// 8..18), or with narrow one column of 19 names (columns 30..45, rows 3..23). TAB
// switches between them, and narrow keeps the layout the user left it in (the setting
// the profile keeps as GETFILET).
// mask may list several masks, separated by ";". When a name may be typed, F2 asks for
// one: any name, with a directory if need be ("~/" is the home directory), returned as
// the file system spells it, relative to where the picker stands.
std::string PickFile(std::string_view mask, bool& narrow, bool withDirectories = true,
                     bool nameMayBeTyped = false);

}  // namespace tui
