/*
 * Checks how a text is cut into lines at CR LF, at a bare LF and, when asked, at a lone CR. A
 * table of texts goes through one parameterised test that splits each text under both readings;
 * two more tests cover the end of the text for the single-step reader and the reading of a file.
 */
#include "platform/textlines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "support/scratch_directory.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
  const char* name;
  std::string text;
  Lines asText;      // a lone CR is a character
  Lines crEndsLine;  // a lone CR ends the line
};

// gtest finds this overload by argument-dependent lookup and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class SplitTextLinesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextLinesTest, GivesTheLinesOfBothReadings) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitTextLines(c.text, LoneCr::kText), c.asText);
  EXPECT_EQ(SplitTextLines(c.text, LoneCr::kEndsLine), c.crEndsLine);
}

// In "a\r\r\nb" the second CR belongs to the CR LF. The first one stays in "a\r" as text, or ends
// "a" and leaves an empty line before "b". A CR as the last character is dropped under both
// readings.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextLinesTest,
    testing::Values(SplitCase{"Empty", "", {}, {}},
                    SplitCase{"CrLf", "ab\r\ncd\r\n", {"ab", "cd"}, {"ab", "cd"}},
                    SplitCase{"LfOnly", "ab\ncd\n", {"ab", "cd"}, {"ab", "cd"}},
                    SplitCase{"Mixed", "ab\r\ncd\nef", {"ab", "cd", "ef"}, {"ab", "cd", "ef"}},
                    SplitCase{"EmptyLines", "\r\n\n\r\nx", {"", "", "", "x"}, {"", "", "", "x"}},
                    SplitCase{"LoneCrInside", "a\rb\n", {"a\rb"}, {"a", "b"}},
                    SplitCase{"CrCrLf", "a\r\r\nb", {"a\r", "b"}, {"a", "", "b"}},
                    SplitCase{"CrAtTheEnd", "ab\r", {"ab"}, {"ab"}},
                    SplitCase{"LfCr", "a\n\rb", {"a", "\rb"}, {"a", "", "b"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(NextTextLineTest, StopsAtTheEndOfText) {
  const std::string text = "ab\r\n";
  std::size_t pos = 0;
  EXPECT_EQ(NextTextLine(text, pos), "ab");
  EXPECT_EQ(pos, text.size());
  // At the end the result is an empty line and pos stands still, so a loop has to test pos and not
  // the line.
  EXPECT_EQ(NextTextLine(text, pos), "");
  EXPECT_EQ(pos, text.size());
}

TEST(ReadTextLinesTest, ReadsAFileAndRefusesAMissingOne) {
  testsupport::ScratchDirectory dir("wl_textlines");
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // read.
  std::ofstream("T.TXT", std::ios::binary) << "eins\r\nzwei\ndrei";
  Lines lines;
  ASSERT_TRUE(ReadTextLines("T.TXT", lines));
  EXPECT_EQ(lines, (Lines{"eins", "zwei", "drei"}));
  EXPECT_FALSE(ReadTextLines("FEHLT.TXT", lines));
}

}  // namespace
}  // namespace platform
