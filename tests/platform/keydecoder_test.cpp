/*
 * Checks that KeyDecoder turns the raw bytes of many terminals into PC key codes, macro numbers
 * and mouse events. The table tests share one path: Decode feeds a row's bytes to a fresh decoder,
 * lets the escape timeout pass and flattens the events into integers, which are compared with the
 * expected list. Terminfo entries take the same path after their escape notation has been turned
 * into bytes. The later tests drive a decoder directly and pass the time in as a number, so
 * nothing sleeps; they cover waiting, split reads, mouse reports and held modifier keys.
 */
#include "platform/keydecoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// The offset keeps macros apart from key codes, which stay below 256 in these tables, and from the
// -1 that stands for a mouse event. Alt-0 counts as macro 10, so it is written as 1010.
constexpr int kMacro = 1000;  // macro n is written as kMacro + n in the tables

// What the decoder makes of bytes that arrive together, once the timeout has passed.
std::vector<int> Decode(const std::string& bytes) {
  // A new decoder for each call, so no pending bytes or held buttons carry over from one row to
  // the next.
  KeyDecoder decoder;
  decoder.Feed(bytes, 0);
  // Without this step a lone Esc would still be waiting for the rest of a sequence, and the row
  // "esc alone" would give no key instead of 27. It also ends unfinished sequences and unfinished
  // UTF-8.
  decoder.Expire(kEscapeTimeoutMs);
  std::vector<int> out;
  InputEvent event;
  while (decoder.Next(event)) {
    if (event.type == InputEvent::Type::kKey) out.push_back(event.key);
    if (event.type == InputEvent::Type::kMacro) out.push_back(kMacro + event.key);
    // No table row expects -1, so key bytes mistaken for a mouse report make the comparison fail
    // instead of going unnoticed.
    if (event.type == InputEvent::Type::kMouse) out.push_back(-1);
  }
  return out;
}

// One row of a decoding table. The bytes are a std::string because a row may contain a NUL, which
// would end a C string. An empty key list means that the bytes must be swallowed without any
// event.
struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

// GoogleTest finds this overload through the namespace of KeyCase and uses it to print the
// parameter. Without it the report would show the struct's raw memory.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture holds no state; it only binds the KeyCase parameter to the test below, which runs
// once for every row of the suites instantiated from it.
class KeyTable : public ::testing::TestWithParam<KeyCase> {};

// Whole lists are compared, so a missing key, an extra key and a changed order all fail. That is
// why many rows end in a plain letter: it shows that a dropped sequence did not take the next key
// with it.
TEST_P(KeyTable, DecodesToKeyCodes) {
  EXPECT_EQ(Decode(GetParam().bytes), GetParam().keys) << GetParam().name;
}

// Esc as a std::string of its own lets the rows join pieces with +. It also ends the hex escape:
// in one literal, "\x1b" followed by a letter from a to f or a digit would be read as a longer hex
// number.
const std::string E = "\x1b";

// What every terminal sends the same way: typing, control keys, Alt via Esc.
INSTANTIATE_TEST_SUITE_P(
    Common, KeyTable,
    ::testing::Values(KeyCase{"printable", "aZ 9~", {'a', 'Z', ' ', '9', '~'}},
                      KeyCase{"umlauts and sharp s", "\xc3\x84\xc3\x9f\xc3\xb6", {142, 225, 148}},
                      KeyCase{"euro sign is not in the code page",
                              "a\xe2\x82\xac"
                              "b",
                              {'a', 'b'}},
                      KeyCase{
                          "box glyph typed is not a control key", "\xe2\x98\xba\xe2\x8c\x82", {}},
                      KeyCase{"invalid bytes dropped", "a\xff\x80\xc3(b", {'a', '(', 'b'}},
                      KeyCase{"overlong and surrogate dropped", "\xc0\xaf\xed\xa0\x80x", {'x'}},
                      KeyCase{"ctrl letters", "\x01\x13\x18\x1a", {1, 19, 24, 26}},
                      KeyCase{"ctrl-minus", "\x1f", {31}},
                      KeyCase{"enter and ctrl-j", "\r\n", {13, 10}},
                      KeyCase{"backspace both ways", "\x7f\x08", {8, 8}}, KeyCase{"tab", "\t", {9}},
                      KeyCase{"nul dropped", std::string(1, '\0') + "a", {'a'}},
                      KeyCase{"esc alone", E, {27}}, KeyCase{"esc twice", E + E, {27, 27}},
                      KeyCase{"alt-x and alt-X", E + "x" + E + "X", {173, 173}},
                      KeyCase{"alt-q alt-p", E + "q" + E + "p", {144, 153}},
                      KeyCase{"alt-a alt-l", E + "a" + E + "l", {158, 166}},
                      KeyCase{"alt-z alt-m", E + "z" + E + "m", {172, 178}},
                      KeyCase{"alt-shift-o on its own", E + "O", {152}},
                      KeyCase{"alt-digits are macros",
                              E + "1" + E + "9" + E + "0",
                              {kMacro + 1, kMacro + 9, kMacro + 10}},
                      KeyCase{"alt with other keys dropped",
                              E + "-" + E + "\x7f" + E +
                                  "\xc3\xa4"
                                  "a",
                              {'a'}},
                      KeyCase{"shift-tab", E + "[Z", {143}}));

