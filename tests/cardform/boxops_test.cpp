// The commands on whole boxes: deleting, renaming (also the open box, also a rename the
// system refuses part-way), loading one box into the open one, and writing the current
// card or the marked cards into another box.
#include "cardform/boxops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "box_fixture.h"
#include "cardbox/cardbox.h"
#include "platform/cp437.h"
#include "platform/fault_filesystem.h"
#include "repair/kartfix.h"
#include "schedule/schedule.h"
#include "support/directory_files.h"
#include "tui/dialog_snapshots.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace cardform {
namespace {

namespace key = tui::key;
using dialog_test::kLook;
using testsupport::DirectoryContents;
using testsupport::FileNames;
using Names = std::set<std::string>;
using WordList = std::vector<std::string>;

// What the run-time error path would end the program with; thrown by the test's hook so
// the test can look at the files the program leaves and start a new run on them.
struct ProgramEnded {
  int code;
};

unsigned char gRedWindowAttr = 0;

// Keeps the screen and the colour in the middle of the screen, where the red window of
// the deletion stands, each time the program waits.
void SnapshotWithCentreAttr() {
  dialog_test::TakeSnapshot();
  if (Contains(dialog_test::LastSnapshot(), "TAB Taste")) {
    gRedWindowAttr = tui::testing::ScreenAttr(40, 13);
  }
}

// The words of a box that is not the open one, and whether each is marked there.
std::map<std::string, bool> CardsOf(const std::string& base) {
  cardbox::BoxFiles box;
  std::vector<std::string> why;
  std::map<std::string, bool> cards;
  if (!cardbox::OpenCardFiles(box, base, false, why)) return cards;
  cardbox::OpenMarkIndexToRead(box, base + ".TAG");
  for (const std::string& word : testsupport::WordsInWalkingOrder(box)) {
    cards[word] = cardbox::IsMarked(box, word);
  }
  cardbox::CloseMarkIndex(box);
  cardbox::CloseBoxFiles(box);
  return cards;
}

class BoxOpsTest : public BoxFixture {
 protected:
  void SetUp() override {
    BoxFixture::SetUp();
    dialog_test::RecordScreens();
    session_.box.hooks.runtimeError = [](int code) { throw ProgramEnded{code}; };
  }

  void TearDown() override {
    BoxFixture::TearDown();
    platform::SetFs(nullptr);
  }

  // The program's files go through faults_ from now.
  platform::FaultFileSystem& Faults() {
    platform::SetFs(&faults_);
    return faults_;
  }
  // The system refuses the nth rename from now, as that of a write-protected file.
  void RefuseRename(int nth) {
    Faults().FailNth(platform::FaultOp::kRename, nth, platform::FaultKind::kError,
                     platform::kAccessDenied);
  }

  // The file picker, on the first box whose name starts with letter.
  void Pick(char letter) { Term().Wait(kLook).Type(std::string(1, letter)).Key(key::kEnter); }
  // A key at the dialog that waits next (a snapshot of it is taken first).
  void Answer(unsigned char k) { Term().Wait(kLook).Key(k); }
  // The name field of a rename or of the target box, cleared and typed.
  void TypeName(const std::string& name) {
    Term().Wait(kLook).Key(key::kCtrlY).Type(name).Key(key::kEnter);
  }

  bool Shown(const std::string& utf8) {
    for (const std::string& shot : dialog_test::Snapshots()) {
      if (Contains(shot, utf8.c_str())) return true;
    }
    return false;
  }

  void ExpectAllKeysUsed() { EXPECT_TRUE(Term().ScriptEmpty()) << tui::testing::ScreenDump(); }

