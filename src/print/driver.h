// Printer drivers: the 1004-byte ".PRN" record that names the printer, picks the output,
// holds the page settings, 21 control codes called by three-character dot codes, and a
// translation table for every character.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace print {

constexpr std::size_t kDriverFileSize = 1004;
constexpr int kCodeEntries = 21;
constexpr int kCodeBytes = 9;
constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kDotCodeWidth = 3;
constexpr std::size_t kDescriptionWidth = 20;

// Output targets as stored in the driver.
enum Target : std::uint8_t {
  kPort1 = 1,
  kPort2 = 2,
  kTextFile = 3,   // name + ".TXT", control codes left out
  kAsciiFile = 4,  // name + ".ASC", control codes included
  kSerial1 = 5,
  kSerial2 = 6,
  // The system's printer through CUPS, as UTF-8 text without control codes. A program
  // that knows only 1..6 prints such a driver on port 1.
  kSystem = 7,
};

// The entries the program sends itself.
enum CodeEntry : int {
  kInitialise = 1,
  kEliteOn = 2,
  kEliteOff = 3,
  kCondensedOn = 6,
  kCondensedOff = 7,
  kControlOn = 16,  // around every character below 32
  kControlOff = 17,
};

struct ControlCode {
  std::string dotCode;      // CP437, up to 3 characters
  std::string description;  // CP437, up to 20 characters
  std::array<std::uint8_t, kCodeBytes> bytes{};
  std::uint8_t count = 0;  // bytes in use, 0..9; a 0 byte among them is sent as 0

  // The dot code without trailing blanks when it is a real one (three characters).
  std::string_view ActiveDotCode() const;
};

struct Driver {
  std::string name;  // CP437, up to 8 characters
  std::uint8_t target = kSystem;
  std::uint8_t paperLength = 72;  // lines
  std::uint8_t leftMargin = 0;    // characters
  std::uint8_t perforation = 6;   // lines
  std::array<ControlCode, kCodeEntries> codes;
  std::array<std::uint8_t, 256> translation{};  // output byte for each input byte

  ControlCode& Code(int entry) { return codes[entry - 1]; }
  const ControlCode& Code(int entry) const { return codes[entry - 1]; }
};

// The built-in driver: no name, the system's printer, 72 lines, margin 0, perforation 6, the 21
// named entries without codes, the identity table.
Driver DefaultDriver();

// The file image, exactly kDriverFileSize bytes; unused string bytes are zeros.
std::string EncodeDriver(const Driver& driver);
// Reads a file image; nothing unless it is exactly kDriverFileSize bytes. Lengths and
// counts beyond their fields are cut to the field.
std::optional<Driver> DecodeDriver(std::string_view image);

// The name without trailing blanks, made safe as a file name (no directory parts).
std::string DriverFileBase(const std::string& name);

}  // namespace print
