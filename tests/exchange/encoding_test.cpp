#include "exchange/encoding.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/cp437.h"

namespace exchange {
namespace {

struct DetectCase {
  const char* name;
  std::string text;
  FileEncoding encoding;
};

void PrintTo(const DetectCase& c, std::ostream* os) {
  *os << c.name;
}

class DetectEncodingTest : public testing::TestWithParam<DetectCase> {};

TEST_P(DetectEncodingTest, ReadsUtf8OnlyWhenValidAndBeyondAscii) {
  EXPECT_EQ(DetectEncoding(GetParam().text), GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetectEncodingTest,
    testing::Values(DetectCase{"Ascii", "Haus\thouse\r\n", FileEncoding::kCp437},
                    DetectCase{"Umlauts", "H\xC3\xA4user\tgro\xC3\x9F", FileEncoding::kUtf8},
                    DetectCase{"Euro", "\xE2\x82\xAC", FileEncoding::kUtf8},
                    DetectCase{"Emoji", "\xF0\x9F\x98\x80", FileEncoding::kUtf8},
                    DetectCase{"Cp437", "H\x84user\tgro\xE1", FileEncoding::kCp437},
                    DetectCase{"Latin1", "H\xE4user\tgro\xDF", FileEncoding::kCp437},
                    DetectCase{"CutSequence", "ab\xC3", FileEncoding::kCp437},
                    DetectCase{"Overlong", "\xC0\xAF", FileEncoding::kCp437},
                    DetectCase{"Surrogate", "\xED\xA0\x80", FileEncoding::kCp437},
                    DetectCase{"BeyondUnicode", "\xF4\x90\x80\x80", FileEncoding::kCp437},
                    DetectCase{"Utf8ThenOneLatin1Byte", "\xC3\xA4 \xE4", FileEncoding::kCp437}),
    [](const testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

TEST(WithoutByteOrderMarkTest, SkipsOnlyAMarkAtTheStart) {
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBFHaus"), "Haus");
  EXPECT_EQ(WithoutByteOrderMark("Haus\xEF\xBB\xBF"), "Haus\xEF\xBB\xBF");
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

TEST(Utf8ToCp437Test, ConvertsAndCountsWhatCp437Lacks) {
  struct Case {
    std::string utf8;
    std::string cp437;
    long long unmappable;
  };
  for (const Case& c :
       {Case{"Haus\tx\r", "Haus\tx\r", 0}, Case{"Häuser groß", Cp("Häuser groß"), 0},
        Case{"½ ÿ é ñ", Cp("½ ÿ é ñ"), 0}, Case{"5 €", "5 ?", 1},
        Case{"\xF0\x9F\x98\x80 and ł", "? and ?", 2}, Case{"\xC3", "?", 1}}) {
    std::string out = "old";
    long long unmappable = 0;
    Utf8ToCp437(c.utf8, out, unmappable);
    EXPECT_EQ(out, c.cp437) << c.utf8;
    EXPECT_EQ(unmappable, c.unmappable) << c.utf8;
  }
}

TEST(AppendCp437AsUtf8Test, KeepsControlBytesAndRoundTripsEveryCode) {
  std::string out = ">";
  AppendCp437AsUtf8(Cp("Häuser\t½") + "\r\n", out);
  EXPECT_EQ(out, ">Häuser\t½\r\n");
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  std::string utf8;
  AppendCp437AsUtf8(all, utf8);
  ASSERT_TRUE(IsValidUtf8(utf8));
  std::string back;
  long long unmappable = 0;
  Utf8ToCp437(utf8, back, unmappable);
  EXPECT_EQ(back, all);
  EXPECT_EQ(unmappable, 0);
}

}  // namespace
}  // namespace exchange
