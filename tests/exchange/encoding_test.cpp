/*
 * Checks how the bytes of a text file become CP437 text and how card text goes out as UTF-8. The
 * way in has three steps: a byte order mark is taken off, the encoding is guessed from the bytes,
 * and the text is decoded with marks for characters that need attention. A mark says either that a
 * character was replaced or that its code looks like a control code but is text. The export
 * direction is checked against the import, so that a change to one table has to fit the other.
 */
#include "exchange/encoding.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/cp437.h"

namespace exchange {
namespace {

// One file content and the encoding it must be taken for; the name ends the test's name.
struct GuessCase {
  const char* name;
  std::string text;
  FileEncoding encoding;
};

void PrintTo(const GuessCase& c, std::ostream* os) {
  *os << c.name;
}

class GuessEncodingTest : public testing::TestWithParam<GuessCase> {};

// The guess sees nothing but the bytes, neither a file name nor a separator.
TEST_P(GuessEncodingTest, TellsTheEncodingByTheLetters) {
  EXPECT_EQ(GuessEncoding(GetParam().text), GetParam().encoding);
}

// Plain ASCII counts as CP437, since it reads the same there. Broken UTF-8 is not UTF-8: a
// sequence cut short, an overlong form, a surrogate, or one stray byte after a good "ä" all end as
// CP437 here. Some literals are split, as in "\x9A" and "bel", because a hex escape goes on
// through following hex digits and would swallow the "be".
INSTANTIATE_TEST_SUITE_P(
    Cases, GuessEncodingTest,
    testing::Values(
        GuessCase{"Ascii", "Haus\thouse\r\n", FileEncoding::kCp437},
        GuessCase{"Utf8Umlauts", "H\xC3\xA4user\tgro\xC3\x9F", FileEncoding::kUtf8},
        GuessCase{"Utf8Euro", "\xE2\x82\xAC", FileEncoding::kUtf8},
        GuessCase{"Utf8Emoji", "\xF0\x9F\x98\x80", FileEncoding::kUtf8},
        GuessCase{"DosUmlauts",
                  "H\x84user\tgro\xE1\r\n\x9A"
                  "bel",
                  FileEncoding::kCp437},
        GuessCase{"WindowsUmlauts",
                  "K\xE4se;cheese\r\nStra\xDF"
                  "e;street\r\n\xDC"
                  "bel;evil",
                  FileEncoding::kWindows1252},
        GuessCase{"WindowsWordInitialUmlaut",
                  "\xFC"
                  "ber\t\xF6"
                  "ffnen",
                  FileEncoding::kWindows1252},
        // „ and ” of Windows sit where DOS has ä and ö; around a word they are quotes.
        GuessCase{"WindowsQuotesAndOneUmlaut", "\x84Haus\x94 und \x84K\xE4se\x94",
                  FileEncoding::kWindows1252},
        GuessCase{"WindowsFrench", "caf\xE9 cr\xE8me \xE0 la", FileEncoding::kWindows1252},
        GuessCase{"WindowsApostrophes", "don\x92t won\x92t caf\xE9s", FileEncoding::kWindows1252},
        GuessCase{"DosFrench", "caf\x82 cr\x8Ame", FileEncoding::kCp437},
        GuessCase{"DosBoxDrawing", "\xC9\xCD\xCD\xBB Haus \xBA", FileEncoding::kCp437},
        GuessCase{"UndecidedIsDos", "\xB0\xB1 \xFE", FileEncoding::kCp437},
        GuessCase{"CutSequence", "ab\xC3", FileEncoding::kCp437},
        GuessCase{"Overlong", "\xC0\xAF", FileEncoding::kCp437},
        GuessCase{"Surrogate", "\xED\xA0\x80", FileEncoding::kCp437},
        GuessCase{"Utf8ThenOneWindowsByte", "w\xC3\xA4r \xE4", FileEncoding::kCp437}),
    [](const testing::TestParamInfo<GuessCase>& info) { return std::string(info.param.name); });

// ASCII is passed over eight bytes at a time: a byte beyond it counts at every place of
// a longer text, also the last one and one cut short at the end.
TEST(GuessEncodingTest, FindsTheBytesBeyondAsciiAtEveryPlace) {
  // 21 characters are two groups of eight and a rest of five, so the inserted byte visits both
  // groups, their borders and the rest.
  const std::string ascii(21, 'a');
  // Runs up to and including size(), where the byte is appended behind the last character.
  for (std::size_t at = 0; at <= ascii.size(); ++at) {
    const std::string before = ascii.substr(0, at);
    const std::string after = ascii.substr(at);
    const std::string utf8 = before + "\xC3\xA4" + after;
    EXPECT_EQ(GuessEncoding(utf8), FileEncoding::kUtf8) << at;
    EXPECT_EQ(GuessEncoding(before + "\xE4" + after), FileEncoding::kWindows1252) << at;
    // The first byte of a two-byte sequence with nothing after it: no valid UTF-8, at whatever
    // length the text breaks off.
    EXPECT_EQ(GuessEncoding(before + "\xC3"), FileEncoding::kCp437) << at;
    EXPECT_FALSE(IsAscii(before + "\x84" + after)) << at;
    DecodedText decoded;
    DecodeText(utf8, FileEncoding::kUtf8, decoded);
    EXPECT_EQ(decoded.text, before + Cp("ä") + after) << at;
  }
  EXPECT_TRUE(IsAscii(ascii));
}

// The mark is three bytes long. Two of them are no mark and stay, as does a whole one at the end
// of the text.
TEST(WithoutByteOrderMarkTest, SkipsOnlyAMarkAtTheStart) {
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBFHaus"), "Haus");
  EXPECT_EQ(WithoutByteOrderMark("Haus\xEF\xBB\xBF"), "Haus\xEF\xBB\xBF");
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

// The size of marks would be too high a count, because characters such as "§" get a mark without
// having been replaced.
long long Replaced(const DecodedText& decoded) {
  return std::count_if(decoded.marks.begin(), decoded.marks.end(),
                       [](const TextMark& m) { return m.replaced; });
}

// The same words in the three encodings read alike; what CP437 lacks is counted, look-
// alikes (φ for ø, ß for β, µ for μ, " for „) too.
TEST(DecodeTextTest, ConvertsAndCountsWhatCp437Lacks) {
  struct Case {
    std::string file;
    FileEncoding encoding;
    std::string cp437;
    long long replaced;
  };
  // A character counts once however many bytes it had: the four-byte emoji gives one "?". In
  // "„Haus“ – don’t" the two quotes, the dash and the apostrophe make 4. Bytes that stand for
  // nothing in their encoding, such as 0x81 in Windows-1252, become "?" and count as well.
  for (const Case& c : {
           Case{"Haus\tx\r", FileEncoding::kUtf8, "Haus\tx\r", 0},
           Case{"Käse Straße Übel", FileEncoding::kUtf8, Cp("Käse Straße Übel"), 0},
           Case{"K\xE4se Stra\xDF"
                "e \xDC"
                "bel",
                FileEncoding::kWindows1252, Cp("Käse Straße Übel"), 0},
           Case{"K\x84se Stra\xE1"
                "e \x9A"
                "bel",
                FileEncoding::kCp437, Cp("Käse Straße Übel"), 0},
           Case{"½ ÿ é ñ § ¶", FileEncoding::kUtf8, Cp("½ ÿ é ñ § ¶"), 0},
           Case{"5 €", FileEncoding::kUtf8, "5 ?", 1},
           Case{"5 \x80", FileEncoding::kWindows1252, "5 ?", 1},
           Case{"\xF0\x9F\x98\x80 and ł", FileEncoding::kUtf8, "? and ?", 2},
           Case{"\xC3", FileEncoding::kUtf8, "?", 1},
           Case{"\x81\x8D", FileEncoding::kWindows1252, "??", 2},
           Case{"ø β μ Ø", FileEncoding::kUtf8, Cp("φ ß µ φ"), 4},
           Case{"„Haus“ – don’t", FileEncoding::kUtf8, "\"Haus\" - don't", 4},
           Case{"\x84Haus\x93", FileEncoding::kWindows1252, "\"Haus\"", 2},
       }) {
    DecodedText decoded;
    // Old content that must be gone afterwards: DecodeText replaces the text and does not append
    // to it.
    decoded.text = "old";
    DecodeText(c.file, c.encoding, decoded);
    EXPECT_EQ(decoded.text, c.cp437) << c.file;
    EXPECT_EQ(Replaced(decoded), c.replaced) << c.file;
  }
}

TEST(DecodeTextTest, MarksStandAtTheirCharacters) {
  DecodedText decoded;
  // Positions count in the decoded text, not in the file: "€" has three bytes in UTF-8 but takes
  // one place, so "§" stands at 3. The real tab at 4 gets no mark, and that is how a reader tells
  // it from text.
  DecodeText("a€b§\tc", FileEncoding::kUtf8, decoded);
  EXPECT_EQ(decoded.text, "a?b\x15\tc");
  ASSERT_EQ(decoded.marks.size(), 2u);
  EXPECT_EQ(decoded.marks[0].pos, 1u);
  EXPECT_EQ(decoded.marks[0].original, U'€');
  EXPECT_TRUE(decoded.marks[0].replaced);
  EXPECT_EQ(decoded.marks[1].pos, 3u);  // § is code 21: text, never a separator
  EXPECT_FALSE(decoded.marks[1].replaced);
}

// The UTF-8 export's characters read back as the codes they came from, for every code of
// CP437, with nothing counted as replaced; structure stays bytes.
TEST(AppendCp437AsUtf8Test, IsTheInverseOfTheUtf8ImportForEveryCode) {
  // Code 0 is left out; the other 255 each occur once.
  std::string all;
  for (int code = 1; code < 256; ++code) all.push_back(static_cast<char>(code));
  std::string utf8;
  AppendCp437AsUtf8(all, ControlCodes::kAsGlyphs, utf8);
  ASSERT_TRUE(IsValidUtf8(utf8));
  // With kAsGlyphs even tab and line end become printable characters, so no byte below 32 may be
  // left.
  for (const char c : utf8) EXPECT_GE(static_cast<unsigned char>(c), 32) << "a control byte";
  EXPECT_NE(utf8.find("¶§"), std::string::npos);  // codes 20 and 21
  DecodedText back;
  DecodeText(utf8, FileEncoding::kUtf8, back);
  EXPECT_EQ(back.text, all);
  EXPECT_EQ(Replaced(back), 0);
  // Repeats the trip for single codes, so that a failure names the code. The strings glyph and
  // again are new in each round because AppendCp437AsUtf8 appends, while back can be used again
  // because DecodeText replaces.
  for (int code = 1; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    std::string glyph;
    AppendCp437AsUtf8(one, ControlCodes::kAsGlyphs, glyph);
    DecodeText(glyph, FileEncoding::kUtf8, back);
    std::string again;
    AppendCp437AsUtf8(back.text, ControlCodes::kAsGlyphs, again);
    EXPECT_EQ(again, glyph) << code;
  }
  // With kAsBytes tab, CR and LF pass through unchanged, but a letter such as "Ä" is still
  // converted.
  std::string structure;
  AppendCp437AsUtf8("\t;\r\n" + Cp("Ä"), ControlCodes::kAsBytes, structure);
  EXPECT_EQ(structure, "\t;\r\nÄ");
}

}  // namespace
}  // namespace exchange
