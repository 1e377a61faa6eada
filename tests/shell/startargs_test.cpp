#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "shell/profile.h"
#include "shell/shell.h"
#include "shell/startpicture.h"

namespace {

using shell::ParseStartArguments;

TEST(StartArgument, NamesTheWorkFile) {
  struct Case {
    const char* arg;
    std::string workFile;
    bool import;
  } cases[] = {
      {"vokabeln.txt", "VOKABELN", true},
      {"englisch", "ENGLISCH", false},
      {"Übung", Cp("ÜBUNG"), false},
      {"grün.wlx", Cp("GRÜN"), false},
      {"liste.txt.bak", "LISTE", true},
      {"~/Vokabeln/englisch", "~/Vokabeln/ENGLISCH", false},
      {"/home/Ute/Wörter/verben.Txt", "/home/Ute/Wörter/VERBEN", true},
      {"my.dir/karten", "my.dir/KARTEN", false},
  };
  for (const Case& c : cases) {
    const shell::StartArgument a = ParseStartArguments({c.arg});
    EXPECT_TRUE(a.given) << c.arg;
    EXPECT_EQ(a.workFile, c.workFile) << c.arg;
    EXPECT_EQ(a.importText, c.import) << c.arg;
    EXPECT_FALSE(a.noStatus) << c.arg;
  }
}

TEST(StartArgument, NoStatIsAnOptionNotABox) {
  const shell::StartArgument alone = ParseStartArguments({"/nostat"});
  EXPECT_TRUE(alone.noStatus);
  EXPECT_FALSE(alone.given);
  const shell::StartArgument both = ParseStartArguments({"/NOSTAT", "verben"});
  EXPECT_TRUE(both.noStatus);
  EXPECT_EQ(both.workFile, "VERBEN");
  EXPECT_FALSE(ParseStartArguments({}).given);
}

// A .CAP stream for a palette and picture of one colour each, mixing both run kinds.
std::string CapStream() {
  std::string s;
  s += '\x03';
  s += std::string("\x3f\x00\x10", 3);  // palette entry 0 copied
  for (int left = 765; left > 0; left -= 127) {
    s += static_cast<char>(128 + std::min(left, 127));
    s += '\x01';
  }
  for (int left = 64000; left > 0; left -= 127) {
    s += static_cast<char>(128 + std::min(left, 127));
    s += '\x07';
  }
  s += '\0';
  return s;
}

TEST(StartPicture, DecodesPaletteAndPixels) {
  const std::optional<platform::Picture> picture = shell::DecodeCapPicture(CapStream());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->palette[0].r, 63);
  EXPECT_EQ(picture->palette[0].g, 0);
  EXPECT_EQ(picture->palette[0].b, 16);
  EXPECT_EQ(picture->palette[1].r, 1);
  EXPECT_EQ(picture->palette[255].b, 1);
  ASSERT_EQ(picture->pixels.size(), 64000u);
  EXPECT_EQ(picture->pixels.front(), 7);
  EXPECT_EQ(picture->pixels.back(), 7);
}

TEST(StartPicture, AShortStreamGivesNoPicture) {
  std::string cut = CapStream();
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(shell::DecodeCapPicture(cut).has_value());
  EXPECT_FALSE(shell::DecodeCapPicture(std::string("\0", 1)).has_value());
  // A run whose byte is missing at the end.
  EXPECT_FALSE(shell::DecodeCapPicture("\x85").has_value());
}

}  // namespace
