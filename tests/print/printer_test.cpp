// Turning lines into printer bytes and sending them: every test prints into a file, a
// pipe or a pseudo-terminal that stands in for the printer.
#include "print/printer.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/fault_filesystem.h"
#include "print_fixture.h"

namespace {

using print::Printer;
using Trouble = print::PrinterDialogs::Trouble;
using printtest::ReadFile;
using printtest::ScopedEnv;
using printtest::WriteFile;

// Prints short lines through a Printer to text files, the system printer, parallel ports and
// serial ports, and compares the bytes that arrive with the expected ones. A test sets up the
// driver and opens the output through UseDriver, prints lines or bare codes, and ends the job
// where a spooler or command is to receive it. Environment variables and fake programs on the PATH
// choose what stands behind a port, so they are set up before printing starts. Trouble lands in
// the scripted dialogs, whose lists show which question was asked, with what error and how often.
class PrinterTest : public printtest::PrintTest {
 protected:
  // A driver whose ".BF" is 27, 0, 64 (the 0 typed as 256) and whose ".BA"/".EA" wrap
  // control characters in "<" and ">".
  void UseDriver(int target, int margin = 0) {
    // A reference, so the lines below change the printer's own driver in place. OpenOutput comes
    // last because the output is to be opened with the finished name and target.
    print::Driver& d = printer_.ActiveDriver();
    d = print::DefaultDriver();
    d.name = "TEST";
    d.target = static_cast<std::uint8_t>(target);
    d.leftMargin = static_cast<std::uint8_t>(margin);
    d.Code(8).bytes = {27, 0, 64};
    // The count is kept apart from the bytes because a code may hold a 0, which therefore cannot
    // mark its end.
    d.Code(8).count = 3;
    d.Code(print::kControlOn).bytes = {'<'};
    d.Code(print::kControlOn).count = 1;
    d.Code(print::kControlOff).bytes = {'>'};
    d.Code(print::kControlOff).count = 1;
    // 132 is "ä" in code page 437 and 123 is "{", so "Bär" must reach an ASCII target as "B{r".
    d.translation[132] = 123;
    printer_.OpenOutput();
  }
  // What the text file of the driver holds so far.
  std::string Printed(const char* extension = ".ASC") {
    // A file that does not exist reads as an empty string, so a failed comparison may also mean
    // that nothing was printed.
    return ReadFile(std::string("TEST") + extension);
  }

  // Declared before the printer, which is built with it and goes on using this very object: tests
  // assign a new script to it later and the printer follows that script.
  printtest::ScriptedDialogs dialogs_;
  Printer printer_{dialogs_};
};

// With a margin of 2, "A.BFb" becomes two blanks, "A", the three code bytes, "b" and CR LF, nine
// bytes in all. A form feed at the start of a line goes out alone: no margin, no line end, and the
// rest of the line is dropped. A NUL in the text disappears.
TEST_F(PrinterTest, LinesBecomeTheDriversBytes) {
  const struct {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"A.BFb", std::string("  A\x1b\0@b\r\n", 9)},
      {"\x0c", "\x0c"},
      {"\x0cnot printed", "\x0c"},
      {Cp("Bär"), "  B{r\r\n"},
      {"a\x01z", "  a<\x01>z\r\n"},
      {std::string("a\0b", 3), "  ab\r\n"},
      {"x.  y .B F .bf", "  x.  y .B F .bf\r\n"},  // free entries and other cases never match
      {"", "  \r\n"},
  };
  for (const auto& c : cases) {
    // The file is made only by the first print, so without this a case that printed nothing would
    // be compared with the bytes of the case before.
    std::filesystem::remove("TEST.ASC");
    UseDriver(print::kAsciiFile, 2);
    printer_.PrintLine(c.text);
    EXPECT_EQ(Printed(), c.bytes) << c.text;
  }
}

TEST_F(PrinterTest, CodesGoWithoutMarginOrLineEnd) {
  UseDriver(print::kAsciiFile, 5);
  // The NUL is dropped before codes are looked up, so ".B", NUL, "F" still counts as ".BF"; the
  // 0xFF leaves nothing behind. The length of 5 is given because the literal has a NUL inside. The
  // margin of 5 must not show up.
  printer_.PrintCodes(std::string(".B\0F\xff", 5));
  EXPECT_EQ(Printed(), std::string("\x1b\0@", 3));
  EXPECT_EQ(printer_.DriverCodes(8), std::string("\x1b\0@", 3));
  EXPECT_EQ(printer_.DriverCodes(0), "");
  EXPECT_EQ(printer_.DriverCodes(22), "");
}

