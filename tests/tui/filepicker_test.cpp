/*
 * Runs the file list and the picker against real files in a scratch directory. The calls take a
 * mask but no path: they read the current directory, and entering a directory in the picker
 * changes it for later calls in the same test. Key scripts are queued before PickFile and depend
 * on the exact order of the entries, so a file added to the sample shifts what they select. The
 * layout flag is passed in by the fixture and changed by the picker, so it too lasts from call to
 * call.
 */
#include "tui/filepicker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dialog_snapshots.h"
#include "platform/filesystem.h"
#include "support/scratch_directory.h"
#include "tui/field.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::LastSnapshot;

class FilePickerTest : public ::testing::Test {
 protected:
  void SetUp() override { dialog_test::RecordScreens(); }
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // directory is listed. The parent directory must already exist.
  void MakeFile(const std::string& name) { std::ofstream(root_ + "/" + name) << "x"; }
  void MakeDirectory(const std::string& name) {
    std::filesystem::create_directory(root_ + "/" + name);
  }
  // With "*.WLX" this lists, from index 0, "..", Alpha, beta, A.WLX and b.wlx; c.txt must not
  // appear. The arrow, letter and mouse tests count on these positions.
  void MakeSample() {
    MakeDirectory("beta");
    MakeDirectory("Alpha");
    MakeFile("b.wlx");
    MakeFile("A.WLX");
    MakeFile("c.txt");
    MakeFile("Alpha/x.wlx");
  }
  // The added slash lets one list of strings check both the order and which entries are
  // directories.
  static std::vector<std::string> Names(const std::vector<tui::PickerEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name + (e.isDirectory ? "/" : ""));
    return names;
  }

  // Declared before root_, which is initialised from its path.
  testsupport::ScratchDirectory scratch_{"wl_picker"};
  const std::string root_ = scratch_.Path().string();
  bool narrow_ = false;  // the wide layout, as a run starts
  tui::testing::ScreenTest screen_;
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
};

TEST_F(FilePickerTest, DirectoriesFirstThenMatchingFilesEachSorted) {
  MakeSample();
  EXPECT_EQ(Names(tui::ListPickerEntries("*.WLX")),
            (std::vector<std::string>{"../", "Alpha/", "beta/", "A.WLX", "b.wlx"}));
  EXPECT_EQ(Names(tui::ListPickerEntries("*.wlx", false)),
            (std::vector<std::string>{"A.WLX", "b.wlx"}));
}

TEST_F(FilePickerTest, MoreThan3000MatchesListOnly3000) {
  // Starting at 10000 gives all names five digits, so text order is number order. The files run
  // from F10000 to F13004, and the 3000th is F12999.
  for (int i = 0; i < 3005; ++i) MakeFile("F" + std::to_string(10000 + i) + ".TXT");
  const auto entries = tui::ListPickerEntries("*.TXT", false);
  ASSERT_EQ(entries.size(), 3000u);
  EXPECT_EQ(entries.front().name, "F10000.TXT");
  EXPECT_EQ(entries.back().name, "F12999.TXT");
  // End selects the last listed entry.
  term_.Keys({key::kEnd, key::kEnter});
  EXPECT_EQ(tui::PickFile("*.TXT", narrow_, false), "F12999.TXT");
}

TEST_F(FilePickerTest, ArrowsMoveByEntryAndByRow) {
  MakeSample();
  // Four columns: Down moves by four entries.
  term_.Keys({key::kDown, key::kEnter});
  // From ".." at index 0, four entries on is index 4, b.wlx.
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_), "b.wlx");
  // Into "beta" (empty but for ".."), back up, and PgDn/PgUp to the last and first entry.
  term_.Keys({key::kRight, key::kRight, key::kRight, key::kLeft, key::kEnter, key::kEnter});
  // The first part went right three times and left once to beta, entered it, and took ".." back
  // up. PgDn and PgUp now set the cursor on the first entry wherever it stood, and three steps
  // right reach A.WLX.
  term_.Keys({key::kPgDn, key::kPgUp, key::kRight, key::kRight, key::kRight, key::kEnter});
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_), "A.WLX");
  // canonical resolves symbolic links, which the path of a temporary directory may contain.
  EXPECT_EQ(platform::Fs().CurrentDirectory(), std::filesystem::canonical(root_).string());
}

