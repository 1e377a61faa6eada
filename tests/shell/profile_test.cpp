/*
 * Holds FormatProfile and ParseProfile to the text form of the settings: which lines are written,
 * in what order, and how lines are read back. DefaultProfile is the handwritten reference for the
 * exact comparisons. The reading tests pass text to ParseProfile, which changes the Settings and
 * ColorSettings it is given, so a value without a line keeps what it held before. Several tests
 * therefore start from values that differ from the expected result.
 */
#include "shell/profile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace {

using shell::FormatProfile;
using shell::ParseProfile;
using shell::Settings;
using tui::ColorSettings;

// The profile of a run that changed nothing, written out by hand.
std::string DefaultProfile() {
  // Eighteen raw bytes of value 0 or 1, not the digits '0' and '1'. The list form is needed
  // because a string literal would end at its first zero byte.
  const std::string training = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 0, 0};
  return "Wortlux 2.01 Profildatei\r\n"
         "\r\n"
         ".WORKFILE:WORTLUX\r\n"
         ".GETFILET:0\r\n"
         ".BIODESIG:0\r\n"
         ".BACKCHAR:176\r\n"
         ".BACKFORE:9\r\n"
         ".BACKBACK:1\r\n"
         ".PULLCHAR:4\r\n"
         ".PULLFORE:0\r\n"
         ".PULLBACK:7\r\n"
         ".ABARFORE:15\r\n"
         ".ABARBACK:0\r\n"
         ".FUSSFORE:0\r\n"
         ".FUSSBACK:7\r\n"
         ".HELPFORE:15\r\n"
         ".HELPBACK:3\r\n"
         ".MSGWFORE:15\r\n"
         ".MSGWBACK:3\r\n"
         ".EDITFORE:0\r\n"
         ".EDITBACK:7\r\n"
         ".KARTFORE:0\r\n"
         ".KARTBACK:3\r\n"
         ".CARDSIZE:24\r\n"
         ".LISTBLEN:28\r\n"
         ".UHR:     0\r\n"
         ".SCHATTEN:1\r\n"
         ".SCRNSAVE:1\r\n"
         ".CLICK   :0\r\n"
         ".FLUSH   :0\r\n"
         ".EDELFARB:0\r\n"
         ".FONTNUMB:0\r\n"
         ".LERNEN  :" +
         training +
         "\r\n"
         ".SMPSPEED:40\r\n"
         ".VOCSPEED:11000\r\n"
         ".SPROUT  :0\r\n"
         ".VOCOUT  :2\r\n"
         ".VERSUCHE:3\r\n"
         ".LVOKALEN:30\r\n"
         ".LGESLEN :79\r\n"
         ".LSCHMALS:0\r\n"
         ".ZUFALLSG:1\r\n";
}

TEST(ProfileFormat, DefaultsAreWrittenByteForByte) {
  // Compared with handwritten text, because a round trip alone would also pass if writer and
  // reader shared the same mistake.
  EXPECT_EQ(FormatProfile(Settings{}, ColorSettings{}), DefaultProfile());
}

TEST(ProfileFormat, OptionalTextsAndChangedValuesStandWhereTheyBelong) {
  Settings s;
  s.printer = "EPSON";
  s.cardKey = "Haus";
  s.clock = true;
  s.SetTraining(session::kOnlyMarked, true);
  s.attempts = 9;
  ColorSettings c;
  c.pullFore = 14;
  const std::string text = FormatProfile(s, c);
  // The printer and card key lines are missing from the default profile; once set, they stand
  // between the work file and .GETFILET.
  EXPECT_NE(text.find(".WORKFILE:WORTLUX\r\n.DRUCKER :EPSON\r\n.CARDKEY :Haus\r\n.GETFILET:0\r\n"),
            std::string::npos);
  EXPECT_NE(text.find(".UHR:     1\r\n"), std::string::npos);
  EXPECT_NE(text.find(".PULLFORE:14\r\n"), std::string::npos);
  // The length 13 is the ten characters of the key with its colon plus three flag bytes; without
  // it the string would end at the first zero. The marked-cards flag is thus the first byte of the
  // block.
  EXPECT_NE(text.find(std::string(".LERNEN  :\x01\0\0", 13)), std::string::npos);
  EXPECT_NE(text.find(".VERSUCHE:9\r\n"), std::string::npos);
}

