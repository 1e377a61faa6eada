/*
 * Runs the repair against small boxes on disk and compares the console text, the exit code and the
 * files left behind. A typical test writes cards through the cardbox calls, closes the box, may
 * damage it with raw records, stray files or a substitute file system, runs the repair and opens
 * the box again to walk and read its cards. The file system is shared state: a test that installs
 * its own in this process ends its use with SetFs(nullptr) before the local object goes away.
 * Snapshots of the folder are taken once the box is closed and damaged, because they stand for
 * what the repair was given. The two tests at the end need no box and check the colour mapping and
 * the record filter directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <ostream>

#include "platform/fault_filesystem.h"
#include "repair/console.h"
#include "repair_fixture.h"

namespace repair {
namespace {

using cardbox::ChunkRecordBytes;

// Compared byte for byte with the start of the output whenever the box name is asked for, so any
// change of wording in the program has to be made here too. A name given on the command line
// produces just the version line instead.
const char kIntroduction[] =
    "\n"
    "Wortlux 2.0 Kartfix  Version 1.01\n"
    "\n"
    "ACHTUNG:\n"
    "Dieses Programm versucht defekte Wortlux 2.0-Datendateien wieder zu\n"
    "restaurieren. Verwenden Sie dieses Programm nicht, wenn es nicht\n"
    "unbedingt nötig ist. Es könnten evtl. Datenverluste auftreten.\n"
    "Verwenden Sie dieses Programm nur mit Wortlux 2.0 Datendateien,\n"
    "die einen \"Datenverwaltungsfehler\" verursacht haben!\n"
    "\n"
    "Die Anwendung dieses Programmes verändert die ausgewählte Datendatei!\n"
    "Bitte machen Sie vor Verwendung dieses Programmes unbedingt eine\n"
    "DATENSICHERUNG des Wortlux 2.0 Verzeichnisses! Verwenden Sie\n"
    "hierzu das Programm BACKUP (in Ihrem Betriebssystem enthalten) oder eine\n"
    "andere BackUp-Software.\n"
    "\n"
    "Sollten Sie keine Datensicherung gemacht haben, drücken Sie jetzt ENTER\n"
    "ohne vorher einen Dateinamen anzugeben um dieses Programm abzubrechen.\n"
    "Bitte geben Sie den Namen der defekten Datei ein:\n";

// Expected as one block, so a step that fails, or runs in another order, breaks the comparison.
// The block also appears in full when a rebuilt index turns out damaged, since that error is
// printed after the last step.
const char kRepairSteps[] =
    "Action: Vorbereitung der Restauration.........ok\n"
    "        Anlegen der neuen Datendatei..........ok\n"
    "        Eintragen der Datensätze..............ok\n"
    "        Löschen der defekten Dateien..........ok\n"
    "        Neuanlage der Indexdateien............ok\n"
    "        Neuerstellung der Indexbezüge.........ok\n"
    "        Schließen der Dateien.................ok\n";

// The closing text after the counts of what was recovered.
const char kClosing[] =
    "\n"
    "ACHTUNG:\n"
    "Auf Ihrem Datenträger befindet sich jetzt die Datei\n"
    "TEST.BAK, welche keine Bedeutung mehr hat.\n"
    "Sie können diese Datei jetzt löschen. Die Löschung\n"
    "wurde nicht automatisch vorgenommen, um eventuelle\n"
    "Datenverluste bei einem inkorrektem Programmaublauf\n"
    "zu vermeiden.\n"
    "\n"
    "In der neuen Kartei können sich nun evtl. einige Datensätze\n"
    "befinden, die nicht da hinein gehören. Diese erkennt man meist\n"
    "daran, daß im Matchcode irgendwelche falschen Grafikzeichen\n"
    "enthalten sind. Löschen Sie diese Datensätze einfach mit\n"
    "Wortlux 2.0 aus der Kartei. Nun sollte der Bestand bestmöglich\n"
    "restauriert sein.\n"
    "\n";

// Builds a chunk record by hand: the key's length in byte 0, the key from byte 1, the body's
// length in byte 72 and the body from byte 73. The key thus has bytes 1 to 71 to itself; the body
// length is stored after the key and would replace a 72nd character. A body is a run of strings,
// each led by its length: the default is one string of two characters, "x" and a space.
ChunkRecordBytes RawRecord(const std::string& key, const std::string& body = "\x02x ") {
  ChunkRecordBytes record{};
  record[0] = static_cast<unsigned char>(key.size());
  std::copy(key.begin(), key.end(), record.begin() + 1);
  record[72] = static_cast<unsigned char>(body.size());
  std::copy(body.begin(), body.end(), record.begin() + 73);
  return record;
}

// Appends records to the data file without indexing them, as a crash would leave them.
void AppendRaw(const std::vector<ChunkRecordBytes>& records) {
  // Goes through the record file alone, so neither index learns of the new records. AddRecord
  // takes records from the free chain first, which is why a caller that counts free records has to
  // subtract the ones used here. The box must be closed before the call.
  store::RecordFile data;
  store::OpenRecordFile(data, "TEST.DAT", cardbox::kChunkRecordSize);
  ASSERT_TRUE(store::StoreOK);
  for (const ChunkRecordBytes& record : records) store::AddRecord(data, record.data());
  store::CloseRecordFile(data);
}

// Puts live cards, free records, junk, marks and leftovers of earlier runs into one box and checks
// what the repair makes of each. Of the 40 cards the 13 with n % 3 == 1 are deleted, which leaves
// 27; the raw record "Zusatz" makes 28.
TEST_F(RepairTest, RebuildsBoxFromLiveChunksDroppingFreeRecordsJunkAndMarks) {
  Open();
  std::vector<std::string> kept;
  for (int n = 0; n < 40; ++n) {
    const std::string word = "Wort" + std::to_string(n);
    cardbox::WriteCard(box_.files, NumberedCard(word, n, n % 3), word, true);
    ASSERT_TRUE(store::StoreOK);
    // Marks 0, 4, 8 and so on, so that some marked cards are deleted below (4, 16, 28) and others
    // survive. The count of marks after the repair is therefore zero because the marks were
    // dropped, not because their cards went.
    if (n % 4 == 0) cardbox::MarkCard(box_.files, word);
  }
  for (int n = 0; n < 40; ++n) {
    const std::string word = "Wort" + std::to_string(n);
    if (n % 3 == 1) {
      cardbox::DeleteCardRecords(box_.files, word, true);
    } else {
      kept.push_back(word);
    }
  }
  // Without free records the test would not show that the repair leaves them behind. The count is
  // kept now, before AppendRaw takes four of them.
  ASSERT_GT(box_.files.chunks.Data.FreeCount, 0);
  const std::int32_t freeRecords = box_.files.chunks.Data.FreeCount;
  box_.text.fill('i');
  cardbox::CloseBox(box_);
  // Three of these must be dropped: a key starting with 0x01, one starting with 0xFF, and one that
  // is a single character without a chunk number. The fourth is a sound first chunk that no index
  // mentions, so it comes back only if the repair reads the data file itself.
  AppendRaw({RawRecord("\x01Steuer  1"), RawRecord("\xFFHoch  1"), RawRecord("\x1F"),
             RawRecord("Zusatz  1",
                       "\x06"
                       "Zusatz"
                       "\x05"
                       "Extra")});
  // Taken after the raw records went in: the old data file must end up as TEST.BAK with the junk
  // still in it.
  const std::string oldData = DirectoryContents(dir_)["TEST.DAT"];
  const std::string layout = DirectoryContents(dir_)["TEST.INF"];
  kept.push_back("Zusatz");
  // The three leftovers must not stop the repair. The old TEST.BAK is replaced by the present data
  // file, while TEST.$$$ and TEST.OPN are gone at the end.
  std::ofstream(dir_ / "TEST.BAK") << "from an earlier repair";
  std::ofstream(dir_ / "TEST.$$$") << "left by an interrupted repair";
  std::ofstream(dir_ / "TEST.OPN") << "1 left by a run killed in a command";

  const std::string output = RunKartfixWith("test\n");
  // The records left behind: the deleted cards' free ones less the four the raw records
  // took, and the three junk records among those.
  EXPECT_EQ(output, std::string(kIntroduction) + kRepairSteps +
                        "\nWiederhergestellt: " + std::to_string(kept.size()) +
                        " Karten.\nNicht lesbar:      " + std::to_string(freeRecords - 4 + 3) +
                        " Datensätze der alten Datei (frei oder beschädigt).\n" + kClosing);

  auto files = DirectoryContents(dir_);
  EXPECT_EQ(files["TEST.BAK"], oldData);
  EXPECT_EQ(files["TEST.INF"], layout) << "the layout file is not touched";
  EXPECT_EQ(files.count("TEST.TAG"), 0u) << "the marks are dropped";
  EXPECT_EQ(files.count("TEST.$$$"), 0u);
  EXPECT_EQ(files.count("TEST.OPN"), 0u) << "the box is sound again";

  Open();
  EXPECT_EQ(box_.files.cardCount, static_cast<int>(kept.size()));
  EXPECT_EQ(box_.files.markedCount, 0);
  // The new data file holds live chunks and nothing else, so its free chain starts out empty.
  EXPECT_EQ(box_.files.chunks.Data.FreeCount, 0);
  const std::vector<std::string> walked = Walk();
  EXPECT_TRUE(IsSortedByKey(walked));
  std::vector<std::string> expected = kept;
  // The walk follows the encoded sort keys, not the bytes of the words, so the expected list has
  // to be ordered by the same encoding.
  std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    return cardbox::EncodeSortKey(a) < cardbox::EncodeSortKey(b);
  });
  EXPECT_EQ(walked, expected);
  for (int n = 0; n < 40; ++n) {
    if (n % 3 == 1) continue;
    std::string word = "Wort" + std::to_string(n);
    cardbox::CardRecord card;
    cardbox::ReadCard(box_.files, card, word, true);
    ASSERT_TRUE(store::StoreOK) << word;
    cardbox::CardRecord want = NumberedCard(word, n, n % 3);
    EXPECT_EQ(card, want) << word;
  }
  cardbox::CardRecord extra;
  std::string word = "Zusatz";
  cardbox::ReadCard(box_.files, extra, word, true);
  EXPECT_EQ(extra.Uebersetzung1, "Extra");
}

// The chunk index has an entry for each chunk, the card index one for each card. A rebuild that
// entered every chunk in both would give 3 and 3 here instead of 3 and 1.
TEST_F(RepairTest, ThreeChunkCardGivesThreeChunkEntriesAndOneCardEntry) {
  Open();
  cardbox::CardRecord card = NumberedCard("Haus", 1, 2);
  ASSERT_EQ(cardbox::PackSlots(cardbox::CardToSlots(card)).size(), 3u);
  cardbox::WriteCard(box_.files, card, "Haus", true);
  RunKartfixWith("TEST\n");
  Open();
  EXPECT_EQ(IndexEntries(box_.files.chunks.Index), 3);
  EXPECT_EQ(IndexEntries(box_.files.cards), 1);
}

// Writes through to another file system, but every header written to one file passes a
// damage first, as a fault of the disk or of the store could leave it.
class HeaderDamage final : public platform::ForwardingFileSystem {
 public:
  using Damage = void (*)(std::uint8_t* header);
  // The name is compared with the path exactly as the caller passes it to Open or CreateFresh, so
  // it must match in case and folder. The damage is a plain function pointer, which a lambda can
  // supply only if it captures nothing.
  HeaderDamage(platform::FileSystem& inner, std::string name, Damage damage)
      : ForwardingFileSystem(inner), name_(std::move(name)), damage_(damage) {}

  int Open(const std::string& path, platform::OpenMode mode, platform::FileHandle& out) override {
    const int error = Inner().Open(path, mode, out);
    return Watched(path, out, error);
  }
  int CreateFresh(const std::string& path, platform::FileHandle& out) override {
    const int error = Inner().CreateFresh(path, out);
    return Watched(path, out, error);
  }
  int Close(platform::FileHandle h) override {
    // Forgotten before the handle is released, because the inner file system may give the same
    // number to another file, whose header would then be damaged as well.
    if (h == damaged_) damaged_ = platform::kNoHandle;
    return Inner().Close(h);
  }
  platform::IoResult WriteAt(platform::FileHandle h, std::int64_t offset, const void* buffer,
                             std::size_t count) override {
    // Writes elsewhere in the file, and short ones at its start, pass unchanged. The size test
    // also guarantees that the damage function finds at least kHeaderFields bytes to work on.
    if (h != damaged_ || offset != 0 || count < kHeaderFields) {
      return Inner().WriteAt(h, offset, buffer, count);
    }
    // The damage is done to a copy: the buffer is const and belongs to the caller, whose own
    // header stays intact. Only what reaches the disk is wrong.
    std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(buffer),
                                    static_cast<const std::uint8_t*>(buffer) + count);
    damage_(bytes.data());
    return Inner().WriteAt(h, offset, bytes.data(), count);
  }
  // Unmapped, every header goes through WriteAt.
  void* MapShared(platform::FileHandle, std::size_t) override { return nullptr; }

 private:
  // The smallest write at offset 0 that is taken for a header. A damage function may touch bytes 0
  // to 13 and no more; the one used below clears bytes 8 to 11.
  static constexpr std::size_t kHeaderFields = 14;

  // Called after the open, never in one argument list with it: the compiler may read the
  // handle there before the open has set it (clang does).
  int Watched(const std::string& path, platform::FileHandle h, int error) {
    // A failed open leaves the handle watched so far in place. One handle is remembered at a time,
    // so a second successful open of the same name takes over from the first.
    if (error == platform::kOk && path == name_) damaged_ = h;
    return error;
  }

  std::string name_;
  Damage damage_;
  platform::FileHandle damaged_ = platform::kNoHandle;
};

// Every rebuilt index is walked by the integrity check. A damaged one is reported with
// its first damages, and the closing text, which calls NAME.BAK useless, is left out.
TEST_F(RepairTest, DamagedRebuiltIndexIsReportedInsteadOfTheClosingText) {
  Open();
  // The number of cards must give the chunk index more than ten pages, or the report would have no
  // line counting the remaining damages.
  for (int n = 0; n < 400; ++n) {
    const std::string word = "Wort" + std::to_string(n);
    cardbox::WriteCard(box_.files, NumberedCard(word, n, 0), word, true);
  }
  cardbox::CloseBox(box_);
  // With the root at 0 no page can be reached from the tree, and none is in the free chain either,
  // so the check reports every page of the index.
  HeaderDamage rootLost(platform::Fs(), "TEST.WLX", [](std::uint8_t* header) {
    std::fill(header + 8, header + 12, 0);  // UserValue: the root
  });
  platform::SetFs(&rootLost);
  const std::string output = RunKartfixWith("test\n", false, kKartfixFailed);
  platform::SetFs(nullptr);

  const std::string steps = kRepairSteps;
  // The first page of the file is the header and is not checked, hence the subtraction. An index
  // file of 15 pages, for example, has pages 1 to 14: ten are listed and the last line counts 4
  // more.
  const auto pages = static_cast<int>(fs::file_size(dir_ / "TEST.WLX") /
                                      store::PageSize(cardbox::kChunkKeyLength)) -
                     1;
  ASSERT_GT(pages, 10);
  std::string expected =
      std::string(kIntroduction) + steps + "FEHLER: Die neue Indexdatei TEST.WLX ist fehlerhaft!\n";
  for (int page = 1; page <= 10; ++page) {
    expected += "        Seite " + std::to_string(page) + ": weder im Baum noch in der Freikette\n";
  }
  expected += "        ... und " + std::to_string(pages - 10) + " weitere Fehler\n" +
              "        Die alte Datendatei bleibt als TEST.BAK erhalten.\n\n";
  EXPECT_EQ(output, expected);
}

struct EarlyExit {
  // Fed to the program as its whole input. An empty string means that the input ends before any
  // line was typed.
  const char* answer;
  std::int64_t freeSpaceShort;  // bytes below the data file's size; -1 = real free space
  // What follows the introduction, without the blank line that ends the output. A text beginning
  // with "FEHLER" also tells the test to expect the failure exit code.
  const char* message;
  const char* folder = "";  // a file of the box replaced by a folder of its name
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EarlyExit. It keeps the test's description readable: otherwise the bytes of the struct, pointers
// included, would be printed.
void PrintTo(const EarlyExit& c, std::ostream* os) {
  *os << "answer " << ::testing::PrintToString(std::string(c.answer));
  if (*c.folder != '\0') *os << ", folder " << c.folder;
}

class EarlyExitTest : public RepairTest, public testing::WithParamInterface<EarlyExit> {};

TEST_P(EarlyExitTest, ChangesNothingOnDisk) {
  Open();
  cardbox::WriteCard(box_.files, NumberedCard("Haus", 1, 1), "Haus", true);
  cardbox::MarkCard(box_.files, "Haus");
  cardbox::CloseBox(box_);
  // The box is closed before a file of it is exchanged. For TEST.BAK and TEST.$$$, which the box
  // does not have, fs::remove simply removes nothing.
  if (*GetParam().folder != '\0') {
    fs::remove(dir_ / GetParam().folder);
    fs::create_directory(dir_ / GetParam().folder);
  }
  const auto before = DirectoryContents(dir_);
  platform::FaultFileSystem fault(platform::Fs());
  // With freeSpaceShort at 1 the disk offers one byte less than the data file needs, the smallest
  // lack that must be refused. TypedNameTest covers the other side, where exactly the file's size
  // is enough.
  if (GetParam().freeSpaceShort >= 0) {
    fault.SetFreeSpace(static_cast<std::int64_t>(fs::file_size(dir_ / "TEST.DAT")) -
                       GetParam().freeSpaceShort);
  }
  platform::SetFs(&fault);
  // Without a name Kartfix ends as asked; every other early end is a failure.
  const bool refused = std::string(GetParam().message).rfind("FEHLER", 0) == 0;
  const std::string output =
      RunKartfixWith(GetParam().answer, false, refused ? kKartfixFailed : kKartfixDone);
  platform::SetFs(nullptr);
  EXPECT_EQ(output, std::string(kIntroduction) + GetParam().message + "\n");
  EXPECT_EQ(DirectoryContents(dir_), before);
  // Checks the folder itself too: its type must be unchanged, not just the contents found by the
  // comparison above.
  if (*GetParam().folder != '\0') {
    EXPECT_TRUE(fs::is_directory(dir_ / GetParam().folder));
  }
}

// The first three answers name no box: an empty line, an ended input, and an extension with
// nothing before it. They end without error, the others with a refusal.
INSTANTIATE_TEST_SUITE_P(
    Answers, EarlyExitTest,
    testing::Values(EarlyExit{"\n", -1, "Programm ohne Aktion beendet.\n"},
                    EarlyExit{"", -1, "Programm ohne Aktion beendet.\n"},
                    EarlyExit{".wlx\n", -1, "Programm ohne Aktion beendet.\n"},
                    EarlyExit{"anders\n", -1,
                              "FEHLER: Ausgewählte Datendatei konnte nicht gefunden werden!\n"
                              "        Programm wird abgebrochen\n"},
                    EarlyExit{"test\n", 1,
                              "FEHLER: Sie haben zu wenig freien Plattenspeicher!\n"
                              "        Programm wird abgebrochen\n"},
                    // Every name the repair writes is looked at before it changes anything.
                    EarlyExit{"test\n", -1,
                              "FEHLER: TEST.WLX ist ein Verzeichnis und steht der Reparatur "
                              "im Weg!\n"
                              "        Programm wird abgebrochen\n",
                              "TEST.WLX"},
                    EarlyExit{"test\n", -1,
                              "FEHLER: TEST.BAK ist ein Verzeichnis und steht der Reparatur "
                              "im Weg!\n"
                              "        Programm wird abgebrochen\n",
                              "TEST.BAK"},
                    EarlyExit{"test\n", -1,
                              "FEHLER: TEST.$$$ ist ein Verzeichnis und steht der Reparatur "
                              "im Weg!\n"
                              "        Programm wird abgebrochen\n",
                              "TEST.$$$"}));

class TypedNameTest : public RepairTest, public testing::WithParamInterface<const char*> {};

// The data, index and mark files are renamed to lower case while TEST.INF keeps its name, so the
// repair has to find the files whatever their case and still leave upper-case names behind. The
// folder "Sub" keeps its spelling.
TEST_P(TypedNameTest, RepairsTheBoxUnderItsUpperCaseNames) {
  fs::create_directories(dir_ / "Sub");
  Open("Sub/TEST");
  cardbox::WriteCard(box_.files, NumberedCard("Haus", 1, 0), "Haus", true);
  cardbox::CloseBox(box_);
  for (const char* ext : {"DAT", "WLX", "VO2", "TAG"}) {
    fs::rename(dir_ / "Sub" / (std::string("TEST.") + ext),
               dir_ / "Sub" / (std::string("test.") + ext));
  }
  platform::FaultFileSystem fault(platform::Fs());
  // Exactly the size of the data file, which must be accepted.
  fault.SetFreeSpace(static_cast<std::int64_t>(fs::file_size(dir_ / "Sub/test.DAT")));
  platform::SetFs(&fault);
  const std::string output = RunKartfixWith(GetParam());
  platform::SetFs(nullptr);
  EXPECT_NE(output.find("Sub/TEST.BAK, welche"), std::string::npos) << output;
  // Comparing the whole set of names shows that no lower-case file and no TEST.$$$ is left over,
  // and that the mark file is gone.
  EXPECT_EQ(FileNames(dir_ / "Sub"),
            std::set<std::string>({"TEST.BAK", "TEST.DAT", "TEST.INF", "TEST.VO2", "TEST.WLX"}));
  Open("Sub/TEST");
  EXPECT_EQ(Walk(), std::vector<std::string>({"Haus"}));
}

// The same box in five spellings: upper or lower case, with or without an extension, with a
// backslash as separator, with a carriage return at the end, and with spaces around the name.
INSTANTIATE_TEST_SUITE_P(Answers, TypedNameTest,
                         testing::Values("Sub/test\n", "Sub/TEST\n", "Sub/test.wlx\n",
                                         "Sub\\TEST.WLX\r\n", " Sub/test.dat \n"));

TEST_F(RepairTest, WriteErrorDuringTheRepairEndsWithTheReportAndLeavesTheBoxAsItWas) {
  Open();
  cardbox::WriteCard(box_.files, NumberedCard("Haus", 1, 2), "Haus", true);
  cardbox::CloseBox(box_);
  const std::string oldData = DirectoryContents(dir_)["TEST.DAT"];
  // The repair runs in a child process, because the store's error report ends the program. The
  // substitute file system therefore stays out of this process, but the files on disk are shared
  // and can be checked afterwards. The output goes to std::cerr because that is the stream the
  // pattern is matched against; in the pattern "\n+" stands for one or more line breaks, not for a
  // printed plus sign.
  EXPECT_EXIT(
      {
        platform::FaultFileSystem fault(platform::Fs());
        // The lock's NAME.OPN takes the first two writes.
        fault.FailNth(platform::FaultOp::kWrite, 4, platform::FaultKind::kShort);
        platform::SetFs(&fault);
        std::istringstream in("test\n");
        RunKartfix(in, std::cerr, false);
      },
      testing::ExitedWithCode(kKartfixFailed), "Eintragen der Datens.*\n+TA E!\n101: E!\n");
  // The old data file keeps its name and contents until the new one is complete, so a failure
  // while the records are copied costs nothing and a second run can start from the same file.
  EXPECT_EQ(DirectoryContents(dir_)["TEST.DAT"], oldData);
  EXPECT_FALSE(fs::exists(dir_ / "TEST.BAK"));
  const std::string output = RunKartfixWith("test\n");
  EXPECT_NE(output.find(kRepairSteps), std::string::npos) << "a second run repairs the box";
  EXPECT_EQ(DirectoryContents(dir_)["TEST.BAK"], oldData);
  Open();
  EXPECT_EQ(Walk(), std::vector<std::string>({"Haus"}));
}

// The program repairs a box the same way when the user says so at its opening.
TEST_F(RepairTest, TheProgramRepairsQuietlyOrSaysWhyNot) {
  // RepairBox prints nothing for the caller to show; its reasons come back as lines in why, the
  // first of them being the error itself. After a success the list must stay empty.
  std::vector<std::string> why;
  EXPECT_FALSE(RepairBox("TEST", why));
  ASSERT_FALSE(why.empty());
  EXPECT_EQ(why[0], Cp("FEHLER: Ausgewählte Datendatei konnte nicht gefunden werden!"));

  Open();
  for (int n = 0; n < 10; ++n) {
    cardbox::WriteCard(box_.files, NumberedCard("W" + std::to_string(n), n, 1),
                       "W" + std::to_string(n), true);
  }
  cardbox::CloseBox(box_);
  // Stands for the lock file of a caller that already has the box. Unlike a run of Kartfix, which
  // removes TEST.OPN, RepairBox has to leave it with its contents unchanged.
  std::ofstream(dir_ / "TEST.OPN") << "1";
  why.clear();
  EXPECT_TRUE(RepairBox("TEST", why));
  EXPECT_TRUE(why.empty());
  EXPECT_TRUE(fs::exists(dir_ / "TEST.BAK"));
  EXPECT_EQ(DirectoryContents(dir_)["TEST.OPN"], "1") << "the caller's, who holds the lock";
  Open();
  EXPECT_EQ(box_.files.cardCount, 10);
}

// A box open in Wortlux is not repaired under it: Kartfix says so and changes nothing.
TEST_F(RepairTest, ABoxOpenInWortluxIsRefusedAndLeftAsItWas) {
  Open();
  cardbox::WriteCard(box_.files, NumberedCard("Haus", 1, 1), "Haus", true);
  cardbox::CloseBox(box_);
  // The lock is taken by this very process, so the process number in the refusal is our own.
  cardbox::BoxLock wortlux;
  long holder = 0;
  ASSERT_EQ(cardbox::LockBox("TEST", wortlux, holder), cardbox::LockResult::kTaken);
  // Taken while the lock is held, so that whatever the lock itself put on disk belongs to the
  // expected state.
  const auto before = DirectoryContents(dir_);
  const std::string output = RunKartfixWith("test\n", false, kKartfixFailed);
  EXPECT_EQ(output, std::string(kIntroduction) +
                        "FEHLER: Die Kartei \"TEST\" ist in einem anderen Wortlux geöffnet "
                        "(Prozess " +
                        std::to_string(getpid()) +
                        ").\n"
                        "        Eine Kartei kann immer nur in einem Programm zugleich bearbeitet "
                        "werden.\n"
                        "        Programm wird abgebrochen\n\n");
  EXPECT_EQ(DirectoryContents(dir_), before);
  // Once the lock is released the same answer must lead to a full repair, which shows that the
  // lock was the sole reason for the refusal.
  cardbox::UnlockBox(wortlux, false);
  EXPECT_NE(RunKartfixWith("test\n").find(kRepairSteps), std::string::npos);
}

TEST_F(RepairTest, DataFileWithOnlyItsHeaderGivesAnEmptyBox) {
  store::RecordFile data;
  store::MakeRecordFile(data, "TEST.DAT", cardbox::kChunkRecordSize);
  store::CloseRecordFile(data);
  RunKartfixWith("test\n");
  // 200 bytes are the header alone: no record was copied, yet both index files are made and the
  // box can be opened.
  EXPECT_EQ(fs::file_size(dir_ / "TEST.DAT"), 200u);
  EXPECT_TRUE(fs::exists(dir_ / "TEST.WLX"));
  EXPECT_TRUE(fs::exists(dir_ / "TEST.VO2"));
  Open();
  EXPECT_EQ(box_.files.cardCount, 0);
}

// Passing true makes the run write as to a terminal. "\x1b[47G" moves the cursor to column 47, the
// place where "ok" appears later: 8 spaces, 24 letters and blanks and 14 dots fill columns 1 to
// 46. The counter is written there, followed by a space and a move back, so that the next value
// covers it.
TEST_F(RepairTest, TerminalGetsColoursAndRunningCounters) {
  Open();
  for (int n = 0; n < 5; ++n) {
    cardbox::WriteCard(box_.files, NumberedCard("W" + std::to_string(n), n, 0),
                       "W" + std::to_string(n), true);
  }
  const std::string output = RunKartfixWith("test\n", true);
  EXPECT_NE(output.find(AnsiAttribute(kBannerAttribute) + "Wortlux 2.0 Kartfix"),
            std::string::npos);
  EXPECT_NE(output.find(AnsiAttribute(kWarningAttribute) + "ACHTUNG:"), std::string::npos);
  EXPECT_NE(output.find("\x1b[47G" + AnsiAttribute(kCounterAttribute) + "4 \x1b[47G"),
            std::string::npos);
  EXPECT_NE(output.find("\x1b[47G0 \x1b[47G"), std::string::npos);
  // The finished line is written anew from its beginning after "\x1b[K" has erased it, so nothing
  // of the counter remains beside the "ok".
  EXPECT_NE(output.find("\r\x1b[K" + AnsiAttribute(kTextAttribute) +
                        "        Eintragen der Datensätze..............ok\n"),
            std::string::npos);
  // The last four characters reset the colours, or the user's prompt would keep those of the
  // program.
  EXPECT_EQ(output.substr(output.size() - 4), "\x1b[0m");
}

// The command line: --help and --version answered, "/NOSTAT" taken, one box name repaired
// (a missing one reported), anything else refused with the usage and exit code 2; nothing
// is asked or touched then.
TEST_F(RepairTest, TheCommandLineIsAnsweredOnTheConsole) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* out;  // the start of standard output
    const char* err;  // the start of standard error
  } cases[] = {
      {{"--help"}, kKartfixDone, "Aufruf: kartfix [KARTEI] [/NOSTAT]\n", ""},
      {{"-h"}, kKartfixDone, "Aufruf: kartfix", ""},
      {{"--version"}, kKartfixDone, "Kartfix 1.01 (Wortlux 2.0)\n", ""},
      {{"-V"}, kKartfixDone, "Kartfix 1.01", ""},
      {{"--bunt"}, kKartfixUsageError, "", "kartfix: unbekannte Option „--bunt“\nAufruf:"},
      {{"englisch"},
       kKartfixFailed,
       "\nWortlux 2.0 Kartfix  Version 1.01\n\n"
       "FEHLER: Ausgewählte Datendatei konnte nicht gefunden werden!\n",
       ""},
      {{"englisch", "franz"},
       kKartfixUsageError,
       "",
       "kartfix: ein Argument zu viel: „franz“ (nur eine Kartei)\nAufruf:"},
      {{"vokabeln/.wlx"}, kKartfixUsageError, "", "kartfix: „vokabeln/.wlx“ nennt keine Kartei\n"},
      {{"/nostat"}, kKartfixDone, "\nWortlux 2.0 Kartfix  Version 1.01\n", ""},
  };
  for (const Case& c : cases) {
    // An empty line is the answer for the one case that gets as far as the question, "/nostat"
    // without a box name; it ends there without action.
    std::istringstream in("\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(KartfixMain(c.args, in, out, err, false), c.exitCode) << c.args[0];
    // Only the start is compared, so an empty expected text accepts any output here. For standard
    // error the check two lines below is stricter: it must be empty exactly when the case expects
    // nothing.
    EXPECT_EQ(out.str().substr(0, std::strlen(c.out)), c.out) << c.args[0];
    EXPECT_EQ(err.str().substr(0, std::strlen(c.err)), c.err) << c.args[0];
    EXPECT_EQ(err.str().empty(), *c.err == '\0') << c.args[0];
  }
  EXPECT_TRUE(fs::is_empty(dir_));
}

// "kartfix BOX" repairs the box without the warning and the question, and says what it got
// back: here three cards (a second copy of one card's chunk adds none), and the one junk
// record left behind.
TEST_F(RepairTest, ABoxNamedOnTheCommandLineIsRepairedWithoutAsking) {
  Open();
  for (const char* word : {"Apfel", "Birne", "Kirsche"}) {
    cardbox::WriteCard(box_.files, NumberedCard(word, 1, 1), word, true);
  }
  cardbox::CloseBox(box_);
  // The second "Apfel  1" repeats a chunk that is already there. It adds no card, and it is not
  // counted among the unreadable records either, so the report says 1 and uses the singular.
  AppendRaw({RawRecord("\x01Steuer  1"), RawRecord("Apfel  1")});
  // This line must still be in the stream after the repair, which proves that the input was never
  // read.
  std::istringstream in("nicht gelesen\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(KartfixMain({"test.wlx", "/NOSTAT"}, in, out, err, false), kKartfixDone);
  ResetBoxState();
  EXPECT_EQ(out.str(),
            std::string("\nWortlux 2.0 Kartfix  Version 1.01\n\n") + kRepairSteps +
                "\nWiederhergestellt: 3 Karten.\n"
                "Nicht lesbar:      1 Datensatz der alten Datei (frei oder beschädigt).\n" +
                kClosing);
  EXPECT_TRUE(err.str().empty());
  std::string unread;
  EXPECT_TRUE(std::getline(in, unread)) << "nothing is asked";
  Open();
  EXPECT_EQ(box_.files.cardCount, 3);
}

// The low three bits are the text colour, bit 3 makes it bright, bits 4 to 6 are the background
// and bit 7 blinks. DOS and ANSI number red and blue the other way round: 0x1E is bright 6 on 1,
// and 6 becomes 3 (33) while 1 becomes 4 (44). A black background gets no code of its own.
TEST(AnsiAttribute, MapsDosColoursAndBlink) {
  EXPECT_EQ(AnsiAttribute(7), "\x1b[0;37m");
  EXPECT_EQ(AnsiAttribute(15), "\x1b[0;1;37m");
  EXPECT_EQ(AnsiAttribute(143), "\x1b[0;1;5;37m");
  EXPECT_EQ(AnsiAttribute(135), "\x1b[0;5;37m");
  EXPECT_EQ(AnsiAttribute(0x1E), "\x1b[0;1;33;44m") << "yellow on blue";
}

struct RecordCase {
  std::string key;
  // Whether the repair should carry a record with this key into the new data file.
  bool copied;
};

TEST(IsChunkRecord, KeepsChunkKeysOnly) {
  // Read as a record, the header would have a key of 255 characters, far more than the field
  // holds.
  ChunkRecordBytes header{};
  header.fill(0);
  header[0] = header[1] = header[2] = header[3] = 0xFF;  // FreeHead -1
  EXPECT_FALSE(IsChunkRecord(header));

  // The link of a freed record covers the first four bytes and leaves the rest as it was. Here the
  // length byte still reads 7, and the key becomes 0x20 0x00 0x00 followed by "s  1". It ends in a
  // valid chunk number, so the ending alone cannot tell a live chunk from a free record.
  ChunkRecordBytes freeRecord = RawRecord("Haus  1");
  freeRecord[0] = 0x07;  // link 0x2007: length 7, then 0x20 0x00 0x00 and the old key
  freeRecord[1] = 0x20;
  freeRecord[2] = freeRecord[3] = 0;
  EXPECT_FALSE(IsChunkRecord(freeRecord));

  // A chunk key is a word followed by its chunk number, right-aligned in three characters and at
  // least 1: "H999" is chunk 999 of "H", while "  0" and " 1 " are no numbers. Words may start
  // with 0x1F or 0xFE but not with 0x01 or 0xFF. In the last case 69 letters and the number make
  // 72 characters, one more than fits before the body length.
  const std::vector<RecordCase> cases = {
      {"Haus  1", true},
      {"Haus 12", true},
      {"H999", true},
      {"\x1F"
       "ab  1",
       true},
      {"\x1F", false},
      {"\x01Steuer  1", false},
      {"\xFFHoch  1", false},
      {"\xFE"
       "ab  1",
       true},
      {"", false},
      {"Haus", false},
      {"Haus  0", false},
      {"Haus 1 ", false},
      {std::string(69, 'a') + "  1", false},
  };
  for (const RecordCase& c : cases) {
    EXPECT_EQ(IsChunkRecord(RawRecord(c.key)), c.copied) << '"' << c.key << '"';
  }
}

}  // namespace
}  // namespace repair
