// Converts a UTF-8 text file into code page 437 with CR LF line ends, the form of the
// text files that ship with the program (the help file). Fails, naming the line, on a
// character that code page 437 lacks and on control characters such as a tab.
//
//   cp437_text INPUT OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/cp437.h"
#include "platform/filesystem.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: cp437_text INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::string converted;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string cp437 = platform::cp437::FromUtf8(line);
    // Every character must come back as it was: no dropped, look-alike or control ones.
    if (platform::cp437::ToUtf8(cp437) != line) {
      std::cerr << argv[1] << ":" << number
                << ": a character that code page 437 does not have, or a control character\n";
      return 1;
    }
    converted += cp437 + "\r\n";
  }
  if (const int error = platform::ReplaceFileContents(platform::Fs(), argv[2], converted)) {
    std::cerr << argv[2] << ": cannot be written (error " << error << ")\n";
    return 1;
  }
  return 0;
}
