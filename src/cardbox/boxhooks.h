// What the card box shows or asks of the program around it. The box itself knows nothing
// of the screen: each Box carries its hooks, which the main program fills with windows in
// one place at start; kartfix and the boxes opened for a while have none. Every hook may
// stay empty; then it does nothing, except where noted.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cardbox {

struct BoxHooks {
  // OpenBox, after the layout record was read: redraw the label areas and the title line.
  std::function<void()> layoutRestored;
  // OpenBox found no card: write the title "Wortlux 2.01" at column 30 of row 1.
  std::function<void(const std::string& title)> showEmptyBoxTitle;
  // OpenBox found no card and no text import is pending: the empty-box procedure of the
  // card form (message, placeholder card under the empty word, a mandatory new card, the
  // placeholder removed again with DeleteCardRecords(word "", count false)).
  std::function<void()> runEmptyBoxProcedure;
  // OpenBox has made its card current: redraw the screen with the current card.
  std::function<void()> redrawScreen;
  // OpenBox has counted: show the card and mark counts.
  std::function<void()> showCounts;
  // CountCards / CountMarked: show the status line and the notice while they walk, and
  // take both away again (endNotice) when they are done.
  std::function<void(const std::string& status, const std::string& notice)> beginNotice;
  std::function<void()> endNotice;
  // A status line such as CloseBox's "Die Datei wird geschlossen...".
  std::function<void(const std::string& text)> showStatus;
  // The guard before adding data (MarkCard asks for 10 KB): true when allowed. When empty,
  // the free space of the current directory's file system is compared silently.
  std::function<bool(int kilobytes)> checkDiskSpace;
  // OpenBox refused a damaged box; the lines say what is damaged and name the repair
  // program. Shown as a message box the user confirms.
  std::function<void(const std::vector<std::string>& lines)> reportDamagedBox;
  // The box goes on without something it can do without (its mark index cannot be
  // opened or made); the lines say so. Shown as a message box the user confirms.
  std::function<void(const std::vector<std::string>& lines)> reportDegradedBox;
  // StoreFailure: show "Datenverwaltungs-Fehler. Programm angehalten!" before the box is
  // closed, then (restoreScreen) give the terminal back before the program ends.
  std::function<void(const std::string& message)> showStoreFailure;
  std::function<void()> restoreScreen;
  // An operating-system error on the layout file: show the run-time error (code is the
  // system's error number). The program ends after the hook returns.
  std::function<void(int code)> runtimeError;
};

// The guard through the checkDiskSpace hook, or silently against the free space when none
// is set.
bool CheckDiskSpace(const BoxHooks& hooks, int kilobytes);

// Reports a run-time error through the hook and ends the program with exit code 0.
[[noreturn]] void RuntimeError(const BoxHooks& hooks, int code);

}  // namespace cardbox
