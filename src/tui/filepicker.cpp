/*
 * Shows the matching files of the current directory in a window and returns the name chosen from
 * them. PickFile() builds the list and, unless it is empty, hands it to a FilePicker, whose Run()
 * draws, reads a key or mouse action and moves the selection until an entry is taken or the user
 * gives up. Entering a directory changes the file system's current directory, and list, selection
 * and window title are then built anew. Names are kept as the file system spells them and
 * converted to code page 437 only for display and for the search by first letter.
 */
#include "tui/filepicker.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/help.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace tui {

using platform::cp437::UpperLetter;

namespace {

// Room for a leading blank, 12 characters of name and the "/" of a directory.
constexpr int kCellWidth = 14;

struct LayoutGeometry {
  int left, top, right, bottom, columns, rows;
};

// The numbers depend on each other: columns times kCellWidth has to fit between left and right (4
// * 14 = 56 of 57 cells, 1 * 14 = 14 of 14), and rows is bottom - top - 1 (9 and 19).
LayoutGeometry GeometryOf(bool narrow) {
  if (narrow) return {30, 3, 45, 23, 1, 19};
  return {10, 8, 68, 18, 4, 9};
}

// Plain character order, as the bytes compare.
bool ByName(const PickerEntry& a, const PickerEntry& b) {
  return std::lexicographical_compare(
      a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
      [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

// Digits and letters, the accented ones of code page 437 included.
bool IsNameInitial(unsigned char k) {
  const unsigned char upper = UpperLetter(k);
  return (k >= '0' && k <= '9') || (upper >= 'A' && upper <= 'Z') || (k >= 128 && k <= 154) ||
         (k >= 160 && k <= 165) || k == 225;
}

// Names on disk are UTF-8 on Linux; the screen shows code page 437.
std::string Displayed(const std::string& name) {
  return platform::cp437::FromUtf8(name);
}

// Room for a typed name, with its directory.
constexpr int kTypedNameLength = 70;

// A typed name (CP437) as the file system spells it; "~/" at its start is the home
// directory.
std::string TypedFileName(const std::string& typed) {
  std::string name = platform::cp437::ToUtf8(typed);
  const char* home = std::getenv("HOME");
  // With HOME "/home/me", "~/a.txt" becomes "/home/me/a.txt". Without HOME, and for forms such as
  // "~name/a.txt", the name stays as typed.
  if (home != nullptr && (name == "~" || name.starts_with("~/"))) name = home + name.substr(1);
  return name;
}

// The directory as a frame title: "/hom..ler/boxen" when it does not fit.
std::string ShortTitle(const std::string& directory, int room) {
  if (static_cast<int>(directory.size()) <= room || room < 6) return directory;
  // 3 + 2 + (room - 5) gives exactly room: "/home/user/letters" in 12 cells becomes
  // "/ho..letters". Below 6 no character would be left for the tail, so such a title is returned
  // uncut.
  return directory.substr(0, 3) + ".." + directory.substr(directory.size() - (room - 5));
}

class FilePicker {
 public:
  // entries must not be empty, because Choose() and Draw() work on a selected entry from the
  // start. narrow is kept by reference, so the caller's flag follows each Tab and must outlive the
  // picker.
  FilePicker(std::string_view mask, bool& narrow, bool withDirectories, bool nameMayBeTyped,
             std::vector<PickerEntry> entries)
      : mask_(mask),
        narrow_(narrow),
        withDirectories_(withDirectories),
        nameMayBeTyped_(nameMayBeTyped),
        entries_(std::move(entries)) {}

  // Ends with kPickCancelled, with a name, or with "" when a directory entered has nothing to
  // show. A name from the list is relative to the current directory, which may have changed
  // meanwhile and is not set back, not even on Esc.
  std::string Run() {
    OpenWindow();
    for (;;) {
      Draw();
      const unsigned char k = Keys().ReadKey();
      std::string chosen;
      if (Keys().LastKeyFromMouse()) {
        if (HandleMouse(k, chosen)) return chosen;
        continue;
      }
      switch (k) {
        case key::kEsc:
          return kPickCancelled;
        case key::kEnter:
          if (Choose(chosen)) return chosen;
          break;
        case key::kTab:
          // The other layout has another size, so the window is opened again. The selection is
          // kept; top_ still counts rows of the old layout until Draw() clamps it.
          narrow_ = !narrow_;
          OpenWindow();
          break;
        case key::kF1:
          ShowHelp(kHelpFilePicker);
          break;
        case key::kF2:
          if (nameMayBeTyped_ && AskName(chosen)) return chosen;
          break;
        default:
          Move(k);
          break;
      }
    }
  }

 private:
  int Count() const { return static_cast<int>(entries_.size()); }
  int Page() const { return geometry_.columns * geometry_.rows; }

  // Has to run before the first Draw() or Move(), as geometry_ starts with zero columns and Draw()
  // divides by them. The title is read from the file system each time, which is why Choose() calls
  // this after a change of directory.
  void OpenWindow() {
    geometry_ = GeometryOf(narrow_);
    const WindowSpec spec = PlacedWindow(
        geometry_.left, geometry_.top, geometry_.right, geometry_.bottom, FrameStyle::kSingle,
        Attr(Colors().msgwFore, Colors().msgwBack),
        ShortTitle(platform::Fs().CurrentDirectory(), geometry_.right - geometry_.left - 3));
    window_.Close();
    window_.Open(spec);
  }

  // Enter on the selection: a directory is entered, a file is the result.
  bool Choose(std::string& chosen) {
    // Refers into entries_, so it must not be used once the list is replaced below.
    const PickerEntry& entry = entries_[selected_];
    if (!entry.isDirectory) {
      chosen = entry.name;
      return true;
    }
    // When the directory cannot be entered, the list and the selection stay as they were.
    if (platform::Fs().ChangeDirectory(entry.name) != platform::kOk) {
      Keys().Bell();
      return false;
    }
    entries_ = ListPickerEntries(mask_, withDirectories_);
    // Reset together with the list: the old index could lie behind the end of the new one.
    selected_ = top_ = 0;
    if (entries_.empty()) {
      ShowMessage(Cp("Keine passenden Dateien gefunden!"));
      // Directories are listed only along with "..", which is missing just in "/", so this happens
      // only there.
      chosen = "";
      return true;
    }
    OpenWindow();
    return false;
  }

  // A name the user types instead of choosing one; false when none was given.
  static bool AskName(std::string& chosen) {
    // The typed name is checked neither against the mask nor against the list. Esc or an empty
    // answer leads back to the list.
    std::string typed;
    if (AskField(Cp("Name der Datei (auch mit Verzeichnis):"), typed,
                 std::string(kTypedNameLength, 'X')) == FieldExit::kEscape ||
        typed.empty()) {
      return false;
    }
    chosen = TypedFileName(typed);
    return true;
  }

  // A mouse action; true when it ends the picker with chosen.
  bool HandleMouse(unsigned char k, std::string& chosen) {
    switch (k) {
      case key::kMouseRightButton:
        chosen = kPickCancelled;
        return true;
      case key::kMouseLeftButton:
        // The first click on an entry only selects it; a click on the selected one works like
        // Enter.
        return ClickSelects() && Choose(chosen);
      case key::kMouseUp:
        Move(key::kUp);
        return false;
      case key::kMouseDown:
        Move(key::kDown);
        return false;
      case key::kMouseLeft:
        Move(key::kLeft);
        return false;
      case key::kMouseRight:
        Move(key::kRight);
        return false;
      default:
        return false;
    }
  }

  // Selects the entry under the mouse; true when it was selected already (then it is taken).
  bool ClickSelects() {
    const MouseState& m = Keys().Mouse();
    const int column = (m.col - window_.InnerLeft()) / kCellWidth;
    const int row = m.row - window_.InnerTop();
    // The left edge is tested on m.col itself because integer division rounds towards zero: two
    // cells left of the text, -2 / 14 gives column 0.
    if (m.col < window_.InnerLeft() || column >= geometry_.columns || row < 0 ||
        row >= geometry_.rows) {
      return false;
    }
    // Entries run row by row: with 4 columns, top_ 2, row 1 and column 3 this is (2 + 1) * 4 + 3 =
    // 15.
    const int index = (top_ + row) * geometry_.columns + column;
    if (index >= Count()) return false;
    if (index == selected_) return true;
    selected_ = index;
    return false;
  }

  void JumpToInitial(unsigned char k) {
    const unsigned char wanted = UpperLetter(k);
    // Starts behind the selection and wraps round, so pressing the same letter again goes to the
    // next match. With 5 entries and 3 selected the order is 4, 0, 1, 2, 3; without a match
    // nothing moves.
    for (int step = 1; step <= Count(); ++step) {
      const int i = (selected_ + step) % Count();
      const std::string name = Displayed(entries_[i].name);
      if (!name.empty() && UpperLetter(static_cast<unsigned char>(name[0])) == wanted) {
        selected_ = i;
        return;
      }
    }
  }

  void Move(unsigned char k) {
    const int columns = geometry_.columns;
    switch (k) {
      case key::kUp:
        // Up and Down do nothing when the target does not exist, which keeps the column: with 10
        // entries in 4 columns, Down from 7 would be 11 and is ignored. The steps by one entry or
        // a page are clamped to the ends instead.
        if (selected_ - columns >= 0) selected_ -= columns;
        break;
      case key::kDown:
        if (selected_ + columns < Count()) selected_ += columns;
        break;
      case key::kLeft:
        selected_ = std::max(selected_ - 1, 0);
        break;
      case key::kRight:
        selected_ = std::min(selected_ + 1, Count() - 1);
        break;
      case key::kPgUp:
        selected_ = std::max(selected_ - Page(), 0);
        break;
      case key::kPgDn:
        selected_ = std::min(selected_ + Page(), Count() - 1);
        break;
      case key::kHome:
        selected_ = 0;
        break;
      case key::kEnd:
        selected_ = Count() - 1;
        break;
      default:
        // Ctrl and a drive letter (codes 1..26) switch drives under DOS; Linux has none.
        if (IsNameInitial(k)) JumpToInitial(k);
        break;
    }
  }

  void Draw() {
    const int row = selected_ / geometry_.columns;
    // Scrolls just far enough to show the selected row: with 9 rows and row 12, top_ goes from 0
    // to 4; back on row 2 it goes from 4 to 2. It never becomes negative, since it starts at 0 and
    // row is at least 0.
    top_ = std::clamp(top_, row - geometry_.rows + 1, row);
    const unsigned char normal = window_.Spec().textAttr;
    const unsigned char highlight = Attr(Colors().abarFore, Colors().abarBack);
    window_.ClearInside();
    for (int r = 0; r < geometry_.rows; ++r) {
      for (int c = 0; c < geometry_.columns; ++c) {
        const int index = (top_ + r) * geometry_.columns + c;
        // Behind the last entry there are only empty cells, and ClearInside() has already wiped
        // them.
        if (index >= Count()) return;
        const PickerEntry& entry = entries_[index];
        std::string text = " " + Displayed(entry.name) + (entry.isDirectory ? "/" : "");
        // Pads short names so that the highlight covers the whole cell, and cuts long ones so that
        // they do not run into the next column.
        text.resize(kCellWidth, ' ');
        Scr().Write(window_.InnerLeft() + c * kCellWidth, window_.InnerTop() + r, text,
                    index == selected_ ? highlight : normal);
      }
    }
  }

  std::string mask_;
  bool& narrow_;
  bool withDirectories_;
  bool nameMayBeTyped_;
  std::vector<PickerEntry> entries_;
  LayoutGeometry geometry_{};
  Window window_;
  int selected_ = 0;
  // Counts rows of the list, not entries.
  int top_ = 0;
};

}  // namespace

std::vector<PickerEntry> ListPickerEntries(std::string_view mask, bool withDirectories) {
  platform::FileSystem& fs = platform::Fs();
  const std::string directory = fs.CurrentDirectory();
  std::vector<PickerEntry> directories, files;
  for (const platform::DirEntry& e : fs.List(directory, std::string(mask), withDirectories)) {
    if (e.isDirectory) {
      // Directories are not tested against the mask here, so a mask for files does not block the
      // way to other directories.
      if (withDirectories) directories.push_back({e.name, true});
    } else if (platform::MatchesDosMask(e.name, std::string(mask))) {
      files.push_back({e.name, false});
    }
  }
  // Added before the sorting, so it takes its place among the directories by name; "/" has no
  // parent to offer.
  if (withDirectories && directory != "/") directories.push_back({"..", true});
  std::sort(directories.begin(), directories.end(), ByName);
  std::sort(files.begin(), files.end(), ByName);
  directories.insert(directories.end(), files.begin(), files.end());
  // Cut after directories and files have been joined, so files at the end of the order are lost
  // first.
  if (directories.size() > kMaxPickerEntries) directories.resize(kMaxPickerEntries);
  return directories;
}

std::string PickFile(std::string_view mask, bool& narrow, bool withDirectories,
                     bool nameMayBeTyped) {
  std::vector<PickerEntry> entries = ListPickerEntries(mask, withDirectories);
  // Keeps an empty list away from FilePicker. The result "" means that there was nothing to choose
  // from, unlike kPickCancelled, with which the user declines.
  if (entries.empty()) {
    ShowMessage(Cp("Keine passenden Dateien gefunden!"));
    return "";
  }
  return FilePicker(mask, narrow, withDirectories, nameMayBeTyped, std::move(entries)).Run();
}

}  // namespace tui