  std::unique_ptr<platform::FileSystem> posix_ = platform::MakePosixFileSystem();
  platform::FaultFileSystem faults_{*posix_};
};

// ---- Deleting ----

TEST_F(BoxOpsTest, DeletingTheOpenBoxIsRefusedAndAnotherGoesOnlyAfterJaAndTab) {
  Fill({"Apfel"});
  MakeBox("ZWEI", {"Zebra"});  // without marks and layout
  Pick('t');
  Answer(key::kEnter);
  DeleteBox(session_);
  EXPECT_TRUE(Shown("Die geöffnete Datei kann nicht gelöscht werden!"));

  const auto before = DirectoryContents(dir_);
  Answer(key::kEsc);  // in the picker
  DeleteBox(session_);
  Pick('z');
  Answer('n');
  DeleteBox(session_);
  Pick('z');
  Answer(key::kEsc);
  DeleteBox(session_);
  Pick('z');
  Answer('j');
  Answer(key::kEnter);  // not TAB
  DeleteBox(session_);
  ExpectAllKeysUsed();
  EXPECT_EQ(DirectoryContents(dir_), before);
  EXPECT_TRUE(Shown("\"ZWEI.WLX\" löschen ?"));

  tui::Keys().SetTickHook(&SnapshotWithCentreAttr);
  Pick('z');
  Answer('j');
  Answer(key::kTab);
  Term().Wait(kLook);  // the message
  EXPECT_TRUE(
      Contains(ScreenWhereItWaits([this] { DeleteBox(session_); }), "\"ZWEI\" wurde gelöscht!"));
  EXPECT_TRUE(Shown("Drücken Sie jetzt die TAB Taste um \"ZWEI.WLX\" zu löschen"));
  EXPECT_EQ(gRedWindowAttr, 0x4F) << "white on red";
  EXPECT_EQ(FileNames(dir_), (Names{"TEST.DAT", "TEST.OPN", "TEST.TAG", "TEST.VO2", "TEST.WLX"}));
  EXPECT_EQ(session_.card.Vokabel, "Apfel");
}

// ---- Renaming ----

TEST_F(BoxOpsTest, RenamingToTheSameOrAnEmptyNameOrWithEscDoesNothing) {
  Fill({"Apfel"});
  MakeBox("ZWEI", {"Zebra"});
  const auto before = DirectoryContents(dir_);
  Pick('z');
  Answer(key::kEnter);  // the old name as it stands
  RenameBox(session_);
  Pick('z');
  TypeName("zwei");  // the same in lower case
  RenameBox(session_);
  Pick('z');
  TypeName("");
  RenameBox(session_);
  Pick('z');
  Answer(key::kEsc);
  RenameBox(session_);
  Pick('z');
  TypeName("drei");
  Answer('n');
  RenameBox(session_);
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Neuer Name für die Datei \"ZWEI\""));
  EXPECT_TRUE(Shown("Umbenennen │ Geänderten Dateinamen erfassen"));
  EXPECT_TRUE(Shown("Datei in \"DREI\" umbenennen?"));
  EXPECT_EQ(DirectoryContents(dir_), before);
}

TEST_F(BoxOpsTest, RenamingTheOpenBoxReopensItUnderTheNewNameOnTheSameCard) {
  Fill({"Apfel", "Birne", "Kirsche"});
  Show("Birne");
  cardbox::MarkCard(session_.box.files, "Kirsche");
  session_.box.layout.labels[0] = "Etikett";
  Pick('t');
  TypeName("neu");
  Answer('j');
  RenameBox(session_);
  ExpectAllKeysUsed();
  EXPECT_EQ(session_.box.name, "NEU");
  EXPECT_EQ(session_.card.Vokabel, "Birne");
  EXPECT_EQ(WordOnForm(), PadTo("Birne", 60));
  EXPECT_EQ(session_.box.files.cardCount, 3);
  EXPECT_EQ(session_.box.files.markedCount, 1);
  EXPECT_EQ(session_.box.layout.labels[0], "Etikett");
  EXPECT_EQ(FileNames(dir_),
            (Names{"NEU.DAT", "NEU.INF", "NEU.OPN", "NEU.TAG", "NEU.VO2", "NEU.WLX"}));
  EXPECT_EQ(Words(), (WordList{"Apfel", "Birne", "Kirsche"}));
}

