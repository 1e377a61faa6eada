// The active printer driver and the output it selects: turning text lines into printer
// bytes, sending them to the port or text file, and what happens when a printer fails.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/printerport.h"
#include "print/driver.h"

namespace print {

enum class DriverLoad {
  kLoaded,
  kMissing,       // no such file here or in the data directory: nothing changes
  kIncompatible,  // not 1004 bytes: the active driver stays
  kReadError,     // the active driver stays
};

// What the printer needs from the screen when an output fails.
class PrinterDialogs {
 public:
  enum class Trouble {
    kNotReady,      // the parallel printer cannot be opened
    kParallelSend,  // the parallel printer or the spooler does not take the bytes
    kSerialSend,    // the serial printer does not take the bytes
  };
  virtual ~PrinterDialogs() = default;
  // The output failed with error (an errno value): shows or refreshes the box and waits
  // a moment; false when the user gives up.
  virtual bool KeepTrying(Trouble trouble, int error) = 0;
  // The program that takes the print jobs (lp) refused the job and said why: shows the
  // reason and waits; true when the user asks to hand the job over again, false when he
  // gives up. The job is never handed over again on its own.
  virtual bool RetryFailedJob(const std::string& reason) = 0;
  // The output works again: the box goes.
  virtual void TroubleOver() = 0;
  // Writing the text file failed with a DOS error number: the run-time error path.
  virtual void FileFailed(int dosError) = 0;
};

class Printer {
 public:
  explicit Printer(PrinterDialogs& dialogs);

  Driver& ActiveDriver() { return driver_; }
  const Driver& ActiveDriver() const { return driver_; }

  void SetDefaultDriver() { driver_ = DefaultDriver(); }
  // Loads the first 8 characters of name + ".PRN" from the current directory, else from
  // the program's data directory; a loaded driver opens its output at once.
  DriverLoad LoadDriver(const std::string& name);
  // Loads the driver file at path.
  DriverLoad LoadDriverFile(const std::string& path);
  // Writes the active driver as its name + ".PRN" into the current directory, replacing
  // the file whole; 0 or the DOS error number.
  int SaveDriver();
  // Whether name + ".PRN" is found here or in the data directory.
  static bool DriverFileExists(const std::string& name);

  // The used code bytes of entry 1..21; nothing for the text file without control codes,
  // the system's printer or a driver without a name.
  std::string DriverCodes(int entry) const;
  // Translates text, wraps characters below 32 and replaces dot codes by their codes.
  // Where the output is UTF-8 text, every character goes as its glyph instead (the
  // translation table is for the DOS printers) and dot codes vanish.
  void ConvertLine(std::string_view text);
  // One line with the left margin and CR LF (LF in UTF-8 text); a line that starts with a
  // form feed sends only the form feed. The system's printer gets a form feed before the
  // first line of every new page of the driver's paper length.
  void PrintLine(std::string_view text);
  // Codes such as ".BS" without margin or line end.
  void PrintCodes(std::string_view text);

  // Takes the target from the active driver. A text file is created (replacing an old
  // one) by the first print after this, and collects everything printed until the next.
  // The list pages are numbered from 1 again.
  void OpenOutput();
  // Closes the port or text file (at the end of the program).
  void CloseOutput() { port_.reset(); }
  void SendToPrinter(std::string_view text);
  // The parallel printer's status check: false once the user gave up.
  bool PrinterReady();
  // Ends the print job of a command: the spooler or a command gets it now.
  void EndJob();

  // Set when the user gave up at a printer error: every send does nothing until cleared.
  bool Aborted() const { return aborted_; }
  void ClearAbort() { aborted_ = false; }
  // Off with "/NOSTAT": the parallel printer counts as always ready.
  void SetStatusCheck(bool on) { statusCheck_ = on; }

  // The number for the next page header of a list print: the pages count on over all
  // the lists printed into one output, from 1 after each OpenOutput.
  int NextPageNumber() { return ++pagesHeaded_; }

  // The output target of the active driver, 1..7 (a driver without a name prints on the
  // system's printer).
  int OutputTarget() const;

  // Whether the text file without control codes is written in UTF-8 with LF rather than
  // in code page 437 with CR LF.
  void SetTextFileUtf8(bool utf8) { textFileUtf8_ = utf8; }
  // Whether the output takes UTF-8 text rather than a DOS printer's bytes.
  bool UnicodeText() const;

 private:
  bool TextTarget() const { return target_ == kTextFile || target_ == kAsciiFile; }
  bool SerialTarget() const { return target_ == kSerial1 || target_ == kSerial2; }
  void WriteTextFile(std::string_view text);
  // Sends converted code page 437 text, as UTF-8 where the output takes it.
  void SendText(std::string_view text);
  // The form feed before a line that begins a new page of the system's printer.
  void BreakPageIfFull();
  // Hands bytes to the port, asking the user at every failure.
  void SendThroughPort(PrinterDialogs::Trouble trouble, std::string_view text);
  // Repeats attempt (0 when it worked, else an errno value) until it works or the user
  // gives up at the box.
  template <typename Attempt>
  void Persist(PrinterDialogs::Trouble trouble, Attempt attempt);
  void Abort();
  // Why the port's job failed with error, as the program that took it said.
  std::string FailureReason(int error) const;

  PrinterDialogs& dialogs_;
  Driver driver_;
  int target_ = kPort1;
  std::unique_ptr<platform::PrinterPort> port_;
  bool aborted_ = false;
  bool statusCheck_ = true;
  int pagesHeaded_ = 0;
  int linesOnPage_ = 0;  // of the system printer's job
  bool textFileUtf8_ = false;
};

}  // namespace print
