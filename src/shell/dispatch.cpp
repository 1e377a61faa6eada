#include "shell/dispatch.h"

#include "cardbox/boxfiles.h"
#include "cardform/boxops.h"
#include "cardform/boxselect.h"
#include "cardform/cardedit.h"
#include "cardform/list.h"
#include "cardform/markedcards.h"
#include "cardform/paging.h"
#include "cardform/statsedit.h"
#include "cardform/userlayout.h"
#include "exchange/exchange.h"
#include "print/print.h"
#include "search/commands.h"
#include "shell/commands.h"
#include "shell/menutree.h"
#include "speech/speech.h"
#include "trainer/trainer.h"
#include "tui/help.h"
#include "tui/keys.h"
#include "tui/menu.h"

namespace shell {

namespace {

struct CommandEntry {
  int menu;
  int entry;
  Command run;
};

template <TrainingSwitch which>
void Switch(Session& session) {
  ToggleTrainingSwitch(session, which);
}

// Every menu entry and the procedure it runs, menu by menu.
constexpr CommandEntry kCommands[] = {
    // Datei
    {kDatei, 1, cardform::SelectBox},
    {kDatei, 2, cardform::NewBox},
    {kDatei, 3, cardform::ShowDirectory},
    {kDatei, 4, cardform::DeleteBox},
    {kDatei, 5, cardform::RenameBox},
    {kDatei, 6, cardform::LoadBox},
    {kDatei, 7, exchange::ImportTextFile},
    {kDatei, 8, exchange::ExportTextFile},
    {kDatei, 9, trainer::ResetStatistics},
    {kDatei, 11, PlayNovaTris},
    {kDatei, 12, ShowCalendar},
    {kDatei, 13, RunScreenSaver},
    {kDatei, 15, EndProgram},
    // Karte
    {kKarte, 1, cardform::EditCurrentCard},
    {kKarte, 2, cardform::NewCardCommand},
    {kKarte, 3, cardform::DeleteCardCommand},
    {kKarte, 4, cardform::RestoreCard},
    {kKarte, 5, cardform::DuplicateCard},
    {kKarte, 6, cardform::WriteCardToBox},
    {kKarte, 7, cardform::ManyNewCards},
    {kKarte, 9, cardform::ChangeWord},
    {kKarte, 10, cardform::EditTranslations},
    {kKarte, 11, cardform::EditDescriptions},
    {kKarte, 12, cardform::EditHelpTexts},
    {kKarte, 13, cardform::EditSoundblasterName},
    {kKarte, 14, cardform::EditVoicemakerName},
    {kKarte, 16, cardform::EditCardStatistics},
    // Suchen
    {kSuchen, 1, cardform::FindExactWord},
    {kSuchen, 2, search::ShowWordPartHits},
    {kSuchen, 3, search::ShowTranslationHits},
    {kSuchen, 4, search::ShowExplanationHits},
    {kSuchen, 6, cardform::NextCard},
    {kSuchen, 7, cardform::PrevCard},
    {kSuchen, 8, cardform::ShowFirstCard},
    {kSuchen, 9, cardform::ShowLastCard},
    {kSuchen, 11, cardform::ShowAllCardsList},
    // Markieren
    {kMarkieren, 1, search::MarkCurrentCard},
    {kMarkieren, 2, search::UnmarkCurrentCard},
    {kMarkieren, 4, search::MarkWordPartHits},
    {kMarkieren, 5, search::MarkTranslationHits},
    {kMarkieren, 6, search::MarkExplanationHits},
    {kMarkieren, 7, search::MarkBySampleFiles},
    {kMarkieren, 8, search::MarkByStatistics},
    {kMarkieren, 10, search::ClearAllMarksCommand},
    {kMarkieren, 11, search::MarkAllCommand},
    {kMarkieren, 12, search::InvertMarks},
    {kMarkieren, 13, cardform::ShowNextMarkedCard},
    {kMarkieren, 14, cardform::ShowPrevMarkedCard},
    {kMarkieren, 15, search::DeleteMarkedCards},
    {kMarkieren, 16, cardform::WriteMarkedToBox},
    {kMarkieren, 18, cardform::ShowMarkedCardsList},
    // Drucken
    {kDrucken, 1, print::PrintCurrentCard},
    {kDrucken, 2, print::PrintMarkedCards},
    {kDrucken, 3, print::PrintAllCards},
    {kDrucken, 5, print::PrintMarkedList},
    {kDrucken, 6, print::PrintAllList},
    {kDrucken, 8, print::ListPrintSettings},
    // Lernen
    {kLernen, 1, trainer::RunTraining},
    {kLernen, 2, trainer::ComparisonOptionsDialog},
    {kLernen, 4, Switch<kOnlyMarked>},
    {kLernen, 5, Switch<kUnmarkWhenRight>},
    {kLernen, 6, Switch<kShowDescription>},
    {kLernen, 7, Switch<kShowHelp1>},
    {kLernen, 8, Switch<kShowHelp2>},
    {kLernen, 9, Switch<kRepeatWrong>},
    {kLernen, 10, Switch<kAskWord>},
    {kLernen, 11, Switch<kAskTranslation>},
    {kLernen, 12, Switch<kSoundSignals>},
    {kLernen, 13, Switch<kHideWrongAnswers>},
    {kLernen, 14, Switch<kQuickTraining>},
    {kLernen, 15, Switch<kUseSamples>},
    {kLernen, 16, AskAttempts},
    {kLernen, 17, ToggleRandomPrinciple},
    {kLernen, 19, trainer::GradeTableEditor},
    {kLernen, 20, trainer::EditArticleList},
    // Sprache
    {kSprache, 1, speech::PlaySample},
    {kSprache, 2, speech::PlayAllSamples},
    {kSprache, 4, speech::ListAllSamples},
    {kSprache, 5, speech::RecordCardSample},
    {kSprache, 6, speech::RenameCardSamples},
    {kSprache, 7, speech::DeleteCardSamples},
    {kSprache, 9, Switch<kSpeakArticles>},
    {kSprache, 10, AdjustSampleSpeed},
    {kSprache, 11, CycleSprOutput},
    {kSprache, 12, CycleVocOutput},
    {kSprache, 13, AdjustRecordRate},
    // Einst.
    {kEinst, 1, ChoosePalette},
    {kEinst, 2, ChooseScreenColours},
    {kEinst, 3, TogglePastel},
    {kEinst, 4, EditMacros},
    {kEinst, 5, ToggleShadows},
    {kEinst, 6, ToggleClock},
    {kEinst, 7, ToggleScreenSaver},
    {kEinst, 8, ToggleBioDesign},
    {kEinst, 9, ChooseFont},
    {kEinst, 10, ToggleKeyClick},
    {kEinst, 11, ToggleDataBuffer},
    {kEinst, 13, print::ChooseDriver},
    {kEinst, 14, print::EditDriver},
    {kEinst, 15, AskCardSize},
    {kEinst, 17, cardform::EditUserLayout},
    {kEinst, 18, cardform::UseStandardLayout},
    {kEinst, 19, ShowInfo},
};

// A direct key runs the command of a menu entry, or a procedure of its own.
struct DirectKey {
  unsigned char key;
  int menu;
  int entry;
  Command own;  // used when menu is 0
};

void BusyIndicatorOn(Session& session) {
  session.busy.on = true;
}

void BusyIndicatorOff(Session& session) {
  session.busy.on = false;
}

void EndFromKey(Session& session) {
  EndProgram(session);
  tui::FinishRun();
}

// F1: the help text of the highlighted entry, or of the current menu while no menu is
// pulled down (also on the bare desktop).
void HelpOnHighlighted(Session&) {
  tui::ShowHelp(tui::CurrentMenu(), tui::MenuWindowShown() ? tui::CurrentMenuEntry() : 0);
}

// F3 and F5 end the menu run as if their entry had been chosen with Enter.
void ChooseSelectBox(Session&) {
  tui::SelectMenuItem(kDatei, 1);
}

void ChooseTraining(Session&) {
  tui::SelectMenuItem(kLernen, 1);
}

namespace key = tui::key;

constexpr DirectKey kDirectKeys[] = {
    {key::kCtrlA, kSuchen, 7, nullptr},  // previous card
    {key::kPgUp, kSuchen, 7, nullptr},
    {key::kCtrlLeft, kSuchen, 7, nullptr},
    {key::kCtrlF, kSuchen, 6, nullptr},  // next card
    {key::kPgDn, kSuchen, 6, nullptr},
    {key::kCtrlRight, kSuchen, 6, nullptr},
    {key::kCtrlEnter, kKarte, 1, nullptr},  // edit the card
    {key::kF2, kKarte, 1, nullptr},
    {'!', 0, 0, BusyIndicatorOn},
    {'"', 0, 0, BusyIndicatorOff},
    {'+', kMarkieren, 1, nullptr},
    {'-', kMarkieren, 2, nullptr},
    {tui::key::AltLetter('T'), kKarte, 10, nullptr},
    {tui::key::AltLetter('I'), kKarte, 14, nullptr},
    {tui::key::AltLetter('F'), kKarte, 16, nullptr},
    {tui::key::AltLetter('H'), kKarte, 12, nullptr},
    {tui::key::AltLetter('X'), 0, 0, EndFromKey},
    {key::kAltF4, 0, 0, EndFromKey},
    {tui::key::AltLetter('V'), kKarte, 9, nullptr},
    {tui::key::AltLetter('B'), kKarte, 11, nullptr},
    {tui::key::AltLetter('N'), kKarte, 13, nullptr},
    {key::kF1, 0, 0, HelpOnHighlighted},
    {key::kF3, 0, 0, ChooseSelectBox},
    {key::kF4, kKarte, 2, nullptr},  // new card
    {key::kIns, kKarte, 2, nullptr},
    {key::kF5, 0, 0, ChooseTraining},
    {key::kF8, kKarte, 3, nullptr},  // delete the card
    {key::kDel, kKarte, 3, nullptr},
    {key::kF9, kSprache, 1, nullptr},   // play the sample
    {key::kF10, kSuchen, 11, nullptr},  // vocabulary list
    {key::kShiftF10, kEinst, 19, nullptr},
    {key::kAltF8, kSprache, 7, nullptr},
    {key::kAltF9, kSprache, 5, nullptr},
    {key::kAltF10, kMarkieren, 18, nullptr},
    {key::kCtrlPgDn, kMarkieren, 13, nullptr},
    {key::kCtrlPgUp, kMarkieren, 14, nullptr},
};

const DirectKey* FindDirectKey(unsigned char k) {
  for (const DirectKey& d : kDirectKeys) {
    if (d.key == k) return &d;
  }
  return nullptr;
}

// The menu shows setting texts; a direct key may have changed one of them.
void RefreshMenuAfterKey(const Session& session) {
  UpdateMenuTexts(session.settings);
  const bool shown = tui::MenuWindowShown();
  if (shown) tui::HideMenu();
  tui::ParseMenu(MainMenu());
  tui::DrawMenuBar(true);
  if (shown) tui::ShowMenuAgain();
}

// "+" and "-" redraw the card: an open Datei or Karte window would cover it.
bool CoversCard(unsigned char k) {
  return (k == '+' || k == '-') && tui::MenuWindowShown() &&
         (tui::CurrentMenu() == kDatei || tui::CurrentMenu() == kKarte);
}

}  // namespace

Command CommandOf(int menu, int entry) {
  for (const CommandEntry& c : kCommands) {
    if (c.menu == menu && c.entry == entry) return c.run;
  }
  return nullptr;
}

void DispatchCommand(Session& session, int menu, int entry) {
  const Command run = CommandOf(menu, entry);
  if (run == nullptr) return;
  run(session);
  // What the command changed is in the files before the next one starts: a crash
  // between two commands costs nothing.
  cardbox::Checkpoint(session.box.files);
}

MenuEntryRef DirectKeyEntry(unsigned char k) {
  const DirectKey* direct = FindDirectKey(k);
  if (direct == nullptr) return {};
  return {direct->menu, direct->entry};
}

void HandleDirectKey(Session& session, unsigned char k, int, int) {
  const DirectKey* direct = FindDirectKey(k);
  if (direct == nullptr) return;
  // The keys with procedures of their own change no setting the menu shows.
  if (direct->menu == 0) {
    direct->own(session);
    return;
  }
  const bool reopen = CoversCard(k);
  if (reopen) tui::HideMenu();
  DispatchCommand(session, direct->menu, direct->entry);
  if (reopen) tui::ShowMenuAgain();
  RefreshMenuAfterKey(session);
}

}  // namespace shell
