#include "shell/menutree.h"

#include <string_view>

#include "platform/cp437.h"
#include "session/settings.h"

namespace shell {

namespace {

struct EntryDef {
  std::string_view text;  // UTF-8; "-" is a separator
  std::string_view help;
};

struct MenuDef {
  std::string_view title;
  std::string_view titleHelp;
  std::initializer_list<EntryDef> entries;
};

constexpr EntryDef kSep = {"-", ""};

// The menu tree in UTF-8; "|" marks the hot letter where it is not the first capital.
// ↓ ↑ ← → are the code-page characters 25, 24, 27, 26.
const MenuDef kTree[kMenuCount] = {
    {"\\ Datei ",
     "Dateioperationen",
     {
         {"Auswählen...       F3", "Auswählen eines Karteikastens zur Bearbeitung"},
         {"Neue Datei anlegen...", "Anlegen eines neuen Karteikastens"},
         {"Verzeichnis...", "Anzeige des aktuellen DOS Verzeichnisses"},
         {"Löschen...", "Löschen eines Karteikastens"},
         {"Umbenennen...", "Derzeitigen Karteikasten umbenennen"},
         {"Hinzuladen...", "Hinzuladen eines anderen Karteikastens"},
         {"Importieren...", "Vokabeln aus einer Textdatei importieren"},
         {"Exportieren...", "Vokabeln in eine Textdatei exportieren"},
         {"S|tatistik löschen...", "Statistikinformationen dieser Datei löschen"},
         kSep,
         {"Pausenspiel", "Kleines Spielchen als Pausenfüller (NovaTris)"},
         {"Kalender     Strg-F6", "Internen Kalender anzeigen"},
         {"Bildschoner   Strg-X", "Manueller, dirketer Aufruf des Bildschirmschoners"},
         kSep,
         {"Ende           Alt-|X", "Wortlux beenden. Bitte das Programm nur so verlassen!"},
     }},
    {"\\ Karte ",
     "Funktionen zur Editierung und Erfassung einer Karte",
     {
         {"Editieren          F2", "Inhalt der aktuellen Karteikarte bearbeiten"},
         {"Ne|u         Einfg, F4", "Neue Karteikarte anlegen und bearbeiten"},
         {"Löschen...  Entf,  F8", "Löschen der aktuellen Karteikarte"},
         {"Wiederherstellen", "Wiederherstellen der letzten gelöschten Karte"},
         {"Duplizieren...", "Duplizieren (Kopieren) der aktuellen Karte"},
         {"In Datei |schreiben...", "Aktuelle Karte in eine Datei schreiben"},
         {"Viele |Karten erfassen", "Viele Karten nacheinander erfassen"},
         kSep,
         {"Vokabel...      Alt-|V", "Ändern der Vokabel in der aktuellen Karte"},
         {"Übersetzungen   Alt-|T", "Ändern der Übersetzung in der aktuellen Karte"},
         {"Beschreibungen  Alt-|B", "Ändern der Beschreibungen in der aktuellen Karte"},
         {"Hilfetext       Alt-|H", "Ändern der Hilfetexte in der aktuellen Karte"},
         {"Soundblaster    Alt-|N", "Ändern der Soundblaster-Datei in der aktuellen Karte"},
         {"Voicemaker      Alt-|I", "Ändern der Voicemaker-Datei in der aktuellen Karte"},
         kSep,
         {"Statistik       Alt-|F", "Ändern der Statistikinformationen in der aktuellen Karte"},
     }},
    {"\\ Suchen ",
     "Funktionen für das Suchen und Blättern",
     {
         {"Nach exakter |Vokabel...", "Suchen einer Vokabel nach exakter Schreibweise"},
         {"Nach |Inhalt in Vokabel...", "Suchen einer Vokabel (nach einem Teil der Vokabel)"},
         {"Nach |Uebersetzung suchen...", "Suchen im Bereich der Übersetzungen"},
         {"Nach |Erklärungen  suchen...", "Suchen im Bereich der Beschreibungen, Hilfetexte etc."},
         kSep,
         {"Vorwärts |blättern     Bild↓", "Nächste Karteikarte anzeigen"},
         {"|Zurück   blättern     Bild↑", "Vorherige Karteikarte anzeigen"},
         {"Erste  |Karte", "Erste Karteikarte anzeigen"},
         {"Letzte K|arte", "Letzte Karteikarte anzeigen"},
         kSep,
         {"Vokabel-|Liste...        F10", "Sortierte Liste der Vokabeln anzeigen"},
     }},
    {"\\ Markieren ",
     "Funktionen für das Markieren von Karteikarten",
     {
         {"|Markiere Karte              +", "Markieren der aktuellen Karteikarte"},
         {"Karte nicht markieren       -", "Markierung der aktuellen Karteikarte aufheben"},
         kSep,
         {"Nach In|halt in Vokabel...", "Markieren nach Inhalt in der Vokabel"},
         {"Nach |Uebersetzungen...", "Karten nach Inhalt in den Übersetzungen markieren"},
         {"Nach |Erklärungen...", "Karten nach Beschreibungen, Hilfetexten etc. markieren"},
         {"Nach |Sprachdatei...", "Karten mit Sprachdateien markieren"},
         {"Nach S|tatistik...", "Karten nach Statistikinformationen markieren"},
         kSep,
         {"|Alle Markierungen aufheben...", "Aufheben aller gesetzten Markierungen"},
         {"Alle Karten markieren...|", "Alle Karten der Datei mit einer Markierung versehen"},
         {"Markierungen |invertieren...", "Nicht markierte Karten werden markiert und umgekehrt"},
         {"Nächste   markierte Strg-Bild↓", "Nächste markierte Karteikarte anzeigen"},
         {"Vorherige markierte Strg-Bild↑", "Vorherige markierte Karteikarte anzeigen"},
         {"Lösche ma|rkierte Karten...", "Alle markierten Karteikarten aus der Datei löschen"},
         {"Markierte Karten in |Datei...",
          "Erstellen einer neuen Kartei aus allen markierten Karten"},
         kSep,
         {"Liste der markierten...Alt-F10", "Sortierte Liste der markierten Vokabeln anzeigen"},
     }},
    {"\\ D|rucken",
     "Druckfunktionen",
     {
         {"Aktuelle |Karte", "Ausdruck der aktuell angezeigten Karteikarte"},
         {"Nur |markierte Karten", "Ausdruck nur der markierten Karteikarten (Kartendruck)"},
         {"|Alle Karten", "Ausdruck aller Karteikarten (Kartendruck)"},
         kSep,
         {"Liste der markierten Vokabeln",
          "Drucken einer sortierten Liste aller markierten Vokabeln"},
         {"L|iste aller Vokabeln", "Drucken einer sortierten Liste aller Vokabeln"},
         kSep,
         {"Einstellungen für Listendruck", "Listendruckparameter einstellen"},
     }},
    {"\\ Lernen ",
     "Vokabeltrainer und Einstellungen für den Trainer",
     {
         {"Training |starten...    F5", "Abfrage der Vokabeln starten, also Vokabeln trainieren"},
         {"Ve|rgleichsoptionen...     ", "Einst. für den Vergleich Ihrer Antwort mit der Lösung"},
         kSep,
         {"Nur markierte Vokabeln   ", "Schalter: Nur Vokabeln abfragen, die markiert sind"},
         {"Mark.entf.wenn richtig   ", "Schalter: Markierung entfernen, wenn richtig beantwortet"},
         {"Beschreibung anzeigen    ", "Schalter: Beim Abfragen die Beschreibung anzeigen"},
         {"Hilfetext 1 anzeigen     ", "Schalter: Beim Abfragen den 1. Hilfetext anzeigen"},
         {"H|ilfetext 2 anzeigen     ", "Schalter: Beim Abfragen den 2. Hilfetext anzeigen"},
         {"Falsche wiederholen      ", "Schalter: Falsch beantwortete Vokabeln nochmal abfragen"},
         {"Vokabel abfragen         ", "Schalter: Vokabeln abgefragen und Übersetzung vorgeben"},
         {"Üb|ersetzung abfragen     ", "Schalter: Übersetzung abgefragen und Vokabel vorgeben"},
         {"Akustische |Untermalung   ", "Schalter: Ton-Signale für richtig oder falsch ausgeben"},
         {"Fehler nicht an|zeigen    ", "Schalter: Falsche Antworten nach Auflösung verdecken"},
         {"Schne|lltraining          ", "Schalter: Nach korrekter Antwort ohne Bestätigung weiter"},
         {"Sam|ples verwenden        ", "Schalter: Vokabel-Samples (Sprache) ausgeben"},
         {"Anzahl Lösungsversu|che  x", "Anzahl Ihrer Lösungsversuche für die Abfrage einstellen"},
         {"Zufalls|generator: ASCII  ", "Schalter: Prinzip des Zufallsgenerators"},
         kSep,
         {"N|otenmaßstab anpassen...", "Tabelle für die Notenvergabe editieren"},
         {"Ar|tikel/Inf. anpassen...", "Wörter, die beim Vergleich nicht beachtet werden sollen"},
     }},
    {"\\ S|prache",
     "Funktionen und Schalter zur Sprachausgabe der Vokabel",
     {
         {"Sample an|hören       F9", "Sprachsample der aktuellen Karte anhören"},
         {"All|e Samples anhören", "Alle Sprachsamples der gesammten Kartei anhören"},
         kSep,
         {"Alle Samples an|zeigen", "Alle Sampledateien (*.VOC und *.SPR) anzeigen"},
         {"Sample au|fnehmen Alt-F9", "Sprachsample für die aktuelle Karte aufnehmen"},
         {"Sample |umbenennen...", "Sampledatei(en) der aktuellen Karte umbenennen"},
         {"Sample |löschen   Alt-F8", "Sampledatei(en) der aktuellen Karte löschen"},
         kSep,
         {"Art/Inf. sprechen    ", "Schalter: Artikel und Infinitive mitsprechen"},
         {"SPR-|Rate (40)...", "Ausgabegeschwindigkeit für Voicemakerdateien anpassen"},
         {"SPR: nicht verwenden ", "Schalter: Ausgabe der Voicemakerdateien (*.SPR)"},
         {"VOC: nicht verwenden ", "Schalter: Ausgabe der Soundblasterdateien (*.VOC)"},
         {"V|OC-Rate (11000Hz)...", "Aufnahmesamplerate f. Soundblasterdateien (*.VOC) anpassen"},
     }},
    {"\\ Einst.",
     "Einstellungen für die Programmoberfläche z.B. Farben",
     {
         {"Farb|paletten...", "Vordefinierte Farbpalette anwählen"},
         {"Farben setzen...", "Farben der Programmoberfläche selbst einstellen"},
         {"Pastellfarbe|n   ", "Schalter: Ein- bzw. Ausschalten der Pastellfarben (VGA)"},
         {"Makros bele|gen..", "Tasten ALT-1 bis Alt-0 mit Makros (Texten) belegen"},
         {"Schatten|wurf    ", "Schalter: Ein- bzw. Ausschalten des Menüschattens"},
         {"Uhr             ", "Schalter: Datum oder laufende Uhr anzeigen (rechts oben)"},
         {"Bildschone|r     ", "Schalter: automatischer Bildschirmschoner"},
         {"Bio-Design      ", "Schalter: gerundete Ecken des sogenannten \"Bio-Designs\""},
         {"Bildschirmfont..", "Auswahl des Bildschirmzeichensatzes (ab EGA/VGA)"},
         {"Tastenklick     ", "Schalter: Ein- bzw. Ausschalten des Tastenklicks"},
         {"D|atenpuffer     ", "Schalter: Ein- bzw. Ausschalten des internen Datenpuffers"},
         kSep,
         {"Drucker:LPT1", "Auswahl eines Druckertreibers; Anzeige des angewählten"},
         {"Steuerzeichen...", "Erfassung oder Änderung eines Druckertreibers"},
         {"Kartengröße 24 ", "Erfassung der Karteikartengröße (nur für den Ausdruck)"},
         kSep,
         {"B|enutzerlayout", "Benutzerlayout der Karteikarte editieren"},
         {"Standard|layout", "Karteikarte mit dem Standardlayout belegen"},
         {"Info  Shift-F10", "Informationen zum Programm etc. anzeigen (z.B. Version)"},
     }},
};

tui::MenuDefinition gMenu;
MenuHelpTable gHelp;
std::array<int, kMenuCount> gEntryCounts{};
const std::string kNoText;

// The switch entries and how each reads its setting.
struct SwitchEntry {
  int menu, entry;
  bool (*on)(const Settings&);
};

template <TrainingSwitch which>
bool TrainingOn(const Settings& s) {
  return s.Training(which);
}

const SwitchEntry kSwitches[] = {
    {kLernen, 4, TrainingOn<kOnlyMarked>},
    {kLernen, 5, TrainingOn<kUnmarkWhenRight>},
    {kLernen, 6, TrainingOn<kShowDescription>},
    {kLernen, 7, TrainingOn<kShowHelp1>},
    {kLernen, 8, TrainingOn<kShowHelp2>},
    {kLernen, 9, TrainingOn<kRepeatWrong>},
    {kLernen, 10, TrainingOn<kAskWord>},
    {kLernen, 11, TrainingOn<kAskTranslation>},
    {kLernen, 12, TrainingOn<kSoundSignals>},
    {kLernen, 13, TrainingOn<kHideWrongAnswers>},
    {kLernen, 14, TrainingOn<kQuickTraining>},
    {kLernen, 15, TrainingOn<kUseSamples>},
    {kSprache, 9, TrainingOn<kSpeakArticles>},
    {kEinst, 3, [](const Settings& s) { return s.pastel; }},
    {kEinst, 5, [](const Settings& s) { return s.shadows; }},
    {kEinst, 6, [](const Settings& s) { return s.clock; }},
    {kEinst, 7, [](const Settings& s) { return s.screenSaverAuto; }},
    {kEinst, 8, [](const Settings& s) { return s.bioDesign; }},
    {kEinst, 10, [](const Settings& s) { return s.keyClick; }},
    // The data buffer is in use while FLUSH is off.
    {kEinst, 11, [](const Settings& s) { return !s.flush; }},
};

std::string_view SprOutputText(int output) {
  switch (output) {
    case 1:
      return "SPR: PC-Speaker     √";
    case 2:
      return "SPR: VM an LPT1     √";
    case 3:
      return "SPR: VM an LPT2     √";
    default:
      return "SPR: nicht verwenden ";
  }
}

std::string_view VocOutputText(int output) {
  switch (output) {
    case 1:
      return "VOC: PC-Speaker     √";
    case 2:
      return "VOC: Soundblaster   √";
    default:
      return "VOC: nicht verwenden ";
  }
}

void SetEntry(int menu, int entry, std::string_view cp437Text) {
  gMenu.SetSlot(MenuSlot(menu, entry), cp437Text);
}

void UpdateValueTexts(const Settings& s) {
  std::string attempts = MenuEntryText(kLernen, 16);
  attempts.back() = static_cast<char>('0' + s.attempts % 10);
  SetEntry(kLernen, 16, attempts);
  SetEntry(kLernen, 17,
           s.randomPrinciple == 2 ? "Zufalls|generator: Satznr." : "Zufalls|generator: ASCII  ");
  SetEntry(kSprache, 10, "SPR-|Rate (" + std::to_string(s.sampleSpeed) + ")...");
  SetEntry(kSprache, 11, Cp(SprOutputText(s.sprOutput)));
  SetEntry(kSprache, 12, Cp(VocOutputText(s.vocOutput)));
  SetEntry(kSprache, 13, "V|OC-Rate (" + std::to_string(s.recordRate) + "Hz)...");
  SetEntry(kEinst, 13, "Drucker:" + (s.printer.empty() ? std::string("LPT1") : s.printer));
  SetEntry(kEinst, 15, Cp("Kartengröße ") + std::to_string(s.cardSize) + " ");
}

}  // namespace

tui::MenuDefinition& MainMenu() {
  return gMenu;
}

const MenuHelpTable& MenuHelp() {
  return gHelp;
}

int MenuSlot(int menu, int entry) {
  return kMenuTitleSlots[menu - 1] + entry;
}

int MenuEntryCount(int menu) {
  return menu >= 1 && menu <= kMenuCount ? gEntryCounts[menu - 1] : 0;
}

const std::string& MenuEntryText(int menu, int entry) {
  if (menu < 1 || menu > kMenuCount || entry < 0 || entry > MenuEntryCount(menu)) return kNoText;
  return gMenu.Slot(MenuSlot(menu, entry));
}

const std::string& MenuHelpLine(int menu, int entry) {
  if (menu < 1 || menu > kMenuCount || entry < 0 || entry > 20) return kNoText;
  return gHelp[menu - 1][entry];
}

bool IsSeparator(int menu, int entry) {
  return MenuEntryText(menu, entry) == "-";
}

void BuildMenu(const Settings& settings) {
  gMenu = {};
  gHelp = {};
  for (int m = 1; m <= kMenuCount; ++m) {
    const MenuDef& def = kTree[m - 1];
    gMenu.SetSlot(MenuSlot(m, 0), Cp(def.title));
    gHelp[m - 1][0] = Cp(def.titleHelp).substr(0, kMenuHelpWidth);
    int entry = 0;
    for (const EntryDef& e : def.entries) {
      ++entry;
      gMenu.SetSlot(MenuSlot(m, entry), Cp(e.text));
      gHelp[m - 1][entry] = Cp(e.help).substr(0, kMenuHelpWidth);
    }
    gEntryCounts[m - 1] = entry;
  }
  gMenu.SetSlot(kMenuEndSlot, "\\\\");
  UpdateMenuTexts(settings);
}

void UpdateMenuTexts(const Settings& settings) {
  UpdateValueTexts(settings);
  for (const SwitchEntry& sw : kSwitches) SetCheckMark(sw.menu, sw.entry, sw.on(settings));
}

void SetCheckMark(int menu, int entry, bool on) {
  std::string& slot = gMenu.Slot(MenuSlot(menu, entry));
  if (!slot.empty()) slot.back() = on ? static_cast<char>(kCheckMark) : ' ';
}

bool HasCheckMark(int menu, int entry) {
  const std::string& text = MenuEntryText(menu, entry);
  return !text.empty() && static_cast<unsigned char>(text.back()) == kCheckMark;
}

const std::string& AltHintLine() {
  static const std::string line = Cp("Alt ║Menü=DKSMRLPE│Karte=VTBHNIF│F9 Aufn.│F10 Liste│X Ende");
  return line;
}

const std::string& CtrlHintLine() {
  static const std::string line = Cp("Strg ║Bild↓↑│[S]onderz.│[A]scii│X Bildschoner│F6 Kalender");
  return line;
}

const std::string& IdleHintLine() {
  static const std::string line = Cp("F║1 Hilfe│2 Edit│3 Ausw.│4 Neu│5 Abfr.│8 Entf│9 ♫│10 Liste");
  return line;
}

}  // namespace shell
