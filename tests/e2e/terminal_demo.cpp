// A small program on the real terminal backend for the tmux tests: the desktop of the
// program (menu row, "░" in 9 on 1, footer in 0 on 7), the codes of the last keys in
// the menu row, the mouse cell in the footer. Alt-X ends it with exit code 0.
#include <cstdio>
#include <deque>
#include <string>

#include "platform/cp437.h"
#include "platform/halt.h"
#include "platform/terminal_ncurses.h"

namespace {

constexpr unsigned char kAltX = 173;

void WriteText(platform::ScreenImage& image, int row, const std::string& text, unsigned char attr) {
  for (int col = 0; col < platform::kScreenCols; ++col) {
    auto& cell = image.cells[row - 1][col];
    cell.ch = col < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[col]) : ' ';
    cell.attr = attr;
  }
}

std::string Describe(const platform::InputEvent& event) {
  switch (event.type) {
    case platform::InputEvent::Type::kKey:
      return std::to_string(event.key);
    case platform::InputEvent::Type::kMacro:
      return "M" + std::to_string(event.key);
    case platform::InputEvent::Type::kMouse:
      return "";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  auto terminal = platform::MakeNcursesTerminal(&why);
  if (!terminal) {
    std::printf("%s\n", platform::cp437::ToUtf8(why).c_str());
    return 0;
  }
  const bool rounded = argc > 1 && std::string(argv[1]) == "--rounded";
  terminal->SetRoundedCorners(rounded);
  platform::ScreenImage image;
  for (int row = 2; row <= 24; ++row) WriteText(image, row, std::string(80, '\xB0'), 0x19);
  // A small frame to see the corners.
  const std::string top = "\xDA\xC4\xC4\xBF", bottom = "\xC0\xC4\xC4\xD9";
  for (int i = 0; i < 4; ++i) {
    image.cells[2][10 + i].ch = static_cast<unsigned char>(top[i]);
    image.cells[3][10 + i].ch = static_cast<unsigned char>(bottom[i]);
  }
  std::deque<std::string> last;
  std::string mouse = "-";
  for (;;) {
    std::string keys = "Tasten:";
    for (const auto& k : last) keys += " " + k;
    WriteText(image, 1, keys, 0x70);
    WriteText(image, 25, Cp(" Fußzeile  Maus: ") + mouse, 0x70);
    terminal->Present(image);
    platform::InputEvent event;
    if (!terminal->Poll(1000, event)) continue;
    if (event.type == platform::InputEvent::Type::kKey && event.key == kAltX) break;
    if (event.type == platform::InputEvent::Type::kMouse) {
      mouse = std::to_string(event.col) + "," + std::to_string(event.row) +
              (event.left ? " L" : "") + (event.right ? " R" : "");
      continue;
    }
    last.push_back(Describe(event));
    if (last.size() > 16) last.pop_front();
  }
  terminal.reset();
  return 0;
}
