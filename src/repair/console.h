// Kartfix writes its console lines through this: CP437 text shown as UTF-8, colours as
// ANSI attributes on a terminal, plain lines otherwise.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace repair {

// DOS attributes used by the console lines.
constexpr int kBannerAttribute = 15;    // bright white
constexpr int kWarningAttribute = 143;  // blinking bright white
constexpr int kTextAttribute = 7;       // light grey
constexpr int kCounterAttribute = 135;  // blinking light grey

// Column (1-based) where the running counters stand.
constexpr int kCounterColumn = 47;

class Console {
 public:
  Console(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
  ~Console();

  // CP437 text without a line end.
  void Write(std::string_view text, int attribute = kTextAttribute);
  // Bytes that are already in the terminal's encoding (a typed file name).
  void WriteVerbatim(std::string_view bytes, int attribute = kTextAttribute);
  void Line(std::string_view text = {}, int attribute = kTextAttribute);
  // The remaining count and a blank at the counter column; the cursor returns there. Only
  // a terminal shows it, so plain output stays one line per step.
  void Counter(long remaining);
  // Ends a counted step: a terminal gets the whole line rewritten from column 1, plain
  // output only the missing tail.
  void FinishCountedLine(std::string_view prefix, std::string_view tail);
  void Flush() { out_.flush(); }

 private:
  void SetAttribute(int attribute);

  std::ostream& out_;
  bool terminal_;
  int attribute_ = -1;
};

// The ANSI sequence that selects a DOS attribute (blink bit 128, background 16..112).
std::string AnsiAttribute(int attribute);

}  // namespace repair
