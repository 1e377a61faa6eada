/*
 * Sends text to one output stream, turning CP437 into UTF-8 and DOS attributes into ANSI
 * sequences. The writing methods go through SetAttribute, which emits a sequence only on a
 * terminal and only when the attribute changes, so attribute_ has to match what the terminal last
 * received.
 */
#include "repair/console.h"

#include "platform/cp437.h"

namespace repair {

namespace {
// DOS colour numbers run blue, green, cyan, red; ANSI runs red, green, yellow, blue.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

std::string AnsiAttribute(int attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  // The leading 0 clears bold, blink and background left by the previous attribute; 143 gives
  // "0;1;5;37".
  std::string sgr = "\x1b[0";
  if (foreground >= 8) sgr += ";1";
  if ((attribute & 0x80) != 0) sgr += ";5";
  sgr += ";3" + std::to_string(kAnsiColour[foreground & 7]);
  // Background black is left to the terminal's own background.
  if (background != 0) sgr += ";4" + std::to_string(kAnsiColour[background]);
  return sgr + "m";
}

Console::~Console() {
  // -1 means no sequence was ever sent, so there is nothing to reset.
  if (terminal_ && attribute_ != -1) out_ << "\x1b[0m";
  out_.flush();
}

void Console::SetAttribute(int attribute) {
  if (!terminal_ || attribute == attribute_) return;
  out_ << AnsiAttribute(attribute);
  attribute_ = attribute;
}

void Console::Write(std::string_view text, int attribute) {
  SetAttribute(attribute);
  out_ << platform::cp437::ToUtf8(text);
}

void Console::WriteVerbatim(std::string_view bytes, int attribute) {
  SetAttribute(attribute);
  out_ << bytes;
}

void Console::Line(std::string_view text, int attribute) {
  Write(text, attribute);
  out_ << '\n';
}

void Console::Counter(long remaining) {
  if (!terminal_) return;
  const std::string column = "\x1b[" + std::to_string(kCounterColumn) + "G";
  out_ << column;
  SetAttribute(kCounterAttribute);
  // The blank wipes the digit left over when the count drops from 100 to 99.
  out_ << remaining << ' ' << column;
  out_.flush();
}

void Console::FinishCountedLine(std::string_view prefix, std::string_view tail) {
  if (terminal_) {
    // After Counter the cursor stands on the digits, so the line is erased before prefix and tail
    // are written.
    out_ << "\r\x1b[K";
    Write(prefix);
  }
  Line(tail);
}

}  // namespace repair