// xterm (xterm-256color), also what most emulators send.
INSTANTIATE_TEST_SUITE_P(
    Xterm, KeyTable,
    ::testing::Values(
        KeyCase{"F1..F4 SS3", E + "OP" + E + "OQ" + E + "OR" + E + "OS", {187, 188, 189, 190}},
        KeyCase{"F5..F10",
                E + "[15~" + E + "[17~" + E + "[18~" + E + "[19~" + E + "[20~" + E + "[21~",
                {191, 192, 193, 194, 195, 196}},
        KeyCase{"shift-F10", E + "[21;2~", {221}}, KeyCase{"alt-F4", E + "[1;3S", {235}},
        KeyCase{"alt-F8 F9 F10", E + "[19;3~" + E + "[20;3~" + E + "[21;3~", {239, 240, 241}},
        KeyCase{"ctrl-F6", E + "[17;5~", {227}}, KeyCase{"meta counts as alt", E + "[1;9S", {235}},
        KeyCase{"arrows", E + "[A" + E + "[B" + E + "[D" + E + "[C", {200, 208, 203, 205}},
        KeyCase{
            "application arrows", E + "OA" + E + "OB" + E + "OD" + E + "OC", {200, 208, 203, 205}},
        KeyCase{"home end CSI", E + "[H" + E + "[F", {199, 207}},
        KeyCase{"home end SS3", E + "OH" + E + "OF", {199, 207}},
        KeyCase{"ins del pgup pgdn",
                E + "[2~" + E + "[3~" + E + "[5~" + E + "[6~",
                {210, 211, 201, 209}},
        KeyCase{"ctrl-left ctrl-right", E + "[1;5D" + E + "[1;5C", {243, 244}},
        KeyCase{"ctrl-pgdn ctrl-pgup", E + "[6;5~" + E + "[5;5~", {246, 254}},
        KeyCase{"ctrl-home ctrl-end", E + "[1;5H" + E + "[1;5F", {247, 245}},
        KeyCase{"shift-arrow is the arrow", E + "[1;2A", {200}},
        KeyCase{"keys without a PC code dropped",
                E + "[1;5A" + E + "[1;3D" + E + "[23~" + E + "[2;5~" + "x",
                {'x'}},
        KeyCase{"keypad application mode", E + "OM" + E + "Ok" + E + "Op", {13, '+', '0'}},
        KeyCase{"old modifier form", E + "O5C", {244}}));

// tmux and screen (what tmux 3.3 sends into a pane).
INSTANTIATE_TEST_SUITE_P(
    Tmux, KeyTable,
    ::testing::Values(KeyCase{"F1 F10", E + "OP" + E + "[21~", {187, 196}},
                      KeyCase{"shift-F10", E + "[21;2~", {221}},
                      KeyCase{"alt-F4 alt-F8", E + "[1;3S" + E + "[19;3~", {235, 239}},
                      KeyCase{"ctrl-F6", E + "[17;5~", {227}},
                      KeyCase{"home end ins del",
                              E + "[1~" + E + "[4~" + E + "[2~" + E + "[3~",
                              {199, 207, 210, 211}},
                      KeyCase{"ctrl-pgup ctrl-pgdn", E + "[5;5~" + E + "[6;5~", {254, 246}},
                      KeyCase{"alt-x alt-1", E + "x" + E + "1", {173, kMacro + 1}},
                      KeyCase{"rxvt home end", E + "[7~" + E + "[8~", {199, 207}},
                      KeyCase{"rxvt ctrl-pgup ctrl-pgdn ctrl-home",
                              E + "[5^" + E + "[6^" + E + "[7^",
                              {254, 246, 247}},
                      KeyCase{"rxvt ctrl-F6 ctrl-shift-F1", E + "[17^" + E + "[11@", {227, 222}},
                      KeyCase{"rxvt ctrl-left ctrl-right", E + "Od" + E + "Oc", {243, 244}},
                      KeyCase{"rxvt shift-up shift-left", E + "[a" + E + "[d", {200, 203}},
                      KeyCase{"rxvt F1..F4", E + "[11~" + E + "[14~", {187, 190}}));

// The Linux console.
INSTANTIATE_TEST_SUITE_P(
    LinuxConsole, KeyTable,
    ::testing::Values(KeyCase{"F1..F5",
                              E + "[[A" + E + "[[B" + E + "[[C" + E + "[[D" + E + "[[E",
                              {187, 188, 189, 190, 191}},
                      KeyCase{"F6 F10", E + "[17~" + E + "[21~", {192, 196}},
                      KeyCase{"shift-F3 and shift-F10", E + "[25~" + E + "[34~", {214, 221}},
                      KeyCase{"home end", E + "[1~" + E + "[4~", {199, 207}},
                      KeyCase{"unknown bracket key dropped",
                              E + "[[Z"
                                  "a",
                              {'a'}}));

