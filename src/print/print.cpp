#include "print/print.h"

namespace print {

bool LoadPrinterDriver(const std::string&) {
  return true;
}

}  // namespace print
