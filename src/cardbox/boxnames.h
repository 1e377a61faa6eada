// Box names as the user types them and as the files are named on disk.
#pragma once

#include <string>
#include <string_view>

namespace cardbox {

// The base name of a box: "\" taken as "/", a leading "~/" expanded to the home
// directory, surrounding blanks removed, and the name part (after the last "/")
// upper-cased; a directory part keeps its case. "englisch" gives "ENGLISCH",
// "Vokabeln/englisch" gives "Vokabeln/ENGLISCH".
std::string BoxBaseName(std::string_view typed);

// A typed file name without its extension: what follows the last "." standing after the
// last "/" is dropped together with the dot ("test.wlx" gives "test", "a.b/test" stays).
std::string RemoveExtension(std::string_view name);

// The base name of the box that a file read from the disk belongs to ("über.wlx" gives
// "ÜBER"): BoxBaseName of the name without its extension, its name part in code page
// 437 (with upper-case umlauts) where that spells it exactly, so that it shows and is
// kept like a typed name; a name code page 437 cannot spell stays as it is on disk.
std::string BoxNameOfFile(std::string_view file);

// The name of one file of a box, such as base + ".DAT".
inline std::string BoxFile(const std::string& base, std::string_view extension) {
  return base + std::string(extension);
}

}  // namespace cardbox
