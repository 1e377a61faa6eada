// Kartfix: repairs one damaged card box. The box name is asked on the console; the only
// option, "/NOSTAT", is accepted for the main program's sake and changes nothing here.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "repair/kartfix.h"

int main() {
  // A file size limit makes a write fail (as on a full disk) instead of ending Kartfix
  // half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  return repair::RunKartfix(std::cin, std::cout, ::isatty(STDOUT_FILENO) != 0);
}