// xterm's modifyOtherKeys: the keys that have no byte of their own.
INSTANTIATE_TEST_SUITE_P(
    ModifyOtherKeys, KeyTable,
    ::testing::Values(KeyCase{"ctrl-enter", E + "[27;5;13~", {10}},
                      KeyCase{"shift-enter is enter", E + "[27;2;13~", {13}},
                      KeyCase{"ctrl-letters", E + "[27;5;115~" + E + "[27;5;97~", {19, 1}},
                      KeyCase{"ctrl-minus", E + "[27;5;45~", {31}},
                      KeyCase{"alt-letter", E + "[27;3;120~", {173}},
                      KeyCase{"alt-digit", E + "[27;3;50~", {kMacro + 2}},
                      KeyCase{"ctrl-tab dropped",
                              E + "[27;5;9~"
                                  "a",
                              {'a'}},
                      KeyCase{"u form", E + "[13;5u", {10}}));

// The kitty keyboard protocol (all keys as escape codes, with event types and text).
INSTANTIATE_TEST_SUITE_P(
    Kitty, KeyTable,
    ::testing::Values(
        KeyCase{"esc enter tab backspace",
                E + "[27u" + E + "[13u" + E + "[9u" + E + "[127u",
                {27, 13, 9, 8}},
        KeyCase{"ctrl-enter", E + "[13;5u", {10}},
        KeyCase{"ctrl-j ctrl-s ctrl-a", E + "[106;5u" + E + "[115;5u" + E + "[97;5u", {10, 19, 1}},
        KeyCase{"ctrl-minus", E + "[45;5u", {31}},
        KeyCase{"alt-x alt-0", E + "[120;3u" + E + "[48;3u", {173, kMacro + 10}},
        KeyCase{
            "text field", E + "[97;;97u" + E + "[97:65;2;65u" + E + "[228;;228u", {'a', 'A', 132}},
        KeyCase{"shifted key without text", E + "[49:33;2u" + E + "[97;2u", {'!', 'A'}},
        KeyCase{"caps lock", E + "[97;65u", {'A'}},
        KeyCase{
            "press repeat release", E + "[97;1:1u" + E + "[97;1:2u" + E + "[97;1:3u", {'a', 'a'}},
        KeyCase{"function and cursor keys",
                E + "[1;1:1P" + E + "[13~" + E + "[1;1:3A" + E + "[A",
                {187, 189, 200}},
        KeyCase{"keypad", E + "[57399u" + E + "[57414u" + E + "[57419u", {'0', 13, 200}},
        KeyCase{"modifier keys give no key", E + "[57443u" + E + "[57443;1:3u", {}},
        KeyCase{"other private keys dropped",
                E + "[57358u" + E +
                    "[57376u"
                    "x",
                {'x'}}));

// Bad input: never typed as stray characters, never swallowing the next key.
INSTANTIATE_TEST_SUITE_P(
    Unknown, KeyTable,
    ::testing::Values(KeyCase{"unknown CSI",
                              E + "[99;99y"
                                  "a",
                              {'a'}},
                      KeyCase{"private CSI reply",
                              E + "[?62;c"
                                  "a",
                              {'a'}},
                      KeyCase{"intermediates",
                              E + "[1 q"
                                  "a",
                              {'a'}},
                      KeyCase{"sequence broken by a control byte", E + "[12\r", {13}},
                      KeyCase{"sequence broken by esc", E + "[1;5" + E + "[A", {200}},
                      KeyCase{"unfinished sequence at timeout", "a" + E + "[1;5", {'a'}},
                      KeyCase{"endless parameters", E + "[" + std::string(200, '1') + "xa", {'a'}},
                      KeyCase{"unfinished utf-8 at timeout", "a\xe2\x82", {'a'}},
                      KeyCase{"SS3 with parameters of an unknown key", E + "O1;5Zx", {'x'}},
                      KeyCase{"alt-shift-o before enter", E + "O\r", {152, 13}}));

// The cursor, editing and function keys as terminfo (ncurses 6.4, `infocmp -1 -x -r`)
// lists them for common terminals, in terminfo's notation (\E is Esc, ^I is Ctrl-I).
struct TerminfoKeys {
  // The terminfo name. It also selects the rxvt exceptions in KeyOfCapability and becomes part of
  // the test's name, so it must be unique in the table.
  const char* terminal;
  // Entries of the form name=sequence, separated by blanks. A sequence must not contain a blank
  // itself, because the test splits this text at white space.
  const char* caps;
};

// Makes GoogleTest print the terminal's name for a failing row instead of the two pointers.
void PrintTo(const TerminfoKeys& keys, std::ostream* os) {
  *os << keys.terminal;
}

