#include "tui/form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using tui::FieldExit;
using tui::FormEnd;

// A walk: the form's fields are left by the given exits in turn; which fields were
// edited, and how the form ended.
struct WalkCase {
  const char* name;
  int count;
  std::vector<FieldExit> exits;
  // Has one entry for each exit: exits[i] is the answer given in field visited[i].
  std::vector<int> visited;
  FormEnd end;
  int first = 0;
  bool f10Ends = true;
  // The defaults let a case leave out its last members; here an empty list means that every field
  // can be edited.
  std::vector<int> withoutEntry = {};
};

std::ostream& operator<<(std::ostream& os, const WalkCase& c) {
  return os << c.name;
}

class FormWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(FormWalkTest, VisitsTheFieldsTheExitsLeadTo) {
  const WalkCase& c = GetParam();
  std::vector<int> visited;
  std::size_t next = 0;
  tui::FormOptions options{.first = c.first, .f10Ends = c.f10Ends, .help = {9, 2}};
  // Without such fields the predicate stays unset, so the other cases also cover a form that has
  // none.
  if (!c.withoutEntry.empty()) {
    options.editable = [&](int field) {
      return std::find(c.withoutEntry.begin(), c.withoutEntry.end(), field) == c.withoutEntry.end();
    };
  }
  const FormEnd end = tui::RunForm(
      c.count,
      [&](int field, const tui::FieldOptions& fieldOptions) {
        // The help numbers given to the form must reach each field it opens.
        EXPECT_EQ(fieldOptions.help.first, 9);
        EXPECT_EQ(fieldOptions.help.second, 2);
        visited.push_back(field);
        // A walk that asks for more fields than the case has ends it.
        return next < c.exits.size() ? c.exits[next++] : FieldExit::kEscape;
      },
      options);
  EXPECT_EQ(visited, c.visited);
  EXPECT_EQ(end, c.end);
  // Catches a form that ended before it had used all the exits of its case.
  EXPECT_EQ(next, c.exits.size());
}

constexpr FieldExit kEnter = FieldExit::kEnter, kUp = FieldExit::kUp, kDown = FieldExit::kDown,
                    kEsc = FieldExit::kEscape, kF10 = FieldExit::kF10, kComma = FieldExit::kComma,
                    kComplete = FieldExit::kComplete;

// In the last case field 0 has no entry, so the walk starts at 1; Up finds nothing before it and
// turns forward to 1 again, then Enter leads to 2 and a last Enter completes the form. With 1 and
// 3 closed out of five, Enter goes 0, 2, 4 and Up returns by the same fields.
INSTANTIATE_TEST_SUITE_P(
    Walks, FormWalkTest,
    ::testing::Values(WalkCase{"EveryForwardExitGoesOnToCompletion",
                               4,
                               {kEnter, kDown, kComma, kComplete},
                               {0, 1, 2, 3},
                               FormEnd::kCompleted},
                      WalkCase{"UpGoesBackAndStaysOnTheFirstField",
                               3,
                               {kEnter, kUp, kUp, kEnter, kEnter, kEnter},
                               {0, 1, 0, 0, 1, 2},
                               FormEnd::kCompleted},
                      WalkCase{"EscEndsAtOnce", 3, {kEnter, kEsc}, {0, 1}, FormEnd::kEscape},
                      WalkCase{"F10EndsTheForm", 3, {kF10}, {0}, FormEnd::kF10},
                      WalkCase{"F10GoesOnWhereItDoesNotEnd",
                               3,
                               {kF10, kUp, kF10, kF10, kEnter},
                               {0, 1, 0, 1, 2},
                               FormEnd::kCompleted,
                               0,
                               false},
                      WalkCase{"TheWalkStartsAtItsFirstFieldAndMayGoBelowIt",
                               4,
                               {kUp, kUp, kUp, kEnter, kEnter, kEnter, kEnter},
                               {2, 1, 0, 0, 1, 2, 3},
                               FormEnd::kCompleted,
                               2},
                      WalkCase{"FieldsWithoutEntryArePassedOverInTheWalksDirection",
                               5,
                               {kEnter, kEnter, kUp, kUp, kEnter, kEnter, kEnter},
                               {0, 2, 4, 2, 0, 2, 4},
                               FormEnd::kCompleted,
                               0,
                               true,
                               {1, 3}},
                      WalkCase{"GoingBackToAFirstFieldWithoutEntryTurnsForward",
                               3,
                               {kUp, kEnter, kEnter},
                               {1, 1, 2},
                               FormEnd::kCompleted,
                               0,
                               true,
                               {0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
