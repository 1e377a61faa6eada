// The boxes the program shows while a printer fails: "M/ Druckerfehler " with what is
// wrong, refreshed while the printer is tried again, until it works or Esc gives up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "print/printer.h"
#include "tui/window.h"

namespace print {

// The lines of the box for a trouble and its error (an errno value).
std::vector<std::string> TroubleLines(PrinterDialogs::Trouble trouble, int error);
// The lines of the box for a job that the spooler refused, with its reason (UTF-8, as
// the spooler wrote it) in lines of at most kReasonWidth characters.
std::vector<std::string> FailedJobLines(const std::string& reason);
inline constexpr int kReasonWidth = 70;

class TroubleBoxes final : public PrinterDialogs {
 public:
  // How long the box waits for the user before the printer is tried again.
  static constexpr int kRetryMs = 250;

  bool KeepTrying(Trouble trouble, int error) override;
  // Waits for Enter (try again) or Esc (give up); other keys are dropped.
  bool RetryFailedJob(const std::string& reason) override;
  void TroubleOver() override;
  // The run-time error path: the program ends.
  void FileFailed(int dosError) override;

 private:
  // Shows the lines, opening the box anew when they differ from the shown ones.
  void Show(const std::vector<std::string>& lines);

  std::unique_ptr<tui::Window> box_;
  std::vector<std::string> shown_;
};

}  // namespace print
