// Prints where the program would find a shipped file, for the installation test: copied
// into an installed bin directory, it must find the installed data directory.
#include <cstdio>

#include "platform/datadir.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::printf("%s\n", platform::FindShippedFile(argv[1]).c_str());
  return 0;
}