// For this target the control character 1 also passes without the "<" and ">" around it, and
// DriverCodes answers with nothing although the driver holds three bytes for code 8.
TEST_F(PrinterTest, TextFileWithoutCodesDropsDotCodesWithoutTrace) {
  UseDriver(print::kTextFile);
  printer_.PrintLine(".BFfett.EF normal\x01");
  EXPECT_EQ(Printed(".TXT"), "fett normal\x01\r\n");
  EXPECT_EQ(printer_.DriverCodes(8), "");
}

TEST_F(PrinterTest, DriverWithoutNamePrintsOnTheSystemPrinter) {
  FakeLp();
  UseDriver(print::kAsciiFile);
  printer_.ActiveDriver().name = "";
  // Opened again because UseDriver opened the output while the driver still had its name. The
  // empty name then outweighs the ASCII file target.
  printer_.OpenOutput();
  EXPECT_EQ(printer_.OutputTarget(), print::kSystem);
  printer_.PrintLine(".BFx");
  printer_.EndJob();
  EXPECT_EQ(ReadFile("lp.job1"), "x\n");
}

// The system's printer takes UTF-8 text: no translation table, no codes, every character
// as the glyph the screen shows, LF line ends.
TEST_F(PrinterTest, SystemPrinterGetsUtf8TextWithoutCodes) {
  FakeLp();
  UseDriver(print::kSystem, 2);
  const struct {
    std::string cp437;
    std::string utf8;
  } cases[] = {
      {"K\x84se \x99l Stra\xe1"
       "e",
       "  Käse Öl Straße\n"},
      {"\xda\xc4\xbf \xb3 \xc0\xc4\xd9 \xc9\xcd\xbb", "  ┌─┐ │ └─┘ ╔═╗\n"},
      {".BFfett.EF \x01\x0e\x18\x1b", "  fett ☺♫↑←\n"},
      {".B.BEF", "  .BF\n"},  // a code that vanished does not make a new one
      {"\x0cnot printed", "\f"},
      {std::string("a\0b", 3), "  ab\n"},
  };
  std::string expected;
  // The cases all go into one job, since lp gets its input only at EndJob; the expected text is
  // gathered the same way. The margin of 2 stands before each line except the bare form feed.
  for (const auto& c : cases) {
    printer_.PrintLine(c.cp437);
    expected += c.utf8;
  }
  // Codes alone add nothing to a text job, so the expected text stays as it is.
  printer_.PrintCodes(".BE");
  printer_.EndJob();
  EXPECT_EQ(ReadFile("lp.job1"), expected);
  // 7.20 lines to the inch is what a paper length of 72 gives: 72 lines spread over ten inches.
  EXPECT_EQ(ReadFile("lp.args"), "-o document-format=text/plain -o lpi=7.20\n");
}

// A page of the driver's paper length is a page of the printer: a form feed before the
// first line of the next one, none at the end of the job; a short paper length is one
// endless page, as in the list print.
TEST_F(PrinterTest, SystemPrinterBreaksPagesAtTheDriversPaperLength) {
  FakeLp();
  UseDriver(print::kSystem);
  printer_.ActiveDriver().paperLength = 11;
  printer_.OpenOutput();
  for (int i = 1; i <= 23; ++i) printer_.PrintLine(std::to_string(i));
  printer_.EndJob();
  for (int i = 1; i <= 2; ++i) printer_.PrintLine(std::to_string(i));  // a new job, a new page
  printer_.EndJob();
  std::string pages;
  for (int i = 1; i <= 23; ++i)
    pages += (i == 12 || i == 23 ? "\f" : "") + std::to_string(i) + "\n";
  EXPECT_EQ(ReadFile("lp.job1"), pages);
  EXPECT_EQ(ReadFile("lp.job2"), "1\n2\n");

  printer_.ActiveDriver().paperLength = 10;
  printer_.OpenOutput();
  std::string endless;
  for (int i = 1; i <= 12; ++i) {
    printer_.PrintLine("x");
    endless += "x\n";
  }
  printer_.EndJob();
  EXPECT_EQ(ReadFile("lp.job3"), endless);
  // The fake lp appends its words at each run, so the three jobs leave three lines. The endless
  // job has no lpi, as there is no page to fit on the sheet.
  EXPECT_EQ(ReadFile("lp.args"),
            "-o document-format=text/plain -o lpi=6.00\n"
            "-o document-format=text/plain -o lpi=6.00\n"
            "-o document-format=text/plain\n");
}

