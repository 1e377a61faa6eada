#include "shell/helpsource.h"

#include <cctype>
#include <optional>

#include "shell/menutable.h"
#include "tui/helpfile.h"

namespace shell {

namespace {

// One of the two numbers of a key: right-aligned in two characters.
std::optional<int> KeyNumber(std::string_view two) {
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  if (!digit(two[1]) || !(two[0] == ' ' || digit(two[0]))) return std::nullopt;
  return (two[0] == ' ' ? 0 : two[0] - '0') * 10 + (two[1] - '0');
}

// The context of a numbered key line ("* 9 1 ..."); none for other lines.
std::optional<tui::HelpContext> NumberedKey(std::string_view line) {
  if (line.size() < 5) return std::nullopt;
  const std::optional<int> first = KeyNumber(line.substr(1, 2));
  const std::optional<int> second = KeyNumber(line.substr(3, 2));
  if (!first || !second) return std::nullopt;
  return tui::HelpContext{*first, *second};
}

// The key line as the help file holds it; an error text in place of it when the line is
// wrong.
struct KeyLine {
  std::string line{};
  std::string error{};
};

KeyLine KeyLineFor(std::string_view line) {
  if (const std::optional<tui::HelpContext> c = NumberedKey(line)) {
    if (RecordAt(c->first, c->second) != nullptr) {
      return {.error = "the topic of a menu title or entry is named, not numbered: write \"* " +
                       HelpTopicName(c->first, c->second) + "\""};
    }
    return {.line = std::string(line)};
  }
  if (line.substr(0, 2) != "* ") return {.error = "a key line is \"* \" and a topic's name"};
  const std::string_view name = line.substr(2);
  const std::optional<tui::HelpContext> c = HelpContextNamed(name);
  if (!c) return {.error = "no menu title or entry has the topic \"" + std::string(name) + "\""};
  return {.line = tui::HelpTopicKey(c->first, c->second) + " " + std::string(name)};
}

}  // namespace

KeyedHelpSource KeyHelpSource(std::string_view source) {
  KeyedHelpSource result;
  int number = 0;
  while (!source.empty()) {
    const std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('#')) continue;
    if (!line.starts_with('*')) {
      result.text.append(line).push_back('\n');
      continue;
    }
    const KeyLine key = KeyLineFor(line);
    if (!key.error.empty()) return {.errorLine = number, .error = key.error};
    result.text.append(key.line).push_back('\n');
  }
  return result;
}

}  // namespace shell
