// The port backends on their own: words and settings from the environment, and a
// command that does not take its job.
#include "platform/printerport.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>

#include "print_fixture.h"

namespace {

using printtest::ReadFile;

TEST(PortSettings, CommandWordsAreSplitAtBlanks) {
  const struct {
    const char* value;
    std::vector<std::string> words;
  } cases[] = {
      {"|lpr", {"lpr"}},
      {"|  lpr  -P\tlaser ", {"lpr", "-P", "laser"}},
      {"|", {}},
      {"|a;b $(c)", {"a;b", "$(c)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::CommandWords(c.value), c.words) << c.value;
}

TEST(PortSettings, SerialSpeedFollowsTheLastColon) {
  const struct {
    const char* value;
    const char* path;
    int speed;
  } cases[] = {
      {"/dev/ttyS0", "/dev/ttyS0", 9600},
      {"/dev/ttyUSB0:19200", "/dev/ttyUSB0", 19200},
      {"/dev/serial/by-path/pci-0:1:115200", "/dev/serial/by-path/pci-0:1", 115200},
      {"/dev/odd:name", "/dev/odd:name", 9600},
      {"/dev/ttyS1:", "/dev/ttyS1:", 9600},
  };
  for (const auto& c : cases) {
    const platform::SerialSetting s = platform::ParseSerialSetting(c.value);
    EXPECT_EQ(s.path, c.path) << c.value;
    EXPECT_EQ(s.speed, c.speed) << c.value;
  }
}

TEST(PortSettings, SpeedATtyCannotRunAtIsRefused) {
  auto port = platform::MakeSerialTtyPort("/dev/ptmx", 12345);
  EXPECT_EQ(port->Ready(), EINVAL);
}

// The words of lp for a text job: the queue, plain text, lines and characters to the inch
// that fit a page of the driver's paper length and the widest line on an A4 or letter sheet.
TEST(PortSettings, SystemPrintWordsFitThePageToTheSheet) {
  using Words = std::vector<std::string>;
  const Words plain{"lp", "-o", "document-format=text/plain"};
  const auto with = [&](Words more) {
    Words words = plain;
    words.insert(words.end(), more.begin(), more.end());
    return words;
  };
  std::string umlauts;
  for (int i = 0; i < 75; ++i) umlauts += "ä";
  const struct {
    std::string queue;
    int paperLength;
    std::string job;
    Words words;
  } cases[] = {
      {"", 72, "short\n", with({"-o", "lpi=7.20"})},
      {"", 60, "short\n", with({"-o", "lpi=6.00"})},
      {"", 10, "short\n", plain},
      {"", 10, umlauts + "\n", plain},  // 75 characters fit, however many bytes
      {"", 10, "x\n" + std::string(90, 'y') + "\fz", with({"-o", "cpi=12.00"})},
      {"Laser", 66, "x",
       Words{"lp", "-d", "Laser", "-o", "document-format=text/plain", "-o", "lpi=6.60"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SystemPrintWords(c.queue, c.paperLength, c.job), c.words)
        << c.queue << " " << c.paperLength;
  }
}

class PortBackends : public printtest::PrintTest {};

// A program that refuses the job says why on its error output; that is the reason. A
// program that says much before it reads is heard out, so it never waits for us.
TEST_F(PortBackends, ErrorOutputIsTheReasonOfAFailedJobAndNeverStallsOne) {
  const struct {
    const char* script;
    const char* reason;
  } cases[] = {
      {"cat >/dev/null; echo 'lp: Error - The printer or class does not exist.' >&2; exit 1\n",
       "lp: Error - The printer or class does not exist."},
      {"cat >/dev/null; printf 'first\\nsecond\\n\\n' >&2; exit 2\n", "first\nsecond"},
      {"cat >/dev/null; exit 3\n", "refuse: Exit-Status 3"},
      {"exec 0<&-; sleep 1; exit 0\n", "refuse nahm den Druckauftrag nicht an"},
  };
  for (const auto& c : cases) {
    FakeProgram("refuse", c.script);
    auto port = platform::MakeCommandPort({"refuse"});
    port->Write(std::string(1 << 20, 'x'));
    int error = port->EndJob();
    while (error == EAGAIN) error = port->EndJob();
    EXPECT_NE(error, 0) << c.script;
    EXPECT_EQ(port->FailureReason(), c.reason) << c.script;
  }
  // One that says a lot before it reads still gets its job.
  FakeProgram("talker", "head -c 200000 /dev/zero | tr '\\0' x >&2; cat > got\n");
  auto talker = platform::MakeCommandPort({"talker"});
  const std::string job(1 << 20, 'y');
  talker->Write(job);
  int error = talker->EndJob();
  for (int tries = 0; error == EAGAIN && tries < 20; ++tries) error = talker->EndJob();
  EXPECT_EQ(error, 0);
  EXPECT_EQ(ReadFile("got"), job);

  auto missing = platform::MakeCommandPort({"no-such-program-here"});
  missing->Write("x");
  EXPECT_NE(missing->EndJob(), 0);
  EXPECT_EQ(missing->FailureReason(), "no-such-program-here wurde nicht gefunden");
}

TEST_F(PortBackends, ProgramThatStopsReadingFailsAndRunsAgainForTheWholeJob) {
  // The first run reads nothing and ends; the second takes the job.
  FakeProgram("picky", "if [ ! -e once ]; then touch once; exit 0; fi\ncat > got\n");
  auto port = platform::MakeCommandPort({"picky"});
  const std::string job(1 << 20, 'x');  // more than a pipe holds
  EXPECT_EQ(port->Ready(), 0);
  port->Write(job);
  EXPECT_NE(port->EndJob(), 0);
  EXPECT_EQ(port->EndJob(), 0);
  EXPECT_EQ(ReadFile("got"), job);
}

TEST_F(PortBackends, ProgramThatHangsIsBusyUntilTheJobIsDropped) {
  FakeProgram("stuck", "echo $$ > pid\nexec sleep 60\n");
  auto port = platform::MakeCommandPort({"stuck"});
  port->Write(std::string(1 << 20, 'x'));
  EXPECT_EQ(port->EndJob(), EAGAIN);
  port->DiscardJob();
  const pid_t pid = std::stoi(ReadFile("pid"));
  EXPECT_NE(kill(pid, 0), 0);    // gone, and reaped
  EXPECT_EQ(port->EndJob(), 0);  // nothing left to hand over
}

TEST_F(PortBackends, UnknownProgramIsNotReady) {
  auto port = platform::MakeCommandPort({"no-such-program-here"});
  EXPECT_EQ(port->Ready(), ENOENT);
  port->Write("x");
  EXPECT_NE(port->EndJob(), 0);
  EXPECT_EQ(platform::MakeCommandPort({})->Ready(), EINVAL);
}

TEST_F(PortBackends, DeviceIsNeverCreated) {
  const std::string missing = (scratch_.Path() / "lp0").string();
  auto port = platform::MakeDevicePort(missing);
  EXPECT_EQ(port->Ready(), ENOENT);
  EXPECT_EQ(port->Write("x").error, ENOENT);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
