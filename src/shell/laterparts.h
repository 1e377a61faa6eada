// Steps of the start-up and of the menu whose modules have not been written yet. Each
// is called where the program needs it and takes effect once its module is there.
#pragma once

#include <string>

namespace shell {

// Loads the printer driver file name + ".PRN"; false when it could not be loaded.
// Printer drivers are not built yet: nothing is loaded and nothing fails.
bool LoadPrinterDriver(const std::string& name);

// Imports the text file into the current box (the import at start). Text import is
// not built yet: the file stays where it is and the box stays as it is.
void ImportTextFileAtStart(const std::string& textFile);

// Whether the sound card output can be used. Sound output is not built yet; the
// setting is kept as chosen.
bool SoundCardDriverReady();

}  // namespace shell
