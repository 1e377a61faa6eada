/*
 * Covers both directions of the text format: lines and records split into numbered columns, and
 * cards written out as lines with a header. Reading moves a position through the text and fills a
 * record, which is used again for the next one. Marks from the decoding tell the reader which
 * characters are text although they look like structure. The export's header is also read back
 * here, since the import recognises its own files by it. The cases with single quotes keep files
 * readable that never doubled the quotes inside a value.
 */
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
  // Slots count from 1, and the loop starts there. Taking the empty columns off the end makes
  // "a;b;" and "a;b" look alike, while an empty column in the middle stays.
  Fields fields;
  for (int column = 1; column <= kImportColumns; ++column) {
    fields.emplace_back(record.slots[column]);
  }
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

// One line and its expected columns. With quotes set to false a quote is an ordinary character.
struct LineCase {
  const char* name;
  std::string line;
  char separator;
  bool quotes;
  Fields fields;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadImportLineTest : public testing::TestWithParam<LineCase> {};

// Slot 0 belongs to no column and must stay empty whatever the line holds.
TEST_P(ReadImportLineTest, SplitsAsTheQuoteRulesSay) {
  const LineCase& c = GetParam();
  const ColumnRecord record = ReadImportLine(c.line, c.separator, c.quotes);
  EXPECT_EQ(Columns(record), c.fields);
  EXPECT_TRUE(record.slots[0].empty());
  EXPECT_EQ(record.tooLongFields, 0);
}

// A quote opens a field only as its first character; after a blank or a letter it is text. In
// """a""" the outer pair goes and each doubled quote inside becomes one, which leaves "a" with its
// quotes. CR LF inside quotes gives one blank, not two. If the closing quote is missing, the
// opening one turns into text and the separator after it splits again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadImportLineTest,
    testing::Values(
        LineCase{"Tab", "Haus\thouse\tmaison", '\t', true, {"Haus", "house", "maison"}},
        LineCase{"Semicolon", "a;b;c", ';', true, {"a", "b", "c"}},
        LineCase{"EmptyFieldsKeepTheirColumns", ";b;;d", ';', true, {"", "b", "", "d"}},
        LineCase{"TrailingSeparator", "a;b;", ';', true, {"a", "b"}},
        LineCase{"EmptyLine", "", ';', true, {}},
        LineCase{"BlanksStay", " a ; b ", ';', true, {" a ", " b "}},
        LineCase{
            "WithoutQuoteRuleQuotesAreText", "\"a\";\"b;c\"", ';', false, {"\"a\"", "\"b", "c\""}},
        LineCase{"QuotesTakenOff", "\"a\";\"b\"", ';', true, {"a", "b"}},
        LineCase{"SeparatorInsideQuotesIsData", "\"a;b\";\"c\"", ';', true, {"a;b", "c"}},
        LineCase{"QuotedFieldAnywhere",
                 "Haus,\"from TU Chemnitz, \"\"ding\"\" list\",x",
                 ',',
                 true,
                 {"Haus", "from TU Chemnitz, \"ding\" list", "x"}},
        LineCase{"DoubledQuotesAreOne", "\"\"\"a\"\"\";\"\"\"\"", ';', true, {"\"a\"", "\""}},
        LineCase{"LineEndInQuotesIsABlank", "\"a\r\nb\nc\rd\";e", ';', true, {"a b c d", "e"}},
        // Files of the DOS program did not double quotes inside quoted values.
        LineCase{
            "SingleQuoteInsideStays", "\"say \"hi\" now\";x", ';', true, {"say \"hi\" now", "x"}},
        LineCase{"QuotedEmptyFields", "\"\";\"\";\"c\"", ';', true, {"", "", "c"}},
        LineCase{"UnquotedFieldEndsAtTheSeparator", "a;b\";\"c\"", ';', true, {"a", "b\"", "c"}},
        LineCase{"QuoteAfterTextIsText", "ab\"c;d", ';', true, {"ab\"c", "d"}},
        LineCase{"BlankBeforeTheQuote", "a; \"b;c\"", ';', true, {"a", " \"b", "c\""}},
        LineCase{"UnclosedQuoteIsText", "\"abc;d", ';', true, {"\"abc", "d"}},
        LineCase{"CommaInsideQuotes", "\"1,5\",\"x\"", ',', true, {"1,5", "x"}},
        LineCase{"UserSeparator", "a|b|c", '|', true, {"a", "b", "c"}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(ReadImportLineTest, ColumnsAfterTheEighteenthAreIgnored) {
  std::string line;
  // Builds f1 to f25 with a tab before each but the first.
  for (int i = 1; i <= 25; ++i) line += (i > 1 ? "\t" : "") + std::string("f") + std::to_string(i);
  const ColumnRecord record = ReadImportLine(line, '\t');
  EXPECT_EQ(record.slots[1], "f1");
  EXPECT_EQ(record.slots[18], "f18");
  // The record counts all the fields of the line, although the ones after column 18 are not kept.
  EXPECT_EQ(record.fields, 25);
  const ColumnRecord few = ReadImportLine("a\tb", '\t');
  EXPECT_EQ(few.fields, 2);
  for (int column = 3; column <= kImportColumns; ++column) EXPECT_TRUE(few.slots[column].empty());
}

// A field of 255 characters or more is cut at 255 and counted; the rest of that field
// is read over, so the next field still lands in the next column.
TEST(ReadImportLineTest, LongFieldsAreCutAndCountedWithoutShiftingColumns) {
  // Lengths around the limit; for quoted fields the ";x" added inside the quotes counts too. So
  // 252 + 2 = 254 still fits, and 253 + 2 = 255 is counted as too long.
  struct Case {
    std::size_t length;
    bool quoted;
    int tooLong;
  };
  for (const Case c : {Case{254, false, 0}, Case{255, false, 1}, Case{300, false, 1},
                       Case{252, true, 0}, Case{253, true, 1}, Case{400, true, 1}}) {
    const std::string field(c.length, 'x');
    const std::string line = c.quoted ? "\"" + field + ";x\";\"next\"" : field + ";next";
    const ColumnRecord record = ReadImportLine(line, ';');
    SCOPED_TRACE(testing::Message() << c.length << (c.quoted ? " quoted" : ""));
    EXPECT_EQ(record.tooLongFields, c.tooLong);
    // A field of exactly 255 loses nothing and is counted all the same.
    EXPECT_EQ(record.slots[1].size(),
              std::min<std::size_t>(c.length + (c.quoted ? 2 : 0), kMaxFieldLength));
    EXPECT_EQ(record.slots[2], "next");
  }
}

// Records follow each other through the text; a quoted line end belongs to its record,
// and every record knows the line it begins on.
TEST(ReadImportRecordTest, ReadsRecordAfterRecordWithTheirLines) {
  const std::string text = "a;b\r\n\"c\r\nd\";e\n\nf\rg;\"h\"\"\"";
  TextPosition where;
  ColumnRecord record;
  const std::vector<std::pair<long, Fields>> expected = {
      {1, {"a", "b"}}, {2, {"c d", "e"}}, {4, {}}, {5, {"f"}}, {6, {"g", "h\""}}};
  for (const auto& [line, fields] : expected) {
    // Without this check a reader that went too fast would be asked to read behind the end of the
    // text.
    ASSERT_LT(where.pos, text.size());
    ReadImportRecord(text, {}, where, RecordFormat{';', true}, record);
    EXPECT_EQ(record.line, line);
    EXPECT_EQ(Columns(record), fields) << line;
  }
  // The last record has no line end and must still take the position to the end.
  EXPECT_EQ(where.pos, text.size());
}

// A marked character is text even where it looks like a separator, a quote or a line
// end; its replacement is found at its place in the field, also behind doubled quotes.
TEST(ReadImportRecordTest, MarkedCharactersAreTextAndReplacementsKeepTheirPlace) {
  const std::string text = "\"x\"\"?\";a\nb;c\rd\"e\n";
  // The positions count in the text: the "?" at 4 follows the doubled quote at 2 and 3, and 8, 10,
  // 12 and 14 are the line feed, the semicolon, the CR and the quote of the second field.
  const std::vector<TextMark> marks = {
      {4, U'€', true}, {8, U'◙', false}, {10, U'●', true}, {12, U'♪', false}, {14, U'„', true}};
  TextPosition where;
  ColumnRecord record;
  ReadImportRecord(text, marks, where, RecordFormat{';', true}, record);
  EXPECT_EQ(Columns(record), (Fields{"x\"?", "a\nb;c\rd\"e"}));
  ASSERT_EQ(record.replaced[1].size(), 1u);
  // The index counts in the finished field x"?, where the doubled quote takes one place: x is 0,
  // the quote 1 and the "?" 2.
  EXPECT_EQ(record.replaced[1][0].index, 2u);
  EXPECT_EQ(record.replaced[1][0].original, U'€');
  // The second field has four marks, but just the two that were replaced are listed: the ";" at
  // index 3 and the quote at 7.
  ASSERT_EQ(record.replaced[2].size(), 2u);
  EXPECT_EQ(record.replaced[2][0].index, 3u);
  EXPECT_EQ(record.replaced[2][1].index, 7u);
  EXPECT_EQ(where.pos, text.size());
}

// A quoted field with a single quote inside is a DOS field and ends with its line: a
// quote that never closes does not swallow the lines after it.
TEST(ReadImportRecordTest, ASingleQuoteDoesNotCarryAFieldIntoTheNextLine) {
  const std::string text = "\"Ja\"-Sager;yes\r\n\"Haus\";house\r\n";
  TextPosition where;
  ColumnRecord record;
  ReadImportRecord(text, {}, where, RecordFormat{';', true}, record);
  // The quote after "Ja" is followed by neither a separator nor a line end, and the field does not
  // end with a quote either, so both quotes stay as text.
  EXPECT_EQ(Columns(record), (Fields{"\"Ja\"-Sager", "yes"}));
  ReadImportRecord(text, {}, where, RecordFormat{';', true}, record);
  EXPECT_EQ(Columns(record), (Fields{"Haus", "house"}));
  EXPECT_EQ(record.line, 2);
}

TEST(ReadTextLineTest, EndsAtAnUnmarkedLineEnd) {
  const std::string text = "ab\ncd\r\nef";
  // The mark makes the line feed at position 2 part of the text, so the line runs on to CR LF.
  const std::vector<TextMark> marks = {{2, U'◙', false}};
  TextPosition where;
  EXPECT_EQ(ReadTextLine(text, marks, where), "ab\ncd");
  EXPECT_EQ(where.line, 2);
  EXPECT_EQ(ReadTextLine(text, marks, where), "ef");
  EXPECT_EQ(where.pos, text.size());
}

TEST(ExportHeaderTest, TheExportsOwnHeaderIsKnown) {
  std::string unquoted = ExportHeaderLine(ExportFormat{';', false});
  // Takes CR LF off, since the header check expects a line without its end.
  unquoted.resize(unquoted.size() - 2);
  EXPECT_TRUE(IsUnquotedExportHeader(unquoted, ';'));
  EXPECT_FALSE(IsUnquotedExportHeader(unquoted, '\t'));
  // The first 20 characters are not enough: the whole header has to be there.
  EXPECT_FALSE(IsUnquotedExportHeader(unquoted.substr(0, 20), ';'));
  std::string quoted = ExportHeaderLine(ExportFormat{';', true});
  EXPECT_FALSE(IsUnquotedExportHeader(quoted.substr(0, quoted.size() - 2), ';'));

  // Upper and lower case, "Ü" or "UE", quotes and empty columns at the end make no difference. The
  // names must stand in the export's order, though: "BESCHREIBUNG1" as the second column is
  // refused, and so is a word that merely begins like "VOKABEL".
  for (const auto& [line, names] : std::vector<std::pair<std::string, bool>>{
           {"VOKABEL", true},
           {Cp("VOKABEL\tÜBERSETZUNG1\tÜBERSETZUNG2"), true},
           {Cp("Vokabel\tÜbersetzung1"), true},
           {"VOKABEL\tUEBERSETZUNG1\t\t", true},
           {"\"VOKABEL\"\t\"UEBERSETZUNG1\"", true},
           {unquoted, false},  // a ";" file read with TAB: one field
           {"V\tU", false},
           {"VOKABEL\tBESCHREIBUNG1", false},
           {"Vokabeln\thouse", false},
           {"", false}}) {
    EXPECT_EQ(NamesExportColumns(ReadImportLine(line, '\t')), names) << line;
  }
  // The line refused above as one long field is accepted once it is split at its own separator.
  EXPECT_TRUE(NamesExportColumns(ReadImportLine(unquoted, ';', false)));
}

// ---- Export ----

cardbox::CardRecord FullCard() {
  // The filled fields have different values, so that two exchanged columns show up. 65535 is the
  // largest number of 16 bits, and the date is stored as day, month and year with two digits each.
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

// Starts with text already in the buffer and returns what was added behind its five characters.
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
  // An empty card still has every column: the date keeps its two dots, and the counters are
  // written as 0.
  EXPECT_EQ(Line(cardbox::CardRecord{}, '\t', true),
            "\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t"
            "\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"..\"\t\"0\"\t\"0\"\r\n");
}

TEST(ExportLineTest, SeparatorsInsideValuesFollowTheQuoteChoice) {
  // Without quotes a separator inside a value has to give way: ";" turns into ",", while a tab and
  // a comma turn into blanks. Quotes in the value stay single then. Between quotes the separator
  // stays and each quote is doubled. The two blanks at the end of the word are dropped either way.
  struct Case {
    char separator;
    bool quoted;
    const char* expected;  // the first two columns
  };
  cardbox::CardRecord card;
  card.Vokabel = "a;b\tc,d  ";
  card.Uebersetzung1 = "x\t\"y\"";
  for (const Case c :
       {Case{';', false, "a,b\tc,d;x\t\"y\";"}, Case{'\t', false, "a;b c,d\tx \"y\"\t"},
        Case{',', false, "a;b\tc d,x\t\"y\","}, Case{';', true, "\"a;b\tc,d\";\"x\t\"\"y\"\"\";"},
        Case{'\t', true, "\"a;b\tc,d\"\t\"x\t\"\"y\"\"\"\t"}}) {
    // The separator is shown as a number, since a tab would be invisible in the message.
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
  // With quotes chosen the names are quoted like the values, the last one too, and CR LF follows
  // outside the quotes.
  EXPECT_TRUE(ExportHeaderLine(ExportFormat{'\t', true}).starts_with("\"VOKABEL\"\t\""));
  EXPECT_TRUE(ExportHeaderLine(ExportFormat{'\t', true}).ends_with("\"FALSCH\"\r\n"));
}

// In UTF-8 the file's structure stays bytes; a text's control codes become glyphs, so
// that a tab or line end inside a value cannot split it.
TEST(ExportLineTest, Utf8WritesTheControlCodesOfTextsAsGlyphs) {
  cardbox::CardRecord card;
  card.Vokabel = Cp("§ ¶ Bär");
  // A value with codes 9, 13, 10, 26 and 127, which must come out as ○, ♪, ◙, → and ⌂.
  card.Uebersetzung1 = "a\tb\rc\nd\x1a\x7f";
  std::string out;
  AppendExportLine(card, ExportFormat{'\t', true, true}, out);
  EXPECT_TRUE(out.starts_with("\"§ ¶ Bär\"\t\"a○b♪c◙d→⌂\"\t\"\"\t")) << out;
  EXPECT_TRUE(out.ends_with("\"..\"\t\"0\"\t\"0\"\r\n")) << out;
  out.clear();
  // A separator beyond ASCII is converted as well: code 179 stands in the file as the UTF-8 form
  // of "│".
  AppendExportLine(card, ExportFormat{static_cast<char>(179), false, true}, out);  // │
  EXPECT_TRUE(out.starts_with("§ ¶ Bär│a○b♪c◙d→⌂││")) << out;
  // 22 bytes for 21 characters, as "Ü" takes two.
  EXPECT_EQ(ExportHeaderLine(ExportFormat{';', false, true}).substr(0, 22),
            "VOKABEL;ÜBERSETZUNG1;");
}

TEST(ExportLineTest, DatesOfOtherLengthsStayReadable) {
  cardbox::CardRecord card;
  // The stored date is cut into pairs of digits with a dot between them, whatever its length:
  // "0101" gives "01.01." and nothing gives "..".
  for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
           {"000000", "00.00.00"}, {"", ".."}, {"0101", "01.01."}}) {
    card.LetzteAbfrage = stored;
    EXPECT_NE(Line(card, ';', false).find(";" + shown + ";0;0\r\n"), std::string::npos) << stored;
  }
}

}  // namespace
}  // namespace exchange