TEST_F(BoxOpsTest, ALowerCaseBoxIsRenamedAndDeletedLikeAnUpperCaseOne) {
  Fill({"Apfel"});
  MakeBox("ZWEI", {"Zebra", "Ziege"}, {"Ziege"});
  for (const char* ext : {"DAT", "WLX", "VO2", "TAG"}) {
    fs::rename(std::string("ZWEI.") + ext, std::string("zwei.") + ext);
  }
  Pick('z');
  TypeName("drei");
  Answer('j');
  RenameBox(session_);
  EXPECT_TRUE(Shown("Neuer Name für die Datei \"ZWEI\""));
  EXPECT_EQ(CardsOf("DREI"), (std::map<std::string, bool>{{"Zebra", false}, {"Ziege", true}}));
  for (const char* ext : {"DAT", "WLX", "VO2", "TAG"}) {
    EXPECT_TRUE(fs::exists(std::string("DREI.") + ext)) << ext;
    fs::rename(std::string("DREI.") + ext, std::string("drei.") + ext);
  }
  Pick('d');
  Answer('j');
  Answer(key::kTab);
  Answer(key::kEnter);
  DeleteBox(session_);
  ExpectAllKeysUsed();
  EXPECT_EQ(FileNames(dir_), (Names{"TEST.DAT", "TEST.OPN", "TEST.TAG", "TEST.VO2", "TEST.WLX"}));
}

TEST_F(BoxOpsTest, ATakenNameOrADamagedBoxStopsTheRenameBeforeAnyChange) {
  Fill({"Apfel"});
  MakeBox("ZWEI", {"Zebra"});
  MakeBox("DREI", {"Dattel"});
  Pick('z');
  TypeName("drei");
  Answer(key::kEnter);
  RenameBox(session_);
  EXPECT_TRUE(Shown("Dateiname existiert bereits!"));
  fs::remove("ZWEI.VO2");
  const auto before = DirectoryContents(dir_);
  Pick('z');
  TypeName("vier");
  Answer(key::kEnter);
  RenameBox(session_);
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Die Kartei \"ZWEI\" ist beschädigt (ZWEI.VO2 fehlt)."));
  EXPECT_FALSE(Shown("umbenennen?"));
  EXPECT_EQ(DirectoryContents(dir_), before);
}

// The system refuses the rename of the mark index of the open box: the program says which
// files moved and ends through the run-time error. The next run (here on another box)
// renames the box again and so finishes the job; nothing is lost.
TEST_F(BoxOpsTest, ARenameRefusedPartWayEndsTheProgramAndASecondRenameFinishesIt) {
  Fill({"Apfel", "Birne"});
  Show("Birne");
  cardbox::MarkCard(session_.box.files, "Apfel");
  MakeBox("ANDERE", {"Anker"});
  RefuseRename(3);  // NAME.DAT and NAME.VO2 go first
  Pick('t');
  TypeName("neu");
  Answer('j');
  Answer(key::kEnter);  // the message before the run-time error
  int code = 0;
  try {
    RenameBox(session_);
  } catch (const ProgramEnded& ended) {
    code = ended.code;
  }
  EXPECT_EQ(code, platform::kAccessDenied);
  EXPECT_TRUE(Shown("\"TEST.TAG\" kann nicht umbenannt werden."));
  EXPECT_TRUE(Shown("Schon umbenannt: NEU.DAT, NEU.VO2."));
  EXPECT_TRUE(Shown("Benennen Sie die Datei danach noch einmal in \"NEU\" um."));
  EXPECT_TRUE(Shown("Starten Sie Wortlux dazu mit einer anderen Datei."));
  EXPECT_FALSE(session_.box.files.filesOpen) << "closed before the rename";
  // The box stays locked until the program has ended.
  EXPECT_EQ(FileNames(dir_), (Names{"ANDERE.DAT", "ANDERE.VO2", "ANDERE.WLX", "NEU.DAT", "NEU.VO2",
                                    "TEST.INF", "TEST.OPN", "TEST.TAG", "TEST.WLX"}));

  session_.box.name = "ANDERE";
  ASSERT_TRUE(OpenCurrentBox(session_));
  Pick('t');
  TypeName("neu");
  Answer('j');
  RenameBox(session_);
  ExpectAllKeysUsed();
  EXPECT_EQ(CardsOf("NEU"), (std::map<std::string, bool>{{"Apfel", true}, {"Birne", false}}));
  EXPECT_FALSE(fs::exists("TEST.WLX"));
  EXPECT_TRUE(fs::exists("NEU.INF"));
}