// The raw strings keep each backslash for FromTerminfo to interpret. A row is built from adjacent
// literals that the compiler joins, so each piece but the last needs its trailing blank; otherwise
// two entries would run together into one. A row lists only what its terminal defines, so vt220,
// for example, has no khome and no kf5.
constexpr TerminfoKeys kTerminfoKeys[] = {
    {"xterm-256color", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\EOH kend=\EOF )"
                       R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
                       R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
                       R"(kf10=\E[21~ kcbt=\E[Z kf22=\E[21;2~ kf30=\E[17;5~ kf52=\E[1;3S )"
                       R"(kf56=\E[19;3~ kf57=\E[20;3~ kf58=\E[21;3~ kLFT5=\E[1;5D kRIT5=\E[1;5C )"
                       R"(kNXT5=\E[6;5~ kPRV5=\E[5;5~ kHOM5=\E[1;5H kEND5=\E[1;5F )"},
    {"screen-256color", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\E[1~ kend=\E[4~ )"
                        R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
                        R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
                        R"(kf10=\E[21~ kcbt=\E[Z )"},
    {"tmux-256color", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\E[1~ kend=\E[4~ )"
                      R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
                      R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
                      R"(kf10=\E[21~ kcbt=\E[Z kf22=\E[21;2~ kf30=\E[17;5~ kf52=\E[1;3S )"
                      R"(kf56=\E[19;3~ kf57=\E[20;3~ kf58=\E[21;3~ kLFT5=\E[1;5D kRIT5=\E[1;5C )"
                      R"(kNXT5=\E[6;5~ kPRV5=\E[5;5~ kHOM5=\E[1;5H kEND5=\E[1;5F )"},
    {"rxvt", R"(kcuu1=\E[A kcud1=\E[B kcub1=\E[D kcuf1=\E[C khome=\E[7~ kend=\E[8~ )"
             R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\E[11~ kf2=\E[12~ )"
             R"(kf3=\E[13~ kf4=\E[14~ kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ )"
             R"(kf9=\E[20~ kf10=\E[21~ kcbt=\E[Z kf22=\E[24$ kf30=\E[19\^ kLFT5=\EOd )"
             R"(kRIT5=\EOc )"},
    {"rxvt-unicode-256color",
     R"(kcuu1=\E[A kcud1=\E[B kcub1=\E[D kcuf1=\E[C khome=\E[7~ kend=\E[8~ )"
     R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\E[11~ kf2=\E[12~ )"
     R"(kf3=\E[13~ kf4=\E[14~ kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ )"
     R"(kf9=\E[20~ kf10=\E[21~ kcbt=\E[Z kLFT5=\EOd kRIT5=\EOc kNXT5=\E[6\^ )"
     R"(kPRV5=\E[5\^ kHOM5=\E[7\^ kEND5=\E[8\^ )"},
    {"linux", R"(kcuu1=\E[A kcud1=\E[B kcub1=\E[D kcuf1=\E[C khome=\E[1~ kend=\E[4~ )"
              R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\E[[A kf2=\E[[B )"
              R"(kf3=\E[[C kf4=\E[[D kf5=\E[[E kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ )"
              R"(kf9=\E[20~ kf10=\E[21~ kcbt=\E^I )"},
    {"vt220", R"(kcuu1=\E[A kcud1=\E[B kcub1=\E[D kcuf1=\E[C kpp=\E[5~ knp=\E[6~ )"
              R"(kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR kf4=\EOS kf6=\E[17~ )"
              R"(kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ kf10=\E[21~ )"},
    {"gnome-256color", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\EOH kend=\EOF )"
                       R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
                       R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
                       R"(kf10=\E[21~ kcbt=\E[Z kf22=\E[21;2~ kf30=\E[17;5~ kf52=\EO1;3S )"
                       R"(kf56=\E[19;3~ kf57=\E[20;3~ kf58=\E[21;3~ kLFT5=\E[1;5D kRIT5=\E[1;5C )"
                       R"(kNXT5=\E[6;5~ kPRV5=\E[5;5~ kHOM5=\E[1;5H kEND5=\E[1;5F )"},
    {"konsole-256color",
     R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\EOH kend=\EOF )"
     R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
     R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
     R"(kf10=\E[21~ kcbt=\E[Z kf22=\E[21;2~ kf30=\E[17;5~ kf52=\EO3S )"
     R"(kf56=\E[19;3~ kf57=\E[20;3~ kf58=\E[21;3~ kLFT5=\E[1;5D kRIT5=\E[1;5C )"
     R"(kNXT5=\E[6;5~ kPRV5=\E[5;5~ kHOM5=\E[1;5H kEND5=\E[1;5F )"},
    {"xfce", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\EOH kend=\EOF )"
             R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
             R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
             R"(kf10=\E[21~ kcbt=\E[Z kf22=\E[21;2~ kf30=\E[17;5~ kf52=\EO1;3S )"
             R"(kf56=\E[19;3~ kf57=\E[20;3~ kf58=\E[21;3~ kLFT5=\E[1;5D kRIT5=\E[1;5C )"
             R"(kNXT5=\E[6;5~ kPRV5=\E[5;5~ kHOM5=\E[1;5H kEND5=\E[1;5F )"},
    {"st-256color", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\E[1~ kend=\E[4~ )"
                    R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
                    R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
                    R"(kf10=\E[21~ kf22=\E[21;2~ kf30=\E[17;5~ kf52=\E[1;3S kf56=\E[19;3~ )"
                    R"(kf57=\E[20;3~ kf58=\E[21;3~ kLFT5=\E[1;5D kRIT5=\E[1;5C kNXT5=\E[6;5~ )"
                    R"(kPRV5=\E[5;5~ )"},
    {"alacritty", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\EOH kend=\EOF )"
                  R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
                  R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
                  R"(kf10=\E[21~ kcbt=\E[Z kf22=\E[21;2~ kf30=\E[17;5~ kf52=\E[1;3S )"
                  R"(kf56=\E[19;3~ kf57=\E[20;3~ kf58=\E[21;3~ kLFT5=\E[1;5D kRIT5=\E[1;5C )"
                  R"(kNXT5=\E[6;5~ kPRV5=\E[5;5~ kHOM5=\E[1;5H kEND5=\E[1;5F )"},
    {"putty-256color", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\E[1~ kend=\E[4~ )"
                       R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\E[11~ kf2=\E[12~ )"
                       R"(kf3=\E[13~ kf4=\E[14~ kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ )"
                       R"(kf9=\E[20~ kf10=\E[21~ kcbt=\E[Z )"},
    {"vte-256color", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\EOH kend=\EOF )"
                     R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
                     R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
                     R"(kf10=\E[21~ kcbt=\E[Z kf22=\E[21;2~ kf30=\E[17;5~ kf52=\E[1;3S )"
                     R"(kf56=\E[19;3~ kf57=\E[20;3~ kf58=\E[21;3~ kLFT5=\E[1;5D kRIT5=\E[1;5C )"
                     R"(kNXT5=\E[6;5~ kPRV5=\E[5;5~ kHOM5=\E[1;5H kEND5=\E[1;5F )"},
    {"mintty", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\EOH kend=\EOF )"
               R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
               R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
               R"(kf10=\E[21~ kcbt=\E[Z kf22=\E[21;2~ kf30=\E[17;5~ kf52=\E[1;3S )"
               R"(kf56=\E[19;3~ kf57=\E[20;3~ kf58=\E[21;3~ kLFT5=\E[1;5D kRIT5=\E[1;5C )"
               R"(kNXT5=\E[6;5~ kPRV5=\E[5;5~ kHOM5=\E[1;5H kEND5=\E[1;5F )"},
    {"iterm2", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\EOH kend=\EOF )"
               R"(kpp=\E[5~ knp=\E[6~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR kf4=\EOS )"
               R"(kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ kf10=\E[21~ )"
               R"(kcbt=\E[Z kf22=\E[21;2~ kLFT5=\E[1;5D kRIT5=\E[1;5C kHOM5=\E[1;5H )"
               R"(kEND5=\E[1;5F )"},
    {"mlterm", R"(kcuu1=\EOA kcud1=\EOB kcub1=\EOD kcuf1=\EOC khome=\EOH kend=\EOF )"
               R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\EOP kf2=\EOQ kf3=\EOR )"
               R"(kf4=\EOS kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ kf9=\E[20~ )"
               R"(kf10=\E[21~ kcbt=\E[Z kf22=\E[21;2~ kf30=\E[17;5~ kf52=\E[1;3S )"
               R"(kf56=\E[19;3~ kf57=\E[20;3~ kf58=\E[21;3~ kLFT5=\E[1;5D kRIT5=\E[1;5C )"
               R"(kNXT5=\E[6;5~ kPRV5=\E[5;5~ kHOM5=\E[1;5H kEND5=\E[1;5F )"},
    {"Eterm", R"(kcuu1=\E[A kcud1=\E[B kcub1=\E[D kcuf1=\E[C khome=\E[7~ kend=\E[8~ )"
              R"(kpp=\E[5~ knp=\E[6~ kich1=\E[2~ kdch1=\E[3~ kf1=\E[11~ kf2=\E[12~ )"
              R"(kf3=\E[13~ kf4=\E[14~ kf5=\E[15~ kf6=\E[17~ kf7=\E[18~ kf8=\E[19~ )"
              R"(kf9=\E[20~ kf10=\E[21~ kf22=\E[24$ kf30=\E[19\^ kLFT5=\EOd kRIT5=\EOc )"
              R"(kNXT5=\E[6\^ kPRV5=\E[5\^ kHOM5=\E[7\^ kEND5=\E[8\^ )"},
};

std::string FromTerminfo(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The length test keeps a backslash at the very end from reading past the text; it would be
    // copied as an ordinary character. The branch for ^ has the same guard.
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      // After a backslash only E has a meaning of its own here, and any other character stands for
      // itself, which covers the \^ in the table. A row using another terminfo escape, such as an
      // octal code, would need handling added here.
      bytes += next == 'E' ? '\x1b' : next;
    } else if (text[i] == '^' && i + 1 < text.size()) {
      bytes += static_cast<char>(text[++i] & 0x1F);
    } else {
      // A ^ reaches this line only as the last character; one written as \^ was already consumed
      // by the first branch.
      bytes += text[i];
    }
  }
  return bytes;
}

