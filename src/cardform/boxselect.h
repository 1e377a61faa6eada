// The "Datei" commands that switch the current box, and the card form's part of
// opening a box: the drawing steps and the empty-box procedure that OpenBox asks for
// through the box hooks.
#pragma once

#include <string>

#include "cardbox/boxfiles.h"
#include "session/session.h"

namespace cardform {

using session::Session;

// The card form's part of the box hooks of the session's box (label areas and title line
// after the layout was read, the title of an empty box, the empty-box procedure, the
// screen redraw, the disk space check); the shell puts them into the box at start-up.
cardbox::BoxHooks CardFormHooks(Session& session);

// Opens the box session.box.name as the current box, its first card or the profile's
// last card current (cardbox::OpenBox); kDamaged when it is damaged, kInUse (nothing shown,
// nothing written) when another program holds it. The box's lock is taken first: a box
// that the last run left in the middle of a command is then offered for repair. A new box
// that the user gives up at its first card is open all the same: TakeAnotherBoxIfGivenUp
// removes it.
cardbox::OpenResult OpenCurrentBox(Session& session);

// At start-up, when the work file is open in another program (holder, its process number
// or 0): says so and lets the user open another box or end. True when another box was
// chosen (or the picker left): its name is session.box.name, and the program works in its
// directory; false to end.
bool ChooseAnotherBoxAtStart(Session& session, long holder);

// After the current box was left without cards (the empty-box procedure): a new box the
// user gave up (session.giveUpBox) is removed, and the file picker offers another box,
// which is opened. False when no box is open in the end: the user also ended the
// program (session.quit), left the picker, or the box picked is damaged.
bool TakeAnotherBoxIfGivenUp(Session& session);

// "Auswählen..." (F3): the file picker on "*.WLX"; the chosen box becomes current.
// Esc or the current box itself changes nothing.
void SelectBox(Session& session);
// "Verzeichnis...": the file picker over every file of the current directory, as a
// display; the program goes on working in the directory it was in.
void ShowDirectory(Session& session);
// "Neue Datei anlegen...": asks the name (AskNewBoxName) and opens the new box, which is
// created empty and leads the user to enter its first card.
void NewBox(Session& session);

// Asks the name of a new box ("Name der neuen Datei", up to 8 letters and digits) and
// gives it upper-cased; "" when cancelled, refused by the disk space check, or when a
// box of that name exists already ("Datei existiert bereits!").
std::string AskNewBoxName();

}  // namespace cardform