// Refused at the chunk index, the last file: Kartfix rebuilds the box under the new name.
TEST_F(BoxOpsTest, KartfixMakesABoxRenamedUpToItsChunkIndexWholeAgain) {
  Fill({"Apfel"});
  MakeBox("ZWEI", {"Zebra", "Ziege"});
  RefuseRename(4);  // ZWEI.DAT, ZWEI.VO2 and the lock's ZWEI.OPN moved; no marks, no layout
  Pick('z');
  TypeName("drei");
  Answer('j');
  Answer(key::kEnter);
  EXPECT_THROW(RenameBox(session_), ProgramEnded);
  EXPECT_TRUE(Shown("\"ZWEI.WLX\" kann nicht umbenannt werden."));
  EXPECT_FALSE(Shown("mit einer anderen Datei")) << "ZWEI was not open";
  std::vector<std::string> why;
  ASSERT_TRUE(repair::RepairBox("DREI", why));
  EXPECT_EQ(CardsOf("DREI"), (std::map<std::string, bool>{{"Zebra", false}, {"Ziege", false}}));
}

// ---- Loading ----

TEST_F(BoxOpsTest, LoadingAddsTheNewWordsWithTheirMarksAndLeavesTheSourceAsItWas) {
  Fill({"Apfel", "Birne"});
  Show("Birne");
  MakeBox("ZWEI", {"Apfel", "Kiwi", "Zebra"}, {"Apfel", "Kiwi"});
  const auto source = DirectoryContents(dir_);
  Pick('z');
  Answer('j');
  Answer(key::kEnter);
  LoadBox(session_);
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Hinzuladen ║ F1 Hilfe │ TAB Boxenformat"));
  EXPECT_TRUE(Shown("Wollen Sie alle Karten der Datei \"ZWEI\" hinzuladen?"));
  EXPECT_TRUE(Shown("Von 3 Vokabeln wurden 2 hinzugeladen und 1 ausgelassen."));
  EXPECT_EQ(Words(), (WordList{"Apfel", "Birne", "Kiwi", "Zebra"}));
  EXPECT_EQ(session_.box.files.cardCount, 4);
  EXPECT_EQ(Stored("Apfel").LetzteAbfrage, "010193") << "the card here stays";
  EXPECT_EQ(Stored("Kiwi").Uebersetzung1, "t-Kiwi");
  EXPECT_TRUE(cardbox::IsMarked(session_.box.files, "Kiwi"));
  EXPECT_FALSE(cardbox::IsMarked(session_.box.files, "Apfel")) << "left out, so not marked";
  EXPECT_EQ(session_.box.files.markedCount, 1);
  EXPECT_EQ(session_.card.Vokabel, "Birne");
  EXPECT_EQ(WordOnForm(), PadTo("Birne", 60));
  for (const auto& [name, bytes] : DirectoryContents(dir_)) {
    if (name.rfind("ZWEI.", 0) == 0) {
      EXPECT_EQ(bytes, source.at(name)) << name;
    }
  }
}

// ---- The learning plan beside the box ----

schedule::CardSchedule Learned(double stability) {
  schedule::CardSchedule card;
  card.due = 20100;
  card.lastReview = 20090;
  card.memory = {stability, 5};
  card.reviews = 2;
  return card;
}

void WritePlan(const std::string& base, const schedule::Schedules& schedules) {
  schedule::LearnFile file;
  std::vector<std::string> why;
  ASSERT_TRUE(file.OpenToWrite(schedule::LearnFileName(base), why));
  ASSERT_TRUE(file.Store(schedules));
}

// Word and stability of every schedule of the box's plan.
std::map<std::string, double> PlanOf(const std::string& base) {
  schedule::LearnFile file;
  std::vector<std::string> why;
  schedule::Schedules schedules;
  EXPECT_TRUE(file.OpenToRead(schedule::LearnFileName(base), why));
  EXPECT_TRUE(file.Load(schedules));
  std::map<std::string, double> plan;
  for (const auto& [word, card] : schedules) plan[word] = card.memory.stability;
  return plan;
}

