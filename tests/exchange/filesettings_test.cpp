/*
 * Feeds single header lines of a flash-card export to ReadSettingLine, which says whether a line
 * is a setting and gathers what it holds. The settings add up over several calls on one object, so
 * a caller passes the lines in turn and goes on with the result.
 */
#include "exchange/filesettings.h"

#include <gtest/gtest.h>

namespace exchange {
namespace {

// The header lines of a flash-card program's export are settings or skipped; any other
// line, "#" at its start or not, is no header line.
TEST(ReadSettingLineTest, KnowsTheHeaderLinesOfAFlashCardExport) {
  // The expected separator is empty both for other settings and for a separator name that is not
  // known: "#separator:whatever" is taken as a setting but sets nothing.
  struct Case {
    std::string line;
    bool isSetting;
    std::optional<char> separator;
  };
  for (const Case& c : std::vector<Case>{
           {"#separator:tab", true, '\t'},
           {"#separator:Semicolon", true, ';'},
           {"#separator:comma", true, ','},
           {"#separator:|", true, '|'},
           {"#separator:Pipe", true, '|'},
           {"#separator:whatever", true, std::nullopt},
           {"#html:false", true, std::nullopt},
           {"#tags:vocab german", true, std::nullopt},
           {"#deck:Deutsch", true, std::nullopt},
           {"#notetype:Basic", true, std::nullopt},
           {"#if matches:update current", true, std::nullopt},
           {"#Haus: house", false, std::nullopt},
           {"#1 Haus", false, std::nullopt},
           {"separator:tab", false, std::nullopt},
           {"", false, std::nullopt},
       }) {
    // New for each line, so that a separator from an earlier line cannot hide a missing one.
    FileSettings settings;
    EXPECT_EQ(ReadSettingLine(c.line, settings), c.isSetting) << c.line;
    EXPECT_EQ(settings.separator, c.separator) << c.line;
    EXPECT_TRUE(settings.otherColumns.empty()) << c.line;
  }
}

TEST(ReadSettingLineTest, ColumnsWithoutCardTextAndColumnNamesAreKept) {
  FileSettings settings;
  // The blank in "column: 6" is passed over. Columns count from 1, so "0" is as little a column as
  // "x"; both lines are still settings and do not turn into cards.
  for (const char* line :
       {"#guid column:1", "#notetype column:2", "#deck column:3", "#tags column: 6",
        "#tags column:x", "#tags column:0", "#columns:Front\tBack"}) {
    EXPECT_TRUE(ReadSettingLine(line, settings)) << line;
  }
  EXPECT_EQ(settings.otherColumns, (std::vector<int>{1, 2, 3, 6}));
  // The names are kept as one string with their tab; splitting them is left to whoever knows the
  // separator.
  EXPECT_EQ(settings.columnNames, "Front\tBack");
}

}  // namespace
}  // namespace exchange
