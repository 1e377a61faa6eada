/*
 * Pins down the driver file format and how drivers are loaded and saved. A record has 1004 bytes:
 * the name, target and page values, then 21 control code entries of 35 bytes from offset 13, then
 * a translation table of 256 bytes from offset 748. The format tests encode and decode records in
 * memory. The file tests write records to disk and let a printer object load or save them, with a
 * faulty file system put in for the error cases. The last test reads the shipped drivers from the
 * data directory.
 */
#include "print/driver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp437.h"
#include "platform/datadir.h"
#include "platform/fault_filesystem.h"
#include "print/printer.h"
#include "print_fixture.h"

namespace {

using print::Driver;
using print::DriverLoad;
using printtest::ReadFile;
using printtest::WriteFile;

// Builds the string from numbers, so zero bytes are kept; a string made from a plain literal would
// end at the first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(DriverFormat, DefaultRecordHasTheFieldsAtTheirOffsets) {
  Driver driver = print::DefaultDriver();
  driver.name = "EPSON";
  const std::string image = print::EncodeDriver(driver);
  ASSERT_EQ(image.size(), 1004u);
  EXPECT_EQ(image.substr(0, 6), Bytes({5}) + "EPSON");
  EXPECT_EQ(image[9], 7);    // the system's printer
  EXPECT_EQ(image[10], 72);  // paper length
  EXPECT_EQ(image[11], 0);   // left margin
  EXPECT_EQ(image[12], 6);   // perforation
  // Entry 1 at 13: dot code, description, nine code bytes, count.
  EXPECT_EQ(image.substr(13, 4), Bytes({3}) + ".IN");
  EXPECT_EQ(image.substr(17, 15), Bytes({14}) + "Initialisieren");
  // The description takes 21 bytes, its length and 20 characters, so the codes start at 17 + 21 =
  // 38. Nine code bytes and the count end the entry at 48, which is 13 + 35.
  EXPECT_EQ(image.substr(38, 10), std::string(10, '\0'));
  // Entry 16 at 13 + 15 * 35, entry 21 at 13 + 20 * 35.
  EXPECT_EQ(image.substr(538, 4), Bytes({3}) + ".BA");
  EXPECT_EQ(image.substr(542, 17), Bytes({16}) + "\"ASCII < 32\" ein");
  EXPECT_EQ(image.substr(713, 9), Bytes({3}) + ".  " + Bytes({4}) + "frei");
  // The default table maps each byte to itself. The cast is needed because char may be signed, and
  // values from 128 up would then compare as negative.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(static_cast<unsigned char>(image[748 + i]), i);
}

TEST(DriverFormat, RoundTripsAndRefusesOtherSizes) {
  Driver driver = print::DefaultDriver();
  driver.name = "LASER";
  driver.target = print::kAsciiFile;
  // The zero in the middle shows that the count, and not a terminator, gives the length of a code.
  driver.Code(8).bytes = {27, 0, 64};
  driver.Code(8).count = 3;
  driver.translation[132] = 123;
  const std::string image = print::EncodeDriver(driver);
  const std::optional<Driver> back = print::DecodeDriver(image);
  ASSERT_TRUE(back);
  // Encoding again compares the whole record at once, including fields this test did not set.
  EXPECT_EQ(print::EncodeDriver(*back), image);
  EXPECT_FALSE(print::DecodeDriver(image.substr(0, 1003)));
  EXPECT_FALSE(print::DecodeDriver(image + '\0'));
}

TEST(DriverFormat, DamagedLengthsAreCutToTheirFields) {
  std::string image = print::EncodeDriver(print::DefaultDriver());
  image[0] = static_cast<char>(200);  // name length beyond 8
  // Offset 47 is the last byte of entry 1. A count of 50 taken as it stands would make users of
  // the code read past its nine bytes.
  image[13 + 34] = 50;                // code count beyond 9
  const std::optional<Driver> driver = print::DecodeDriver(image);
  ASSERT_TRUE(driver);
  EXPECT_EQ(driver->name.size(), 8u);
  EXPECT_EQ(driver->Code(1).count, 9);
}

// Trailing spaces go, the name is cut to eight characters and a slash becomes an underscore. In
// "../x/y" the dots stay, but without slashes they are only part of a file name.
TEST(DriverFormat, FileBaseKeepsNoDirectoryParts) {
  EXPECT_EQ(print::DriverFileBase("EPSON   "), "EPSON");
  EXPECT_EQ(print::DriverFileBase("LASERJET2"), "LASERJET");
  EXPECT_EQ(print::DriverFileBase("../x/y"), ".._x_y");
}

