// The commands that belong to the menu tree itself: the training and speech switches
// and values, the Einst. entries (settings and the look of the program), and the
// extras of the Datei menu.
#pragma once

#include "session/session.h"
#include "session/settings.h"

namespace shell {

using session::Session;
using session::TrainingSwitch;
using enum session::TrainingSwitch;

// Lernen 4..15 and Sprache 9: flip one training byte. Lernen 10 and 11 (the two query
// directions) only change while the other one is on.
void ToggleTrainingSwitch(Session& session, TrainingSwitch which);
void AskAttempts(Session& session);            // Lernen 16
void ToggleRandomPrinciple(Session& session);  // Lernen 17

void AdjustSampleSpeed(Session& session);  // Sprache 10
void CycleSprOutput(Session& session);     // Sprache 11
void CycleVocOutput(Session& session);     // Sprache 12
void AdjustRecordRate(Session& session);   // Sprache 13

void ChoosePalette(Session& session);        // Einst. 1
void ChooseScreenColours(Session& session);  // Einst. 2
void TogglePastel(Session& session);         // Einst. 3
void EditMacros(Session& session);           // Einst. 4
void ToggleShadows(Session& session);        // Einst. 5
void ToggleClock(Session& session);          // Einst. 6
void ToggleScreenSaver(Session& session);    // Einst. 7
void ToggleBioDesign(Session& session);      // Einst. 8
void ChooseFont(Session& session);           // Einst. 9
void ToggleKeyClick(Session& session);       // Einst. 10
void ToggleDataBuffer(Session& session);     // Einst. 11
void AskCardSize(Session& session);          // Einst. 15

// The information window: product name and version, waits for a key with
// "Mit einer [Taste] bestätigen" in the footer (Einst. 19, Shift-F10).
void ShowInfo(Session& session);

// The colours applied everywhere and the whole screen drawn again: desktop, card,
// footer, corner and bar; an open menu window is closed (the next menu run opens it).
void RebuildScreen(Session& session);

void PlayNovaTris(Session& session);    // Datei 11
void ShowCalendar(Session& session);    // Datei 12 (Ctrl-F6 through the key reader)
void RunScreenSaver(Session& session);  // Datei 13 (Ctrl-X through the key reader)
void EndProgram(Session& session);      // Datei 15, Alt-X, Alt-F4

}  // namespace shell
