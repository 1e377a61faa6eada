/*
 * Turns a run-time error code into a German message, shows it if possible and ends the program.
 */
#include "tui/runtimeerror.h"

#include <string>

#include "platform/cp437.h"
#include "platform/halt.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/screen.h"

namespace tui {

void RuntimeErrorExit(int code) {
  const std::string text = code == kRuntimeOutOfMemory
                               ? Cp("Nicht genügend freier Speicher!")
                               : "Laufzeitfehler: " + std::to_string(code) + " Programm gestoppt";
  // Without a terminal the message is dropped and only the halt remains.
  if (TerminalInstalled()) {
    ShowMessage(text);
    Scr().Clear();
    Keys().Present();
  }
  platform::Halt(0);
}

}  // namespace tui
