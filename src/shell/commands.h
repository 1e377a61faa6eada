// The commands that belong to the menu tree itself: the training and speech switches
// and values, and the Einst. entries that only change a setting.
#pragma once

#include "shell/settings.h"

namespace shell {

// Lernen 4..15 and Sprache 9: flip one training byte. Lernen 10 and 11 (the two query
// directions) only change while the other one is on.
void ToggleTrainingSwitch(TrainingSwitch which);
void AskAttempts();            // Lernen 16
void ToggleRandomPrinciple();  // Lernen 17

void AdjustSampleSpeed();  // Sprache 10
void CycleSprOutput();     // Sprache 11
void CycleVocOutput();     // Sprache 12
void AdjustRecordRate();   // Sprache 13

void TogglePastel();       // Einst. 3
void ToggleShadows();      // Einst. 5
void ToggleClock();        // Einst. 6
void ToggleScreenSaver();  // Einst. 7
void ToggleBioDesign();    // Einst. 8
void ChooseFont();         // Einst. 9
void ToggleKeyClick();     // Einst. 10
void ToggleDataBuffer();   // Einst. 11
void AskCardSize();        // Einst. 15

void EndProgram();  // Datei 15, Alt-X, Alt-F4

// The value the automatic calibration of Sprache 10 yields.
int CalibratedSampleSpeed();
// The Voicemaker's parallel port base for the .SPR output (0 when it uses none).
int DacPortBase(int sprOutput);

// Redraws the desktop (rows 2..24), the card and the footer after a change of the look.
void RedrawScreen();

}  // namespace shell
