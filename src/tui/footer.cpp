/*
 * Shows key hints on the footer row through a stack of saved screen areas. A push saves the row as
 * it looks before writing the new hint, and a pop restores the newest copy, so pushes and pops
 * must nest.
 */
#include "tui/footer.h"

#include <array>
#include <vector>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/screen.h"

namespace tui {

namespace {

std::vector<SavedArea>& SavedRows() {
  static std::vector<SavedArea> rows;
  return rows;
}

}  // namespace

void WriteFooter(std::string_view text) {
  const unsigned char attr = Attr(Colors().fussFore, Colors().fussBack);
  Scr().Fill(1, kFooterRow, kCols, kFooterRow, ' ', attr);
  Scr().Write(1, kFooterRow, text, attr);
}

void PushFooter(std::string_view text) {
  auto& rows = SavedRows();
  if (static_cast<int>(rows.size()) >= kFooterStackDepth) return;
  // Saving has to come before WriteFooter, which overwrites the entire row.
  rows.push_back(Scr().Save(1, kFooterRow, kCols, kFooterRow));
  WriteFooter(text);
}

void PopFooter() {
  auto& rows = SavedRows();
  if (rows.empty()) return;
  Scr().Restore(rows.back());
  rows.pop_back();
}

int FooterDepth() {
  return static_cast<int>(SavedRows().size());
}

const std::string& EditorFooterText() {
  static const std::string text = Cp("F1 Hilfe │ Strg-A Ascii │ Strg-S Sonderz. │ESC Editorende");
  return text;
}

}  // namespace tui
