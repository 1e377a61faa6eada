#include "exchange/textformat.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/cp437.h"

namespace exchange {
namespace {

using Fields = std::vector<std::string>;

// The filled columns of a record, up to the last non-empty one.
Fields Columns(const ColumnRecord& record) {
  Fields fields;
  for (int column = 1; column <= kImportColumns; ++column) {
    fields.emplace_back(record.slots[column]);
  }
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

struct LineCase {
  const char* name;
  std::string line;
  char separator;
  bool quoted;
  Fields fields;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadImportLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ReadImportLineTest, SplitsAsTheQuoteRulesSay) {
  const LineCase& c = GetParam();
  const ColumnRecord record = ReadImportLine(c.line, c.separator, c.quoted);
  EXPECT_EQ(Columns(record), c.fields);
  EXPECT_TRUE(record.slots[0].empty());
  EXPECT_EQ(record.tooLongFields, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadImportLineTest,
    testing::Values(
        LineCase{"Tab", "Haus\thouse\tmaison", '\t', false, {"Haus", "house", "maison"}},
        LineCase{"Semicolon", "a;b;c", ';', false, {"a", "b", "c"}},
        LineCase{"EmptyFieldsKeepTheirColumns", ";b;;d", ';', false, {"", "b", "", "d"}},
        LineCase{"TrailingSeparator", "a;b;", ';', false, {"a", "b"}},
        LineCase{"EmptyLine", "", ';', false, {}},
        LineCase{"BlanksStay", " a ; b ", ';', false, {" a ", " b "}},
        LineCase{"UnquotedKeepsQuotes", "\"a\";\"b\"", ';', false, {"\"a\"", "\"b\""}},
        LineCase{"QuotesTakenOff", "\"a\";\"b\"", ';', true, {"a", "b"}},
        LineCase{"SeparatorInsideQuotesIsData", "\"a;b\";\"c\"", ';', true, {"a;b", "c"}},
        LineCase{"QuoteInsideStays", "\"say \"hi\" now\";x", ';', true, {"say \"hi\" now", "x"}},
        LineCase{"QuotedEmptyFields", "\"\";\"\";\"c\"", ';', true, {"", "", "c"}},
        LineCase{"QuotedFieldWithoutQuotes", "a;b\";\"c\"", ';', true, {"a;b", "c"}},
        LineCase{"CommaInsideQuotes", "\"1,5\",\"x\"", ',', true, {"1,5", "x"}},
        LineCase{"UserSeparator", "a|b|c", '|', false, {"a", "b", "c"}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(ReadImportLineTest, ColumnsAfterTheEighteenthAreIgnored) {
  std::string line;
  for (int i = 1; i <= 25; ++i) line += (i > 1 ? "\t" : "") + std::string("f") + std::to_string(i);
  const ColumnRecord record = ReadImportLine(line, '\t', false);
  EXPECT_EQ(record.slots[1], "f1");
  EXPECT_EQ(record.slots[18], "f18");
  const ColumnRecord few = ReadImportLine("a\tb", '\t', false);
  for (int column = 3; column <= kImportColumns; ++column) EXPECT_TRUE(few.slots[column].empty());
}

// A field of 255 characters or more is cut at 255 and counted; the rest of that field
// is skipped, so the next field still lands in the next column.
TEST(ReadImportLineTest, LongFieldsAreCutAndCountedWithoutShiftingColumns) {
  struct Case {
    std::size_t length;
    bool quoted;
    int tooLong;
  };
  for (const Case c : {Case{254, false, 0}, Case{255, false, 1}, Case{300, false, 1},
                       Case{255, true, 1}, Case{400, true, 1}}) {
    const std::string field(c.length, 'x');
    const std::string line = c.quoted ? "\"" + field + ";x\";\"next\"" : field + ";next";
    const ColumnRecord record = ReadImportLine(line, ';', c.quoted);
    SCOPED_TRACE(testing::Message() << c.length << (c.quoted ? " quoted" : ""));
    EXPECT_EQ(record.tooLongFields, c.tooLong);
    EXPECT_EQ(record.slots[1].size(), std::min<std::size_t>(c.length + (c.quoted ? 2 : 0),
                                                            kMaxFieldLength - (c.quoted ? 1 : 0)));
    EXPECT_EQ(record.slots[2], "next");
  }
}

TEST(ReadImportFieldTest, MovesPastTheSeparatorThatEndsTheField) {
  const std::string line = "ab;cd";
  std::size_t pos = 0;
  bool tooLong = true;
  EXPECT_EQ(ReadImportField(line, pos, ';', false, tooLong), "ab");
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(ReadImportField(line, pos, ';', false, tooLong), "cd");
  EXPECT_EQ(pos, line.size());
}

TEST(IsQuotedFileTest, NeedsQuoteSeparatorQuoteInTheFirst255Characters) {
  EXPECT_TRUE(IsQuotedFile("\"a\";\"b\"", ';'));
  EXPECT_FALSE(IsQuotedFile("\"a\";\"b\"", '\t'));
  EXPECT_FALSE(IsQuotedFile("\"a\"; \"b\"", ';'));
  EXPECT_FALSE(IsQuotedFile("a;b", ';'));
  EXPECT_FALSE(IsQuotedFile(std::string(253, 'x') + "\";\"", ';'));
  EXPECT_TRUE(IsQuotedFile(std::string(252, 'x') + "\";\"", ';'));
}

// ---- Export ----

cardbox::CardRecord FullCard() {
  cardbox::CardRecord card;
  card.Vokabel = "Haus";
  card.Uebersetzung1 = "house";
  card.Uebersetzung5 = "home";
  card.Beschreibung1 = "ein Gebäude";
  card.Hilfe1 = "h1";
  card.Hilfe5 = "h5";
  card.Soundblaster = "HAUSSB";
  card.Voicemaker = "HAUSVM";
  card.Zusatz1 = "z1";
  card.Zusatz2 = "z2";
  card.Zusatz3 = "z3";
  card.Zusatz4 = "z4";
  card.LetzteAbfrage = "311226";
  card.Richtig = 7;
  card.Falsch = 65535;
  return card;
}

std::string Line(const cardbox::CardRecord& card, char separator, bool quoted) {
  std::string out = "rest:";
  AppendExportLine(card, ExportFormat{separator, quoted}, out);
  EXPECT_EQ(out.substr(0, 5), "rest:");  // appended, never replacing
  return out.substr(5);
}

TEST(ExportLineTest, WritesTheTwentyFiveColumnsInOrder) {
  // The additional fields go column by column, as the card form edits them:
  // ZUSATZ2 holds the field below the first one (Zusatz3), ZUSATZ3 the one beside it.
  EXPECT_EQ(Line(FullCard(), ';', false),
            "Haus;house;;;;home;ein Gebäude;;;;;h1;;;;h5;HAUSSB;HAUSVM;z1;z3;z2;z4;"
            "31.12.26;7;65535\r\n");
  EXPECT_EQ(Line(cardbox::CardRecord{}, '\t', true),
            "\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t"
            "\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"..\"\t\"0\"\t\"0\"\r\n");
}

TEST(ExportLineTest, SeparatorsInsideValuesFollowTheQuoteChoice) {
  struct Case {
    char separator;
    bool quoted;
    const char* expected;  // the first two columns
  };
  cardbox::CardRecord card;
  card.Vokabel = "a;b\tc,d  ";
  card.Uebersetzung1 = "x\t";
  for (const Case c : {Case{';', false, "a,b\tc,d;x\t"}, Case{'\t', false, "a;b c,d\tx\t"},
                       Case{',', false, "a;b\tc d,x\t"}, Case{';', true, "\"a;b\tc,d\";\"x\t\";"},
                       Case{'\t', true, "\"a;b\tc,d\"\t\"x\t\"\t"}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.separator) << " " << c.quoted);
    EXPECT_TRUE(Line(card, c.separator, c.quoted).starts_with(c.expected));
  }
}

TEST(ExportLineTest, HeaderLineNamesTheColumns) {
  EXPECT_EQ(ExportHeaderLine(ExportFormat{';', false}),
            Cp("VOKABEL;ÜBERSETZUNG1;ÜBERSETZUNG2;ÜBERSETZUNG3;ÜBERSETZUNG4;ÜBERSETZUNG5;"
               "BESCHREIBUNG1;BESCHREIBUNG2;BESCHREIBUNG3;BESCHREIBUNG4;BESCHREIBUNG5;"
               "HILFE1;HILFE2;HILFE3;HILFE4;HILFE5;SOUNDBLASTER;VOICEMAKER;"
               "ZUSATZ1;ZUSATZ2;ZUSATZ3;ZUSATZ4;LETZTEABFRAGE;RICHTIG;FALSCH\r\n"));
  EXPECT_TRUE(ExportHeaderLine(ExportFormat{'\t', true}).starts_with("\"VOKABEL\"\t\""));
  EXPECT_TRUE(ExportHeaderLine(ExportFormat{'\t', true}).ends_with("\"FALSCH\"\r\n"));
}

TEST(ExportLineTest, DatesOfOtherLengthsStayReadable) {
  cardbox::CardRecord card;
  for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
           {"000000", "00.00.00"}, {"", ".."}, {"0101", "01.01."}}) {
    card.LetzteAbfrage = stored;
    EXPECT_NE(Line(card, ';', false).find(";" + shown + ";0;0\r\n"), std::string::npos) << stored;
  }
}

}  // namespace
}  // namespace exchange
