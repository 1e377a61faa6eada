// Screen tests of dialogs need to see the screen while a dialog waits for a key. A Wait
// in the key script lets the key reader run its tick hook; this one keeps a copy of the
// screen each time, so a test can look at what was open at that moment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/keyreader.h"
#include "tui/testing/scripted_terminal.h"

namespace dialog_test {

inline std::vector<std::string>& Snapshots() {
  static std::vector<std::string> snapshots;
  return snapshots;
}

inline void TakeSnapshot() {
  Snapshots().push_back(tui::testing::ScreenDump());
}

// Starts recording; call after the ScreenTest has installed its terminal.
inline void RecordScreens() {
  Snapshots().clear();
  tui::Keys().SetTickHook(&TakeSnapshot);
}

// Whether one of the snapshots shows the text.
inline bool SnapshotsShow(std::string_view text) {
  for (const std::string& shot : Snapshots()) {
    if (shot.find(text) != std::string::npos) return true;
  }
  return false;
}

inline std::string LastSnapshot() {
  return Snapshots().empty() ? std::string() : Snapshots().back();
}

// A key script step that takes one snapshot of the waiting dialog.
constexpr int kLook = 100;

}  // namespace dialog_test
