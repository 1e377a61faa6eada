// The editor's block file (BLOCK.TMP or any text file a user names): read with Alt-L at
// any place of a text being edited, from a file of any content. Besides crashes this
// checks what the editor promises: the text keeps its lines and their width, the file's
// first line stands at the cursor (clipped at the right edge), nothing left of the cursor
// changes, and a block written with Alt-S reads back as the same lines.
//
// Input: one byte for the cursor line, one for the cursor column, then the file's bytes.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/textlines.h"
#include "tui/editor.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;

constexpr int kLines = 5;
constexpr int kWidth = 60;

std::vector<std::string> Text() {
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) lines.push_back(std::string(kWidth, static_cast<char>('a' + i)));
  return lines;
}

// Moves the cursor, reads the block file at it, marks the text from the cursor to the end
// and writes it as OUT.TMP.
void Edit(tui::testing::ScriptedTerminal& term, std::vector<std::string>& lines, int line,
          int col) {
  for (int i = 0; i < line; ++i) term.Key(key::kDown);
  for (int i = 0; i < col; ++i) term.Key(key::kRight);
  term.Key(key::AltLetter('L')).Key(key::kEnter);
  term.Key(key::AltLetter('B')).Key(key::kPgDn).Key(key::kHome);
  for (int stop = 0; stop < kWidth / 10; ++stop) term.Key(key::kTab);  // the last column
  term.Key(key::AltLetter('E'));
  term.Key(key::AltLetter('S')).Keys({key::kCtrlY}).Type("OUT.TMP").Key(key::kEnter);
  term.Key(key::kF10);
  tui::EditorSpec spec;
  spec.width = kWidth;
  tui::EditText(lines, spec);
}

void Check(const std::vector<std::string>& before, const std::vector<std::string>& after,
           const std::vector<std::string>& file, int line, int col) {
  if (after.size() != before.size()) fuzz::Finding("the text lost or gained lines");
  for (const std::string& l : after) {
    if (l.size() != kWidth) fuzz::Finding("a line of another width");
  }
  for (int i = 0; i < kLines; ++i) {
    const int keep = i < line ? kWidth : col;
    if (after[i].compare(0, keep, before[i], 0, keep) != 0) {
      fuzz::Finding("text before the cursor changed");
    }
  }
  if (!file.empty()) {
    const std::string first = file[0].substr(0, kWidth - col);
    if (after[line].compare(col, first.size(), first) != 0) {
      fuzz::Finding("the file's first line is not at the cursor");
    }
  }
  std::vector<std::string> written;
  if (!platform::ReadTextLines("OUT.TMP", written)) fuzz::Finding("the block was not written");
  if (written.size() != static_cast<std::size_t>(kLines - line)) {
    fuzz::Finding("the written block has another number of lines");
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] != after[line + i].substr(col)) fuzz::Finding("a written line differs");
  }
}

std::vector<std::string> MakeSeeds() {
  return {
      std::string("\0\0", 2) + "Erste Zeile\r\nZweite Zeile\r\n",
      std::string("\2\x30", 2) + std::string(100, 'x') + "\nkurz\n\n\n\n\n\nmehr als f\x81nf\n",
      std::string("\4\0", 2) + "ohne Zeilenende",
      std::string("\1\x3b", 2),
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("blockfile", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int line = data[0] % kLines;
  const int col = data[1] % kWidth;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  fuzz::BeginRun();
  if (chdir(fuzz::ScratchDir().c_str()) != 0) return 0;
  fuzz::WriteScratchFile("BLOCK.TMP", bytes);
  const std::vector<std::string> file = platform::SplitTextLines(bytes);
  tui::testing::ScreenTest screen;
  const std::vector<std::string> before = Text();
  std::vector<std::string> lines = before;
  try {
    Edit(screen.Term(), lines, line, col);
  } catch (const tui::testing::ScriptExhausted&) {
    fuzz::Finding("the editor asked for more keys than a block read takes");
  }
  Check(before, lines, file, line, col);
  fuzz::EndRun();
  return 0;
}
