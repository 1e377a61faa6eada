/*
 * Shows the box for a failing printer and turns the user's keys into the answer whether to try
 * again. TroubleLines and FailedJobLines build the text, Show puts it up, and the box stays open
 * between calls until TroubleOver or FileFailed takes it down. KeepTrying returns after a limited
 * wait, while RetryFailedJob blocks until the user decides.
 */
#include "print/troubleboxes.h"

#include <cerrno>

#include "platform/cp437.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/runtimeerror.h"

namespace print {

namespace {

std::string Rule(int length) {
  return std::string(length, static_cast<char>(196));
}

// What the parallel printer's status would have said.
std::string StatusText(int error) {
  switch (error) {
    case ENOSPC:
      return "\"Drucker hat kein Papier mehr\"";
    // A missing, busy or failing device counts as off-line alike.
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO:
    case EBUSY:
    case EAGAIN:
      return "\"Drucker ist Off-Line geschaltet\"";
    default:
      return "Fehlernummer: " + std::to_string(error);
  }
}

// The reason's lines, each cut into pieces that fit the box; the first few only.
std::vector<std::string> ReasonLines(const std::string& reason) {
  constexpr std::size_t kMostLines = 4;
  std::vector<std::string> lines;
  // Converted before cutting, so that one byte is one column and a cut cannot fall inside a UTF-8
  // character.
  std::string rest = Cp(reason);
  for (char& c : rest) {
    if (c == '\t' || c == '\r') c = ' ';
  }
  while (!rest.empty() && lines.size() < kMostLines) {
    const std::size_t lineEnd = rest.find('\n');
    std::string line = rest.substr(0, lineEnd);
    rest = lineEnd == std::string::npos ? "" : rest.substr(lineEnd + 1);
    while (static_cast<int>(line.size()) > kReasonWidth && lines.size() < kMostLines) {
      // The search includes the position just past the width, so a word that ends exactly at the
      // edge still fits. At a width of 10, "abcde fghijkl" becomes "abcde" and "fghijkl"; a piece
      // without a usable blank is cut at the width.
      std::size_t cut = line.rfind(' ', kReasonWidth);
      if (cut == std::string::npos || cut == 0) cut = kReasonWidth;
      lines.push_back(line.substr(0, cut));
      line = line.substr(cut + (line[cut] == ' ' ? 1 : 0));
    }
    // Empty lines are left out, and so is what goes beyond the fourth line.
    if (!line.empty() && lines.size() < kMostLines) lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<std::string> FailedJobLines(const std::string& reason) {
  std::vector<std::string> lines = {"Auf dem Drucker kann nicht gedruckt werden!",
                                    "Der Druckauftrag wurde nicht angenommen:"};
  for (std::string& line : ReasonLines(reason)) lines.push_back("  " + line);
  lines.push_back(Rule(55));
  lines.push_back("Fehler beheben, dann mit [Enter] erneut drucken oder mit [ESC] abbrechen");
  return lines;
}

std::vector<std::string> TroubleLines(PrinterDialogs::Trouble trouble, int error) {
  const std::string end = "Fehler beheben oder mit [ESC] abbrechen";
  switch (trouble) {
    case PrinterDialogs::Trouble::kNotReady:
      return {"", StatusText(error), Rule(47), end};
    case PrinterDialogs::Trouble::kParallelSend:
      return {"Auf dem Drucker kann nicht gedruckt werden!",
              Cp("Bitte prüfen Sie, ob der Drucker richtig angeschlossen,"),
              "OnLine geschaltet und Papier eingelegt ist!", Rule(55), end};
    case PrinterDialogs::Trouble::kSerialSend:
      return {"Am seriellen Port kann nicht gedruckt werden!",
              "Evtl. ist auch nur der Druckerpuffer voll!", "Bitte warten Sie noch einen Moment...",
              Rule(47), end};
  }
  return {};
}

void TroubleBoxes::Show(const std::vector<std::string>& lines) {
  // KeepTrying comes here at every retry, so the window is rebuilt only when its text changed.
  if (!box_ || lines != shown_) {
    box_.reset();
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));
    box_ = std::make_unique<tui::Window>();
    box_->Open(tui::CentredBox(width + 2, static_cast<int>(lines.size()), "M/ Druckerfehler "));
    for (std::size_t i = 0; i < lines.size(); ++i)
      box_->Write(2, static_cast<int>(i) + 1, lines[i]);
    shown_ = lines;
  }
}

bool TroubleBoxes::KeepTrying(Trouble trouble, int error) {
  Show(TroubleLines(trouble, error));
  tui::KeyReader& keys = tui::Keys();
  // No input within kRetryMs means the next attempt; a key other than Esc brings it at once.
  if (!keys.WaitForInput(kRetryMs)) return true;
  // Other keys are dropped: only Esc (or the right button) gives up.
  const unsigned char k = keys.ReadKey();
  // The button code counts as a right click only when the key just read came from the mouse.
  return k != tui::key::kEsc && !(k == tui::key::kMouseRightButton && keys.LastKeyFromMouse());
}

bool TroubleBoxes::RetryFailedJob(const std::string& reason) {
  Show(FailedJobLines(reason));
  tui::KeyReader& keys = tui::Keys();
  // No time limit here: a refused job must not be handed over again without the user's Enter or
  // left click.
  for (;;) {
    const unsigned char k = keys.ReadKey();
    const bool mouse = keys.LastKeyFromMouse();
    if (k == tui::key::kEnter || (k == tui::key::kMouseLeftButton && mouse)) return true;
    if (k == tui::key::kEsc || (k == tui::key::kMouseRightButton && mouse)) return false;
  }
}

void TroubleBoxes::TroubleOver() {
  box_.reset();
  shown_.clear();
}

void TroubleBoxes::FileFailed(int dosError) {
  // The box is closed before control goes to the run-time error path.
  box_.reset();
  tui::RuntimeErrorExit(dosError);
}

}  // namespace print
