// Printing: the program's printer (its active driver and output), the driver loaded at
// start, and the commands of the "Drucken" menu and of the printer entries of "Einst.".
#pragma once

#include <string>

#include "print/printer.h"
#include "session/session.h"

namespace print {

using session::Session;

// The program's printer, with the built-in driver and its output open from the first use
// on; its failures show the printer error boxes.
Printer& ThePrinter();

// Loads the printer driver file name + ".PRN" (the current directory first, then the
// program's data directory); false when it could not be loaded. A file of the wrong size
// or one that cannot be read says so in a message box.
bool LoadPrinterDriver(const std::string& name);
// The messages of a load that failed for its file; true when it loaded.
bool ReportDriverLoad(DriverLoad result);

// Between commands: a print the user gave up at a printer error is forgotten, and the
// status check follows "/NOSTAT".
void UpdatePrinterStatus(const Session& session);

// "Drucken" 1, 2, 3: the card print of the current card, the marked cards, all cards.
void PrintCurrentCard(Session& session);
void PrintMarkedCards(Session& session);
void PrintAllCards(Session& session);
// "Drucken" 5, 6: the sorted list of the marked words, of all words.
void PrintMarkedList(Session& session);
void PrintAllList(Session& session);
// "Drucken" 8: the form "Einstellungen für Listendruck".
void ListPrintSettings(Session& session);

// "Einst." 13: picks a ".PRN" file and loads it; it becomes the printer setting.
void ChooseDriver(Session& session);
// "Einst." 14: name, settings, control codes and translation table of a driver.
void EditDriver(Session& session);

}  // namespace print
