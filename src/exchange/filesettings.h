// The header lines that flash-card programs put at the top of their plain-text export
// ("#separator:tab", "#html:false", "#tags column:3", "#columns:Front<TAB>Back", ...).
// They are read as settings or skipped, never taken as cards.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

struct FileSettings {
  std::optional<char> separator;           // "#separator:"
  std::optional<std::string> columnNames;  // "#columns:", the names still joined
  // Columns that hold no card text: tags, note type, deck, GUID ("#... column:N").
  std::vector<int> otherColumns;
};

// Whether line is such a header line; its setting goes into settings. A known name with
// a value that makes no sense is a header line all the same and changes nothing.
bool ReadSettingLine(std::string_view line, FileSettings& settings);

}  // namespace exchange