// Each test has its own printer object, so no driver is carried over from one test to the next.
class DriverFiles : public printtest::PrintTest {
 protected:
  // The file name and the name inside the record are given separately, so a test can write
  // "laserjet.prn" for the driver "LASERJET".
  void WriteDriver(const std::string& file, const std::string& name, int target = 1) {
    Driver driver = print::DefaultDriver();
    driver.name = name;
    driver.target = static_cast<std::uint8_t>(target);
    WriteFile(file, print::EncodeDriver(driver));
  }
  // Declared before printer_, because members are built in this order and the printer is
  // constructed with the dialogs.
  printtest::ScriptedDialogs dialogs_;
  print::Printer printer_{dialogs_};
};

TEST_F(DriverFiles, OnlyFilesOfExactly1004BytesLoad) {
  WriteDriver("MINE.PRN", "MINE");
  // Loaded first so that the failed loads below have an active driver to leave untouched.
  ASSERT_EQ(printer_.LoadDriver("MINE"), DriverLoad::kLoaded);
  for (const std::size_t size : {1003u, 1005u}) {
    WriteFile("BAD.PRN", std::string(size, '\x05'));
    EXPECT_EQ(printer_.LoadDriver("BAD"), DriverLoad::kIncompatible) << size;
    EXPECT_EQ(printer_.ActiveDriver().name, "MINE");
  }
  EXPECT_EQ(printer_.LoadDriver("NONE"), DriverLoad::kMissing);
  EXPECT_EQ(printer_.ActiveDriver().name, "MINE");
}

// The system's printer is one more value of the same byte: the file stays 1004 bytes, and
// a value this program does not know prints on port 1, as the DOS program does with 7.
TEST_F(DriverFiles, OutputTargetsBeyondTheDosOnesKeepTheFormat) {
  const struct {
    int stored;
    int target;
  } cases[] = {{print::kSystem, print::kSystem},
               {print::kSerial2, print::kSerial2},
               {0, print::kPort1},
               {8, print::kPort1},
               {255, print::kPort1}};
  for (const auto& c : cases) {
    WriteDriver("MINE.PRN", "MINE", c.stored);
    ASSERT_EQ(printtest::ReadFile("MINE.PRN").size(), 1004u);
    ASSERT_EQ(printer_.LoadDriver("MINE"), DriverLoad::kLoaded) << c.stored;
    EXPECT_EQ(printer_.ActiveDriver().target, c.stored);  // saved again as it was
    EXPECT_EQ(printer_.OutputTarget(), c.target) << c.stored;
  }
}

TEST_F(DriverFiles, NameIsCutToEightAndFoundInAnyCase) {
  WriteDriver("laserjet.prn", "LASERJET");
  // Nine characters are cut to "LASERJET", which then has to match the lower-case file name.
  EXPECT_EQ(printer_.LoadDriver("LASERJET4"), DriverLoad::kLoaded);
  EXPECT_EQ(printer_.ActiveDriver().name, "LASERJET");
}

TEST_F(DriverFiles, ReadErrorKeepsTheActiveDriver) {
  WriteDriver("MINE.PRN", "MINE");
  WriteDriver("OTHER.PRN", "OTHER");
  ASSERT_EQ(printer_.LoadDriver("MINE"), DriverLoad::kLoaded);
  auto posix = platform::MakePosixFileSystem();
  platform::FaultFileSystem faulty(*posix);
  // The file system is set for the whole program and lives on this stack frame. Until it is taken
  // out again only EXPECT is used, since a failed ASSERT would return and leave a dangling pointer
  // behind.
  platform::SetFs(&faulty);
  faulty.FailNth(platform::FaultOp::kRead, 1, platform::FaultKind::kShort);
  EXPECT_EQ(printer_.LoadDriver("OTHER"), DriverLoad::kReadError);
  platform::SetFs(nullptr);
  EXPECT_EQ(printer_.ActiveDriver().name, "MINE");
}

