/*
 * Checks the menu tree from three sides: the built definition itself, the screen that RunMenu
 * draws from it, and the settings that DispatchCommand changes. BuildMenu fills the shared
 * definition that MainMenu returns, and MenuEntryText, HasCheckMark and MenuHelpLine ask about it
 * afterwards. Tests without a screen must therefore call BuildMenu first, while the others get a
 * session and a scripted terminal from ShellScreenTest. Keys are queued on that terminal before
 * the call that reads them, since the command or menu consumes them while it runs. Menu texts are
 * held in CP437 and the screen is read back as UTF-8, so comparisons convert one side.
 */
#include "shell/menutree.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio.h"
#include "platform/cp437.h"
#include "session/statusline.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell_test_support.h"
#include "speech/speech.h"
#include "store/recordfile.h"
#include "support/scratch_directory.h"
#include "tui/keys.h"
#include "tui/menu.h"

namespace {

using session::EntryId;

namespace key = tui::key;
using shell::HasCheckMark;
using shell::MenuEntryText;
using tui::testing::ScreenRow;
using tui::testing::ScreenRowSlice;

// Indexed by menu number minus one. D and S already open Datei and Suchen, so Drucken answers to R
// and Sprache to P, the letters behind the mark in their titles: menu 5 gives index 4, 'R'.
constexpr char kTitleHotLetters[] = "DKSMRLPE";

// Needed wherever a menu text meets screen contents: a CP437 umlaut is one byte, its UTF-8 form
// two, so an unconverted comparison would fail on words such as "Lösungsversuche".
std::string Utf8(const std::string& cp437) {
  return platform::cp437::ToUtf8(cp437);
}

// The entry as the window shows it: without the hot-letter mark.
std::string Shown(const std::string& cp437) {
  std::string text;
  // Only the mark is dropped and all padding stays, so "Ende           Alt-|X" becomes "Ende
  // Alt-X". Working on the CP437 bytes lets one char stand for one screen cell.
  for (char c : cp437) {
    if (c != '|') text += c;
  }
  return Utf8(text);
}

// Opens a menu with Alt and its letter, moves down, and leaves with Alt-X.
tui::MenuChoice OpenAndLeave(tui::testing::ScriptedTerminal& term, int menu, int downs) {
  // All keys are queued before RunMenu starts. Down steps over separators, so downs counts
  // selectable entries and not entry numbers: entry 11 of menu 1 lies behind the separator at 10
  // and needs nine steps, not ten.
  term.Key(key::AltLetter(kTitleHotLetters[menu - 1]));
  for (int i = 0; i < downs; ++i) term.Key(key::kDown);
  term.Key(key::AltLetter('X'));
  // RunMenu needs somewhere to report that Alt-X was pressed; the callers here don't need it, so
  // the flag ends with this function. They read the screen after the return, where the menu window
  // can still be seen.
  bool quit = false;
  return tui::RunMenu(shell::MainMenu(), quit);
}

// The layout that follows from the menu table, against the menu tree: the slot of every
// title and of the end mark, the entries of every menu, the separators, and every entry
// by name at its menu and number, its text in the slot of its title plus its number.
TEST(MenuTree, EntriesLieInTheirPlaces) {
  const session::Settings settings;
  shell::BuildMenu(settings);
  const tui::MenuDefinition& def = shell::MainMenu();
  const char* titles[] = {"\\ Datei ",   "\\ Karte ",  "\\ Suchen ",  "\\ Markieren ",
                          "\\ D|rucken", "\\ Lernen ", "\\ S|prache", "\\ Einst."};
  // Each title is followed by its entries, so the next title lies at the slot of this one plus its
  // entry count plus one: 1 + 15 + 1 = 17, then 17 + 16 + 1 = 34, and so on up to 109 + 19 + 1 =
  // 129 for the end mark. An entry added to a menu shifts every later title, and this list with
  // it.
  const int titleSlots[] = {1, 17, 34, 46, 65, 74, 95, 109};
  // Stops the test here if the number differs, because the loops below ask for menus 1 to 8 by
  // number.
  ASSERT_EQ(shell::MenuCount(), 8);
  for (int m = 1; m <= 8; ++m) {
    EXPECT_EQ(shell::MenuTitleSlot(m), titleSlots[m - 1]) << m;
    EXPECT_EQ(def.Slot(titleSlots[m - 1]), titles[m - 1]);
  }
  EXPECT_EQ(shell::MenuEndSlot(), 129);
  EXPECT_EQ(def.Slot(129), "\\\\");
  // Separators count as entries because they take up a slot and a number. The eight counts add up
  // to 120; less the 17 separators below, that leaves the 103 named places in the long table.
  const int counts[] = {15, 16, 11, 18, 8, 20, 13, 19};
  for (int m = 1; m <= 8; ++m) EXPECT_EQ(shell::MenuEntryCount(m), counts[m - 1]);
  const std::pair<int, int> separators[] = {{1, 10}, {1, 14}, {2, 8},  {2, 15}, {3, 5}, {3, 10},
                                            {4, 3},  {4, 9},  {4, 17}, {5, 4},  {5, 7}, {6, 3},
                                            {6, 18}, {7, 3},  {7, 8},  {8, 12}, {8, 16}};
  for (const auto& [m, e] : separators) EXPECT_TRUE(shell::IsSeparator(m, e)) << m << "/" << e;
  using enum session::EntryId;
  // One row for each selectable entry. The gaps in the numbering, such as 1/10 between 1/9 and
  // 1/11, are the separators above.
  const struct {
    EntryId id;
    int menu, entry;
  } places[] = {{kSelectBox, 1, 1},
                {kNewBox, 1, 2},
                {kShowDirectory, 1, 3},
                {kDeleteBox, 1, 4},
                {kRenameBox, 1, 5},
                {kLoadBox, 1, 6},
                {kImportText, 1, 7},
                {kExportText, 1, 8},
                {kClearStatistics, 1, 9},
                {kNovaTris, 1, 11},
                {kCalendar, 1, 12},
                {kScreenSaverNow, 1, 13},
                {kEnd, 1, 15},
                {kEditCard, 2, 1},
                {kNewCard, 2, 2},
                {kDeleteCard, 2, 3},
                {kRestoreCard, 2, 4},
                {kDuplicateCard, 2, 5},
                {kWriteCardToBox, 2, 6},
                {kManyNewCards, 2, 7},
                {kChangeWord, 2, 9},
                {kEditTranslations, 2, 10},
                {kEditDescriptions, 2, 11},
                {kEditHelpTexts, 2, 12},
                {kEditSoundblasterName, 2, 13},
                {kEditVoicemakerName, 2, 14},
                {kEditCardStatistics, 2, 16},
                {kFindExactWord, 3, 1},
                {kSearchWordPart, 3, 2},
                {kSearchTranslations, 3, 3},
                {kSearchExplanations, 3, 4},
                {kNextCard, 3, 6},
                {kPrevCard, 3, 7},
                {kFirstCard, 3, 8},
                {kLastCard, 3, 9},
                {kWordList, 3, 11},
                {kMarkCard, 4, 1},
                {kUnmarkCard, 4, 2},
                {kMarkByWordPart, 4, 4},
                {kMarkByTranslations, 4, 5},
                {kMarkByExplanations, 4, 6},
                {kMarkBySampleFiles, 4, 7},
                {kMarkByStatistics, 4, 8},
                {kClearAllMarks, 4, 10},
                {kMarkAll, 4, 11},
                {kInvertMarks, 4, 12},
                {kNextMarkedCard, 4, 13},
                {kPrevMarkedCard, 4, 14},
                {kDeleteMarkedCards, 4, 15},
                {kWriteMarkedToBox, 4, 16},
                {kMarkedWordList, 4, 18},
                {kPrintCurrentCard, 5, 1},
                {kPrintMarkedCards, 5, 2},
                {kPrintAllCards, 5, 3},
                {kPrintMarkedList, 5, 5},
                {kPrintAllList, 5, 6},
                {kListPrintSettings, 5, 8},
                {kStartTraining, 6, 1},
                {kComparisonOptions, 6, 2},
                {kSwitchOnlyMarked, 6, 4},
                {kSwitchUnmarkWhenRight, 6, 5},
                {kSwitchShowDescription, 6, 6},
                {kSwitchShowHelp1, 6, 7},
                {kSwitchShowHelp2, 6, 8},
                {kSwitchRepeatWrong, 6, 9},
                {kSwitchAskWord, 6, 10},
                {kSwitchAskTranslation, 6, 11},
                {kSwitchSoundSignals, 6, 12},
                {kSwitchHideWrongAnswers, 6, 13},
                {kSwitchQuickTraining, 6, 14},
                {kSwitchUseSamples, 6, 15},
                {kAttempts, 6, 16},
                {kRandomPrinciple, 6, 17},
                {kGradeTable, 6, 19},
                {kArticleList, 6, 20},
                {kPlaySample, 7, 1},
                {kPlayAllSamples, 7, 2},
                {kListAllSamples, 7, 4},
                {kRecordSample, 7, 5},
                {kRenameSamples, 7, 6},
                {kDeleteSamples, 7, 7},
                {kSwitchSpeakArticles, 7, 9},
                {kSampleSpeed, 7, 10},
                {kSprOutput, 7, 11},
                {kVocOutput, 7, 12},
                {kRecordRate, 7, 13},
                {kPalettes, 8, 1},
                {kScreenColours, 8, 2},
                {kSwitchPastel, 8, 3},
                {kMacros, 8, 4},
                {kSwitchShadows, 8, 5},
                {kSwitchClock, 8, 6},
                {kSwitchScreenSaver, 8, 7},
                {kSwitchBioDesign, 8, 8},
                {kScreenFont, 8, 9},
                {kSwitchKeyClick, 8, 10},
                {kSwitchDataBuffer, 8, 11},
                {kPrinterDriver, 8, 13},
                {kEditPrinterDriver, 8, 14},
                {kCardSize, 8, 15},
                {kUserLayout, 8, 17},
                {kStandardLayout, 8, 18},
                {kInfo, 8, 19}};
  // Ties the table to the enumeration: a new EntryId that raises kEntryCount fails here until it
  // gets its row, so no entry goes untested by being forgotten.
  EXPECT_EQ(std::size(places), static_cast<std::size_t>(session::kEntryCount));
  for (const auto& p : places) {
    const std::string where = std::to_string(p.menu) + "/" + std::to_string(p.entry);
    // The lookup is checked in both directions, from the id to its place and from the place to its
    // id. A row moved in the menu table breaks both.
    EXPECT_EQ(shell::PlaceOf(p.id), (shell::MenuPlace{p.menu, p.entry})) << where;
    EXPECT_EQ(shell::EntryAt(p.menu, p.entry), p.id) << where;
    // For example kEnd at 1/15 lies in slot 1 + 15 = 16, right before the title in 17, and kInfo
    // at 8/19 in 109 + 19 = 128, right before the end mark.
    EXPECT_EQ(shell::MenuSlot(p.menu, p.entry), titleSlots[p.menu - 1] + p.entry) << where;
    const shell::MenuRecord& record = shell::RecordOf(p.id);
    // Entries with a value or a check mark have a slot text that depends on the settings, so it
    // can't be compared with the plain text of the record. The next two tests cover such entries
    // with the default settings.
    if (!record.value && !record.on) {
      EXPECT_EQ(def.Slot(titleSlots[p.menu - 1] + p.entry), Cp(record.text)) << where;
    }
  }
}

// The expected texts include their padding. The three names of the random principle are each
// filled to seven characters, and the SPR and VOC texts are 21 characters long with the check mark
// or a blank as the last one, so a change of value doesn't change the width of the entry.
TEST(MenuTree, TextsThatCarryValues) {
  const session::Settings settings;
  shell::BuildMenu(settings);
  EXPECT_EQ(MenuEntryText(EntryId::kEnd), "Ende           Alt-|X");
  EXPECT_EQ(MenuEntryText(EntryId::kAttempts), Cp("Anzahl Lösungsversu|che  3"));
  EXPECT_EQ(MenuEntryText(EntryId::kRandomPrinciple), "Zufalls|generator: ASCII  ");
  EXPECT_EQ(MenuEntryText(EntryId::kSampleSpeed), "SPR-|Rate (40)...");
  EXPECT_EQ(MenuEntryText(EntryId::kSprOutput), "SPR: nicht verwenden ");
  EXPECT_EQ(MenuEntryText(EntryId::kVocOutput), Cp("VOC: Soundblaster   √"));
  EXPECT_EQ(MenuEntryText(EntryId::kRecordRate), "V|OC-Rate (11000Hz)...");
  EXPECT_EQ(MenuEntryText(EntryId::kPrinterDriver), "Drucker:CUPS");
  EXPECT_EQ(MenuEntryText(EntryId::kCardSize), Cp("Kartengröße 24 "));
  EXPECT_EQ(shell::MenuHelpLine(EntryId::kSwitchBioDesign),
            "Schalter: gerundete Ecken des sogenannten \"Bio-Designs\"");
  // Entry number 0 stands for the title of the menu, which has a help line of its own.
  EXPECT_EQ(shell::MenuHelpLine(1, 0), "Dateioperationen");
  session::Settings changed;
  changed.printer = "EPSON";
  changed.randomPrinciple = 2;
  // MenuEntryText takes no settings, so a changed value reaches the menu only through such an
  // update. The two values changed here were seen above with their defaults, CUPS and ASCII.
  shell::UpdateMenuTexts(changed);
  EXPECT_EQ(MenuEntryText(EntryId::kPrinterDriver), "Drucker:EPSON");
  EXPECT_EQ(MenuEntryText(EntryId::kRandomPrinciple), "Zufalls|generator: Satznr.");
}

// Other tests start from these defaults: the word query on and the translation query off is the
// state in which OneQueryDirectionStaysOn begins, and the data buffer starts switched on in
// EinstSwitchesReachTheirModules.
TEST(MenuTree, CheckMarksFollowTheDefaults) {
  const session::Settings settings;
  shell::BuildMenu(settings);
  using enum session::EntryId;
  struct Case {
    EntryId id;
    bool on;
  } cases[] = {{kSwitchOnlyMarked, false},      {kSwitchAskWord, true},
               {kSwitchAskTranslation, false},  {kSwitchSoundSignals, true},
               {kSwitchHideWrongAnswers, true}, {kSwitchUseSamples, true},
               {kSwitchSpeakArticles, false},   {kSwitchPastel, false},
               {kSwitchShadows, true},          {kSwitchClock, false},
               {kSwitchScreenSaver, true},      {kSwitchBioDesign, false},
               {kSwitchKeyClick, false},        {kSwitchDataBuffer, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(HasCheckMark(c.id), c.on) << static_cast<int>(c.id);
  }
}

// The size is taken from the CP437 text, where a byte is a screen cell. With the blank drawn
// before it, a help line of 59 characters fills 60 cells of the footer.
TEST(MenuTree, HelpLinesFitTheFooter) {
  shell::BuildMenu(session::Settings{});
  for (int m = 1; m <= shell::MenuCount(); ++m) {
    // Starts at 0 to include the titles.
    for (int e = 0; e <= shell::MenuEntryCount(m); ++e) {
      EXPECT_LE(shell::MenuHelpLine(m, e).size(), 59u) << m << "/" << e;
      // Holds in both directions: a separator must have no help line, and a title or selectable
      // entry must not be without one.
      EXPECT_EQ(shell::MenuHelpLine(m, e).empty(), shell::IsSeparator(m, e)) << m << "/" << e;
    }
  }
}

// Every entry of every menu, highlighted in its open window, with its help line in the
// footer.
TEST(MenuScreen, EveryEntryShowsWithItsHelpLine) {
  for (int m = 1; m <= shell::MenuCount(); ++m) {
    // Counts the selectable entries before the current one. It goes up only when an entry is
    // opened, and so stays behind the entry number by one for each separator passed.
    int downs = 0;
    for (int e = 1; e <= shell::MenuEntryCount(m); ++e) {
      if (shell::IsSeparator(m, e)) continue;
      // A new screen and session for each entry, so that the steps down are counted from the first
      // entry and not from where the round before left the menu.
      shelltest::ShellScreenTest test;
      OpenAndLeave(test.Term(), m, downs++);
      // The bar is row 1 and entry 1 lies in row 3. Separators take a row as well, so the row
      // follows the entry number while the keys follow downs: entry 11 of menu 1 is in row 13
      // after nine steps.
      const std::string row = ScreenRow(2 + e);
      EXPECT_NE(row.find("►" + Shown(MenuEntryText(m, e))), std::string::npos)
          << m << "/" << e << "\n"
          << tui::testing::ScreenDump();
      const std::string& help = shell::MenuHelpLine(m, e);
      // One more than the text for the leading blank. The size must come from the CP437 string;
      // after Utf8 it would count each umlaut twice.
      const int cells = static_cast<int>(help.size()) + 1;
      EXPECT_EQ(ScreenRowSlice(25, 1, cells), " " + Utf8(help)) << m << "/" << e;
      // The cell behind the text must be blank: on the way down, longer help lines may have stood
      // in the same place, and a rest of one would show here.
      if (cells < 59) {
        EXPECT_EQ(ScreenRowSlice(25, cells + 1, 1), " ") << m << "/" << e;
      }
    }
  }
}

TEST(MenuScreen, TheBarShowsTheTitlesAndTheDate) {
  shelltest::ShellScreenTest test;
  OpenAndLeave(test.Term(), 1, 0);
  const std::string bar = ScreenRow(1);
  for (const char* title :
       {"Datei", "Karte", "Suchen", "Markieren", "Drucken", "Lernen", "Sprache", "Einst."}) {
    EXPECT_NE(bar.find(title), std::string::npos) << title;
  }
  EXPECT_EQ(ScreenRowSlice(1, 2, 6), " Datei");
  EXPECT_EQ(ScreenRowSlice(1, 72, 1), "│");
  // Draws the date into columns 73 to 80, behind the divider in column 72. The value comes from
  // the test's clock, so it is the same on every day the test runs.
  session::ShowDateOrClock();
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "24.12.24");
}

TEST(MenuScreen, SwitchesShowAndClearTheirCheckMark) {
  shelltest::ShellScreenTest test;
  // The command is called directly and the menu opened afterwards, which shows that dispatching
  // alone updates the definition. Entry 4 of menu 6 lies in row 2 + 4 = 6.
  shell::DispatchCommand(test.session, EntryId::kSwitchOnlyMarked);
  OpenAndLeave(test.Term(), 6, 0);
  EXPECT_NE(ScreenRow(6).find("Nur markierte Vokabeln  √"), std::string::npos) << ScreenRow(6);
  // The next run reopens the same menu and shows the changed definition.
  shell::DispatchCommand(test.session, EntryId::kSwitchOnlyMarked);
  // Only Alt-X is queued, as no letter is needed to open the menu again.
  test.Term().Key(key::AltLetter('X'));
  tui::RunMenu(shell::MainMenu(), test.session.quit);
  EXPECT_NE(ScreenRow(6).find("Nur markierte Vokabeln   "), std::string::npos) << ScreenRow(6);
  EXPECT_EQ(ScreenRow(6).find("√"), std::string::npos);
}

// Walks through the states in which a query may be switched off. The word query alone can't be;
// with the translation query on as well it can, and then the translation query is the one that
// must stay. The setting is checked beside the mark because the two are kept in different places.
TEST(MenuCommands, OneQueryDirectionStaysOn) {
  shelltest::ShellScreenTest test;
  shell::DispatchCommand(test.session,
                         EntryId::kSwitchAskWord);  // the translation query is off: no change
  EXPECT_TRUE(HasCheckMark(EntryId::kSwitchAskWord));
  EXPECT_TRUE(test.session.settings.Training(shell::kAskWord));
  shell::DispatchCommand(test.session, EntryId::kSwitchAskTranslation);
  EXPECT_TRUE(HasCheckMark(EntryId::kSwitchAskTranslation));
  shell::DispatchCommand(test.session, EntryId::kSwitchAskWord);
  EXPECT_FALSE(HasCheckMark(EntryId::kSwitchAskWord));
  shell::DispatchCommand(test.session,
                         EntryId::kSwitchAskTranslation);  // now the word query is off
  EXPECT_TRUE(HasCheckMark(EntryId::kSwitchAskTranslation));
  EXPECT_TRUE(test.session.settings.Training(shell::kAskTranslation));
}

TEST(MenuCommands, TrainingSwitchesFlipTheirBytes) {
  using enum session::EntryId;
  // The switches for the word and translation queries are left out, since whether they flip
  // depends on each other. Those listed flip on every call.
  struct Case {
    EntryId id;
    shell::TrainingSwitch which;
  } cases[] = {{kSwitchOnlyMarked, shell::kOnlyMarked},
               {kSwitchUnmarkWhenRight, shell::kUnmarkWhenRight},
               {kSwitchShowDescription, shell::kShowDescription},
               {kSwitchShowHelp1, shell::kShowHelp1},
               {kSwitchShowHelp2, shell::kShowHelp2},
               {kSwitchRepeatWrong, shell::kRepeatWrong},
               {kSwitchSoundSignals, shell::kSoundSignals},
               {kSwitchHideWrongAnswers, shell::kHideWrongAnswers},
               {kSwitchQuickTraining, shell::kQuickTraining},
               {kSwitchUseSamples, shell::kUseSamples},
               {kSwitchSpeakArticles, shell::kSpeakArticles}};
  for (const Case& c : cases) {
    shelltest::ShellScreenTest test;
    // The old value is read and not assumed, so the test holds for switches that start on and for
    // those that start off. The mark must then equal the new value, which is !before.
    const bool before = test.session.settings.Training(c.which);
    shell::DispatchCommand(test.session, c.id);
    EXPECT_NE(test.session.settings.Training(c.which), before) << static_cast<int>(c.id);
    EXPECT_EQ(HasCheckMark(c.id), !before) << static_cast<int>(c.id);
  }
}

TEST(MenuCommands, ZeroAttemptsBecomeOne) {
  shelltest::ShellScreenTest test;
  // The typed digit replaces the old value: 0 over the default 3 is read as 0, not 30, and then
  // raised to 1. The number ends the menu text, so back() is enough to check it.
  test.Term().Keys({'0', key::kEnter});
  shell::DispatchCommand(test.session, EntryId::kAttempts);
  EXPECT_EQ(test.session.settings.attempts, 1);
  EXPECT_EQ(MenuEntryText(EntryId::kAttempts).back(), '1');
  test.Term().Keys({'7', key::kEnter});
  shell::DispatchCommand(test.session, EntryId::kAttempts);
  EXPECT_EQ(MenuEntryText(EntryId::kAttempts).back(), '7');
  // Esc drops what was typed, so the 7 of the step before remains and not the 2.
  test.Term().Keys({'2', key::kEsc});
  shell::DispatchCommand(test.session, EntryId::kAttempts);
  EXPECT_EQ(test.session.settings.attempts, 7);
}

TEST(MenuCommands, CardSizeBelowTwentyBecomesTwenty) {
  shelltest::ShellScreenTest test;
  // Ctrl-Y comes first so that the 5 is read by itself and not together with the size already in
  // the field. 5 lies below the minimum and becomes 20; 66 further down is taken as typed.
  test.Term().Keys({key::kCtrlY, '5', key::kEnter});
  shell::DispatchCommand(test.session, EntryId::kCardSize);
  EXPECT_EQ(test.session.settings.cardSize, 20);
  EXPECT_EQ(MenuEntryText(EntryId::kCardSize), Cp("Kartengröße 20 "));
  test.Term().Keys({key::kCtrlY, '6', '6', key::kEnter});
  shell::DispatchCommand(test.session, EntryId::kCardSize);
  EXPECT_EQ(test.session.settings.cardSize, 66);
}

// The values run 2, 3 and back to the start. The last step is checked by its text alone, ASCII
// being the text of the default.
TEST(MenuCommands, RandomPrincipleCyclesThroughAsciiRecordNumberAndPlan) {
  shelltest::ShellScreenTest test;
  shell::DispatchCommand(test.session, EntryId::kRandomPrinciple);
  EXPECT_EQ(test.session.settings.randomPrinciple, 2);
  EXPECT_EQ(MenuEntryText(EntryId::kRandomPrinciple), "Zufalls|generator: Satznr.");
  shell::DispatchCommand(test.session, EntryId::kRandomPrinciple);
  EXPECT_EQ(test.session.settings.randomPrinciple, 3);
  EXPECT_EQ(MenuEntryText(EntryId::kRandomPrinciple), "Zufalls|generator: Plan   ");
  shell::DispatchCommand(test.session, EntryId::kRandomPrinciple);
  EXPECT_EQ(MenuEntryText(EntryId::kRandomPrinciple), "Zufalls|generator: ASCII  ");
}

TEST(MenuCommands, SprCycleNeverLeavesBothOutputsUnused) {
  shelltest::ShellScreenTest test;
  // With VOC unused, SPR must pass over its own "nicht verwenden". Eight steps go round the three
  // outputs that remain more than twice, so the wrap is tried as well as the single steps.
  test.session.settings.vocOutput = 0;
  test.session.settings.sprOutput = 1;
  for (int i = 0; i < 8; ++i) {
    shell::DispatchCommand(test.session, EntryId::kSprOutput);
    EXPECT_NE(MenuEntryText(EntryId::kSprOutput), "SPR: nicht verwenden ") << i;
  }
  // With VOC in use the full cycle is allowed: from unused through the three outputs and back to
  // unused in four steps. The assignments leave the menu text as it is; the next command refreshes
  // it.
  test.session.settings.sprOutput = 0;
  test.session.settings.vocOutput = 2;
  const char* expected[] = {"SPR: PC-Speaker     √", "SPR: VM an LPT1     √",
                            "SPR: VM an LPT2     √", "SPR: nicht verwenden "};
  for (const char* text : expected) {
    shell::DispatchCommand(test.session, EntryId::kSprOutput);
    EXPECT_EQ(MenuEntryText(EntryId::kSprOutput), Cp(text));
  }
}

TEST(MenuCommands, VocCycleSkipsNoOutputWhileSprIsUnused) {
  testsupport::ScratchDirectory dir{"wortlux_voc"};
  shelltest::ShellScreenTest test;  // VOC 2, SPR 0
  // The cycle stops at Soundblaster only if there is a sound device, as the next test shows, so
  // one must be set before the first command.
  const auto sound = platform::MakeWavAudioDevice("audio", test.Term().Clock());
  platform::SetAudio(sound.get());
  shell::DispatchCommand(test.session, EntryId::kVocOutput);
  EXPECT_EQ(MenuEntryText(EntryId::kVocOutput), Cp("VOC: PC-Speaker     √"));
  shell::DispatchCommand(test.session, EntryId::kVocOutput);
  EXPECT_EQ(MenuEntryText(EntryId::kVocOutput), Cp("VOC: Soundblaster   √"));
  // Now that SPR has an output, VOC may be unused: the step from Soundblaster ends at "nicht
  // verwenden", where the first step of this test went on to PC-Speaker.
  test.session.settings.sprOutput = 1;
  shell::DispatchCommand(test.session, EntryId::kVocOutput);
  EXPECT_EQ(MenuEntryText(EntryId::kVocOutput), "VOC: nicht verwenden ");
  // SetAudio was given a plain pointer, and the device is destroyed at the end of this test.
  // Without the reset a later test would reach a device that is gone.
  platform::SetAudio(nullptr);
}

TEST(MenuCommands, VocCycleWithoutASoundDeviceSaysSoAndPassesTheSoundCard) {
  shelltest::ShellScreenTest test;  // VOC 2, SPR 0, no sound device
  shelltest::CaptureWhileWaiting();
  shell::DispatchCommand(test.session, EntryId::kVocOutput);
  EXPECT_EQ(MenuEntryText(EntryId::kVocOutput), Cp("VOC: PC-Speaker     √"));
  // Queued only now because the first step shows no message. The wait gives the capture a moment
  // at which the message is on the screen, and Enter closes it; the empty script at the end proves
  // that it was asked for.
  test.Term().Wait(200).Key(key::kEnter);
  shell::DispatchCommand(test.session, EntryId::kVocOutput);
  EXPECT_NE(shelltest::Captured().find(
                "Keine Tonausgabe: PortAudio fand kein Audiogerät, oder es ist belegt."),
            std::string::npos);
  // Soundblaster can't be chosen without a device and no output is barred while SPR is unused, so
  // the cycle comes round to PC-Speaker again.
  EXPECT_EQ(MenuEntryText(EntryId::kVocOutput), Cp("VOC: PC-Speaker     √"));
  EXPECT_TRUE(test.Term().ScriptEmpty());
}

TEST(MenuCommands, SampleSpeedTypedOrCalibrated) {
  shelltest::ShellScreenTest test;
  // 'n' declines the calibration and leads to the input field, where 300 is cut to the maximum of
  // 255. Esc at the question below changes nothing, and 'j' takes the calibrated value, which
  // Enter confirms.
  test.Term().Keys({'n'}).Keys({key::kCtrlY, '3', '0', '0', key::kEnter});
  shell::DispatchCommand(test.session, EntryId::kSampleSpeed);
  EXPECT_EQ(test.session.settings.sampleSpeed, 255);
  EXPECT_EQ(MenuEntryText(EntryId::kSampleSpeed), "SPR-|Rate (255)...");
  test.Term().Keys({key::kEsc});
  shell::DispatchCommand(test.session, EntryId::kSampleSpeed);
  EXPECT_EQ(test.session.settings.sampleSpeed, 255);
  test.Term().Keys({'j', key::kEnter});
  shell::DispatchCommand(test.session, EntryId::kSampleSpeed);
  EXPECT_EQ(test.session.settings.sampleSpeed, speech::CalibratedSampleSpeed());
  EXPECT_GE(speech::CalibratedSampleSpeed(), 1);
  EXPECT_LE(speech::CalibratedSampleSpeed(), 255);
}

TEST(MenuCommands, RecordRateTypedOrStandard) {
  shelltest::ShellScreenTest test;
  shelltest::CaptureWhileWaiting();
  // Here 'j' leads to the input field and 'n' takes the standard rate of 11000, the other way
  // round from the sample speed. 50000 is cut to 44100. The wait stands before the typing so that
  // the hint beside the field is captured.
  test.Term().Keys({'j'}).Wait(200).Keys({key::kCtrlY}).Type("50000").Key(key::kEnter);
  shell::DispatchCommand(test.session, EntryId::kRecordRate);
  EXPECT_EQ(test.session.settings.recordRate, 44100);
  EXPECT_EQ(MenuEntryText(EntryId::kRecordRate), "V|OC-Rate (44100Hz)...");
  EXPECT_NE(shelltest::Captured().find("Sinnvoller Wert für Sprache  11.000 Hz"), std::string::npos)
      << shelltest::Captured();
  test.Term().Keys({key::kEsc});
  shell::DispatchCommand(test.session, EntryId::kRecordRate);
  EXPECT_EQ(test.session.settings.recordRate, 44100);
  test.Term().Keys({'n'});
  shell::DispatchCommand(test.session, EntryId::kRecordRate);
  EXPECT_EQ(test.session.settings.recordRate, 11000);
}

TEST(MenuCommands, EinstSwitchesReachTheirModules) {
  shelltest::ShellScreenTest test;
  shell::DispatchCommand(test.session, EntryId::kSwitchBioDesign);
  EXPECT_TRUE(test.Term().RoundedCorners());
  EXPECT_TRUE(HasCheckMark(EntryId::kSwitchBioDesign));
  shell::DispatchCommand(test.session, EntryId::kSwitchShadows);
  EXPECT_FALSE(tui::ShadowsOn());
  EXPECT_FALSE(HasCheckMark(EntryId::kSwitchShadows));
  shell::DispatchCommand(test.session, EntryId::kSwitchDataBuffer);
  // The two are opposites: switching the data buffer off makes the store flush, and switching it
  // on again ends that.
  EXPECT_TRUE(store::StoreFlush());
  EXPECT_FALSE(HasCheckMark(EntryId::kSwitchDataBuffer));
  shell::DispatchCommand(test.session, EntryId::kSwitchDataBuffer);
  EXPECT_FALSE(store::StoreFlush());
  shell::DispatchCommand(test.session, EntryId::kSwitchScreenSaver);
  EXPECT_FALSE(test.session.settings.screenSaverAuto);
  shell::DispatchCommand(test.session, EntryId::kSwitchPastel);
  // The blue part of one colour is enough to tell the pastel palette from the standard one; the
  // second call must bring the standard value back exactly.
  EXPECT_NE(test.Term().Palette()[1].b, platform::StandardPalette()[1].b);
  shell::DispatchCommand(test.session, EntryId::kSwitchPastel);
  EXPECT_EQ(test.Term().Palette()[1].b, platform::StandardPalette()[1].b);
}

TEST(MenuCommands, ClockSwitchRunsTheClock) {
  shelltest::ShellScreenTest test;
  shell::DispatchCommand(test.session, EntryId::kSwitchClock);
  EXPECT_TRUE(HasCheckMark(EntryId::kSwitchClock));
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "10:00:00");
  // The five seconds pass on the test's clock while ReadKey waits for the Enter, and the display
  // is brought up to date during that wait. Without a key after the wait, ReadKey would have
  // nothing to return.
  test.Term().Wait(5000).Key(key::kEnter);
  tui::Keys().ReadKey();
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "10:00:05");
  // Clock and date share columns 73 to 80, so switching the clock off must put the date back at
  // once.
  shell::DispatchCommand(test.session, EntryId::kSwitchClock);
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "24.12.24");
}

TEST(MenuCommands, KeyClickIsRefusedOnATerminal) {
  shelltest::ShellScreenTest test;
  shelltest::CaptureWhileWaiting();
  // The refusal is a message that waits for a key, so Enter must be in the script before the
  // command. Unlike the other switches, this one leaves both its setting and its mark off.
  test.Term().Wait(200).Key(key::kEnter);
  shell::DispatchCommand(test.session, EntryId::kSwitchKeyClick);
  EXPECT_NE(shelltest::Captured().find("Nur bei AT möglich!"), std::string::npos);
  EXPECT_FALSE(test.session.settings.keyClick);
  EXPECT_FALSE(HasCheckMark(EntryId::kSwitchKeyClick));
}

}  // namespace
