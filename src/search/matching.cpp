#include "search/matching.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace search {

using platform::cp437::UpperLetter;
using platform::cp437::UpperLetters;

namespace {

constexpr std::string_view kSeparators = " .,-:;/!?=\"()[]{}&<>";
constexpr std::size_t kLongestField = 255;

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

bool IsWordSeparator(char c) {
  return kSeparators.find(c) != std::string_view::npos;
}

std::size_t FindWordPart(std::string_view word, std::string_view term) {
  if (term.empty()) return std::string_view::npos;
  return UpperLetters(word).find(UpperLetters(term));
}

TermMatcher::TermMatcher(const TermQuery& query)
    : matchCase_(query.matchCase), wholeWords_(query.wholeWords) {
  for (const TermRow& row : query.rows) {
    // An empty first term finds nothing: a row with only its second term filled in never
    // hits, and the rows after the last first term do not take part at all.
    if (row.first.empty()) continue;
    Row prepared{row.first, row.second};
    if (!matchCase_) {
      prepared.first = UpperLetters(prepared.first);
      prepared.second = UpperLetters(prepared.second);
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
      std::transform(text.begin(), text.end(), upper, [](char c) {
        return static_cast<char>(UpperLetter(static_cast<unsigned char>(c)));
      });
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