// The PC key each capability names. rxvt and Eterm count their shifted and Ctrl
// function keys differently from xterm.
std::vector<int> KeyOfCapability(const std::string& terminal, const std::string& cap) {
  // rxvt-unicode-256color is left out on purpose of the lookup: its row lists neither kf22 nor
  // kf30, so the common map serves it.
  const bool rxvtFamily = terminal == "rxvt" || terminal == "Eterm";
  // An empty list means that the sequence must vanish. The caller still appends the typed letter,
  // so the test expects exactly that letter.
  if (rxvtFamily && cap == "kf22") return {};     // Shift-F12: no PC code below 256
  // In these two rows kf30 is \E[19^, where 19 is the number of F8 and the ^ marks Ctrl. In the
  // xterm rows kf30 is \E[17;5~, which is Ctrl-F6 and therefore 227 in the map below.
  if (rxvtFamily && cap == "kf30") return {229};  // Ctrl-F8
  // Built once and shared by all terminals. In xterm's numbering kf22 is Shift-F10, kf30 is
  // Ctrl-F6, kf52 is Alt-F4 and kf56 to kf58 are Alt-F8 to Alt-F10. The suffix 5 in names such as
  // kLFT5 stands for Ctrl, as the 5 in \E[1;5D does.
  static const std::map<std::string, int> kKeys = {
      {"kcuu1", 200}, {"kcud1", 208}, {"kcub1", 203}, {"kcuf1", 205}, {"khome", 199},
      {"kend", 207},  {"kpp", 201},   {"knp", 209},   {"kich1", 210}, {"kdch1", 211},
      {"kf1", 187},   {"kf2", 188},   {"kf3", 189},   {"kf4", 190},   {"kf5", 191},
      {"kf6", 192},   {"kf7", 193},   {"kf8", 194},   {"kf9", 195},   {"kf10", 196},
      {"kcbt", 143},  {"kf22", 221},  {"kf30", 227},  {"kf52", 235},  {"kf56", 239},
      {"kf57", 240},  {"kf58", 241},  {"kLFT5", 243}, {"kRIT5", 244}, {"kNXT5", 246},
      {"kPRV5", 254}, {"kHOM5", 247}, {"kEND5", 245},
  };
  // at() throws for a capability missing from the map, so a name added to a table row without its
  // key code fails the test instead of being skipped.
  return {kKeys.at(cap)};
}

