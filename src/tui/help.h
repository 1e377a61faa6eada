// The help viewer: F1 shows the text written for the current context, from the help file
// "WORTLUX.HLP" (the current directory first, then the program's data directory; the
// format is in tui/helpfile.h).
//
// A context is two numbers 0..99. The menu passes (menu, entry), entry 0 for a menu's
// title and for the desktop; the dialogs below pass their own. (0, 0) has no help.
#pragma once

namespace tui {

inline constexpr const char* kHelpFileName = "WORTLUX.HLP";

struct HelpContext {
  int first = 0;
  int second = 0;
};
// Whether a context has help ((0, 0) has none).
constexpr bool HasTopic(HelpContext c) {
  return c.first != 0 || c.second != 0;
}

// The dialogs with a topic of their own.
inline constexpr HelpContext kHelpFilePicker{9, 1};
inline constexpr HelpContext kHelpImportAssignment{9, 2};
inline constexpr HelpContext kHelpTermSearch{9, 3};
inline constexpr HelpContext kHelpTrainingRun{9, 4};
inline constexpr HelpContext kHelpList{9, 5};
inline constexpr HelpContext kHelpEditor{9, 6};
inline constexpr HelpContext kHelpPrinterDriverEditor{9, 7};
inline constexpr HelpContext kHelpOpeningBox{9, 8};
inline constexpr HelpContext kDialogHelpContexts[] = {
    kHelpFilePicker, kHelpImportAssignment, kHelpTermSearch,          kHelpTrainingRun,
    kHelpList,       kHelpEditor,           kHelpPrinterDriverEditor, kHelpOpeningBox,
};

// The topic of what is running: while a scope lives, F1 in a dialog without a topic of
// its own (a question, an input box, a line list, the colour chooser) shows its topic.
// A menu command runs in the scope of its entry, so every question it asks explains
// itself with the entry's text. Scopes nest; the innermost one counts.
class HelpScope {
 public:
  explicit HelpScope(HelpContext context);
  ~HelpScope();
  HelpScope(const HelpScope&) = delete;
  HelpScope& operator=(const HelpScope&) = delete;
};
// The innermost scope's topic; (0, 0) outside every scope.
HelpContext CurrentHelp();
// F1 in a dialog: its own topic where it has one, else the current scope's.
void ShowHelpOr(HelpContext own);

// Shows the topic in a window of 10 lines of 50 characters, titled "M/ " + title + " ",
// with "┤F1├" on its bottom frame and marks at column 62 when lines lie above or below
// the page. Keys: Up/Down (and the mouse moving, and clicks on the marks) one line,
// PgUp/PgDn one page, Home/End the first/last page, F1 (or a click on it) the box
// "Hilfe zur Hilfe"; Enter, Esc, F10 and the mouse buttons close it. Without the help
// file or the topic it says so in a message box. A read error of the help file ends the
// program through the run-time error exit.
void ShowHelp(int first, int second);
inline void ShowHelp(HelpContext context) {
  ShowHelp(context.first, context.second);
}

}  // namespace tui