TEST_F(BoxOpsTest, TheLearningPlanFollowsItsBoxThroughLoadChangedWordRenameAndDelete) {
  Fill({"Apfel", "Birne"});
  Show("Birne");
  WritePlan("TEST", {{"Apfel", Learned(1)}, {"Birne", Learned(2)}});
  MakeBox("ZWEI", {"Apfel", "Kiwi", "Zebra"});
  WritePlan("ZWEI", {{"Apfel", Learned(7)}, {"Kiwi", Learned(5)}});
  // Hinzuladen: Kiwi brings its schedule, Apfel is left out and keeps the one here.
  Pick('z');
  Answer('j');
  Answer(key::kEnter);
  LoadBox(session_);
  ExpectAllKeysUsed();
  EXPECT_EQ(PlanOf("TEST"),
            (std::map<std::string, double>{{"Apfel", 1}, {"Birne", 2}, {"Kiwi", 5}}));

  // A changed word takes its schedule along.
  Term().Key(key::kCtrlY).Type("Pflaume").Key(key::kEnter);
  ChangeWord(session_);
  EXPECT_EQ(PlanOf("TEST"),
            (std::map<std::string, double>{{"Apfel", 1}, {"Kiwi", 5}, {"Pflaume", 2}}));

  Pick('z');
  TypeName("drei");
  Answer('j');
  RenameBox(session_);
  ExpectAllKeysUsed();
  EXPECT_FALSE(std::filesystem::exists("ZWEI.LRN"));
  EXPECT_EQ(PlanOf("DREI"), (std::map<std::string, double>{{"Apfel", 7}, {"Kiwi", 5}}));

  Pick('d');
  Answer('j');
  Answer(key::kTab);
  Answer(key::kEnter);  // "DREI" wurde gelöscht!
  DeleteBox(session_);
  ExpectAllKeysUsed();
  for (const char* name : {"DREI.LRN", "DREI.LRN-wal", "DREI.LRN-shm"}) {
    EXPECT_FALSE(std::filesystem::exists(name)) << name;
  }
  EXPECT_TRUE(std::filesystem::exists("TEST.LRN"));
}

TEST_F(BoxOpsTest, LoadingABoxWhoseWordsAllExistLeavesEveryCardOut) {
  Fill({"Apfel", "Birne"});
  MakeBox("ZWEI", {"Apfel", "Birne"});
  Pick('z');
  Answer('j');
  Answer(key::kEnter);
  LoadBox(session_);
  EXPECT_TRUE(Shown("Von 2 Vokabeln wurden 0 hinzugeladen und 2 ausgelassen."));
  EXPECT_EQ(Words(), (WordList{"Apfel", "Birne"}));
  EXPECT_EQ(session_.box.files.cardCount, 2);
  EXPECT_EQ(Stored("Birne").LetzteAbfrage, "010193");
}

TEST_F(BoxOpsTest, LoadingRefusesTheOpenBoxADamagedBoxAndEndsOnNein) {
  Fill({"Apfel"});
  MakeBox("ZWEI", {"Zebra"});
  MakeBox("DREI", {"Dattel"});
  fs::remove("DREI.DAT");
  Pick('t');
  Answer(key::kEnter);
  LoadBox(session_);
  Pick('d');
  Answer(key::kEnter);
  LoadBox(session_);
  Pick('z');
  Answer('n');
  LoadBox(session_);
  Pick('z');
  Answer(key::kEsc);
  LoadBox(session_);
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Sie können eine Datei nicht in sich selbst einladen!"));
  EXPECT_TRUE(Shown("Die Kartei \"DREI\" ist beschädigt (DREI.DAT fehlt)."));
  EXPECT_EQ(Words(), (WordList{"Apfel"}));
  EXPECT_EQ(session_.card.Vokabel, "Apfel");
}

// The room a load asks for: the source's marks, chunk index and data in thousands of
// bytes, and 10 KB.
TEST_F(BoxOpsTest, LoadingNeedsRoomForTheSourceFiles) {
  Fill({"Apfel"});
  MakeBox("ZWEI", {"Zebra", "Ziege"}, {"Zebra"});
  const std::int64_t bytes =
      fs::file_size("ZWEI.TAG") + fs::file_size("ZWEI.WLX") + fs::file_size("ZWEI.DAT");
  const std::int64_t needed = (bytes / 1000 + 10) * 1024;
  platform::FaultFileSystem& fault = Faults();
  fault.SetFreeSpace(needed - 1);
  Pick('z');
  Answer(key::kEnter);  // the warning
  LoadBox(session_);
  EXPECT_TRUE(Shown("W A R N U N G !"));
  EXPECT_FALSE(Shown("hinzuladen?"));
  fault.SetFreeSpace(needed);
  Pick('z');
  Answer('n');
  LoadBox(session_);
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Wollen Sie alle Karten der Datei \"ZWEI\" hinzuladen?"));
}

