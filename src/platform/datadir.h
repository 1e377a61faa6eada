// Where the files that ship with the program (help file, printer drivers) live: the
// data directory of the installation, or the one the build fills when it is not installed.
#pragma once

#include <string>

namespace platform {

// "<prefix>/share/wortlux" beside the installed program, else the build's data
// directory, else the data directory of the configured installation prefix.
std::string ProgramDataDirectory();
// Replaces it (tests); an empty text finds it again.
void SetProgramDataDirectory(std::string directory);

// The path of the shipped file name (any letter case): in the current directory when
// it is there, where a user may keep an own copy, else in the data directory; "" when
// neither has it.
std::string FindShippedFile(const std::string& name);

}  // namespace platform
