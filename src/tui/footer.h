// The footer line (row 25): the key hints of whatever is running. Dialogs push their
// own hint and pop it again, so the caller's line comes back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace tui {

constexpr int kFooterRow = 25;
// At most this many footer contents are kept; a further push is ignored.
constexpr int kFooterStackDepth = 5;

// Saves the footer row (characters and colours) and writes text (CP437) there in the
// footer colours, padded with blanks to the full width. Ignored when five rows are saved.
void PushFooter(std::string_view text);
// Puts back the row saved by the last push; does nothing when none is saved.
void PopFooter();
// How many rows are saved now.
int FooterDepth();
// Writes text over the whole footer row in the footer colours without saving.
void WriteFooter(std::string_view text);

// The hint shown while the text editor runs:
// "F1 Hilfe │ Strg-A Ascii │ Strg-S Sonderz. │ESC Editorende" (CP437).
const std::string& EditorFooterText();

}  // namespace tui