TEST_F(FilePickerTest, EnterOnADirectoryChangesIntoIt) {
  MakeSample();
  term_.Keys({key::kRight, key::kEnter}).Wait(kLook).Keys({key::kRight, key::kEnter});
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_), "x.wlx");
  // The change of directory outlasts the call, so the next PickFile starts inside Alpha.
  EXPECT_EQ(std::filesystem::path(platform::Fs().CurrentDirectory()).filename(), "Alpha");
  EXPECT_NE(LastSnapshot().find(" x.wlx"), std::string::npos) << LastSnapshot();
  // ".." leads back up.
  term_.Keys({key::kEnter, key::kEnd, key::kEnter});
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_), "b.wlx");
}

TEST_F(FilePickerTest, LettersJumpToTheNextEntryWithThatInitial) {
  MakeSample();
  // The first b stops at the directory beta, the second goes on to b.wlx; directories and files
  // are searched alike and case is ignored.
  term_.Keys({'b', 'b', key::kEnter});
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_), "b.wlx");
  term_.Keys({'a', 'a', key::kEnter});
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_), "A.WLX");
}

TEST_F(FilePickerTest, EscGivesTheCancelString) {
  MakeSample();
  term_.Key(key::kEsc);
  // Cancelling gives a string holding only the Esc code, which keeps it apart from the empty name
  // returned when nothing matches.
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_), tui::kPickCancelled);
  EXPECT_EQ(tui::kPickCancelled, "\x1b");
}

TEST_F(FilePickerTest, NothingToListSaysSoAndGivesAnEmptyName) {
  // The message waits for a key. Directories are switched off in the call, since otherwise ".."
  // would be there to list.
  term_.Wait(kLook).Key(key::kEnter);
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_, false), "");
  EXPECT_NE(LastSnapshot().find("Keine passenden Dateien gefunden!"), std::string::npos);
}

TEST_F(FilePickerTest, TabSwitchesTheLayoutAndItIsKept) {
  MakeSample();
  term_.Wait(kLook).Key(key::kTab).Wait(kLook).Key(key::kEsc);
  tui::PickFile("*.WLX", narrow_);
  EXPECT_TRUE(narrow_) << "the narrow layout is kept";
  const auto& snaps = dialog_test::Snapshots();
  ASSERT_EQ(snaps.size(), 2u);
  // Wide: the frame from column 10, row 8 to column 68, row 18.
  EXPECT_NE(snaps[0].find(" 8|" + std::string(9, ' ') + "┌"), std::string::npos) << snaps[0];
  EXPECT_NE(snaps[0].find("18|" + std::string(9, ' ') + "└"), std::string::npos) << snaps[0];
  // Narrow: from column 30, row 3 to column 45, row 23, one name a row.
  const std::string narrow = snaps[1];
  EXPECT_NE(narrow.find(" 3|" + std::string(29, ' ') + "┌"), std::string::npos) << narrow;
  // Row 4 below the frame holds "..", so Alpha comes in row 5.
  EXPECT_NE(narrow.find(" 5|" + std::string(29, ' ') + "│ Alpha/"), std::string::npos) << narrow;
  EXPECT_NE(narrow.find("23|" + std::string(29, ' ') + "└──────────────┘"), std::string::npos);
  // The long directory is cut to its first three characters, "..", and its tail.
  EXPECT_NE(narrow.find("┌─/tm.._"), std::string::npos) << narrow;
}

