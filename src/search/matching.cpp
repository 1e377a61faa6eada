#include "search/matching.h"

#include <algorithm>
#include <array>

namespace search {

namespace {

constexpr std::string_view kSeparators = " .,-:;/!?=\"()[]{}&<>";
constexpr std::size_t kLongestField = 255;

// The code page 437 codes of ä ö ü and Ä Ö Ü.
constexpr unsigned char kLowerUmlauts[] = {0x84, 0x94, 0x81};
constexpr unsigned char kUpperUmlauts[] = {0x8E, 0x99, 0x9A};

bool Overlaps(std::size_t start, std::size_t length, std::size_t otherStart,
              std::size_t otherLength) {
  return start < otherStart + otherLength && otherStart < start + length;
}

bool StandsAlone(std::string_view text, std::size_t start, std::size_t length) {
  const std::size_t end = start + length;
  return (start == 0 || IsWordSeparator(text[start - 1])) &&
         (end == text.size() || IsWordSeparator(text[end]));
}

}  // namespace

char UpperChar(char c) {
  static const std::array<char, 256> upper = [] {
    std::array<char, 256> table{};
    for (int code = 0; code < 256; ++code) table[code] = static_cast<char>(code);
    for (int code = 'a'; code <= 'z'; ++code) table[code] = static_cast<char>(code - 'a' + 'A');
    for (std::size_t i = 0; i < std::size(kLowerUmlauts); ++i) {
      table[kLowerUmlauts[i]] = static_cast<char>(kUpperUmlauts[i]);
    }
    return table;
  }();
  return upper[static_cast<unsigned char>(c)];
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperChar(c);
  return upper;
}

bool IsWordSeparator(char c) {
  return kSeparators.find(c) != std::string_view::npos;
}

std::size_t FindWordPart(std::string_view word, std::string_view term) {
  if (term.empty()) return std::string_view::npos;
  return UpperCase(word).find(UpperCase(term));
}

TermMatcher::TermMatcher(const TermQuery& query)
    : matchCase_(query.matchCase), wholeWords_(query.wholeWords) {
  for (const TermRow& row : query.rows) {
    Row prepared{row.first, row.second};
    // A row with only its second term filled in searches for that term alone.
    if (prepared.first.empty()) std::swap(prepared.first, prepared.second);
    if (prepared.first.empty()) continue;
    if (!matchCase_) {
      prepared.first = UpperCase(prepared.first);
      prepared.second = UpperCase(prepared.second);
    }
    rows_.push_back(std::move(prepared));
  }
}

bool TermMatcher::Matches(std::span<const std::string_view> fields,
                          std::vector<Occurrence>* found) const {
  bool hit = false;
  char upper[kLongestField];
  for (std::size_t f = 0; f < fields.size(); ++f) {
    std::string_view text = fields[f].substr(0, kLongestField);
    if (text.empty()) continue;
    if (!matchCase_) {
      std::transform(text.begin(), text.end(), upper, UpperChar);
      text = std::string_view(upper, text.size());
    }
    for (const Row& row : rows_) {
      if (!RowMatches(row, text, static_cast<int>(f), found)) continue;
      if (found == nullptr) return true;
      hit = true;
    }
  }
  return hit;
}

// Each row starts from the whole field: the rows are alternatives, so a part that one row
// found stays there for the next. Within the row, the second term must be found in
// another place than the first, never in the same characters.
bool TermMatcher::RowMatches(const Row& row, std::string_view text, int field,
                             std::vector<Occurrence>* found) const {
  const auto find = [&](const std::string& term, std::size_t avoidStart, std::size_t avoidLength) {
    for (std::size_t at = text.find(term); at != std::string_view::npos;
         at = text.find(term, at + 1)) {
      if (Overlaps(at, term.size(), avoidStart, avoidLength)) continue;
      if (wholeWords_ && !StandsAlone(text, at, term.size())) continue;
      return at;
    }
    return std::string_view::npos;
  };
  const std::size_t first = find(row.first, 0, 0);
  if (first == std::string_view::npos) return false;
  std::size_t second = std::string_view::npos;
  if (!row.second.empty()) {
    second = find(row.second, first, row.first.size());
    if (second == std::string_view::npos) return false;
  }
  if (found != nullptr) {
    found->push_back({field, first, row.first.size()});
    if (second != std::string_view::npos) found->push_back({field, second, row.second.size()});
  }
  return true;
}

}  // namespace search
