// Writes the keys of the help file's menu topics, which its source names
// ("* Datei > Auswählen..."), from the menu table (shell/helpsource.h). Fails, naming
// the line, on a name that no menu title or entry has and on a menu topic that is
// numbered by hand.
//
//   help_keys INPUT OUTPUT
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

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
  // Under a temporary name first: a failed run leaves no half-written file behind
  // that the build would take for done.
  const std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << keyed.text;
    if (!out.flush()) {
      std::cerr << temporary << ": cannot be written\n";
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, argv[2], error);
  if (error) {
    std::cerr << argv[2] << ": " << error.message() << "\n";
    return 1;
  }
  return 0;
}
