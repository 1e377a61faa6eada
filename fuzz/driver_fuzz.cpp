// Printer driver files: a ".PRN" file of any length and content is loaded, and a line of
// text is printed with it. Besides crashes this checks that a loaded driver is written
// back in a form that reads the same.
//
// Input: the driver file's bytes, kSeparator, the line printed.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "print/printer.h"

namespace {

// Every printer failure is given up at once.
class GiveUp final : public print::PrinterDialogs {
 public:
  bool KeepTrying(Trouble, int) override { return false; }
  bool RetryFailedJob(const std::string&) override { return false; }
  void TroubleOver() override {}
  void FileFailed(int) override {}
};

std::vector<std::string> MakeSeeds() {
  print::Driver driver = print::DefaultDriver();
  driver.name = "FUZZ";
  driver.target = print::kAsciiFile;
  driver.Code(8).bytes = {27, 0, 64};
  driver.Code(8).count = 3;
  driver.translation[132] = 123;
  const std::string image = print::EncodeDriver(driver);
  const std::string line = "Ein .BFfetter\x01 B\x84r\x0c";
  return {fuzz::JoinParts({image, line}), fuzz::JoinParts({image.substr(0, 1003), line}),
          fuzz::JoinParts({"", ""})};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("driver", MakeSeeds);
  // The printer ports write nowhere; a serial "port" that is no tty fails at once.
  for (const char* port : {"WORTLUX_LPT1", "WORTLUX_LPT2", "WORTLUX_COM1", "WORTLUX_COM2"}) {
    setenv(port, "/dev/null", 1);
  }
  // The system's printer (output 7, also a driver's default) finds no lp in a folder
  // that does not exist: no fuzzed job reaches a real queue.
  setenv("PATH", fuzz::ScratchPath("no-programs").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BeginRun();
  const std::vector<std::string_view> parts = fuzz::SplitInput(data, size, 2);
  fuzz::WriteScratchFile("FUZZ.PRN", parts[0]);
  if (chdir(fuzz::ScratchDir().c_str()) != 0) return 0;
  GiveUp dialogs;
  print::Printer printer(dialogs);
  if (printer.LoadDriver("FUZZ") == print::DriverLoad::kLoaded) {
    const std::string image = print::EncodeDriver(printer.ActiveDriver());
    if (print::EncodeDriver(print::DecodeDriver(image).value()) != image) __builtin_trap();
    printer.PrintLine(parts[1]);
    printer.PrintCodes(parts[1]);
    printer.EndJob();
  }
  printer.CloseOutput();
  fuzz::EndRun();
  return 0;
}
