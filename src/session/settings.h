// Every user setting that the profile keeps between runs, besides the colours (those
// live in tui::Colors(), beside the screen they colour).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace session {

// Positions in the 18 training switch bytes (0-based).
enum TrainingSwitch : int {
  kOnlyMarked = 0,         // Nur markierte Vokabeln
  kUnmarkWhenRight = 1,    // Mark.entf.wenn richtig
  kShowDescription = 2,    // Beschreibung anzeigen
  kShowHelp1 = 3,          // Hilfetext 1 anzeigen
  kShowHelp2 = 4,          // Hilfetext 2 anzeigen
  kMatchCase = 5,          // Groß- u. Kleinschreibung beachten
  kRepeatWrong = 6,        // Falsche wiederholen
  kAskWord = 7,            // Vokabel abfragen
  kIgnoreArticlesOff = 8,  // Infinitive und Artikel beachten, stored inverted
  kAskTranslation = 9,     // Übersetzung abfragen
  kSoundSignals = 10,      // Akustische Untermalung
  kHideWrongAnswers = 11,  // Fehler nicht anzeigen
  kQuickTraining = 12,     // Schnelltraining
  kUseSamples = 13,        // Samples verwenden
  kSpeakArticles = 14,     // Art/Inf. sprechen
  kMatchSpaces = 15,       // Wortzwischenräume beachten
  kMatchAccents = 16,      // Akzente beachten
  kMatchUmlauts = 17,      // Umlaute beachten
  kTrainingSwitchCount = 18
};

using TrainingSwitches = std::array<std::uint8_t, kTrainingSwitchCount>;

constexpr TrainingSwitches kDefaultTraining = {0, 0, 0, 0, 0, 0, 0, 1, 1,
                                               0, 1, 1, 0, 1, 0, 0, 0, 0};

struct Settings {
  std::string workFile = "WORTLUX";  // the profile's box, CP437, without extension
  std::string printer;               // printer driver name without ".PRN"
  std::string cardKey;               // word of the card current at the last end
  bool narrowFilePicker = false;     // GETFILET: one column of 19 names
  bool bioDesign = false;            // rounded window corners
  std::uint8_t backChar = 176;       // desktop fill character, never read back
  std::uint8_t cardSize = 24;        // card print lines, 20..99
  std::uint8_t listWordWidth = 28;   // LISTBLEN: word column of the list, 10..55
  bool clock = false;                // running clock instead of the date
  bool shadows = true;
  bool screenSaverAuto = true;
  bool keyClick = false;
  bool flush = false;  // true: the record store keeps no data buffer
  bool pastel = false;
  std::uint8_t fontNumber = 0;
  TrainingSwitches training = kDefaultTraining;
  std::uint16_t sampleSpeed = 40;    // SMPSPEED: busy-loop count per .SPR bit, 1..255
  std::uint16_t recordRate = 11000;  // VOCSPEED: Hz, 6000..44100
  std::uint8_t sprOutput = 0;        // 0 none, 1 PC speaker, 2 DAC LPT1, 3 DAC LPT2
  std::uint8_t vocOutput = 2;        // 0 none, 1 PC speaker, 2 sound card
  std::uint8_t attempts = 3;         // VERSUCHE: 1..9
  std::uint8_t listPrintWordLen = 30;
  std::uint8_t listPrintLineLen = 79;
  bool listPrintCondensed = false;
  std::uint8_t randomPrinciple = 1;  // ZUFALLSG: 1 "ASCII", 2 "Satznr.", 3 "Plan"
  // The learning plan; keys the DOS program does not know and passes over.
  std::uint8_t planRetention = 90;      // PLANZIEL: desired retention in percent, 70..99
  std::uint16_t planNewPerDay = 20;     // PLANNEUE: new cards a day
  std::uint16_t planReviewLimit = 200;  // PLANWIED: due cards a day, 0 for no limit

  bool Training(TrainingSwitch which) const { return training[which] != 0; }
  void SetTraining(TrainingSwitch which, bool on) { training[which] = on ? 1 : 0; }
};

}  // namespace session
