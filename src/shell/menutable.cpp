/*
 * Defines the whole menu as one constant table, in which a title opens a menu and the records
 * after it belong to that menu until the next title. A compile-time pass turns the order of the
 * records into slots, menu and entry numbers and an index by EntryId, and static assertions stop
 * the build when the table breaks a rule. The lookup functions at the end read these constants, so
 * they need no set-up call and share no mutable state. The dispatcher finds a command by id or
 * direct key, runs it and asks EffectsOf what to refresh.
 */
#include "shell/menutable.h"

#include "cardform/boxops.h"
#include "cardform/boxselect.h"
#include "cardform/cardedit.h"
#include "cardform/list.h"
#include "cardform/markedcards.h"
#include "cardform/paging.h"
#include "cardform/statsedit.h"
#include "cardform/userlayout.h"
#include "exchange/exchange.h"
#include "platform/cp437.h"
#include "print/print.h"
#include "search/commands.h"
#include "shell/commands.h"
#include "speech/speech.h"
#include "trainer/trainer.h"
#include "tui/hotletter.h"
#include "tui/keys.h"
#include "tui/menu.h"

namespace shell {

namespace {

using enum session::EntryId;
using session::TrainingSwitch;
using enum session::TrainingSwitch;
namespace key = tui::key;
// The pointer has to be constexpr because the table is: Alt('V') must yield its key code while
// compiling, as the duplicate-key check reads it there.
constexpr auto Alt = tui::key::AltLetter;

// A record's run pointer receives nothing but the session, so the switch to flip is fixed as a
// template argument. Each instance is a separate function with the signature the table needs.
template <TrainingSwitch which>
void Switch(Session& session) {
  ToggleTrainingSwitch(session, which);
}

// The state query that goes with Switch. A record must name the same switch in run and in on, or
// choosing the entry would flip one setting and show the state of another.
template <TrainingSwitch which>
bool TrainingOn(const Settings& s) {
  return s.Training(which);
}

// Shows the last decimal digit only, so the text keeps its width: 3 ends in "3", 10 would end in
// "0". Cp is needed because ö is two bytes in UTF-8 but one in the code page the slots hold; the
// digit is ASCII and can be added afterwards.
std::string AttemptsText(const Settings& s) {
  return Cp("Anzahl Lösungsversu|che  ") + static_cast<char>('0' + s.attempts % 10);
}

// Values 3 and 2 have names of their own and every other value reads as ASCII. The names are
// padded to seven characters ("Plan   ", "Satznr.", "ASCII  "), which keeps the entry equally wide
// whichever is shown.
std::string RandomPrincipleText(const Settings& s) {
  if (s.randomPrinciple == 3) return "Zufalls|generator: Plan   ";
  return s.randomPrinciple == 2 ? "Zufalls|generator: Satznr." : "Zufalls|generator: ASCII  ";
}

std::string SampleSpeedText(const Settings& s) {
  return "SPR-|Rate (" + std::to_string(s.sampleSpeed) + ")...";
}

// Outputs 1 to 3 end in a tick, and any other value reads as not used, as would a new output
// without a case of its own. All four texts are 21 characters wide, which keeps the tick in one
// column.
std::string SprOutputText(const Settings& s) {
  switch (s.sprOutput) {
    case 1:
      return Cp("SPR: PC-Speaker     √");
    case 2:
      return Cp("SPR: VM an LPT1     √");
    case 3:
      return Cp("SPR: VM an LPT2     √");
    default:
      return "SPR: nicht verwenden ";
  }
}

std::string VocOutputText(const Settings& s) {
  switch (s.vocOutput) {
    case 1:
      return Cp("VOC: PC-Speaker     √");
    case 2:
      return Cp("VOC: Soundblaster   √");
    default:
      return "VOC: nicht verwenden ";
  }
}

// A rate of 8000 gives "V|OC-Rate (8000Hz)...", 21 characters with the bar; a five-digit rate
// takes one more.
std::string RecordRateText(const Settings& s) {
  return "V|OC-Rate (" + std::to_string(s.recordRate) + "Hz)...";
}

// An empty name is shown as CUPS. Any other name is added as it is, without padding or shortening,
// so its length decides the width of the entry.
std::string PrinterText(const Settings& s) {
  return "Drucker:" + (s.printer.empty() ? std::string("CUPS") : s.printer);
}

std::string CardSizeText(const Settings& s) {
  return Cp("Kartengröße ") + std::to_string(s.cardSize) + " ";
}

// A title carries no id, keys or command, so code that meets one has to test kind before using id.
// The effects given here hold for each entry of the menu, since EffectsOf adds them in: Markieren
// passes kCardAndFooter once instead of repeating it in its records.
constexpr MenuRecord Title(std::string_view text, std::string_view help, std::string_view topic,
                           std::uint8_t effects = kNoEffect) {
  return {.kind = SlotKind::kTitle, .text = text, .help = help, .effects = effects, .topic = topic};
}

// A separator takes a slot and an entry number just as a command does: in Datei the first one is
// entry 10, which makes kNovaTris entry 11.
constexpr MenuRecord kSeparator{.kind = SlotKind::kSeparator, .text = "-"};

// The menu, slot by slot. ↓ ↑ ← → are the code-page characters 25, 24, 27, 26.
constexpr MenuRecord kTable[] = {
    Title("\\ Datei ", "Dateioperationen", "Menü Datei (und F1 auf dem Schreibtisch)"),
    {.id = kSelectBox,
     .text = "Auswählen...       F3",
     .help = "Auswählen eines Karteikastens zur Bearbeitung",
     .run = cardform::SelectBox,
     .topic = "Auswählen..."},
    {.id = kNewBox,
     .text = "Neue Datei anlegen...",
     .help = "Anlegen eines neuen Karteikastens",
     .run = cardform::NewBox,
     .topic = "Neue Datei anlegen..."},
    {.id = kShowDirectory,
     .text = "Verzeichnis...",
     .help = "Anzeige des aktuellen DOS Verzeichnisses",
     .run = cardform::ShowDirectory,
     .topic = "Verzeichnis..."},
    {.id = kDeleteBox,
     .text = "Löschen...",
     .help = "Löschen eines Karteikastens",
     .run = cardform::DeleteBox,
     .topic = "Löschen..."},
    {.id = kRenameBox,
     .text = "Umbenennen...",
     .help = "Derzeitigen Karteikasten umbenennen",
     .run = cardform::RenameBox,
     .topic = "Umbenennen..."},
    {.id = kLoadBox,
     .text = "Hinzuladen...",
     .help = "Hinzuladen eines anderen Karteikastens",
     .run = cardform::LoadBox,
     .topic = "Hinzuladen..."},
    {.id = kImportText,
     .text = "Importieren...",
     .help = "Vokabeln aus einer Textdatei importieren",
     .run = exchange::ImportTextFile,
     .topic = "Importieren..."},
    {.id = kExportText,
     .text = "Exportieren...",
     .help = "Vokabeln in eine Textdatei exportieren",
     .run = exchange::ExportTextFile,
     .topic = "Exportieren..."},
    {.id = kClearStatistics,
     .text = "S|tatistik löschen...",
     .help = "Statistikinformationen dieser Datei löschen",
     .run = trainer::ResetStatistics,
     .topic = "Statistik löschen..."},
    kSeparator,
    {.id = kNovaTris,
     .text = "Pausenspiel",
     .help = "Kleines Spielchen als Pausenfüller (NovaTris)",
     .run = PlayNovaTris,
     .topic = "Pausenspiel"},
    {.id = kCalendar,
     .text = "Kalender     Strg-F6",
     .help = "Internen Kalender anzeigen",
     .run = ShowCalendar,
     .topic = "Kalender"},
    {.id = kScreenSaverNow,
     .text = "Bildschoner   Strg-X",
     .help = "Manueller, dirketer Aufruf des Bildschirmschoners",
     .run = RunScreenSaver,
     .topic = "Bildschoner"},
    kSeparator,
    {.id = kEnd,
     .text = "Ende           Alt-|X",
     .help = "Wortlux beenden. Bitte das Programm nur so verlassen!",
     .run = EndProgram,
     .topic = "Ende"},

    Title("\\ Karte ", "Funktionen zur Editierung und Erfassung einer Karte", "Menü Karte"),
    {.id = kEditCard,
     .text = "Editieren          F2",
     .help = "Inhalt der aktuellen Karteikarte bearbeiten",
     .run = cardform::EditCurrentCard,
     .keys = {key::kF2, key::kCtrlEnter},
     .topic = "Editieren"},
    {.id = kNewCard,
     .text = "Ne|u         Einfg, F4",
     .help = "Neue Karteikarte anlegen und bearbeiten",
     .run = cardform::NewCardCommand,
     .keys = {key::kF4, key::kIns},
     .topic = "Neu"},
    {.id = kDeleteCard,
     .text = "Löschen...  Entf,  F8",
     .help = "Löschen der aktuellen Karteikarte",
     .run = cardform::DeleteCardCommand,
     .keys = {key::kF8, key::kDel},
     .topic = "Löschen..."},
    {.id = kRestoreCard,
     .text = "Wiederherstellen",
     .help = "Wiederherstellen der letzten gelöschten Karte",
     .run = cardform::RestoreCard,
     .topic = "Wiederherstellen"},
    {.id = kDuplicateCard,
     .text = "Duplizieren...",
     .help = "Duplizieren (Kopieren) der aktuellen Karte",
     .run = cardform::DuplicateCard,
     .topic = "Duplizieren..."},
    {.id = kWriteCardToBox,
     .text = "In Datei |schreiben...",
     .help = "Aktuelle Karte in eine Datei schreiben",
     .run = cardform::WriteCardToBox,
     .topic = "In Datei schreiben..."},
    {.id = kManyNewCards,
     .text = "Viele |Karten erfassen",
     .help = "Viele Karten nacheinander erfassen",
     .run = cardform::ManyNewCards,
     .topic = "Viele Karten erfassen"},
    kSeparator,
    {.id = kChangeWord,
     .text = "Vokabel...      Alt-|V",
     .help = "Ändern der Vokabel in der aktuellen Karte",
     .run = cardform::ChangeWord,
     .keys = {Alt('V')},
     .topic = "Vokabel..."},
    {.id = kEditTranslations,
     .text = "Übersetzungen   Alt-|T",
     .help = "Ändern der Übersetzung in der aktuellen Karte",
     .run = cardform::EditTranslations,
     .keys = {Alt('T')},
     .topic = "Übersetzungen"},
    {.id = kEditDescriptions,
     .text = "Beschreibungen  Alt-|B",
     .help = "Ändern der Beschreibungen in der aktuellen Karte",
     .run = cardform::EditDescriptions,
     .keys = {Alt('B')},
     .topic = "Beschreibungen"},
    {.id = kEditHelpTexts,
     .text = "Hilfetext       Alt-|H",
     .help = "Ändern der Hilfetexte in der aktuellen Karte",
     .run = cardform::EditHelpTexts,
     .keys = {Alt('H')},
     .topic = "Hilfetext"},
    {.id = kEditSoundblasterName,
     .text = "Soundblaster    Alt-|N",
     .help = "Ändern der Soundblaster-Datei in der aktuellen Karte",
     .run = cardform::EditSoundblasterName,
     .keys = {Alt('N')},
     .topic = "Soundblaster"},
    {.id = kEditVoicemakerName,
     .text = "Voicemaker      Alt-|I",
     .help = "Ändern der Voicemaker-Datei in der aktuellen Karte",
     .run = cardform::EditVoicemakerName,
     .keys = {Alt('I')},
     .topic = "Voicemaker"},
    kSeparator,
    {.id = kEditCardStatistics,
     .text = "Statistik       Alt-|F",
     .help = "Ändern der Statistikinformationen in der aktuellen Karte",
     .run = cardform::EditCardStatistics,
     .keys = {Alt('F')},
     .topic = "Statistik"},

    Title("\\ Suchen ", "Funktionen für das Suchen und Blättern", "Menü Suchen"),
    {.id = kFindExactWord,
     .text = "Nach exakter |Vokabel...",
     .help = "Suchen einer Vokabel nach exakter Schreibweise",
     .run = cardform::FindExactWord,
     .topic = "Nach exakter Vokabel..."},
    {.id = kSearchWordPart,
     .text = "Nach |Inhalt in Vokabel...",
     .help = "Suchen einer Vokabel (nach einem Teil der Vokabel)",
     .run = search::ShowWordPartHits,
     .topic = "Nach Inhalt in Vokabel..."},
    {.id = kSearchTranslations,
     .text = "Nach |Uebersetzung suchen...",
     .help = "Suchen im Bereich der Übersetzungen",
     .run = search::ShowTranslationHits,
     .topic = "Nach Uebersetzung suchen..."},
    {.id = kSearchExplanations,
     .text = "Nach |Erklärungen  suchen...",
     .help = "Suchen im Bereich der Beschreibungen, Hilfetexte etc.",
     .run = search::ShowExplanationHits,
     .topic = "Nach Erklärungen suchen..."},
    kSeparator,
    {.id = kNextCard,
     .text = "Vorwärts |blättern     Bild↓",
     .help = "Nächste Karteikarte anzeigen",
     .run = cardform::NextCard,
     .keys = {key::kPgDn, key::kCtrlF, key::kCtrlRight},
     .topic = "Vorwärts blättern"},
    {.id = kPrevCard,
     .text = "|Zurück   blättern     Bild↑",
     .help = "Vorherige Karteikarte anzeigen",
     .run = cardform::PrevCard,
     .keys = {key::kPgUp, key::kCtrlA, key::kCtrlLeft},
     .topic = "Zurück blättern"},
    {.id = kFirstCard,
     .text = "Erste  |Karte",
     .help = "Erste Karteikarte anzeigen",
     .run = cardform::ShowFirstCard,
     .topic = "Erste Karte"},
    {.id = kLastCard,
     .text = "Letzte K|arte",
     .help = "Letzte Karteikarte anzeigen",
     .run = cardform::ShowLastCard,
     .topic = "Letzte Karte"},
    kSeparator,
    {.id = kWordList,
     .text = "Vokabel-|Liste...        F10",
     .help = "Sortierte Liste der Vokabeln anzeigen",
     .run = cardform::ShowAllCardsList,
     .keys = {key::kF10},
     .topic = "Vokabel-Liste"},

    // Every marking command may change the card's mark sign and the footer's counts.
    Title("\\ Markieren ", "Funktionen für das Markieren von Karteikarten", "Menü Markieren",
          kCardAndFooter),
    {.id = kMarkCard,
     .text = "|Markiere Karte              +",
     .help = "Markieren der aktuellen Karteikarte",
     .run = search::MarkCurrentCard,
     .keys = {'+'},
     .effects = kMarkSign,
     .topic = "Markiere Karte"},
    {.id = kUnmarkCard,
     .text = "Karte nicht markieren       -",
     .help = "Markierung der aktuellen Karteikarte aufheben",
     .run = search::UnmarkCurrentCard,
     .keys = {'-'},
     .effects = kMarkSign,
     .topic = "Karte nicht markieren"},
    kSeparator,
    {.id = kMarkByWordPart,
     .text = "Nach In|halt in Vokabel...",
     .help = "Markieren nach Inhalt in der Vokabel",
     .run = search::MarkWordPartHits,
     .topic = "Nach Inhalt in Vokabel..."},
    {.id = kMarkByTranslations,
     .text = "Nach |Uebersetzungen...",
     .help = "Karten nach Inhalt in den Übersetzungen markieren",
     .run = search::MarkTranslationHits,
     .topic = "Nach Uebersetzungen..."},
    {.id = kMarkByExplanations,
     .text = "Nach |Erklärungen...",
     .help = "Karten nach Beschreibungen, Hilfetexten etc. markieren",
     .run = search::MarkExplanationHits,
     .topic = "Nach Erklärungen..."},
    {.id = kMarkBySampleFiles,
     .text = "Nach |Sprachdatei...",
     .help = "Karten mit Sprachdateien markieren",
     .run = search::MarkBySampleFiles,
     .topic = "Nach Sprachdatei..."},
    {.id = kMarkByStatistics,
     .text = "Nach S|tatistik...",
     .help = "Karten nach Statistikinformationen markieren",
     .run = search::MarkByStatistics,
     .topic = "Nach Statistik..."},
    kSeparator,
    {.id = kClearAllMarks,
     .text = "|Alle Markierungen aufheben...",
     .help = "Aufheben aller gesetzten Markierungen",
     .run = search::ClearAllMarksCommand,
     .topic = "Alle Markierungen aufheben..."},
    {.id = kMarkAll,
     .text = "Alle Karten markieren...|",
     .help = "Alle Karten der Datei mit einer Markierung versehen",
     .run = search::MarkAllCommand,
     .topic = "Alle Karten markieren..."},
    {.id = kInvertMarks,
     .text = "Markierungen |invertieren...",
     .help = "Nicht markierte Karten werden markiert und umgekehrt",
     .run = search::InvertMarks,
     .topic = "Markierungen invertieren..."},
    {.id = kNextMarkedCard,
     .text = "Nächste   markierte Strg-Bild↓",
     .help = "Nächste markierte Karteikarte anzeigen",
     .run = cardform::ShowNextMarkedCard,
     .keys = {key::kCtrlPgDn},
     .topic = "Nächste markierte"},
    {.id = kPrevMarkedCard,
     .text = "Vorherige markierte Strg-Bild↑",
     .help = "Vorherige markierte Karteikarte anzeigen",
     .run = cardform::ShowPrevMarkedCard,
     .keys = {key::kCtrlPgUp},
     .topic = "Vorherige markierte"},
    {.id = kDeleteMarkedCards,
     .text = "Lösche ma|rkierte Karten...",
     .help = "Alle markierten Karteikarten aus der Datei löschen",
     .run = search::DeleteMarkedCards,
     .topic = "Lösche markierte Karten..."},
    {.id = kWriteMarkedToBox,
     .text = "Markierte Karten in |Datei...",
     .help = "Erstellen einer neuen Kartei aus allen markierten Karten",
     .run = cardform::WriteMarkedToBox,
     .topic = "Markierte Karten in Datei..."},
    kSeparator,
    {.id = kMarkedWordList,
     .text = "Liste der markierten...Alt-F10",
     .help = "Sortierte Liste der markierten Vokabeln anzeigen",
     .run = cardform::ShowMarkedCardsList,
     .keys = {key::kAltF10},
     .topic = "Liste der markierten"},

    Title("\\ D|rucken", "Druckfunktionen", "Menü Drucken"),
    {.id = kPrintCurrentCard,
     .text = "Aktuelle |Karte",
     .help = "Ausdruck der aktuell angezeigten Karteikarte",
     .run = print::PrintCurrentCard,
     .topic = "Aktuelle Karte"},
    {.id = kPrintMarkedCards,
     .text = "Nur |markierte Karten",
     .help = "Ausdruck nur der markierten Karteikarten (Kartendruck)",
     .run = print::PrintMarkedCards,
     .topic = "Nur markierte Karten"},
    {.id = kPrintAllCards,
     .text = "|Alle Karten",
     .help = "Ausdruck aller Karteikarten (Kartendruck)",
     .run = print::PrintAllCards,
     .topic = "Alle Karten"},
    kSeparator,
    {.id = kPrintMarkedList,
     .text = "Liste der markierten Vokabeln",
     .help = "Drucken einer sortierten Liste aller markierten Vokabeln",
     .run = print::PrintMarkedList,
     .topic = "Liste der markierten Vokabeln"},
    {.id = kPrintAllList,
     .text = "L|iste aller Vokabeln",
     .help = "Drucken einer sortierten Liste aller Vokabeln",
     .run = print::PrintAllList,
     .topic = "Liste aller Vokabeln"},
    kSeparator,
    {.id = kListPrintSettings,
     .text = "Einstellungen für Listendruck",
     .help = "Listendruckparameter einstellen",
     .run = print::ListPrintSettings,
     .topic = "Einstellungen für Listendruck"},

    Title("\\ Lernen ", "Vokabeltrainer und Einstellungen für den Trainer", "Menü Lernen"),
    {.id = kStartTraining,
     .text = "Training |starten...    F5",
     .help = "Abfrage der Vokabeln starten, also Vokabeln trainieren",
     .run = trainer::RunTraining,
     .topic = "Training starten..."},
    {.id = kComparisonOptions,
     .text = "Ve|rgleichsoptionen...     ",
     .help = "Einst. für den Vergleich Ihrer Antwort mit der Lösung",
     .run = trainer::ComparisonOptionsDialog,
     .topic = "Vergleichsoptionen..."},
    kSeparator,
    {.id = kSwitchOnlyMarked,
     .text = "Nur markierte Vokabeln   ",
     .help = "Schalter: Nur Vokabeln abfragen, die markiert sind",
     .run = Switch<kOnlyMarked>,
     .on = TrainingOn<kOnlyMarked>,
     .topic = "Nur markierte Vokabeln"},
    {.id = kSwitchUnmarkWhenRight,
     .text = "Mark.entf.wenn richtig   ",
     .help = "Schalter: Markierung entfernen, wenn richtig beantwortet",
     .run = Switch<kUnmarkWhenRight>,
     .on = TrainingOn<kUnmarkWhenRight>,
     .topic = "Mark.entf.wenn richtig"},
    {.id = kSwitchShowDescription,
     .text = "Beschreibung anzeigen    ",
     .help = "Schalter: Beim Abfragen die Beschreibung anzeigen",
     .run = Switch<kShowDescription>,
     .on = TrainingOn<kShowDescription>,
     .topic = "Beschreibung anzeigen"},
    {.id = kSwitchShowHelp1,
     .text = "Hilfetext 1 anzeigen     ",
     .help = "Schalter: Beim Abfragen den 1. Hilfetext anzeigen",
     .run = Switch<kShowHelp1>,
     .on = TrainingOn<kShowHelp1>,
     .topic = "Hilfetext 1 anzeigen"},
    {.id = kSwitchShowHelp2,
     .text = "H|ilfetext 2 anzeigen     ",
     .help = "Schalter: Beim Abfragen den 2. Hilfetext anzeigen",
     .run = Switch<kShowHelp2>,
     .on = TrainingOn<kShowHelp2>,
     .topic = "Hilfetext 2 anzeigen"},
    {.id = kSwitchRepeatWrong,
     .text = "Falsche wiederholen      ",
     .help = "Schalter: Falsch beantwortete Vokabeln nochmal abfragen",
     .run = Switch<kRepeatWrong>,
     .on = TrainingOn<kRepeatWrong>,
     .topic = "Falsche wiederholen"},
    {.id = kSwitchAskWord,
     .text = "Vokabel abfragen         ",
     .help = "Schalter: Vokabeln abgefragen und Übersetzung vorgeben",
     .run = Switch<kAskWord>,
     .on = TrainingOn<kAskWord>,
     .topic = "Vokabel abfragen"},
    {.id = kSwitchAskTranslation,
     .text = "Üb|ersetzung abfragen     ",
     .help = "Schalter: Übersetzung abgefragen und Vokabel vorgeben",
     .run = Switch<kAskTranslation>,
     .on = TrainingOn<kAskTranslation>,
     .topic = "Übersetzung abfragen"},
    {.id = kSwitchSoundSignals,
     .text = "Akustische |Untermalung   ",
     .help = "Schalter: Ton-Signale für richtig oder falsch ausgeben",
     .run = Switch<kSoundSignals>,
     .on = TrainingOn<kSoundSignals>,
     .topic = "Akustische Untermalung"},
    {.id = kSwitchHideWrongAnswers,
     .text = "Fehler nicht an|zeigen    ",
     .help = "Schalter: Falsche Antworten nach Auflösung verdecken",
     .run = Switch<kHideWrongAnswers>,
     .on = TrainingOn<kHideWrongAnswers>,
     .topic = "Fehler nicht anzeigen"},
    {.id = kSwitchQuickTraining,
     .text = "Schne|lltraining          ",
     .help = "Schalter: Nach korrekter Antwort ohne Bestätigung weiter",
     .run = Switch<kQuickTraining>,
     .on = TrainingOn<kQuickTraining>,
     .topic = "Schnelltraining"},
    {.id = kSwitchUseSamples,
     .text = "Sam|ples verwenden        ",
     .help = "Schalter: Vokabel-Samples (Sprache) ausgeben",
     .run = Switch<kUseSamples>,
     .on = TrainingOn<kUseSamples>,
     .topic = "Samples verwenden"},
    {.id = kAttempts,
     .help = "Anzahl Ihrer Lösungsversuche für die Abfrage einstellen",
     .run = AskAttempts,
     .value = AttemptsText,
     .topic = "Anzahl Lösungsversuche"},
    {.id = kRandomPrinciple,
     .help = "Schalter: Prinzip des Zufallsgenerators",
     .run = ToggleRandomPrinciple,
     .value = RandomPrincipleText,
     .topic = "Zufallsgenerator"},
    kSeparator,
    {.id = kGradeTable,
     .text = "N|otenmaßstab anpassen...",
     .help = "Tabelle für die Notenvergabe editieren",
     .run = trainer::GradeTableEditor,
     .topic = "Notenmaßstab anpassen..."},
    {.id = kArticleList,
     .text = "Ar|tikel/Inf. anpassen...",
     .help = "Wörter, die beim Vergleich nicht beachtet werden sollen",
     .run = trainer::EditArticleList,
     .topic = "Artikel/Inf. anpassen..."},

    Title("\\ S|prache", "Funktionen und Schalter zur Sprachausgabe der Vokabel", "Menü Sprache"),
    {.id = kPlaySample,
     .text = "Sample an|hören       F9",
     .help = "Sprachsample der aktuellen Karte anhören",
     .run = speech::PlaySample,
     .runOnCard = speech::PlaySample,
     .keys = {key::kF9},
     .topic = "Sample anhören"},
    {.id = kPlayAllSamples,
     .text = "All|e Samples anhören",
     .help = "Alle Sprachsamples der gesammten Kartei anhören",
     .run = speech::PlayAllSamples,
     .topic = "Alle Samples anhören"},
    kSeparator,
    {.id = kListAllSamples,
     .text = "Alle Samples an|zeigen",
     .help = "Alle Sampledateien (*.VOC und *.SPR) anzeigen",
     .run = speech::ListAllSamples,
     .topic = "Alle Samples anzeigen"},
    {.id = kRecordSample,
     .text = "Sample au|fnehmen Alt-F9",
     .help = "Sprachsample für die aktuelle Karte aufnehmen",
     .run = speech::RecordCardSample,
     .runOnCard = speech::RecordCardSample,
     .keys = {key::kAltF9},
     .topic = "Sample aufnehmen"},
    {.id = kRenameSamples,
     .text = "Sample |umbenennen...",
     .help = "Sampledatei(en) der aktuellen Karte umbenennen",
     .run = speech::RenameCardSamples,
     .topic = "Sample umbenennen..."},
    {.id = kDeleteSamples,
     .text = "Sample |löschen   Alt-F8",
     .help = "Sampledatei(en) der aktuellen Karte löschen",
     .run = speech::DeleteCardSamples,
     .runOnCard = speech::DeleteCardSamples,
     .keys = {key::kAltF8},
     .topic = "Sample löschen"},
    kSeparator,
    {.id = kSwitchSpeakArticles,
     .text = "Art/Inf. sprechen    ",
     .help = "Schalter: Artikel und Infinitive mitsprechen",
     .run = Switch<kSpeakArticles>,
     .on = TrainingOn<kSpeakArticles>,
     .topic = "Art/Inf. sprechen"},
    {.id = kSampleSpeed,
     .help = "Ausgabegeschwindigkeit für Voicemakerdateien anpassen",
     .run = AdjustSampleSpeed,
     .value = SampleSpeedText,
     .topic = "SPR-Rate"},
    {.id = kSprOutput,
     .help = "Schalter: Ausgabe der Voicemakerdateien (*.SPR)",
     .run = CycleSprOutput,
     .value = SprOutputText,
     .topic = "SPR-Ausgabe"},
    {.id = kVocOutput,
     .help = "Schalter: Ausgabe der Soundblasterdateien (*.VOC)",
     .run = CycleVocOutput,
     .value = VocOutputText,
     .topic = "VOC-Ausgabe"},
    {.id = kRecordRate,
     .help = "Aufnahmesamplerate f. Soundblasterdateien (*.VOC) anpassen",
     .run = AdjustRecordRate,
     .value = RecordRateText,
     .topic = "VOC-Rate"},

    Title("\\ Einst.", "Einstellungen für die Programmoberfläche z.B. Farben", "Menü Einst."),
    {.id = kPalettes,
     .text = "Farb|paletten...",
     .help = "Vordefinierte Farbpalette anwählen",
     .run = ChoosePalette,
     .topic = "Farbpaletten..."},
    {.id = kScreenColours,
     .text = "Farben setzen...",
     .help = "Farben der Programmoberfläche selbst einstellen",
     .run = ChooseScreenColours,
     .topic = "Farben setzen..."},
    {.id = kSwitchPastel,
     .text = "Pastellfarbe|n   ",
     .help = "Schalter: Ein- bzw. Ausschalten der Pastellfarben (VGA)",
     .run = TogglePastel,
     .on = [](const Settings& s) { return s.pastel; },
     .topic = "Pastellfarben"},
    {.id = kMacros,
     .text = "Makros bele|gen..",
     .help = "Tasten ALT-1 bis Alt-0 mit Makros (Texten) belegen",
     .run = EditMacros,
     .topic = "Makros belegen.."},
    {.id = kSwitchShadows,
     .text = "Schatten|wurf    ",
     .help = "Schalter: Ein- bzw. Ausschalten des Menüschattens",
     .run = ToggleShadows,
     .on = [](const Settings& s) { return s.shadows; },
     .topic = "Schattenwurf"},
    {.id = kSwitchClock,
     .text = "Uhr             ",
     .help = "Schalter: Datum oder laufende Uhr anzeigen (rechts oben)",
     .run = ToggleClock,
     .on = [](const Settings& s) { return s.clock; },
     .topic = "Uhr"},
    {.id = kSwitchScreenSaver,
     .text = "Bildschone|r     ",
     .help = "Schalter: automatischer Bildschirmschoner",
     .run = ToggleScreenSaver,
     .on = [](const Settings& s) { return s.screenSaverAuto; },
     .topic = "Bildschoner"},
    {.id = kSwitchBioDesign,
     .text = "Bio-Design      ",
     .help = "Schalter: gerundete Ecken des sogenannten \"Bio-Designs\"",
     .run = ToggleBioDesign,
     .on = [](const Settings& s) { return s.bioDesign; },
     .topic = "Bio-Design"},
    {.id = kScreenFont,
     .text = "Bildschirmfont..",
     .help = "Auswahl des Bildschirmzeichensatzes (ab EGA/VGA)",
     .run = ChooseFont,
     .topic = "Bildschirmfont.."},
    {.id = kSwitchKeyClick,
     .text = "Tastenklick     ",
     .help = "Schalter: Ein- bzw. Ausschalten des Tastenklicks",
     .run = ToggleKeyClick,
     .on = [](const Settings& s) { return s.keyClick; },
     .topic = "Tastenklick"},
    // The data buffer is in use while FLUSH is off.
    {.id = kSwitchDataBuffer,
     .text = "D|atenpuffer     ",
     .help = "Schalter: Ein- bzw. Ausschalten des internen Datenpuffers",
     .run = ToggleDataBuffer,
     .on = [](const Settings& s) { return !s.flush; },
     .topic = "Datenpuffer"},
    kSeparator,
    {.id = kPrinterDriver,
     .help = "Auswahl eines Druckertreibers; Anzeige des angewählten",
     .run = print::ChooseDriver,
     .value = PrinterText,
     .topic = "Drucker"},
    {.id = kEditPrinterDriver,
     .text = "Steuerzeichen...",
     .help = "Erfassung oder Änderung eines Druckertreibers",
     .run = print::EditDriver,
     .effects = kMenuTexts,  // the edited driver becomes the printer
     .topic = "Steuerzeichen..."},
    {.id = kCardSize,
     .help = "Erfassung der Karteikartengröße (nur für den Ausdruck)",
     .run = AskCardSize,
     .value = CardSizeText,
     .topic = "Kartengröße"},
    kSeparator,
    {.id = kUserLayout,
     .text = "B|enutzerlayout",
     .help = "Benutzerlayout der Karteikarte editieren",
     .run = cardform::EditUserLayout,
     .topic = "Benutzerlayout"},
    {.id = kStandardLayout,
     .text = "Standard|layout",
     .help = "Karteikarte mit dem Standardlayout belegen",
     .run = cardform::UseStandardLayout,
     .topic = "Standardlayout"},
    {.id = kInfo,
     .text = "Info  Shift-F10",
     .help = "Informationen zum Programm etc. anzeigen (z.B. Version)",
     .run = ShowInfo,
     .keys = {key::kShiftF10},
     .topic = "Info"},
};

// ---- What follows from the table ----

constexpr int kEntries = session::kEntryCount;

// Holds what depends on the order of kTable. Menus, entries and slots count from 1 while the
// arrays and kTable count from 0, so a menu number or slot has one subtracted before it serves as
// an index; mixing the two shifts a lookup to the neighbouring record.
struct Layout {
  int menus = 0;
  // By menu number less one: the slot of the title, which is its index in kTable plus one. Datei
  // has slot 1 and, after its 15 entries, Karte has slot 17.
  std::array<int, tui::kMaxMenus> titleSlot{};
  // Separators are counted and the title is not, so this is also the highest entry number of the
  // menu.
  std::array<int, tui::kMaxMenus> entryCount{};
  std::array<MenuPlace, kEntries> place{};
  // By EntryId: the plain index in kTable, with no slot offset. An id without a record would keep
  // 0 here, the index of the Datei title; EveryEntryOnce rules that out.
  std::array<int, kEntries> recordIndex{};
  // The first slot after the last record: 128 records give 129.
  int endSlot = 0;
};

// Walks the table once, with the latest title as the current menu. It runs during compilation,
// where an index outside an array is an error: a table that does not start with a title would
// reach for entryCount[-1], and a ninth menu would write past titleSlot, so neither builds.
constexpr Layout Derive() {
  Layout l;
  int index = 0;
  for (const MenuRecord& r : kTable) {
    if (r.kind == SlotKind::kTitle) {
      // The old count is the index of the new menu and the new count its number: for Karte, menus
      // is 1 before and 2 after, and titleSlot[1] becomes 16 + 1.
      l.titleSlot[l.menus++] = index + 1;
    } else {
      // Counted before the test for an entry, so that a separator uses up a number. The entry
      // number then equals the distance from the title, which RecordAt relies on.
      const int entry = ++l.entryCount[l.menus - 1];
      if (r.kind == SlotKind::kEntry) {
        l.place[static_cast<int>(r.id)] = {l.menus, entry};
        l.recordIndex[static_cast<int>(r.id)] = index;
      }
    }
    ++index;
  }
  l.endSlot = index + 1;
  return l;
}

constexpr Layout kLayout = Derive();

// Lets RecordOf and PlaceOf index without a check. An entry listed twice would leave only its
// second place in kLayout, and one left out would resolve to the Datei title.
constexpr bool EveryEntryOnce() {
  std::array<int, kEntries> seen{};
  for (const MenuRecord& r : kTable) {
    if (r.kind != SlotKind::kEntry) continue;
    // The range is tested first, as seen may not be indexed with an id past its end. The count is
    // raised in the same test, so the second record of an id ends the check at once.
    if (static_cast<int>(r.id) >= kEntries || ++seen[static_cast<int>(r.id)] > 1) return false;
  }
  for (int n : seen) {
    if (n != 1) return false;
  }
  return true;
}

// The end slot must itself be within the engine's slots, not just the last record: with 150 slots
// the table may hold 149 records, and it uses 128.
constexpr bool FitsTheMenuEngine() {
  if (kTable[0].kind != SlotKind::kTitle || kLayout.endSlot > tui::kMenuSlots) return false;
  // Lernen has 18 commands and two separators and thereby exactly the 20 allowed, so another line
  // there needs one taken out or a larger kMaxMenuEntries.
  for (int m = 0; m < kLayout.menus; ++m) {
    if (kLayout.entryCount[m] > tui::kMaxMenuEntries) return false;
  }
  return kLayout.menus <= tui::kMaxMenus;
}

// A key listed twice would run only the first record that has it, as DirectKeyEntry stops there.
// The second rule concerns texts that follow a setting: HandleDirectKey may run a command while a
// menu window is open and hides that window only for kMarkSign. The keys in the dispatcher's
// kOwnKeys are not seen by this check; they are looked up first, so a key in both places never
// reaches its entry.
constexpr bool DirectKeysOnceAndNoMenuText() {
  std::array<int, 256> seen{};
  std::uint8_t menuEffects = kNoEffect;
  for (const MenuRecord& r : kTable) {
    if (r.kind == SlotKind::kTitle) menuEffects = r.effects;
    for (unsigned char k : r.keys) {
      // Zero marks an unused place in the key list; if it were counted, the second unused place
      // would already look like a duplicate.
      if (k == 0) continue;
      // The same rule by which EffectsOf reports kMenuTexts, spelled out because that function is
      // not constexpr. A new source of changing menu texts has to be added to both.
      const bool changesMenuText = ((r.effects | menuEffects) & kMenuTexts) || r.on || r.value;
      if (++seen[k] > 1 || changesMenuText) return false;
    }
  }
  return true;
}

// Characters, not bytes: the texts are UTF-8 and the slots hold code page 437.
constexpr int CharacterCount(std::string_view utf8) {
  int n = 0;
  // In UTF-8 each byte after the first of a character has the top bits 10 and is skipped. For ö,
  // the bytes C3 B6, the mask leaves C0, which counts, and 80, which does not. An arrow of three
  // bytes also counts once.
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Measures only the fixed texts. An entry with a value function leaves text empty and passes with
// 0, so whoever changes such a function has to keep its result within the slot. Some records use
// the full width: "Nächste   markierte Strg-Bild↓" has 30 characters, though 33 bytes.
constexpr bool TextsFitTheirSlots() {
  for (const MenuRecord& r : kTable) {
    if (CharacterCount(r.text) > tui::kMenuSlotWidth) return false;
  }
  return true;
}

static_assert(EveryEntryOnce(), "every EntryId has exactly one record");
static_assert(TextsFitTheirSlots(), "a menu text fits its slot (30 characters, \"|\" counted)");
// All eight menus are taken, so a further one needs a larger kMaxMenus first.
static_assert(FitsTheMenuEngine(), "8 menus of 20 entries in 150 slots, a title first");
static_assert(DirectKeysOnceAndNoMenuText(),
              "a direct key runs one entry, and that entry changes no menu text");

// The menu's name as its title shows it: "\ D|rucken" is "Drucken".
std::string MenuName(int menu) {
  std::string name = tui::ShownText(kTable[kLayout.titleSlot[menu - 1] - 1].text.substr(1));
  const std::size_t first = name.find_first_not_of(' ');
  const std::size_t last = name.find_last_not_of(' ');
  // A name of blanks alone gives an empty string, since substr with npos as its start would throw.
  // In " Datei " the letters run from 1 to 5, so the length is 5 - 1 + 1 = 5.
  return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
}

}  // namespace

std::span<const MenuRecord> MenuTable() {
  return kTable;
}

// The index is not checked, so id must be a real enumerator and not some number cast to one. The
// reference points into static data and stays valid throughout the run.
const MenuRecord& RecordOf(EntryId id) {
  return kTable[kLayout.recordIndex[static_cast<int>(id)]];
}

// Callers should ask by id rather than write numbers down: a record inserted above kStartTraining
// would move it from {6, 1}, and F5 would still find it through this call.
MenuPlace PlaceOf(EntryId id) {
  return kLayout.place[static_cast<int>(id)];
}

// Entry 0 is the title and the numbers after it run on through the separators, so the caller has
// to look at kind. Null means a place outside the table. KeyLineFor uses that to let a dialog's
// numbered topic through: {9, 1} is null with eight menus, so that line keeps its number.
const MenuRecord* RecordAt(int menu, int entry) {
  if (menu < 1 || menu > kLayout.menus || entry < 0 || entry > MenuEntryCount(menu)) {
    return nullptr;
  }
  // Title slot plus entry is the record's slot, and one less is its index: for {2, 2} that is 17 +
  // 2 - 1 = 18, the record of kNewCard.
  return &kTable[MenuTitleSlot(menu) + entry - 1];
}

// Titles and separators are built without an id, and whatever their id field holds must not pass
// for a command. {1, 10} gives none, {1, 11} gives kNovaTris.
std::optional<EntryId> EntryAt(int menu, int entry) {
  const MenuRecord* record = RecordAt(menu, entry);
  if (record == nullptr || record->kind != SlotKind::kEntry) return std::nullopt;
  return record->id;
}

int MenuCount() {
  return kLayout.menus;
}

// Unlike MenuEntryCount this does not check its argument: menu must be 1 to MenuCount(), or the
// index leaves the array.
int MenuTitleSlot(int menu) {
  return kLayout.titleSlot[menu - 1];
}

int MenuEndSlot() {
  return kLayout.endSlot;
}

// An unknown menu counts as empty: 0 or 9 gives 0.
int MenuEntryCount(int menu) {
  return menu >= 1 && menu <= kLayout.menus ? kLayout.entryCount[menu - 1] : 0;
}

// Joins three sources: the record, the title of its menu, and the presence of an on or value
// function, since an entry that shows a setting is taken to change it. kMarkCard gets kMarkSign
// from its record and kCardAndFooter from Markieren; kSwitchClock gets kMenuTexts though its
// record names no effect. kEditPrinterDriver has neither function and so has to list kMenuTexts
// itself.
std::uint8_t EffectsOf(EntryId id) {
  const MenuRecord& r = RecordOf(id);
  const MenuRecord& title = kTable[MenuTitleSlot(PlaceOf(id).menu) - 1];
  return r.effects | title.effects | (r.on || r.value ? kMenuTexts : kNoEffect);
}

// With no key listed twice, the order of the search does not matter. Returning the id without a
// look at kind works because titles and separators list no keys.
std::optional<EntryId> DirectKeyEntry(unsigned char k) {
  // Unused places in the key lists are 0, so a search for 0 would match a record that has no key
  // at all.
  if (k == 0) return std::nullopt;
  for (const MenuRecord& r : kTable) {
    for (unsigned char own : r.keys) {
      if (own == k) return r.id;
    }
  }
  return std::nullopt;
}

// Entry topics repeat between menus, and the menu's name in front keeps them apart: "Datei >
// Löschen..." and "Karte > Löschen...". Title topics are used whole. A separator or a place
// outside the table gives an empty string.
std::string HelpTopicName(int menu, int entry) {
  const MenuRecord* record = RecordAt(menu, entry);
  if (record == nullptr || record->kind == SlotKind::kSeparator) return {};
  if (record->kind == SlotKind::kTitle) return std::string(record->topic);
  return MenuName(menu) + " > " + std::string(record->topic);
}

// The context is the place itself, so it changes when records are added or moved. KeyHelpSource
// takes its keys from the same table, which keeps the help file in step once it is built again.
tui::HelpContext HelpContextOf(EntryId id) {
  const MenuPlace place = PlaceOf(id);
  return {place.menu, place.entry};
}

// The reverse of HelpTopicName, done by generating each name and comparing, so the two cannot
// drift apart. The name must match to the byte, spaces and dots included: "Datei > Auswählen..."
// gives {1, 1}.
std::optional<tui::HelpContext> HelpContextNamed(std::string_view name) {
  // Separators have the empty name; without this line an empty topic would be matched with the
  // first of them, {1, 10}.
  if (name.empty()) return std::nullopt;
  for (int m = 1; m <= kLayout.menus; ++m) {
    // Starts at 0 to take in the title: "Menü Karte" is found at {2, 0}.
    for (int e = 0; e <= MenuEntryCount(m); ++e) {
      if (HelpTopicName(m, e) == name) return tui::HelpContext{m, e};
    }
  }
  return std::nullopt;
}

}  // namespace shell