TEST_F(PrinterTest, SystemPrinterQueueComesFromTheEnvironment) {
  FakeLp();
  // Set before UseDriver opens the output, and put back when the test ends.
  const ScopedEnv queue("WORTLUX_PRINTER", "Laser_2");
  UseDriver(print::kSystem);
  printer_.PrintLine("x");
  printer_.EndJob();
  EXPECT_EQ(ReadFile("lp.args"), "-d Laser_2 -o document-format=text/plain -o lpi=7.20\n");
}

// The spooler's own words tell what is wrong, and the job waits for the user: it is not
// handed over again until he asks, and giving up drops it.
TEST_F(PrinterTest, RefusedJobShowsTheSpoolersReasonAndWaitsForTheUser) {
  FakeProgram("lp",
              "echo run >> runs\ncat > /dev/null\n"
              "echo 'lp: Error - No default destination.' >&2\nexit 1\n");
  UseDriver(print::kSystem);
  // The dialogs here allow no retry, so the first question is answered with no. That is why the
  // program runs once, the job is dropped and the printer counts as aborted. TroubleOver is still
  // called once, after giving up too.
  printer_.PrintLine("x");
  printer_.EndJob();
  EXPECT_EQ(ReadFile("runs"), "run\n");
  ASSERT_EQ(dialogs_.reasons.size(), 1u);
  EXPECT_EQ(dialogs_.reasons[0], "lp: Error - No default destination.");
  EXPECT_TRUE(dialogs_.calls.empty());  // no box that tries again by itself
  EXPECT_TRUE(printer_.Aborted());
  EXPECT_EQ(dialogs_.over, 1);
}

TEST_F(PrinterTest, TextFileInUtf8HasGlyphsAndLineFeeds) {
  UseDriver(print::kTextFile, 1);
  // In UTF-8 the driver's translation table is left out: 0x84 comes out as "ä". Once switched
  // back, the same byte is "{" again and lines end in CR LF.
  printer_.SetTextFileUtf8(true);
  printer_.PrintLine(".BFK\x84se\xb3\x01");
  printer_.PrintLine("\x0c");
  EXPECT_EQ(Printed(".TXT"), " Käse│☺\n\f");
  printer_.SetTextFileUtf8(false);
  // Opens the output anew, so the next print replaces the UTF-8 text instead of adding to it.
  UseDriver(print::kTextFile, 1);
  printer_.PrintLine("K\x84se");
  EXPECT_EQ(Printed(".TXT"), " K{se\r\n");
}

// Opening the output leaves an old file alone; the first print after it empties the file. EndJob
// does not start a new file, so "one" and "two" stand together, while the second OpenOutput lets
// "three" replace both.
TEST_F(PrinterTest, TextFileIsMadeByTheFirstPrintAndCollectsTheRun) {
  WriteFile("TEST.ASC", "yesterday");
  UseDriver(print::kAsciiFile);
  EXPECT_EQ(Printed(), "yesterday");  // nothing printed yet: nothing lost
  printer_.PrintLine("one");
  printer_.EndJob();
  printer_.PrintLine("two");
  EXPECT_EQ(Printed(), "one\r\ntwo\r\n");
  printer_.OpenOutput();
  printer_.PrintLine("three");
  EXPECT_EQ(Printed(), "three\r\n");
}

TEST_F(PrinterTest, TextFileWriteErrorTakesTheRunTimeErrorPath) {
  UseDriver(print::kTextFile);
  auto posix = platform::MakePosixFileSystem();
  platform::FaultFileSystem faulty(*posix);
  platform::SetFs(&faulty);
  faulty.FailNth(platform::FaultOp::kWrite, 1, platform::FaultKind::kNoSpace);
  printer_.PrintLine("x");
  // Taken out again before the checks, because a failing ASSERT leaves the test at once and the
  // file system would then still point at the local object.
  platform::SetFs(nullptr);
  ASSERT_FALSE(dialogs_.fileErrors.empty());
  EXPECT_EQ(dialogs_.fileErrors[0], platform::kDiskFull);
}

// Points the first parallel port at a path in the scratch directory that does not exist yet. A
// test that wants a working printer creates the file itself; until then opening it fails with
// ENOENT.
class ParallelDevice : public PrinterTest {
 protected:
  std::string Device() const { return (scratch_.Path() / "lp0").string(); }
  ScopedEnv lpt1_{"WORTLUX_LPT1", Device()};
};

