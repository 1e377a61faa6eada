// Builds a ".PRN" printer driver from its readable source (see drivers/*.txt):
//   mkdriver SOURCE OUTPUT
// Lines, "#" starts a comment:
//   name NAME | target 1..7 | paper LINES | margin CHARS | perforation LINES
//   .XX BYTE...     the code bytes of the entry with that dot code; a byte is a number
//                   0..255, ESC, SI, DC2, FF, CR or LF, or "text" for its characters
//   map FROM TO     the translation table sends byte FROM as byte TO
// Everything not named keeps the built-in default driver's value.
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "print/driver.h"

namespace {

struct Source {
  std::string path;
  int line = 0;
};

[[noreturn]] void Fail(const Source& at, const std::string& why) {
  std::cerr << at.path << ":" << at.line << ": " << why << "\n";
  std::exit(1);
}

// Splits a line into words; a word in double quotes keeps its blanks and its quotes.
std::vector<std::string> Words(const std::string& line, const Source& at) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) Fail(at, "unterminated string");
      words.push_back(line.substr(i, end - i + 1));
      i = end + 1;
    } else {
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') ++i;
      words.push_back(line.substr(start, i - start));
    }
  }
  return words;
}

int Number(const std::string& word, int low, int high, const Source& at) {
  int value = -1;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) {
    Fail(at, "'" + word + "' is not a number from " + std::to_string(low) + " to " +
                 std::to_string(high));
  }
  return value;
}

void AppendBytes(const std::string& word, std::string& bytes, const Source& at) {
  static const std::map<std::string, char> kNames = {{"ESC", 27}, {"SI", 15}, {"DC2", 18},
                                                     {"FF", 12},  {"CR", 13}, {"LF", 10}};
  if (word.front() == '"') {
    bytes += Cp(word.substr(1, word.size() - 2));
  } else if (const auto named = kNames.find(word); named != kNames.end()) {
    bytes += named->second;
  } else {
    bytes += static_cast<char>(Number(word, 0, 255, at));
  }
}

void SetCode(print::Driver& driver, const std::vector<std::string>& words, const Source& at) {
  for (print::ControlCode& code : driver.codes) {
    if (code.ActiveDotCode() != words[0]) continue;
    std::string bytes;
    for (std::size_t i = 1; i < words.size(); ++i) AppendBytes(words[i], bytes, at);
    if (bytes.size() > print::kCodeBytes) Fail(at, "more than 9 code bytes");
    code.bytes = {};
    for (std::size_t i = 0; i < bytes.size(); ++i)
      code.bytes[i] = static_cast<std::uint8_t>(bytes[i]);
    code.count = static_cast<std::uint8_t>(bytes.size());
    return;
  }
  Fail(at, "no entry with the dot code " + words[0]);
}

void Apply(print::Driver& driver, const std::vector<std::string>& words, const Source& at) {
  const std::string& key = words[0];
  auto value = [&](int low, int high) {
    if (words.size() != 2) Fail(at, key + " takes one value");
    return static_cast<std::uint8_t>(Number(words[1], low, high, at));
  };
  if (key == "name") {
    if (words.size() != 2 || words[1].size() > print::kNameWidth)
      Fail(at, "name: one word of up to 8");
    driver.name = words[1];
  } else if (key == "target") {
    driver.target = value(1, print::kSystem);
  } else if (key == "paper") {
    driver.paperLength = value(1, 255);
  } else if (key == "margin") {
    driver.leftMargin = value(0, 255);
  } else if (key == "perforation") {
    driver.perforation = value(0, 255);
  } else if (key == "map") {
    if (words.size() != 3) Fail(at, "map takes FROM and TO");
    driver.translation[Number(words[1], 0, 255, at)] =
        static_cast<std::uint8_t>(Number(words[2], 0, 255, at));
  } else if (key.size() == 3 && key[0] == '.') {
    SetCode(driver, words, at);
  } else {
    Fail(at, "unknown line '" + key + "'");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mkdriver SOURCE OUTPUT\n";
    return 2;
  }
  Source at{argv[1], 0};
  std::ifstream in(argv[1]);
  if (!in) Fail(at, "cannot be read");
  print::Driver driver = print::DefaultDriver();
  for (std::string line; std::getline(in, line);) {
    ++at.line;
    const std::vector<std::string> words = Words(line, at);
    if (!words.empty()) Apply(driver, words, at);
  }
  if (driver.name.empty()) Fail(at, "the driver has no name");
  const std::string image = print::EncodeDriver(driver);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  if (!out.flush()) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