TEST_F(DriverFiles, CurrentDirectoryComesBeforeTheShippedDrivers) {
  ASSERT_EQ(printer_.LoadDriver("EPSON"), DriverLoad::kLoaded);  // from the data directory
  // Entry 132 tells the two files apart: the shipped driver maps it to 123, while the one written
  // below keeps the default 132.
  EXPECT_EQ(printer_.ActiveDriver().translation[132], 123);
  WriteDriver("EPSON.PRN", "EPSON", print::kTextFile);
  ASSERT_EQ(printer_.LoadDriver("EPSON"), DriverLoad::kLoaded);
  EXPECT_EQ(printer_.ActiveDriver().target, print::kTextFile);
  EXPECT_EQ(printer_.ActiveDriver().translation[132], 132);
  EXPECT_TRUE(print::Printer::DriverFileExists("epson"));
  EXPECT_FALSE(print::Printer::DriverFileExists("NOSUCH"));
}

TEST_F(DriverFiles, SaveReplacesTheFileInTheCurrentDirectory) {
  WriteFile("mine.prn", "old");
  printer_.ActiveDriver().name = "MINE";
  printer_.ActiveDriver().paperLength = 66;
  ASSERT_EQ(printer_.SaveDriver(), 0);
  EXPECT_EQ(ReadFile("mine.prn"), print::EncodeDriver(printer_.ActiveDriver()));
  // Both spellings may exist only if they name the same file, as on a file system that ignores
  // case. Otherwise the save would have put a second driver beside the old one.
  EXPECT_FALSE(std::filesystem::exists("MINE.PRN") && std::filesystem::exists("mine.prn") &&
               !std::filesystem::equivalent("MINE.PRN", "mine.prn"));
  EXPECT_FALSE(std::filesystem::exists("MINE.PR$"));
}

TEST_F(DriverFiles, FailedSaveLeavesTheOldFile) {
  WriteDriver("MINE.PRN", "MINE");
  const std::string before = ReadFile("MINE.PRN");
  printer_.ActiveDriver().name = "MINE";
  printer_.ActiveDriver().paperLength = 66;
  auto posix = platform::MakePosixFileSystem();
  platform::FaultFileSystem faulty(*posix);
  platform::SetFs(&faulty);
  faulty.FailNth(platform::FaultOp::kWrite, 1, platform::FaultKind::kNoSpace);
  EXPECT_NE(printer_.SaveDriver(), 0);
  platform::SetFs(nullptr);
  // The old file is intact byte for byte although the first write failed, and the half-written
  // MINE.PR$ is gone as well.
  EXPECT_EQ(ReadFile("MINE.PRN"), before);
  EXPECT_FALSE(std::filesystem::exists("MINE.PR$"));
}

TEST(ShippedDrivers, AreInTheDataDirectoryWithTheirCodes) {
  const std::string dir = platform::ProgramDataDirectory();
  const auto load = [&](const char* file) {
    const std::string image = ReadFile(dir + "/" + file);
    EXPECT_EQ(image.size(), 1004u) << file;
    // Falling back to the default driver lets a missing or damaged file show as failed checks
    // instead of reading an empty optional.
    return print::DecodeDriver(image).value_or(print::DefaultDriver());
  };
  const Driver epson = load("EPSON.PRN");
  EXPECT_EQ(epson.name, "EPSON");
  EXPECT_EQ(epson.target, print::kPort1);
  EXPECT_EQ(epson.paperLength, 72);
  // Uses the count for the length, so codes that contain zero bytes come out whole.
  const auto codes = [](const print::ControlCode& c) {
    return std::string(reinterpret_cast<const char*>(c.bytes.data()), c.count);
  };
  EXPECT_EQ(codes(epson.Code(1)), "\x1b@\x1bR\x02");
  EXPECT_EQ(codes(epson.Code(11)), Bytes({27, 'W', 0}));  // the 0 byte counts
  EXPECT_EQ(codes(epson.Code(6)), "\x0f");
  EXPECT_EQ(epson.translation[132], 123);
  EXPECT_EQ(epson.translation[225], 126);
  EXPECT_EQ(epson.translation['A'], 'A');

  const Driver laser = load("LASERJET.PRN");
  EXPECT_EQ(laser.name, "LASERJET");
  EXPECT_EQ(codes(laser.Code(6)), "\x1b(s16.67H");
  EXPECT_EQ(codes(laser.Code(4)), "");
  EXPECT_EQ(laser.translation[132], 132);

  const Driver text = load("AUSDRUCK.PRN");
  EXPECT_EQ(text.name, "AUSDRUCK");
  EXPECT_EQ(text.target, print::kTextFile);

  const Driver system = load("CUPS.PRN");
  EXPECT_EQ(system.name, "CUPS");
  EXPECT_EQ(system.target, print::kSystem);
}

}  // namespace
