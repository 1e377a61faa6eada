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

}  // namespace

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

bool TroubleBoxes::KeepTrying(Trouble trouble, int error) {
  const std::vector<std::string> lines = TroubleLines(trouble, error);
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
  tui::KeyReader& keys = tui::Keys();
  if (!keys.WaitForInput(kRetryMs)) return true;
  // Other keys are dropped: only Esc (or the right button) gives up.
  const unsigned char k = keys.ReadKey();
  return k != tui::key::kEsc && !(k == tui::key::kMouseRightButton && keys.LastKeyFromMouse());
}

void TroubleBoxes::TroubleOver() {
  box_.reset();
  shown_.clear();
}

void TroubleBoxes::FileFailed(int dosError) {
  box_.reset();
  tui::RuntimeErrorExit(dosError);
}

}  // namespace print
