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

// The training switches of Lernen and Sprache: flip one training byte. The two query
// directions (kSwitchAskWord, kSwitchAskTranslation) only change while the other one is on.
void ToggleTrainingSwitch(Session& session, TrainingSwitch which);
void AskAttempts(Session& session);            // kAttempts
void ToggleRandomPrinciple(Session& session);  // kRandomPrinciple

void AdjustSampleSpeed(Session& session);  // kSampleSpeed
void CycleSprOutput(Session& session);     // kSprOutput
void CycleVocOutput(Session& session);     // kVocOutput
void AdjustRecordRate(Session& session);   // kRecordRate

void ChoosePalette(Session& session);        // kPalettes
void ChooseScreenColours(Session& session);  // kScreenColours
void TogglePastel(Session& session);         // kSwitchPastel
void EditMacros(Session& session);           // kMacros
void ToggleShadows(Session& session);        // kSwitchShadows
void ToggleClock(Session& session);          // kSwitchClock
void ToggleScreenSaver(Session& session);    // kSwitchScreenSaver
void ToggleBioDesign(Session& session);      // kSwitchBioDesign
void ChooseFont(Session& session);           // kScreenFont
void ToggleKeyClick(Session& session);       // kSwitchKeyClick
void ToggleDataBuffer(Session& session);     // kSwitchDataBuffer
void AskCardSize(Session& session);          // kCardSize

// The information window: product name and version, waits for a key with
// "Mit einer [Taste] bestätigen" in the footer (kInfo, Shift-F10).
void ShowInfo(Session& session);

// The colours applied everywhere and the whole screen drawn again: desktop, card,
// footer, corner and bar; an open menu window is closed (the next menu run opens it).
void RebuildScreen(Session& session);

void PlayNovaTris(Session& session);    // kNovaTris
void ShowCalendar(Session& session);    // kCalendar (Ctrl-F6 through the key reader)
void RunScreenSaver(Session& session);  // kScreenSaverNow (Ctrl-X through the key reader)
void EndProgram(Session& session);      // kEnd, Alt-X, Alt-F4

}  // namespace shell
