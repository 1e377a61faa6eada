// Kartfix: repairs one damaged card box, named on the command line or asked on the
// console; "/NOSTAT" is accepted for the main program's sake and changes nothing here.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "repair/kartfix.h"

int main(int argc, char** argv) {
  // A file size limit makes a write fail (as on a full disk) instead of ending Kartfix
  // half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  return repair::KartfixMain(args, std::cin, std::cout, std::cerr, ::isatty(STDOUT_FILENO) != 0);
}
