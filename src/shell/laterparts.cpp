/*
 * Does no work: two functions report success and one simply returns.
 */
#include "shell/laterparts.h"

namespace shell {

bool LoadPrinterDriver(const std::string&) {
  return true;
}

void ImportTextFileAtStart(const std::string&) {}

bool SoundCardDriverReady() {
  return true;
}

}  // namespace shell
