// The state of one run of the program: the settings, the current box and the card on
// screen, and what the commands need to know of the run. Every command receives it; a
// test builds a fresh one.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cardbox/boxfiles.h"
#include "cardbox/cardrecord.h"
#include "session/entries.h"
#include "session/settings.h"

namespace session {

struct Session;

// What the floor needs of the modules above it, installed by the shell at start: the
// card form draws the card, the menu tree knows the help lines, the dispatch table runs
// a menu entry's command. Each may stay empty; it then does nothing.
struct Services {
  // Closes the card form; true when it was open.
  std::function<bool()> closeCardForm;
  // Draws the card form with the session's card.
  std::function<void(Session&)> drawCardForm;
  // The help line of the highlighted menu entry, shown in the footer between commands.
  std::function<std::string()> highlightedHelp;
  // Runs the command of a menu entry that works on a card, as if it had been chosen in
  // the menu, on the card given.
  std::function<void(Session&, EntryId, cardbox::CardRecord&)> runEntryOnCard;
};

// The ♪♫ that long sorting and index loops move along the footer.
struct BusyIndicator {
  bool on = true;  // "!" and """ on the desktop switch it
  int calls = 0;
  int position = 0;
};

struct Session {
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  Settings settings;
  // The current box; its files stay open from its opening to the end of the run.
  cardbox::Box box;
  // The card on screen, one record for the whole run.
  cardbox::CardRecord card;
  // The card deleted last, for "Wiederherstellen" (empty word: none).
  cardbox::CardRecord restoreBuffer;

  bool quit = false;  // set by Ende, Alt-X, Alt-F4
  // The user gave up the new box at its first card: whoever opened it removes its files.
  bool giveUpBox = false;
  bool importAtStart = false;      // the argument named a ".TXT" file
  std::string importFile;          // that file, imported into the box of its base name
  char textSeparator = '\t';       // the field separator of text import and export
  bool printerStatusCheck = true;  // "/NOSTAT" switches the parallel port check off
  // The print file without control codes in UTF-8 (asked at its first print in a run).
  std::optional<bool> printFileUtf8;
  BusyIndicator busy;

  Services services;
};

// The run whose box the paths that end the process (the store's error report, a halt
// from outside) close: they end the program from wherever it is, so they reach the run
// through here. A run that ends is forgotten here.
void SetRunForFatalPaths(Session* session);
Session* RunForFatalPaths();

// The command of a menu entry that works on a card (the samples' commands), on another
// card than the session's: the list's cursor card, the card asked in training.
void RunMenuEntryOnCard(Session& session, EntryId entry, cardbox::CardRecord& card);

}  // namespace session
