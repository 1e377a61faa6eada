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

class PortBackends : public printtest::PrintTest {};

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
