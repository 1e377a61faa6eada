/*
 * Lets the user edit a copy of the macros with playback switched off, then writes the trimmed copy
 * back to the key reader.
 */
#include "tui/macroeditor.h"

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"

namespace tui {

namespace {

constexpr int kLabelWidth = 7;  // "Alt-1: "

std::string KeyLabel(int macro) {
  // Macro 0 gives "Alt-1:", macro 9 gives (9 + 1) % 10 = 0, so "Alt-0:".
  return "Alt-" + std::to_string((macro + 1) % 10) + ":";
}

std::string WithoutTrailingBlanks(std::string text) {
  // For a text of blanks only, npos + 1 wraps to 0 and everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

void EditMacros() {
  KeyReader& keys = Keys();
  std::vector<std::string> lines(keys.Macros().begin(), keys.Macros().end());
  Window window;
  window.Open(CentredBox(1 + kLabelWidth + kMacroWidth + 1, kMacroCount,
                         Cp(" Makros für ALT-1 bis ALT-0 ")));
  for (int i = 0; i < kMacroCount; ++i) window.Write(2, i + 1, KeyLabel(i));
  EditorSpec spec;
  spec.left = window.InnerLeft() + 1 + kLabelWidth;
  spec.top = window.InnerTop();
  spec.width = kMacroWidth;
  spec.textAttr = Attr(Colors().editFore, Colors().editBack);
  spec.standalone = true;
  // Saved so that macros the user had switched off stay off afterwards.
  const bool playing = keys.MacrosEnabled();
  keys.SetMacrosEnabled(false);
  PushFooter(EditorFooterText());
  EditText(lines, spec);
  PopFooter();
  keys.SetMacrosEnabled(playing);
  for (int i = 0; i < kMacroCount; ++i) keys.Macros()[i] = WithoutTrailingBlanks(lines[i]);
}

}  // namespace tui