// The old content stays and the new bytes follow it: 7 for "before:", 6 for the first line with
// its code and 3 for the second make 16. The "y" is there without an EndJob, as a device gets its
// bytes at once.
TEST_F(ParallelDevice, BytesGoStraightIntoTheDevice) {
  WriteFile(Device(), "before:");
  UseDriver(print::kPort1);
  printer_.PrintLine(".BFx");
  printer_.EndJob();
  printer_.PrintLine("y");
  EXPECT_EQ(ReadFile(Device()), std::string("before:\x1b\0@x\r\ny\r\n", 16));
  EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(ParallelDevice, PrinterThatCannotBeOpenedAsksUntilItWorks) {
  UseDriver(print::kPort1);
  dialogs_ = printtest::ScriptedDialogs(5);
  // Set after the assignment above, which replaces the whole object and would clear it. The call
  // is recorded before this runs, so a size of 2 means the second box is up; the file appears then
  // and the next attempt succeeds.
  dialogs_.whileWaiting = [&] {
    if (dialogs_.calls.size() == 2) WriteFile(Device(), "");  // the printer is switched on
  };
  printer_.PrintLine("x");
  ASSERT_EQ(dialogs_.calls.size(), 2u);
  EXPECT_EQ(dialogs_.calls[0].trouble, Trouble::kNotReady);
  EXPECT_EQ(dialogs_.calls[0].error, ENOENT);
  EXPECT_EQ(dialogs_.over, 1);
  EXPECT_FALSE(printer_.Aborted());
  EXPECT_EQ(ReadFile(Device()), "x\r\n");
}

TEST_F(ParallelDevice, GivingUpStopsEverySendUntilTheAbortIsCleared) {
  UseDriver(print::kPort1);
  printer_.PrintLine("x");
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_TRUE(printer_.Aborted());
  // While aborted, the printer reports not ready without asking again, which is why the count of
  // boxes stays at one below.
  EXPECT_FALSE(printer_.PrinterReady());
  // The device would work from here on, so an empty file afterwards shows that the abort alone
  // held "lost" back.
  WriteFile(Device(), "");
  printer_.PrintLine("lost");
  printer_.EndJob();
  EXPECT_EQ(ReadFile(Device()), "");
  EXPECT_EQ(dialogs_.calls.size(), 1u);  // no further boxes
  printer_.ClearAbort();
  printer_.PrintLine("next command");
  EXPECT_EQ(ReadFile(Device()), "next command\r\n");
}

// With the check off, PrinterReady says yes although the device is missing. The trouble is then
// reported as a failed send and no longer as a printer that is not ready.
TEST_F(ParallelDevice, WithoutStatusCheckTheFailureComesAtTheSend) {
  UseDriver(print::kPort1);
  printer_.SetStatusCheck(false);
  EXPECT_TRUE(printer_.PrinterReady());
  printer_.PrintLine("x");
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].trouble, Trouble::kParallelSend);
  EXPECT_TRUE(printer_.Aborted());
}

TEST_F(PrinterTest, PrinterOutOfPaperRefusesTheBytes) {
  // On Linux /dev/full can be opened, but each write to it fails with ENOSPC. The status check
  // therefore passes and the error arises at the send. One retry is allowed, hence two boxes.
  const ScopedEnv lpt2("WORTLUX_LPT2", "/dev/full");
  UseDriver(print::kPort2);
  dialogs_ = printtest::ScriptedDialogs(1);
  printer_.PrintLine("x");
  ASSERT_EQ(dialogs_.calls.size(), 2u);
  EXPECT_EQ(dialogs_.calls[1].trouble, Trouble::kParallelSend);
  EXPECT_EQ(dialogs_.calls[1].error, ENOSPC);
  EXPECT_TRUE(printer_.Aborted());
  EXPECT_EQ(dialogs_.over, 1);
}