// Gives one test for each terminal, so a failure names the terminal it belongs to; the entry that
// failed is added to the message by the test.
class TerminfoTable : public ::testing::TestWithParam<TerminfoKeys> {};

// Each key alone and followed by a typed letter: the letter neither disappears into the
// sequence nor comes with bytes of it.
TEST_P(TerminfoTable, EveryListedKeyDecodes) {
  const std::string terminal = GetParam().terminal;
  std::istringstream caps(GetParam().caps);
  std::string entry;
  // Extraction stops at white space, which yields one name=sequence entry at a time and ends
  // cleanly after the last.
  while (caps >> entry) {
    // The first equals sign separates the name from the sequence; one inside the sequence would
    // stay part of it.
    const std::size_t equals = entry.find('=');
    const std::string cap = entry.substr(0, equals);
    std::vector<int> expected = KeyOfCapability(terminal, cap);
    // The letter follows the sequence in the same read. For kf10=\E[21~ the bytes are Esc, "[21~x"
    // and the expected list is 196 and then x. A decoder that stopped too early would type
    // leftover bytes, and one that read too far would lose the x.
    expected.push_back('x');
    EXPECT_EQ(Decode(FromTerminfo(entry.substr(equals + 1)) + "x"), expected) << entry;
  }
}

// The function given last supplies the suffix of each test name, so the tests are listed by
// terminal rather than by index.
INSTANTIATE_TEST_SUITE_P(Terminals, TerminfoTable, ::testing::ValuesIn(kTerminfoKeys),
                         [](const ::testing::TestParamInfo<TerminfoKeys>& info) {
                           std::string name = info.param.terminal;
                           for (char& c : name) {
                             // GoogleTest accepts only letters, digits and underscores in such a
                             // name, so "xterm-256color" becomes "xterm_256color". The cast is
                             // needed because isalnum is undefined for negative char values.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(KeyDecoder, EscWaitsForTheTimeoutBeforeItIsTheEscKey) {
  KeyDecoder decoder;
  InputEvent event;
  decoder.Feed("\x1b", 1000);
  // A single Esc may be the first byte of a sequence, so no event may come out yet.
  EXPECT_FALSE(decoder.Next(event));
  // Asked at the moment the byte arrived, the decoder reports the whole waiting time.
  EXPECT_EQ(decoder.MsUntilExpiry(1000), kEscapeTimeoutMs);
  // One millisecond before the limit the Esc must still be pending; the next call, exactly at the
  // limit, must release it. Together they fix the boundary as inclusive.
  decoder.Expire(1000 + kEscapeTimeoutMs - 1);
  EXPECT_FALSE(decoder.Next(event));
  decoder.Expire(1000 + kEscapeTimeoutMs);
  ASSERT_TRUE(decoder.Next(event));
  EXPECT_EQ(event.key, 27);
  // -1 means that nothing is pending, so there is no deadline to wait for.
  EXPECT_EQ(decoder.MsUntilExpiry(2000), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder;
  InputEvent event;
  decoder.Feed("\x1b", 0);
  decoder.Feed("[1;", 10);
  // This read finishes one key and starts another: "5C" completes Esc [1;5C, Ctrl-Right, and \xc3
  // is the first half of Ä. The key must come out at once, while the half character waits.
  decoder.Feed("5C\xc3", 20);
  ASSERT_TRUE(decoder.Next(event));
  EXPECT_EQ(event.key, 244);
  // The second byte completes Ä, code 142. The last check makes sure that no piece of either
  // sequence is left behind as an event.
  decoder.Feed("\x84", 30);
  ASSERT_TRUE(decoder.Next(event));
  EXPECT_EQ(event.key, 142);
  EXPECT_FALSE(decoder.Next(event));
}

TEST(KeyDecoder, LateByteAfterEscIsNotAnAltKey) {
  KeyDecoder decoder;
  InputEvent event;
  decoder.Feed("\x1b", 0);
  // Expire is not called in between, so Feed itself has to compare the arrival time with that of
  // the waiting Esc and settle the Esc first. Taken together, the two bytes would be Alt-X, code
  // 173.
  decoder.Feed("x", kEscapeTimeoutMs + 50);  // Esc, then x typed afterwards
  ASSERT_TRUE(decoder.Next(event));
  EXPECT_EQ(event.key, 27);
  ASSERT_TRUE(decoder.Next(event));
  EXPECT_EQ(event.key, 'x');
}

TEST(KeyDecoder, TypedTextIsMarkedSoItIsNotTakenForAnAltKey) {
  // "á" typed and Alt-D both give 160, "ö" and Alt-T 148; only the typed ones are text.
  KeyDecoder decoder;
  // The t directly after the second Esc belongs to Alt-T, and the a after it is typed text. Enter
  // at the end is a key and not text, so its flag is false although it is a single byte.
  decoder.Feed("\xc3\xa1" + E + "d\xc3\xb6" + E + "ta\r", 0);
  std::vector<std::pair<int, bool>> got;
  InputEvent event;
  while (decoder.Next(event)) got.emplace_back(event.key, event.typed);
  // Comparing the pairs is what tells the two 160s and the two 148s apart; the codes alone would
  // be equal.
  EXPECT_EQ(got,
            (std::vector<std::pair<int, bool>>{
                {160, true}, {160, false}, {148, true}, {148, false}, {'a', true}, {13, false}}));
}

// Random streams of the bytes terminals send: however they are split into reads, they
// decode the same, and no event is ever key code 0.
TEST(KeyDecoder, SplittingIntoReadsNeverChangesTheKeys) {
  // Bytes are drawn singly, so a character that occurs more often here is drawn more often. The
  // repeated Esc, [ and digits make sequences form frequently, and the UTF-8 bytes at the end come
  // up both in valid order and broken.
  static const std::string kAlphabet = std::string("\x1b\x1b\x1b[[[[O;;:<?~uMm") +
                                       "0123456789012345" + "ABCDHPQSZaxq \r\x7f\x01" +
                                       "\xc3\x84\xe2\x82\xac\x80\xff";
  // Fixed seeds make every run the same, and the seed in the failure message is enough to replay a
  // stream.
  for (unsigned seed = 1; seed <= 300; ++seed) {
    // The standard prescribes the numbers this generator yields. Taking remainders of them, rather
    // than using a library distribution, keeps the streams equal across standard libraries.
    std::mt19937 random(seed);
    std::string bytes;
    // Between 1 and 60 bytes, so an empty stream does not occur.
    const int length = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) bytes.push_back(kAlphabet[random() % kAlphabet.size()]);

    // Drains the decoder and writes each event as text, for example type, key, column, row and the
    // held buttons, so that two runs can be compared and a difference can be read in the report.
    // As it empties the queue, it can be used only once per decoder.
    auto collect = [](KeyDecoder& decoder) {
      std::vector<std::string> out;
      InputEvent event;
      while (decoder.Next(event)) {
        out.push_back(std::to_string(static_cast<int>(event.type)) + ":" +
                      std::to_string(event.key) + ":" + std::to_string(event.col) + "," +
                      std::to_string(event.row) + (event.left ? "L" : "") +
                      (event.right ? "R" : ""));
      }
      return out;
    };
    // The reference run: the same bytes in one read.
    KeyDecoder whole;
    whole.Feed(bytes, 0);
    whole.Expire(kEscapeTimeoutMs);
    KeyDecoder split;
    // Pieces of 1 to 4 bytes. substr shortens the last piece, and at may then pass the end, which
    // the loop condition allows for.
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t chunk = 1 + random() % 4;
      // Every piece arrives at time 0, so no timeout can fall between two of them and the split is
      // the only difference between the runs.
      split.Feed(bytes.substr(at, chunk), 0);
      at += chunk;
    }
    // Both decoders expire at the same time, so an unfinished tail is resolved alike in each.
    split.Expire(kEscapeTimeoutMs);
    const auto expected = collect(whole);
    EXPECT_EQ(collect(split), expected) << "seed " << seed;
    // The first four characters match only when both the type's number and the key are 0. Key 10
    // gives "0:10", which is different because the colon after the key is part of the comparison.
    for (const auto& e : expected) EXPECT_NE(e.substr(0, 4), "0:0:") << "seed " << seed;
  }
}

// Returns whole events, keys included, because the mouse tests need positions and buttons that
// Decode throws away. There is no Expire here: an unfinished sequence at the end would simply
// yield nothing.
std::vector<InputEvent> MouseEvents(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes, 0);
  std::vector<InputEvent> out;
  InputEvent event;
  while (decoder.Next(event)) out.push_back(event);
  return out;
}