TEST_F(BoxOpsTest, EscDuringALoadStopsAfterTheCardInProgressAndCountsOnlyThat) {
  Fill({"Apfel"});
  WordList many;
  for (int n = 0; n < 300; ++n) many.push_back("w" + std::to_string(1000 + n));
  MakeBox("ZWEI", many);
  Pick('z');
  Answer('j');
  Term().Key(key::kEsc);  // typed during the load
  Answer(key::kEnter);
  LoadBox(session_);
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Von 1 Vokabeln wurden 1 hinzugeladen und 0 ausgelassen."));
  EXPECT_EQ(Words(), (WordList{"Apfel", "w1000"}));
  EXPECT_EQ(session_.box.files.cardCount, 2);
}

// ---- Writing into another box ----

TEST_F(BoxOpsTest, TheTargetBoxIsAskedByNameOrPickedAndNeverTheOpenOne) {
  Fill({"Apfel"});
  MakeBox("ZWEI", {"Zebra"});
  std::string name;
  Term().Wait(kLook).Type("ne.u").Key(key::kEnter);  // "." is swallowed
  EXPECT_TRUE(AskTargetBox(session_, name));
  EXPECT_EQ(name, "NEU");
  name.clear();
  Answer(key::kEnter);  // empty: the picker
  Pick('z');
  EXPECT_TRUE(AskTargetBox(session_, name));
  EXPECT_EQ(name, "ZWEI");
  name.clear();
  Answer(key::kEnter);
  Answer(key::kEsc);  // the picker cancelled
  EXPECT_FALSE(AskTargetBox(session_, name));
  Answer(key::kEsc);
  EXPECT_FALSE(AskTargetBox(session_, name));
  Term().Wait(kLook).Type("test").Key(key::kEnter);
  Answer(key::kEnter);
  EXPECT_FALSE(AskTargetBox(session_, name));
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Name der Zieldatei │ ◄┘ Dateiauswahl"));
  EXPECT_TRUE(Shown("Dateiauswahl ║ F1 Hilfe │ TAB Boxenformat"));
  EXPECT_TRUE(Shown("Es kann nicht in die aktuelle Datei geschrieben werden!"));
}

TEST_F(BoxOpsTest, TheCurrentCardIsWrittenUnmarkedIntoANewBoxButNeverOverAWord) {
  Fill({"Apfel", "Birne"});
  cardbox::MarkCard(session_.box.files, "Birne");
  Show("Birne");
  TypeName("neu");
  Answer(key::kEnter);
  WriteCardToBox(session_);
  EXPECT_TRUE(Shown("Karte in Datei \"NEU\" geschrieben"));
  EXPECT_EQ(CardsOf("NEU"), (std::map<std::string, bool>{{"Birne", false}}));
  EXPECT_FALSE(fs::exists("NEU.TAG"));
  EXPECT_EQ(session_.box.files.cardCount, 2);
  EXPECT_TRUE(cardbox::IsMarked(session_.box.files, "Birne")) << "the mark here stays";
  EXPECT_EQ(session_.card.Markierung, "*");
  EXPECT_EQ(WordOnForm(), PadTo("Birne", 60));

  const auto before = DirectoryContents(dir_);
  TypeName("neu");
  Answer(key::kEnter);
  WriteCardToBox(session_);
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Vokabel bereits in der Zieldatei vorhanden!"));
  EXPECT_EQ(DirectoryContents(dir_).at("NEU.DAT"), before.at("NEU.DAT"));
  EXPECT_EQ(CardsOf("NEU").size(), 1u);

  // A damaged target is not made afresh over what is left of it.
  fs::remove("NEU.VO2");
  const auto damaged = DirectoryContents(dir_);
  TypeName("neu");
  Answer(key::kEnter);
  WriteCardToBox(session_);
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Die Kartei \"NEU\" ist beschädigt (NEU.VO2 fehlt)."));
  EXPECT_EQ(DirectoryContents(dir_), damaged);
}

