/*
 * Turns typed names and names read from the disk into one spelling of a box's base name, in which
 * only the part after the last slash is upper-cased. BoxNameOfFile builds on RemoveExtension and
 * BoxBaseName, then raises the umlauts that BoxBaseName leaves alone.
 */
#include "cardbox/boxnames.h"

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/filesystem.h"

namespace cardbox {

namespace {

std::string TrimBlanks(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

std::string ExpandHome(std::string path) {
  if (path.rfind("~/", 0) != 0) return path;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return path;
  // With HOME "/home/u", "~/a" gives "/home/u/a": substr(1) drops the tilde but keeps the slash.
  return std::string(home) + path.substr(1);
}

}  // namespace

std::string BoxBaseName(std::string_view typed) {
  // Blanks go first, since one before "~/" would hide it from ExpandHome.
  std::string name = ExpandHome(platform::NormalizeSeparators(TrimBlanks(typed)));
  const std::size_t slash = name.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  for (std::size_t i = start; i < name.size(); ++i) {
    if (name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<char>(name[i] - 'a' + 'A');
  }
  return name;
}

std::string RemoveExtension(std::string_view name) {
  const std::string path = platform::NormalizeSeparators(std::string(name));
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string BoxNameOfFile(std::string_view file) {
  const std::string base = BoxBaseName(RemoveExtension(file));
  const std::size_t slash = base.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string part = base.substr(start);
  const std::string spelt = platform::cp437::FromUtf8(part);
  // A name that does not survive the trip to code page 437 and back keeps its own bytes, with a to
  // z already upper-cased.
  if (platform::cp437::ToUtf8(spelt) != part) return base;
  return base.substr(0, start) + platform::cp437::UpperLetters(spelt);
}

}  // namespace cardbox
