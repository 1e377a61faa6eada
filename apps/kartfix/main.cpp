// Kartfix: repairs one damaged card box. The box name is asked on the console; the only
// option, "/NOSTAT", is accepted for the main program's sake and changes nothing here.
#include <unistd.h>

#include <iostream>

#include "repair/kartfix.h"

int main() {
  return repair::RunKartfix(std::cin, std::cout, ::isatty(STDOUT_FILENO) != 0);
}
