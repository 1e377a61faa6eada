// The profile WORTLUX.PRO as a user may have edited it (or a disk may have spoilt it).
// Besides crashes this checks that the settings taken from any file are written back in
// a form that reads as the same settings.
//
// Input: the file's bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shell/profile.h"

namespace {

std::string ParseAndFormat(std::string_view text) {
  shell::Settings settings;
  tui::ColorSettings colors;
  shell::ParseProfile(text, settings, colors);
  return shell::FormatProfile(settings, colors);
}

// The first line of a that b does not have at its place, for the report.
void PrintFirstDifference(const std::string& a, const std::string& b) {
  std::size_t start = 0;
  while (start < a.size()) {
    const std::size_t end = a.find('\n', start);
    const std::size_t n = end == std::string::npos ? std::string::npos : end - start + 1;
    if (a.compare(start, n, b, start, n) != 0) {
      std::fprintf(stderr, "written:   %s\nread back: %s\n", a.substr(start, n).c_str(),
                   b.substr(start, n).c_str());
      return;
    }
    if (end == std::string::npos) return;
    start = end + 1;
  }
}

std::vector<std::string> MakeSeeds() {
  const std::string defaults = shell::FormatProfile(shell::Settings{}, tui::ColorSettings{});
  std::string edited = defaults;
  // Hand edits: blanks, signs and letters in numbers, a line without CR.
  for (std::size_t pos = 0; (pos = edited.find(": ", pos)) != std::string::npos; pos += 8) {
    edited.insert(pos + 2, pos % 3 == 0 ? " -x" : "+ 9");
  }
  return {defaults, edited, defaults.substr(0, defaults.size() / 2), "\r\n\r\n"};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("profile", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string written = ParseAndFormat(text);
  const std::string again = ParseAndFormat(written);
  if (again != written) {
    PrintFirstDifference(written, again);
    fuzz::Finding("a profile reads differently once written back");
  }
  shell::ProfileNumber(text.substr(0, 300));
  return 0;
}
