/*
 * Checks the sort keys that put words in dictionary order. EncodeSortKey writes a folded part of
 * seven characters, then one rank for each character of the word, then a zero byte; DecodeSortKey
 * gets the word back from the ranks. CompareSortKeys must order two plain words just as their
 * encoded keys would be ordered.
 */
#include "cardbox/sortkey.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>

#include "platform/cp437.h"

namespace cardbox {
namespace {

std::string Primary(const std::string& utf8Word) {
  return EncodeSortKey(Cp(utf8Word)).substr(0, kPrimaryLength);
}

TEST(CollationTable, IsAPermutationOfCodes1To254StartingWithTheLetterOrder) {
  const std::string& table = CollationTable();
  ASSERT_EQ(table.size(), 254u);
  // The set holds unsigned char so that codes above 127 are not negative. With 254 different codes
  // and neither 0 nor 255 among them, each code from 1 to 254 occurs once.
  const std::set<unsigned char> codes(table.begin(), table.end());
  EXPECT_EQ(codes.size(), 254u);
  EXPECT_EQ(codes.count(0), 0u);
  EXPECT_EQ(codes.count(255), 0u);
  EXPECT_EQ(table.substr(0, 12), " 0123456789A");
  EXPECT_EQ(table.substr(95, 2), std::string("z\x01"));
}

struct PrimaryCase {
  const char* word;     // UTF-8
  const char* primary;  // UTF-8, "\x01" as padding
};

// Makes GoogleTest name a failing case by its word instead of dumping the bytes of the struct.
void PrintTo(const PrimaryCase& c, std::ostream* os) {
  *os << c.word;
}

class PrimaryPartTest : public testing::TestWithParam<PrimaryCase> {};

TEST_P(PrimaryPartTest, FoldsTheFirstSevenLetters) {
  EXPECT_EQ(Primary(GetParam().word), Cp(GetParam().primary));
}

// An umlaut may unfold into two letters, and the limit of seven counts the result: in abcdeäx the
// ä fills places six and seven with AE, and the x drops out. Shorter words are padded with code 1.
INSTANTIATE_TEST_SUITE_P(
    Words, PrimaryPartTest,
    testing::Values(PrimaryCase{"Äpfel", "AEPFEL\x01"}, PrimaryCase{"Aepfel", "AEPFEL\x01"},
                    PrimaryCase{"apfel", "APFEL\x01\x01"}, PrimaryCase{"Haus", "HAUS\x01\x01\x01"},
                    // A seventh letter keeps its umlaut, upper-cased.
                    PrimaryCase{"abcdefä", "ABCDEFÄ"}, PrimaryCase{"abcdeäx", "ABCDEAE"},
                    PrimaryCase{"Straße", "STRASSE"}, PrimaryCase{"øre", "OERE\x01\x01\x01"},
                    PrimaryCase{"Été", "ETE\x01\x01\x01\x01"},
                    PrimaryCase{"Ça va", "CA VA\x01\x01"}, PrimaryCase{"l'eau", "L EAU\x01\x01"},
                    PrimaryCase{"señor", "SENOR\x01\x01"},
                    PrimaryCase{"x", "X\x01\x01\x01\x01\x01\x01"}));

TEST(EncodeSortKey, GivesPrimaryPartRanksAndTerminator) {
  // Rank 12 for A is its index 11 in the collation table plus one; b has rank 22. Seven folded
  // characters, two ranks and the zero byte make the 10 bytes, given explicitly because the
  // literal contains a zero.
  EXPECT_EQ(EncodeSortKey("Ab"), std::string("AB\x01\x01\x01\x01\x01\x0c\x16\x00", 10));
  EXPECT_EQ(EncodeSortKey(""), "");
  const std::string encoded = EncodeSortKey("Haus");
  EXPECT_EQ(EncodeSortKey(encoded), encoded) << "an encoded key is left alone";
}

TEST(EncodeSortKey, OrdersUpperBeforeLowerAndPlainBeforeUmlaut) {
  const std::vector<std::string> ascending = {"Aepfel", "Äpfel", "Äpfelchen", "Apfel",
                                              "apfel",  "Birne", "birne",     "Zebra"};
  // Aepfel and Äpfel share the folded part AEPFEL, as Apfel and apfel share APFEL, so within such
  // a pair the ranks decide. Äpfelchen follows Äpfel because its seventh character is C and not
  // padding.
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_LT(EncodeSortKey(Cp(ascending[i])), EncodeSortKey(Cp(ascending[i + 1])))
        << ascending[i] << " before " << ascending[i + 1];
  }
}

TEST(EncodeSortKey, LongKeysLoseTheTerminator) {
  const std::string word63(63, 'a');
  const std::string word64(64, 'a');
  // 7 + 63 + 1 = 71 bytes is the full length of a key. A word of 64 characters uses the last byte
  // for a rank, which leaves no room for the terminator.
  EXPECT_EQ(EncodeSortKey(word63).size(), 71u);
  EXPECT_EQ(EncodeSortKey(word63).back(), '\0');
  EXPECT_EQ(EncodeSortKey(word64).size(), 71u);
  EXPECT_NE(EncodeSortKey(word64).back(), '\0');
  EXPECT_EQ(DecodeSortKey(EncodeSortKey(word64)), EncodeSortKey(word64))
      << "without terminator a key is returned unchanged";
  EXPECT_EQ(DecodeSortKey(EncodeSortKey(word63)), word63);
}

TEST(CompareSortKeys, AgreesWithTheEncodedKeys) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> code(1, 255);
  std::uniform_int_distribution<int> length(0, 80);
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (int i = 0; i < 2000; ++i) {
    std::string a(length(random), 'a'), b(length(random), 'a');
    // About a quarter of the characters are random codes and the rest one letter that both words
    // share, so many pairs agree at the start and differ only later. Lengths up to 80 also cover
    // words too long for a full key.
    for (char& c : a) c = static_cast<char>(code(random) % 4 == 0 ? code(random) : 'a' + i % 3);
    for (char& c : b) c = static_cast<char>(code(random) % 4 == 0 ? code(random) : 'a' + i % 3);
    // Only the signs are compared, since the size of either result has no meaning.
    ASSERT_EQ(sign(CompareSortKeys(a, b)), sign(EncodeSortKey(a).compare(EncodeSortKey(b))))
        << "case " << i;
  }
  EXPECT_LT(CompareSortKeys("Aepfel", Cp("Äpfel")), 0);
  EXPECT_EQ(CompareSortKeys("Haus", "Haus"), 0);
}

TEST(DecodeSortKey, InvertsEncodeForEveryCharacter) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> code(1, 255);
  // Stops at 63, the longest word whose key keeps its terminator and can be decoded.
  std::uniform_int_distribution<int> length(1, 63);
  for (int i = 0; i < 2000; ++i) {
    std::string word(length(random), ' ');
    for (char& c : word) c = static_cast<char>(code(random));
    if (word.back() == '\0') continue;
    ASSERT_EQ(DecodeSortKey(EncodeSortKey(word)), word) << "case " << i;
  }
  EXPECT_EQ(DecodeSortKey("plain"), "plain");
}

}  // namespace
}  // namespace cardbox
