// How the searches decide that a card holds what the user looks for: a part of the word,
// or rows of terms over a list of fields. Pure functions over CP437 text.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// The characters around a whole word: blank . , - : ; / ! ? = " ( ) [ ] { } & < >
bool IsWordSeparator(char c);

// Where term first occurs in word, both upper-cased; npos when it does not, or when the
// term is empty (an empty term finds nothing).
std::size_t FindWordPart(std::string_view word, std::string_view term);

constexpr int kTermRows = 12;
constexpr std::size_t kTermLength = 28;

// One row of the term dialog: both terms must occur in the same field ("und").
struct TermRow {
  std::string first;
  std::string second;
};

// The term dialog: the rows are alternatives ("oder").
struct TermQuery {
  std::array<TermRow, kTermRows> rows;
  bool matchCase = false;   // "Groß-/Kleinschreibung beachten"
  bool wholeWords = false;  // "Suche nur nach ganzen Wörtern"
};

// A found part: characters [start, start + length) of field number `field` of the list
// that was searched.
struct Occurrence {
  int field = 0;
  std::size_t start = 0;
  std::size_t length = 0;
  bool operator==(const Occurrence&) const = default;
};

// A term query prepared once for a whole walk.
class TermMatcher {
 public:
  explicit TermMatcher(const TermQuery& query);

  // False when no row holds a first term: such a query finds nothing.
  bool HasTerms() const { return !rows_.empty(); }

  // Whether one row has all its terms in one of the fields. With found, every occurrence
  // of every row that hits a field is added (for highlighting); without, the first hit
  // ends the search.
  bool Matches(std::span<const std::string_view> fields,
               std::vector<Occurrence>* found = nullptr) const;

 private:
  struct Row {
    std::string first;
    std::string second;  // empty: the row is a search for the first term alone
  };

  bool RowMatches(const Row& row, std::string_view text, int field,
                  std::vector<Occurrence>* found) const;

  std::vector<Row> rows_;
  bool matchCase_;
  bool wholeWords_;
};

}  // namespace search