TEST_F(BoxOpsTest, MarkedCardsGoUnmarkedIntoANewBoxAndTheMarksHereStay) {
  Fill({"Apfel", "Birne", "Kirsche", "Zitrone"});
  for (const char* word : {"Apfel", "Kirsche", "Zitrone"}) MarkCard(session_.box.files, word);
  MakeBox("ZWEI", {"Kirsche"});
  Show("Birne");
  Answer(key::kEnter);  // an empty name: first into a box picked, which has one of them
  Pick('z');
  Answer(key::kEnter);
  WriteMarkedToBox(session_);
  TypeName("neu");
  Answer(key::kEnter);
  WriteMarkedToBox(session_);
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Von 3 Vokabeln konnten 2 in die Zieldatei übernommenn werden."));
  EXPECT_TRUE(Shown("Von 3 Vokabeln konnten 3 in die Zieldatei übernommenn werden."));
  EXPECT_EQ(CardsOf("ZWEI"), (std::map<std::string, bool>{
                                 {"Apfel", false}, {"Kirsche", false}, {"Zitrone", false}}));
  EXPECT_EQ(CardsOf("NEU"), (std::map<std::string, bool>{
                                {"Apfel", false}, {"Kirsche", false}, {"Zitrone", false}}));
  EXPECT_EQ(session_.box.files.markedCount, 3);
  EXPECT_EQ(session_.box.files.cardCount, 4);
  EXPECT_EQ(WordOnForm(), PadTo("Birne", 60));
}

// ---- A second box open in another program ----

// Every command that reads or writes a second box takes its lock first: a box open in
// another program (here a lock the test holds) is refused with a message and left as it
// was, and the current box too.
TEST_F(BoxOpsTest, ABoxOpenInAnotherProgramIsNeitherLoadedNorWrittenRenamedOrDeleted) {
  struct Case {
    const char* command;
    std::function<void()> keys;
    void (*run)(Session&);
  };
  const auto pick = [this] { Pick('z'); };
  const auto name = [this] { TypeName("zwei"); };
  const Case cases[] = {
      {"Hinzuladen", pick, LoadBox},
      {"Karte in Datei schreiben", name, WriteCardToBox},
      {"Markierte in Datei schreiben", name, WriteMarkedToBox},
      {"Umbenennen", pick, RenameBox},
      {"Löschen", pick, DeleteBox},
  };
  Fill({"Apfel"});
  MarkCard(session_.box.files, "Apfel");
  MakeBox("ZWEI", {"Zebra"});
  cardbox::BoxLock held;
  long holder = 0;
  ASSERT_EQ(cardbox::LockBox("ZWEI", held, holder), cardbox::LockResult::kTaken);
  const auto before = DirectoryContents(dir_);
  const std::string message =
      "Die Kartei \"ZWEI\" ist in einem anderen Wortlux geöffnet (Prozess " +
      std::to_string(getpid()) + ").";
  for (const Case& c : cases) {
    dialog_test::Snapshots().clear();
    c.keys();
    Answer(key::kEnter);
    c.run(session_);
    ExpectAllKeysUsed();
    EXPECT_TRUE(Shown(message)) << c.command;
    EXPECT_EQ(DirectoryContents(dir_), before) << c.command;
  }
  EXPECT_EQ(Words(), (WordList{"Apfel"}));

  cardbox::UnlockBox(held, false);
  Pick('z');
  Answer('j');
  Answer(key::kEnter);
  LoadBox(session_);
  EXPECT_EQ(Words(), (WordList{"Apfel", "Zebra"})) << "loaded once the other program is gone";
  EXPECT_FALSE(fs::exists("ZWEI.OPN"));
}

TEST_F(BoxOpsTest, MarkedCardsNeedMarksAndEscStopsAfterTheCardInProgress) {
  Fill({"Apfel", "Birne", "Kirsche"});
  Answer(key::kEnter);
  WriteMarkedToBox(session_);
  EXPECT_TRUE(Shown("Es sind keine Karten markiert!"));
  for (const char* word : {"Apfel", "Birne", "Kirsche"}) MarkCard(session_.box.files, word);
  TypeName("neu");
  Term().Key(key::kEsc);
  Answer(key::kEnter);
  WriteMarkedToBox(session_);
  ExpectAllKeysUsed();
  EXPECT_TRUE(Shown("Von 3 Vokabeln konnten 1 in die Zieldatei übernommenn werden."));
  EXPECT_EQ(CardsOf("NEU"), (std::map<std::string, bool>{{"Apfel", false}}));
}

}  // namespace
}  // namespace cardform