// Without a device set for the port, its bytes go to lp as a raw job, with driver codes and CR LF
// kept. The lines of one command are collected: 8 bytes for ".BFone" and 5 for "two" make the 13
// of the first job.
TEST_F(PrinterTest, SpoolerGetsOneRawJobPerPrintCommand) {
  FakeLp();
  UseDriver(print::kPort1);
  printer_.PrintLine(".BFone");
  printer_.PrintLine("two");
  EXPECT_FALSE(std::filesystem::exists("lp.job1"));  // handed over when the command ends
  printer_.EndJob();
  printer_.EndJob();  // nothing printed since: no empty job
  printer_.PrintLine("three");
  printer_.EndJob();
  EXPECT_EQ(ReadFile("lp.args"), "-o raw\n-o raw\n");
  EXPECT_EQ(ReadFile("lp.job1"), std::string("\x1b\0@one\r\ntwo\r\n", 13));
  EXPECT_EQ(ReadFile("lp.job2"), "three\r\n");
  EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(PrinterTest, FailedSpoolerJobIsHandedOverWholeOnceMoreWhenTheUserAsks) {
  // The first run swallows the whole job before it fails and leaves the file "failed" as a mark;
  // the second run takes its input. The job can only arrive complete if the printer kept it and
  // sends it from the beginning.
  FakeProgram("lp",
              "if [ ! -e failed ]; then touch failed; cat > /dev/null; exit 1; fi\n"
              "cat > lp.job\n");
  UseDriver(print::kPort1);
  dialogs_ = printtest::ScriptedDialogs(3);
  printer_.PrintLine("whole job");
  printer_.EndJob();
  ASSERT_EQ(dialogs_.reasons.size(), 1u);
  EXPECT_EQ(dialogs_.reasons[0], "lp: Exit-Status 1");  // it said nothing itself
  EXPECT_TRUE(dialogs_.calls.empty());
  EXPECT_EQ(ReadFile("lp.job"), "whole job\r\n");
  EXPECT_FALSE(printer_.Aborted());
}

TEST_F(PrinterTest, MissingSpoolerMeansThePrinterIsNotReady) {
  std::filesystem::create_directories(Bin());
  // The PATH holds nothing but the empty bin directory, so a real lp on the machine is not found.
  // This object goes before the fixture's own, so the values are put back in the right order.
  const ScopedEnv path("PATH", Bin().string());
  UseDriver(print::kPort1);
  printer_.PrintLine("x");
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].trouble, Trouble::kNotReady);
  EXPECT_EQ(dialogs_.calls[0].error, ENOENT);
}

TEST_F(PrinterTest, CommandRunsFromItsWordsWithTheJobOnItsInput) {
  FakeProgram("record", "echo \"$#:$1:$2\" > record.args\ncat > record.job\n");
  // The leading "|" makes the rest a command. It is split at blanks only: quotes and the semicolon
  // stay part of the second word, as record.args shows.
  const ScopedEnv lpt2("WORTLUX_LPT2", "|record  -P 'laser;rm'");
  UseDriver(print::kPort2);
  printer_.PrintLine("x");
  printer_.EndJob();
  EXPECT_EQ(ReadFile("record.args"), "2:-P:'laser;rm'\n");  // words, no shell
  EXPECT_EQ(ReadFile("record.job"), "x\r\n");
}

TEST_F(PrinterTest, SerialPrinterGetsRawBytesAtItsSpeed) {
  int master = -1, slave = -1;
  char name[256];
  // The slave end stays open here until the checks are done. It keeps the terminal and its
  // settings alive after the printer closes its own end; on Linux, reading from the master fails
  // once no slave is open.
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  const ScopedEnv com1("WORTLUX_COM1", std::string(name) + ":19200");
  UseDriver(print::kSerial1);
  printer_.PrintLine("a\nb");
  printer_.EndJob();
  char got[16] = {};
  std::string received;
  while (received.size() < 6) {
    const ssize_t n = read(master, got, sizeof got);
    ASSERT_GT(n, 0);
    received.append(got, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(received, "a<\n>b\r\n");  // raw: no CR added to the LF
  termios t{};
  // The settings belong to the terminal and not to one descriptor, so the slave shows what the
  // printer set: 19200 baud, 8 data bits, no parity, one stop bit and no output processing.
  ASSERT_EQ(tcgetattr(slave, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B19200);
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  close(slave);
  close(master);
}

TEST_F(PrinterTest, SerialPrinterThatFailsAsksAtTheSend) {
  const ScopedEnv com2("WORTLUX_COM2", (scratch_.Path() / "ttyNONE").string());
  UseDriver(print::kSerial2);
  EXPECT_TRUE(printer_.PrinterReady());  // no status check on serial ports
  // The missing terminal is noticed only now, and reported as a failed serial send. With no retry
  // allowed, one box is enough to abort.
  printer_.PrintLine("x");
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].trouble, Trouble::kSerialSend);
  EXPECT_TRUE(printer_.Aborted());
}

}  // namespace