// The position is counted from 1, as the terminal reports it, and the flags tell which buttons are
// down after the event, not which one has changed.
struct MouseExpect {
  int col, row;
  bool left, right;
};

void ExpectMouse(const std::vector<InputEvent>& events, const std::vector<MouseExpect>& want) {
  // ASSERT leaves this function when the counts differ, so the loop below never indexes past the
  // end of events.
  ASSERT_EQ(events.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Adds the index to each failure message; without it the report would not tell which event of
    // the stream differs.
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, InputEvent::Type::kMouse);
    EXPECT_EQ(events[i].col, want[i].col);
    EXPECT_EQ(events[i].row, want[i].row);
    EXPECT_EQ(events[i].left, want[i].left);
    EXPECT_EQ(events[i].right, want[i].right);
  }
}

// In an SGR report the number before the column is the button: 0 is left, 2 is right, 3 is none,
// and 32 is added for motion. So 35 is a move with nothing held and 32 a drag with the left
// button. A final M is a press or motion, a final m a release. The position 120, 30 has to come
// through without being cut to the screen size.
TEST(KeyDecoderMouse, SgrPressMotionRelease) {
  ExpectMouse(MouseEvents(E + "[<35;10;5M"       // moved, nothing held
                          + E + "[<0;10;5M"      // left down
                          + E + "[<32;11;5M"     // dragged with left held
                          + E + "[<0;11;5m"      // left up
                          + E + "[<2;120;30M"    // right down beyond 80 x 25
                          + E + "[<2;120;30m"),  // right up
              {{10, 5, false, false},
               {10, 5, true, false},
               {11, 5, true, false},
               {11, 5, false, false},
               {120, 30, false, true},
               {120, 30, false, false}});
}

