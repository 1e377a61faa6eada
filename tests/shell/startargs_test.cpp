/*
 * Checks how command-line words become a StartArgument, what AnswerOnConsole writes and returns
 * for one, and how DecodeCapPicture unpacks a run-length coded stream. The argument tests feed
 * tables of words to ParseStartArguments and compare the resulting fields, with error texts
 * matched literally, so a reworded message needs its row changed too. The console test passes the
 * parsed result on to AnswerOnConsole with two temporary files and reads them back through
 * Written. The picture tests share CapStream, which builds a complete stream that is also cut
 * short to provoke a failure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "shell/profile.h"
#include "shell/shell.h"
#include "shell/startpicture.h"

namespace {

using shell::ParseStartArguments;

// The directory stays as typed, while the last path component is upper-cased and ends at its first
// dot: "liste.txt.bak" gives LISTE and still counts as a text import. The dot in "my.dir/karten"
// belongs to the directory and cuts nothing. Expected names with umlauts go through Cp, but the
// directory "/home/Ute/Wörter/" is expected without that conversion.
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
      {"karten.csv", "KARTEN", true},
      {"Wörter.TSV", Cp("WÖRTER"), true},
      {"export.Csv", "EXPORT", true},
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

// The text file is imported under the name it was given, not the box's upper-case one.
TEST(StartArgument, ATextFileIsImportedAsNamed) {
  EXPECT_EQ(ParseStartArguments({"/tmp/Wörter/karten.csv"}).importFile, "/tmp/Wörter/karten.csv");
  // A plain box name leaves importFile empty.
  EXPECT_EQ(ParseStartArguments({"englisch"}).importFile, "");
}

// The option is recognised in either case, and its leading slash must not make it pass for an
// absolute path. It can stand alone or before a name.
TEST(StartArgument, NoStatIsAnOptionNotABox) {
  const shell::StartArgument alone = ParseStartArguments({"/nostat"});
  EXPECT_TRUE(alone.noStatus);
  EXPECT_FALSE(alone.given);
  const shell::StartArgument both = ParseStartArguments({"/NOSTAT", "verben"});
  EXPECT_TRUE(both.noStatus);
  EXPECT_EQ(both.workFile, "VERBEN");
  EXPECT_FALSE(ParseStartArguments({}).given);
}

// Options are answered on the console; an argument that starts with "-" never names a box.
TEST(StartArgument, OptionsAreRequestsNeverBoxNames) {
  using shell::StartRequest;
  // Each row needs a non-empty first argument, because the loop reads its first character. Order
  // matters in the mixed rows: "--help" is still answered when an unknown "-x" follows it.
  struct Case {
    std::vector<std::string> args;
    StartRequest request;
  } cases[] = {
      {{"--help"}, StartRequest::kHelp},
      {{"-h"}, StartRequest::kHelp},
      {{"--version"}, StartRequest::kVersion},
      {{"-V"}, StartRequest::kVersion},
      {{"englisch", "--help"}, StartRequest::kHelp},
      {{"--help", "-x"}, StartRequest::kHelp},
      {{"-x"}, StartRequest::kUsageError},
      {{"--hilfe"}, StartRequest::kUsageError},
      {{"-"}, StartRequest::kUsageError},
      {{"englisch"}, StartRequest::kRun},
      {{"/NOSTAT"}, StartRequest::kRun},
  };
  for (const Case& c : cases) {
    const shell::StartArgument a = ParseStartArguments(c.args);
    EXPECT_EQ(a.request, c.request) << c.args.front();
    // Looks at the first argument only, so the row "englisch", "--help" makes no claim about
    // given.
    if (c.args.front()[0] == '-') {
      EXPECT_FALSE(a.given) << c.args.front();
    }
  }
}

// One box a run: a second name, also beside a report's box, is refused with its name.
TEST(StartArgument, ASecondNameIsAUsageError) {
  using shell::StartRequest;
  // "/NOSTAT" between two names does not separate them, and the name taken by "--due" already
  // counts as the one allowed.
  const std::vector<std::vector<std::string>> refused = {
      {"englisch", "franz"}, {"englisch", "/NOSTAT", "franz"}, {"--due", "englisch", "franz"}};
  for (const std::vector<std::string>& args : refused) {
    const shell::StartArgument a = ParseStartArguments(args);
    EXPECT_EQ(a.request, StartRequest::kUsageError) << args.size();
    EXPECT_EQ(a.error, "ein Argument zu viel: „franz“ (nur eine Kartei oder Textdatei)");
  }
  // The first mistake is the one reported; empty arguments are nothing.
  EXPECT_EQ(ParseStartArguments({"-x", "a", "b"}).error, "unbekannte Option „-x“");
  EXPECT_EQ(ParseStartArguments({"englisch", ""}).request, StartRequest::kRun);
}

// The plan's reports take the box right after their option.
TEST(StartArgument, TheReportsTakeTheBoxAfterTheirOption) {
  using shell::StartRequest;
  const shell::StartArgument due = ParseStartArguments({"--due", "englisch"});
  EXPECT_EQ(due.request, StartRequest::kDue);
  EXPECT_EQ(due.workFile, "ENGLISCH");
  // A name before the report option does not count as a second one; the word after the option
  // replaces it. A name following the report's box is refused instead.
  const shell::StartArgument table = ParseStartArguments({"verben", "--schedule", "Vok/englisch"});
  EXPECT_EQ(table.request, StartRequest::kSchedule);
  EXPECT_EQ(table.workFile, "Vok/ENGLISCH");
  // The word after a report option must be a usable name. "--help" in that place is not answered
  // as help, and an empty argument is not skipped there as it is elsewhere.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--due"}, {"--schedule", "--help"}, {"--due", ""}}) {
    const shell::StartArgument refused = ParseStartArguments(args);
    EXPECT_EQ(refused.request, StartRequest::kUsageError) << args.size();
    EXPECT_EQ(refused.error, args.front() + " braucht den Namen einer Kartei");
  }
  EXPECT_EQ(ParseStartArguments({"--due", std::string(80, 'a')}).request,
            StartRequest::kUsageError);
}

// A name that the box files could not carry whole is refused, never cut into another
// path; so is a name that is empty once its extension is gone.
TEST(StartArgument, NamesThatCannotNameABoxAreRefused) {
  // 5 + 66 + 9 = 80 bytes, one over the limit, although the last component is short: the directory
  // counts towards the length.
  const std::string longDirectory = "/tmp/" + std::string(66, 'v') + "/englisch";
  struct Case {
    std::string arg;
    const char* error;  // "" when the name is taken
  } cases[] = {
      {std::string(79, 'a'), ""},
      {std::string(79, 'a') + ".txt", ""},
      {std::string(80, 'a'), "ist länger als 79 Zeichen"},
      {longDirectory, "ist länger als 79 Zeichen"},
      {"...", "nennt keine Kartei"},
      {".txt", "nennt keine Kartei"},
      {"Vokabeln/.wlx", "nennt keine Kartei"},
  };
  for (const Case& c : cases) {
    const shell::StartArgument a = ParseStartArguments({c.arg});
    if (*c.error == '\0') {
      EXPECT_EQ(a.request, shell::StartRequest::kRun) << c.arg;
      // Both accepted rows end at exactly 79, which shows that the limit applies after the
      // extension is removed.
      EXPECT_EQ(a.workFile.size(), 79u) << c.arg;
    } else {
      EXPECT_EQ(a.request, shell::StartRequest::kUsageError) << c.arg;
      EXPECT_EQ(a.error, "„" + c.arg + "“ " + c.error);
    }
  }
}

// What a run of AnswerOnConsole wrote to one stream.
std::string Written(std::FILE* stream) {
  // The position stands at the end after writing, and C also demands a repositioning call before
  // an update stream switches from writing to reading.
  std::rewind(stream);
  std::string text;
  // c is an int so that EOF stays distinct from a byte of value 255.
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text += static_cast<char>(c);
  // Closing also deletes the temporary file, so each stream can be passed here only once.
  std::fclose(stream);
  return text;
}

TEST(StartArgument, HelpAndVersionGoToStandardOutputAndErrorsToStandardError) {
  struct Case {
    const char* option;
    int code;
    const char* out;
    const char* err;
  } cases[] = {
      {"--help", 0, "Aufruf: wortlux [KARTEI | TEXTDATEI.TXT] [/NOSTAT]\n", ""},
      {"-V", 0, "Wortlux 2.01\n", ""},
      {"--bunt", 2, "", "wortlux: unbekannte Option „--bunt“\nAufruf: wortlux"},
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(shell::AnswerOnConsole(ParseStartArguments({c.option}), out, err), c.code);
    const std::string outText = Written(out);
    const std::string errText = Written(err);
    // Only the beginning is compared, so the rest of the help text may change freely.
    EXPECT_EQ(outText.substr(0, std::strlen(c.out)), c.out) << c.option;
    EXPECT_EQ(errText.substr(0, std::strlen(c.err)), c.err) << c.option;
    // An empty expected prefix matches any output, hence the separate check that the other stream
    // received nothing.
    EXPECT_EQ(outText.empty(), *c.out == '\0') << c.option;
    EXPECT_EQ(errText.empty(), *c.err == '\0') << c.option;
  }
}

// A .CAP stream for a palette and picture of one colour each, mixing both run kinds.
std::string CapStream() {
  std::string s;
  s += '\x03';
  // The explicit length is needed because the literal contains a zero byte, which would otherwise
  // end the string.
  s += std::string("\x3f\x00\x10", 3);  // palette entry 0 copied
  // A control byte above 128 repeats the next byte (control - 128) times, at most 127; a smaller
  // one, like the 3 above, copies that many bytes. The palette has 768 bytes, so 765 remain: six
  // runs of 127 and one of 3, whose control byte is 131.
  for (int left = 765; left > 0; left -= 127) {
    s += static_cast<char>(128 + std::min(left, 127));
    s += '\x01';
  }
  for (int left = 64000; left > 0; left -= 127) {
    s += static_cast<char>(128 + std::min(left, 127));
    s += '\x07';
  }
  // A zero control byte closes the stream.
  s += '\0';
  return s;
}

TEST(StartPicture, DecodesPaletteAndPixels) {
  const std::optional<platform::Picture> picture = shell::DecodeCapPicture(CapStream());
  ASSERT_TRUE(picture.has_value());
  // Palette bytes arrive unscaled: 0x3f is 63 and 0x10 is 16.
  EXPECT_EQ(picture->palette[0].r, 63);
  EXPECT_EQ(picture->palette[0].g, 0);
  EXPECT_EQ(picture->palette[0].b, 16);
  EXPECT_EQ(picture->palette[1].r, 1);
  EXPECT_EQ(picture->palette[255].b, 1);
  // Asserted, not merely expected, because front() and back() on an empty vector are undefined.
  ASSERT_EQ(picture->pixels.size(), 64000u);
  EXPECT_EQ(picture->pixels.front(), 7);
  EXPECT_EQ(picture->pixels.back(), 7);
}

TEST(StartPicture, AShortStreamGivesNoPicture) {
  std::string cut = CapStream();
  // The stream has 1027 bytes, so 513 remain: the whole palette, 247 full pixel runs and one
  // control byte without its value.
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(shell::DecodeCapPicture(cut).has_value());
  // The end mark alone is no picture either.
  EXPECT_FALSE(shell::DecodeCapPicture(std::string("\0", 1)).has_value());
  // A run whose byte is missing at the end.
  EXPECT_FALSE(shell::DecodeCapPicture("\x85").has_value());
}

}  // namespace
