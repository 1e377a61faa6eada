// Where the files that ship with the program (help file, printer drivers) live: the
// data directory of the installation, or the one the build fills when it is not installed.
#pragma once

#include <string>

namespace platform {

// "<prefix>/share/wortlux" beside the installed program, else the build's data
// directory, else the data directory of the configured installation prefix.
std::string ProgramDataDirectory();

}  // namespace platform