TEST(KeyDecoderMouse, X10PressMotionRelease) {
  // The older form sends three raw bytes after Esc [M, each raised by 32 to keep clear of the
  // control codes. Column 1 is sent as 33 and column 100 as 132, a byte that is no valid UTF-8 by
  // itself, so the decoder must take it as a number and not as text.
  auto x10 = [](int b, int col, int row) {
    return E + "[M" + static_cast<char>(b + 32) + static_cast<char>(col + 32) +
           static_cast<char>(row + 32);
  };
  // A release is button 3 here and does not say which button went up, so both flags become false.
  // The last two reports, 35 for motion without a button and 3 for a release, give equal events,
  // and both must be delivered.
  ExpectMouse(MouseEvents(x10(0, 1, 1) + x10(32, 2, 1) + x10(3, 2, 1) + x10(2, 80, 25) +
                          x10(35, 100, 25) + x10(3, 100, 25)),
              {{1, 1, true, false},
               {2, 1, true, false},
               {2, 1, false, false},
               {80, 25, false, true},
               {100, 25, false, false},
               {100, 25, false, false}});
}

TEST(KeyDecoderMouse, WheelIsDroppedAndKeysAroundStay) {
  // The wheel in both forms: 64 in the SGR report, and 0x60, which is 64 + 32, in the older one,
  // where 0x23 stands for position 3. The "b" is a separate literal because the hex escape before
  // it would otherwise take it in.
  const auto events = MouseEvents("a" + E + "[<64;3;3M" + E + "[M" + "\x60\x23\x23" + "b");
  // Two events in total: a wheel report must not even appear as a mouse event without buttons.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, 'a');
  EXPECT_EQ(events[1].key, 'b');
}

TEST(KeyDecoderModifiers, KittyModifierKeysHeldAlone) {
  KeyDecoder decoder;
  // Before the terminal has answered, the state of the modifiers counts as unknown rather than as
  // not held.
  EXPECT_FALSE(decoder.HeldModifiers().known);
  decoder.Feed(E + "[?15u", 0);  // the terminal answers the flags query
  EXPECT_TRUE(decoder.HeldModifiers().known);
  // The modifier field is 1 plus a sum of bits, with 2 for Alt and 4 for Ctrl, so 3 means Alt
  // alone.
  decoder.Feed(E + "[57443;3u", 0);  // left Alt down
  EXPECT_TRUE(decoder.HeldModifiers().alt);
  // 7 is 1 + 2 + 4, Alt and Ctrl together.
  decoder.Feed(E + "[57448;7u", 0);  // right Ctrl down as well
  EXPECT_TRUE(decoder.HeldModifiers().ctrl);
  // The 3 after the colon marks a release. The field still reads 7, which includes Alt, so the
  // release of the key itself has to win over the modifier bits, while Ctrl stays held.
  decoder.Feed(E + "[57443;7:3u", 0);  // Alt up
  EXPECT_FALSE(decoder.HeldModifiers().alt);
  EXPECT_TRUE(decoder.HeldModifiers().ctrl);
  // A field of 1 means that no modifier is down. Each ordinary key thus corrects the held state,
  // and a lost release cannot leave Ctrl stuck.
  decoder.Feed(E + "[97;1u", 0);  // a key without modifiers: Ctrl's release went astray
  EXPECT_FALSE(decoder.HeldModifiers().ctrl);
}

TEST(KeyDecoderModifiers, UnknownWithoutKittyAnswer) {
  KeyDecoder decoder;
  // An answer with flags 0 means that the protocol is not active. The Alt-F4 after it carries Alt
  // in its own modifier field, but that must not count as a held Alt, since no release would
  // follow to clear it.
  decoder.Feed(E + "[?0u" + E + "[1;3S", 0);
  EXPECT_FALSE(decoder.HeldModifiers().known);
  EXPECT_FALSE(decoder.HeldModifiers().alt);
}

}  // namespace
}  // namespace platform