TEST_F(FilePickerTest, HelpWindow) {
  MakeSample();
  std::ofstream("WORTLUX.HLP", std::ios::binary)
      << "* 9 1\r\n.Dateiauswahl\r\nTAB.....: vier Spalten / eine lange Spalte\r\n";
  // Enter closes the help window and Esc then leaves the picker.
  term_.Key(key::kF1).Wait(kLook).Keys({key::kEnter, key::kEsc});
  tui::PickFile("*.WLX", narrow_);
  const std::string shown = LastSnapshot();
  EXPECT_NE(shown.find("M/ Dateiauswahl "), std::string::npos) << shown;
  EXPECT_NE(shown.find("TAB.....: vier Spalten / eine lange Spalte"), std::string::npos) << shown;
}

TEST_F(FilePickerTest, ClickSelectsAndASecondClickTakes) {
  MakeSample();
  // Wide layout: entries start at column 11, row 9, fourteen columns each: "A.WLX" is the
  // fourth entry of the first row.
  term_.Mouse(11 + 3 * 14 + 2, 9, true).Mouse(11 + 3 * 14 + 2, 9);
  // Column 55 lies within the fourth entry, which covers 53 to 66. The first press selected it,
  // and this second one takes it.
  term_.Mouse(11 + 3 * 14 + 2, 9, true);
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_), "A.WLX");
}

TEST_F(FilePickerTest, NamesOnDiskAreShownAndFoundInTheScreenCharacterSet) {
  MakeFile("Äpfel.WLX");
  MakeFile("Birnen.WLX");
  term_.Wait(kLook).Type("Ä").Key(key::kEnter);
  // The typed letter and the list use screen codes, but the name comes back as it is spelled on
  // disk, ready for opening the file.
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_, false), "Äpfel.WLX");
  EXPECT_NE(LastSnapshot().find(" Äpfel.WLX "), std::string::npos) << LastSnapshot();
}

TEST_F(FilePickerTest, SeveralMasksListEveryMatchingFile) {
  for (const char* name : {"a.txt", "B.CSV", "c.Tsv", "d.wlx", "e.csv.bak"}) MakeFile(name);
  // Capitals sort before small letters, so B.CSV precedes a.txt, and the masks share one sorted
  // list. The mask must match to the end of the name, which leaves out e.csv.bak.
  EXPECT_EQ(Names(tui::ListPickerEntries("*.TXT;*.CSV;*.TSV", false)),
            (std::vector<std::string>{"B.CSV", "a.txt", "c.Tsv"}));
}

// F2 takes a typed name where the caller allows it: any name, "~/" the home directory;
// Esc in the name field goes back to the list.
TEST_F(FilePickerTest, ANameMayBeTypedWhereTheCallerAllowsIt) {
  MakeSample();
  term_.Key(key::kF2).Wait(kLook).Type("Wörter.liste").Key(key::kEnter);
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_, true, true), "Wörter.liste");
  EXPECT_NE(LastSnapshot().find("Name der Datei (auch mit Verzeichnis):"), std::string::npos)
      << LastSnapshot();
  const char* home = std::getenv("HOME");
  // Building a std::string from a null pointer below would be undefined, so the test stops here if
  // HOME is not set.
  ASSERT_NE(home, nullptr);
  term_.Key(key::kF2).Type("~/k.csv").Key(key::kEnter);
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_, true, true), std::string(home) + "/k.csv");
  term_.Key(key::kF2).Type("x").Key(key::kEsc).Key(key::kEnd).Key(key::kEnter);
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_, true, true), "b.wlx");
  // Without the caller's leave F2 does nothing.
  term_.Key(key::kF2).Key('b').Key(key::kEsc);
  // Had F2 opened the name field, b would have gone into it and Esc would only have closed it,
  // leaving the picker without a key.
  EXPECT_EQ(tui::PickFile("*.WLX", narrow_), tui::kPickCancelled);
  EXPECT_TRUE(term_.ScriptEmpty());
}

}  // namespace
