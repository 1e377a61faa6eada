/*
 * Recognises a "#name:value" line and sorts it by its name: a separator or the joined column names
 * are stored, column numbers are collected, and some names are accepted without effect. All
 * results go into the caller's FileSettings, so over several calls a later usable separator or
 * list of names replaces the earlier one, while column numbers add up.
 */
#include "exchange/filesettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace exchange {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The separator a "#separator:" names: a word or the character itself.
std::optional<char> NamedSeparator(std::string_view value) {
  struct Name {
    std::string_view word;
    char separator;
  };
  static constexpr std::array<Name, 6> kNames = {{{"tab", '\t'},
                                                  {"comma", ','},
                                                  {"semicolon", ';'},
                                                  {"space", ' '},
                                                  {"pipe", '|'},
                                                  {"colon", ':'}}};
  // Tested before trimming, so that a value of one blank still means the blank; trimmed first, it
  // would be empty and match no word.
  if (value.size() == 1) return value[0];
  const std::string word = Lower(Trimmed(value));
  for (const Name& name : kNames) {
    if (word == name.word) return name.separator;
  }
  return std::nullopt;
}

// Names whose value is a column that holds no card text.
constexpr std::array<std::string_view, 4> kOtherColumnNames = {"tags column", "notetype column",
                                                               "deck column", "guid column"};
// Names that are skipped.
constexpr std::array<std::string_view, 5> kSkippedNames = {"html", "tags", "notetype", "deck",
                                                           "if matches"};

bool IsOneOf(std::string_view name, const auto& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool ReadSettingLine(std::string_view line, FileSettings& settings) {
  if (!line.starts_with('#')) return false;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  // The first colon ends the name, so "#separator::" has the value ":". As '#' stands at index 0,
  // colon is at least 1 and the length colon - 1 cannot wrap.
  const std::string name = Lower(Trimmed(line.substr(1, colon - 1)));
  const std::string_view value = line.substr(colon + 1);
  if (name == "separator") {
    if (const std::optional<char> separator = NamedSeparator(value)) settings.separator = separator;
    return true;
  }
  if (name == "columns") {
    settings.columnNames = std::string(value);
    return true;
  }
  if (IsOneOf(name, kOtherColumnNames)) {
    const std::string_view digits = Trimmed(value);
    int column = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), column);
    // The number must fill the whole trimmed value: "3" is collected, while "3x", "0", an empty
    // value and one too large for int are passed over.
    if (result.ec == std::errc() && result.ptr == digits.data() + digits.size() && column > 0) {
      settings.otherColumns.push_back(column);
    }
    return true;
  }
  return IsOneOf(name, kSkippedNames);
}

}  // namespace exchange
