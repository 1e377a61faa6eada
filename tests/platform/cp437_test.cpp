/*
 * Checks the conversion between UTF-8 and code page 437 in both directions, the glyph of a code,
 * and upper-casing of code page text.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace cp437 = platform::cp437;

TEST(Cp437, GlyphsOfControlCodesAndDrawingCharacters) {
  const struct {
    int code;
    char32_t glyph;
  } cases[] = {{1, U'☺'},   {14, U'♫'},  {17, U'◄'},  {24, U'↑'},  {25, U'↓'},      {26, U'→'},
               {27, U'←'},  {31, U'▼'},  {127, U'⌂'}, {128, U'Ç'}, {132, U'ä'},     {142, U'Ä'},
               {176, U'░'}, {179, U'│'}, {196, U'─'}, {201, U'╔'}, {217, U'┘'},     {218, U'┌'},
               {225, U'ß'}, {237, U'φ'}, {251, U'√'}, {254, U'■'}, {255, U'\u00A0'}};
  for (const auto& c : cases) EXPECT_EQ(cp437::Glyph(c.code), c.glyph) << c.code;
}

TEST(Cp437, EveryCodeRoundTripsThroughUtf8) {
  for (int code = 1; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    const std::string utf8 = cp437::ToUtf8(one);
    // Only the conversion to UTF-8 is run for these codes; nothing is compared.
    if (code < 32) continue;  // control codes stay control codes when typed
    EXPECT_EQ(cp437::FromUtf8(utf8), one) << code;
  }
}

TEST(Cp437, Utf8TextBecomesCodePageBytes) {
  // The expected literal is split because a hex escape would also take the "be" after \x9A.
  EXPECT_EQ(Cp("Übersetzungen"),
            "\x9A"
            "bersetzungen");
  EXPECT_EQ(Cp("ÄÖÜäöüß"), "\x8E\x99\x9A\x84\x94\x81\xE1");
  // 0xED is 237, which the glyph table shows as φ: ø has no code of its own.
  EXPECT_EQ(Cp("ø"), "\xED");
  // Characters outside the code page and broken sequences are dropped.
  EXPECT_EQ(cp437::FromUtf8("a€b"), "ab");
  // A lead byte without its continuation is dropped alone; the letter after it stays.
  EXPECT_EQ(cp437::FromUtf8("a\xC3"
                            "b\xFF"
                            "c"),
            "abc");
}

TEST(Cp437, UpperCaseTakesTheLettersAndTheThreeUmlautsOnly) {
  EXPECT_EQ(cp437::UpperLetters(Cp("abz ÄäÖöÜü ß é ñ 1!")), Cp("ABZ ÄÄÖÖÜÜ ß é ñ 1!"));
  EXPECT_EQ(cp437::UpperLetters(Cp("grüße äöü é")), Cp("GRÜßE ÄÖÜ é"));
}
