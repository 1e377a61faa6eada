// Printer drivers and printing.
#pragma once

#include <string>

namespace print {

// Loads the printer driver file name + ".PRN"; false when it could not be loaded.
// Printer drivers are not built yet: nothing is loaded and nothing fails.
bool LoadPrinterDriver(const std::string& name);

}  // namespace print
