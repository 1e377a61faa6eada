// Writes the keys of the help file's menu topics, which its source names
// ("* Datei > Auswählen..."), from the menu table (shell/helpsource.h). Fails, naming
// the line, on a name that no menu title or entry has and on a menu topic that is
// numbered by hand.
//
//   help_keys INPUT OUTPUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/filesystem.h"
#include "shell/helpsource.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: help_keys INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  const std::string source(std::istreambuf_iterator<char>(in), {});
  const shell::KeyedHelpSource keyed = shell::KeyHelpSource(source);
  if (keyed.errorLine != 0) {
    std::cerr << argv[1] << ":" << keyed.errorLine << ": " << keyed.error << "\n";
    return 1;
  }
  if (const int error = platform::ReplaceFileContents(platform::Fs(), argv[2], keyed.text)) {
    std::cerr << argv[2] << ": cannot be written (error " << error << ")\n";
    return 1;
  }
  return 0;
}
