// Where printed bytes go: the system print spooler, a printer device, a command, a
// serial line or a text file. The printing code sees only this interface, so tests hand
// in files and pipes instead of printers.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A port's error numbers are errno values: 0 is success, EAGAIN a printer that is busy
// (its buffer full, a reader that does not take the bytes yet): try again.
struct PortResult {
  int error = 0;
  std::size_t bytes = 0;  // bytes taken before the error
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;

  // Opens the port unless it is open; 0 when it can take bytes.
  virtual int Ready() = 0;
  // Hands over bytes, waiting a moment while the printer is busy.
  virtual PortResult Write(std::string_view bytes) = 0;
  // Ends the print job: the spooler or the command gets it, a device is closed. 0 when
  // done; EAGAIN while the job is still being handed over (call again); any other error
  // means it failed, and calling again hands over the whole job once more.
  virtual int EndJob() = 0;
  // Drops what is left of the job after the user gave up.
  virtual void DiscardJob() = 0;
  // Why the last EndJob failed in the words of the program that took the job (its error
  // output); empty where there is no such program.
  virtual std::string FailureReason() const { return {}; }
};

// Parallel printer 1 or 2: WORTLUX_LPT<n> names a device file, or a command after "|";
// unset, the job goes to the system spooler with "lp -o raw".
std::unique_ptr<PrinterPort> MakeParallelPort(int number);
// The system's printer (CUPS): each job goes to "lp" as plain text, to the queue that
// WORTLUX_PRINTER names or else to the default one.
std::unique_ptr<PrinterPort> MakeSystemPrinterPort(int paperLength);
// Serial printer 1 or 2: WORTLUX_COM<n> names the tty, optionally with ":speed"
// (default /dev/ttyS0 and /dev/ttyS1, 9600 baud).
std::unique_ptr<PrinterPort> MakeSerialPort(int number);
// A text file, created at once (replacing an old one) and kept open until the port goes.
std::unique_ptr<PrinterPort> MakeTextFilePort(const std::string& path);

// The building blocks behind the ports above.
// Runs words[0] (found on PATH) with words[1..] once per job, without a shell, and feeds
// the job to its standard input; its output is dropped.
std::unique_ptr<PrinterPort> MakeCommandPort(std::vector<std::string> words);
// Writes straight into a device or file (appending to a regular file).
std::unique_ptr<PrinterPort> MakeDevicePort(std::string path);
// A tty set raw with 8 data bits, no parity, one stop bit at the given speed; a speed
// that a tty cannot run at makes Ready report EINVAL.
std::unique_ptr<PrinterPort> MakeSerialTtyPort(std::string path, int speed);

// A paper length up to this prints one endless page.
inline constexpr int kShortestPagedPaper = 10;
// A page of text as the spooler prints it unless told otherwise, and what of an A4 or a
// letter sheet surely takes text.
inline constexpr double kPlainLinesPerInch = 6.0;
inline constexpr double kPlainCharactersPerInch = 10.0;
inline constexpr double kSafePageHeightInches = 10.0;
inline constexpr double kSafePageWidthInches = 7.5;
// The words of lp for a UTF-8 text job: the queue when one is named, plain text, as many
// lines to the inch as a page of paperLength lines needs on the sheet (from 6 on), as many
// characters to the inch as the widest line needs (from 10 on).
std::vector<std::string> SystemPrintWords(std::string_view queue, int paperLength,
                                          std::string_view job);

// "|lpr -P laser" as its words; empty when nothing follows the "|".
std::vector<std::string> CommandWords(std::string_view value);

struct SerialSetting {
  std::string path;
  int speed = 9600;
};
// "/dev/ttyUSB0:19200" or "/dev/ttyS0"; a part after the last ":" counts as the speed
// only when it is all digits.
SerialSetting ParseSerialSetting(std::string_view value);

}  // namespace platform