TEST(ProfileFormat, EmptyWorkFileIsLeftOut) {
  Settings s;
  s.workFile.clear();
  EXPECT_EQ(FormatProfile(s, ColorSettings{}).find(".WORKFILE:"), std::string::npos);
}

TEST(ProfileRead, AReadWriteCycleChangesNothing) {
  // The values differ from the defaults, so a reader that skipped these lines would give a
  // different second text.
  Settings s;
  s.printer = "NEC";
  s.cardKey = "la maison";
  s.narrowFilePicker = true;
  s.training[session::kMatchUmlauts] = 1;
  s.recordRate = 22050;
  ColorSettings c;
  c.kartBack = 12;
  const std::string first = FormatProfile(s, c);
  Settings readBack;
  ColorSettings readColors;
  ParseProfile(first, readBack, readColors);
  // Comparing the two texts covers every written setting without naming each one.
  EXPECT_EQ(FormatProfile(readBack, readColors), first);
  EXPECT_TRUE(readBack.narrowFilePicker);
}

// Keys are found anywhere in a line, so a text that holds one would change that setting at
// the next start: such a text is written as its default (the work file's, or none).
TEST(ProfileFormat, ATextThatHoldsAKeyIsWrittenAsItsDefault) {
  struct Case {
    // A pointer to member, so that one loop can put a value into any of the three text settings.
    std::string Settings::*text;
    const char* value;
  };
  const Case cases[] = {
      {&Settings::cardKey, "Zeit .uhr: 1"},
      {&Settings::cardKey, "x.DRUCKER :EPSON"},
      {&Settings::workFile, "ab.schatten:0/BOX"},
      {&Settings::workFile, ".LGESLEN :/"},
      {&Settings::printer, "A.UHR:1"},
      // Keys of lines written only when their value was changed.
      {&Settings::cardKey, "x\r.planwied:i"},
      {&Settings::printer, ".PLANZIEL:80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Settings s;
    s.*c.text = c.value;
    const std::string text = FormatProfile(s, ColorSettings{});
    // The whole text must equal the default one: a refused work file becomes WORTLUX again, and a
    // refused printer or card key loses its line.
    EXPECT_EQ(text, FormatProfile(Settings{}, ColorSettings{}));
  }
  Settings plain;
  // A dot alone is harmless: this text holds no key and is written unchanged.
  plain.cardKey = "z.B. etwas";
  EXPECT_NE(FormatProfile(plain, ColorSettings{}).find(".CARDKEY :z.B. etwas"), std::string::npos);
}

TEST(ProfileRead, KeysAreFoundAnywhereInALine) {
  Settings s;
  ColorSettings c;
  // The defaults are clock off and shadows on, so both checks fail unless the lines are really
  // read, with text before the key and blanks around the value.
  ParseProfile("irgendwas .uhr: 1 \r\n  xx.SCHATTEN:  0\r\n", s, c);
  EXPECT_TRUE(s.clock);
  EXPECT_FALSE(s.shadows);
}

TEST(ProfileRead, ClockWrittenOnIsReadBackOn) {
  Settings on;
  on.clock = true;
  Settings s;
  ColorSettings c;
  // The clock line is written with five blanks before its digit, and the reader has to get past
  // them.
  ParseProfile(FormatProfile(on, c), s, c);
  EXPECT_TRUE(s.clock);
}

TEST(ProfileRead, NumbersFollowTheCleaningRule) {
  struct Case {
    const char* line;
    long value;
  } cases[] = {
      {".SMPSPEED:40", 40}, {".SMPSPEED: 4 0 ", 40}, {".FONTNUMB:keine", 0}, {".FONTNUMB:", 0},
      {"1.SMPSPEED:2", 12}, {".LVOKALEN:-5", -5},    {".LVOKALEN:3-5", 35},  {"", 0},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(shell::ProfileNumber(t.line), t.value) << t.line;
  }
}

TEST(ProfileRead, ANumberLineWithoutDigitsGivesZero) {
  Settings s;
  // Starts at 7, so that the 0 below shows the line was read and not passed over.
  s.fontNumber = 7;
  ColorSettings c;
  c.backFore = 9;
  ParseProfile(".FONTNUMB:keine\r\n.BACKFORE:blau\r\n", s, c);
  EXPECT_EQ(s.fontNumber, 0);
  EXPECT_EQ(c.backFore, 0);
}

TEST(ProfileRead, ValuesTheProgramCannotUseAreBroughtIntoRange) {
  Settings s;
  ColorSettings c;
  // Each value goes to the nearer end of its range: 0 attempts become 1, card size 5 becomes 20,
  // colour 20 becomes 15.
  ParseProfile(".VERSUCHE:0\r\n.CARDSIZE:5\r\n.VOCOUT  :7\r\n.KARTFORE:20\r\n.ZUFALLSG:0\r\n", s,
               c);
  EXPECT_EQ(s.attempts, 1);
  EXPECT_EQ(s.cardSize, 20);
  EXPECT_EQ(s.vocOutput, 2);
  EXPECT_EQ(c.kartFore, 15);
  EXPECT_EQ(s.randomPrinciple, 1);
}

TEST(ProfileFormat, ThePlanSettingsAreWrittenOnlyWhenChangedAndReadBackInRange) {
  Settings s;
  s.planRetention = 85;
  s.planNewPerDay = 5;
  // Zero is a real value for this limit: it must be written and read back, not taken as unset.
  s.planReviewLimit = 0;
  const std::string text = FormatProfile(s, ColorSettings{});
  // The plan lines follow the complete default text, so a profile with unchanged plan settings has
  // none of them.
  EXPECT_EQ(text, DefaultProfile() + ".PLANZIEL:85\r\n.PLANNEUE:5\r\n.PLANWIED:0\r\n");
  Settings back;
  ColorSettings c;
  ParseProfile(text, back, c);
  EXPECT_EQ(back.planRetention, 85);
  EXPECT_EQ(back.planNewPerDay, 5);
  EXPECT_EQ(back.planReviewLimit, 0);
  // Out of range at both ends: 50 is raised to 70, and 99999 is lowered to 9999.
  ParseProfile(".PLANZIEL:50\r\n.PLANNEUE:99999\r\n", back, c);
  EXPECT_EQ(back.planRetention, 70);
  EXPECT_EQ(back.planNewPerDay, 9999);
}

TEST(ProfileRead, AMissingTrainingLineKeepsTheDefaults) {
  Settings s;
  ColorSettings c;
  ParseProfile("Wortlux 2.01 Profildatei\r\n\r\n.VERSUCHE:5\r\n", s, c);
  // A missing line is not the same as a line of zeros, which would switch off the flags that are
  // on by default.
  EXPECT_EQ(s.training, session::kDefaultTraining);
  EXPECT_EQ(s.attempts, 5);
}

TEST(ProfileRead, TheTrainingBlockIsCopiedByteByByte) {
  Settings s;
  ColorSettings c;
  std::string bytes(18, '\0');
  bytes[0] = 1;
  bytes[17] = 1;
  ParseProfile(".LERNEN  :" + bytes + "\r\n", s, c);
  EXPECT_EQ(s.training[0], 1);
  // This flag is 1 by default, so a 0 here shows that zero bytes are copied too and do not end the
  // block. Index 17 is its last byte.
  EXPECT_EQ(s.training[7], 0);
  EXPECT_EQ(s.training[17], 1);
}

TEST(ProfileRead, TheDesktopCharacterIsNeverRead) {
  Settings s;
  ColorSettings c;
  // The line is written with every profile, yet a different value in it leaves the default 176 in
  // place.
  ParseProfile(".BACKCHAR:219\r\n", s, c);
  EXPECT_EQ(s.backChar, 176);
}

TEST(ProfileRead, TheCardKeyKeepsItsCaseAndOtherTextsAreTrimmed) {
  Settings s;
  ColorSettings c;
  ParseProfile(Cp(".CARDKEY :Übung macht den Meister\r\n.DRUCKER :  epson  \r\n"), s, c);
  EXPECT_EQ(s.cardKey, Cp("Übung macht den Meister"));
  EXPECT_EQ(s.printer, "EPSON");
  // A name cut to its eight characters loses a blank that ends up last.
  ParseProfile(".DRUCKER :abcdefg hij\r\n", s, c);
  EXPECT_EQ(s.printer, "ABCDEFG");
}

TEST(ProfileRead, TheWorkFileKeepsTheCaseOfItsDirectory) {
  Settings s;
  ColorSettings c;
  // Only the part after the slash becomes upper case. Changing the directory as well would name a
  // different one on a case-sensitive file system.
  ParseProfile(".WORKFILE: Vokabeln/englisch \r\n", s, c);
  EXPECT_EQ(s.workFile, "Vokabeln/ENGLISCH");
}

}  // namespace
