#include "repair/kartfix.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/boxlock.h"
#include "cardbox/boxnames.h"
#include "cardbox/sortkey.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "platform/halt.h"
#include "repair/console.h"
#include "store/indexfile.h"
#include "store/recordfile.h"

namespace repair {

namespace {

constexpr std::size_t kMaxAnswerLength = 255;
constexpr std::size_t kReadBatchRecords = 256;
constexpr long kFlushEvery = 512;
constexpr int kShownDamage = 10;

// The console of the run, for the store's fatal display, and the exit code of the fatal
// paths: Kartfix fails with kFailed, the repair inside the main program ends as the run
// time does, with 0.
Console* activeConsole = nullptr;
int fatalExitCode = 0;

const char* const kWarning[] = {
    "Dieses Programm versucht defekte Wortlux 2.0-Datendateien wieder zu",
    "restaurieren. Verwenden Sie dieses Programm nicht, wenn es nicht",
    "unbedingt nötig ist. Es könnten evtl. Datenverluste auftreten.",
    "Verwenden Sie dieses Programm nur mit Wortlux 2.0 Datendateien,",
    "die einen \"Datenverwaltungsfehler\" verursacht haben!",
    "",
    "Die Anwendung dieses Programmes verändert die ausgewählte Datendatei!",
    "Bitte machen Sie vor Verwendung dieses Programmes unbedingt eine",
    "DATENSICHERUNG des Wortlux 2.0 Verzeichnisses! Verwenden Sie",
    "hierzu das Programm BACKUP (in Ihrem Betriebssystem enthalten) oder eine",
    "andere BackUp-Software.",
    "",
    "Sollten Sie keine Datensicherung gemacht haben, drücken Sie jetzt ENTER",
    "ohne vorher einen Dateinamen anzugeben um dieses Programm abzubrechen.",
};

const char* const kClosingAfterBak[] = {
    "Sie können diese Datei jetzt löschen. Die Löschung",
    "wurde nicht automatisch vorgenommen, um eventuelle",
    "Datenverluste bei einem inkorrektem Programmaublauf",
    "zu vermeiden.",
    "",
    "In der neuen Kartei können sich nun evtl. einige Datensätze",
    "befinden, die nicht da hinein gehören. Diese erkennt man meist",
    "daran, daß im Matchcode irgendwelche falschen Grafikzeichen",
    "enthalten sind. Löschen Sie diese Datensätze einfach mit",
    "Wortlux 2.0 aus der Kartei. Nun sollte der Bestand bestmöglich",
    "restauriert sein.",
    "",
};

const char kKartfixUsage[] =
    "Aufruf: kartfix [KARTEI] [/NOSTAT]\n"
    "Repariert eine Wortlux-Kartei, deren Indexdateien oder Freikette beschädigt sind.\n"
    "Mit KARTEI repariert Kartfix diese Kartei sofort; ohne fragt es nach dem Start\n"
    "nach ihrem Namen.\n"
    "\n"
    "  -h, --help      zeigt diese Hilfe\n"
    "  -V, --version   zeigt die Version\n"
    "\n"
    "Exit-Status: 0 nach der Reparatur oder ohne Aktion, 1 wenn ein Fehler die Reparatur\n"
    "verhindert hat, 2 bei einem falschen Aufruf.\n";

const char kCopyStep[] = "        Eintragen der Datensätze..............";
const char kIndexStep[] = "        Neuerstellung der Indexbezüge.........";

void ShowFatalOnConsole(std::uint16_t code) {
  if (activeConsole == nullptr) return;
  Console& console = *activeConsole;
  console.Line();
  console.Line(store::FatalReportTitle());
  console.Line(store::FatalReportCodeLine(code));
  for (const std::string& line : store::FatalReportLines(code)) console.Line(line);
  console.Flush();
}

// A file error of the operating system outside the store: reported as the run time did,
// then the program ends.
[[noreturn]] void RuntimeFileError(Console& console, int code) {
  console.Line();
  console.Line(Cp("Laufzeitfehler: ") + std::to_string(code) + Cp(" Programm gestoppt"));
  console.Flush();
  platform::Halt(fatalExitCode);
}

// The store ends the program after this hook, with the code Kartfix ends its fatal paths.
void EndStoreFailure() {
  platform::Halt(fatalExitCode);
}

void PrintBanner(Console& console) {
  console.Line();
  console.Line(Cp("Wortlux 2.0 Kartfix  Version 1.01"), kBannerAttribute);
  console.Line();
}

void PrintIntroduction(Console& console) {
  PrintBanner(console);
  console.Line(Cp("ACHTUNG:"), kWarningAttribute);
  for (const char* line : kWarning) console.Line(Cp(line));
  console.Write(Cp("Bitte geben Sie den Namen der defekten Datei ein:"));
  console.Flush();
}

std::string ReadAnswer(std::istream& in) {
  std::string answer;
  if (!std::getline(in, answer)) return {};
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  if (answer.size() > kMaxAnswerLength) answer.resize(kMaxAnswerLength);
  return answer;
}

void PrintAbort(Console& console, const char* error) {
  console.Line(Cp(error));
  console.Line(Cp("        Programm wird abgebrochen"));
  console.Line();
}

// The files the repair writes, replaces or deletes besides NAME.DAT, in its order.
std::vector<std::string> NamesTheRepairWrites(const std::string& base) {
  std::vector<std::string> names;
  for (const char* extension : {".$$$", ".BAK", ".WLX", ".VO2", ".TAG", ".OPN"}) {
    names.push_back(cardbox::BoxFile(base, extension));
  }
  return names;
}

// A folder under a name the repair writes stops it half-way; found before anything is
// changed, it stops the repair before it starts. Empty when nothing stands in the way.
std::string NameInTheWay(const std::string& base) {
  for (const std::string& name : NamesTheRepairWrites(base)) {
    if (platform::Fs().IsDirectory(name)) return name;
  }
  return {};
}

enum class Start { kRepair, kNothingAsked, kRefused };

// The early checks; kNothingAsked or kRefused (after the message) when nothing is to be done.
Start MayRepair(Console& console, const std::string& base) {
  if (base.empty()) {
    console.Line(Cp("Programm ohne Aktion beendet."));
    console.Line();
    return Start::kNothingAsked;
  }
  platform::FileSystem& fs = platform::Fs();
  platform::FileHandle handle = platform::kNoHandle;
  if (fs.Open(cardbox::BoxFile(base, ".DAT"), platform::OpenMode::kRead, handle) != platform::kOk) {
    PrintAbort(console, "FEHLER: Ausgewählte Datendatei konnte nicht gefunden werden!");
    return Start::kRefused;
  }
  const std::int64_t size = fs.Length(handle);
  fs.Close(handle);
  const std::string inTheWay = NameInTheWay(base);
  if (!inTheWay.empty()) {
    console.Write(Cp("FEHLER: "));
    console.WriteVerbatim(inTheWay);
    console.Line(Cp(" ist ein Verzeichnis und steht der Reparatur im Weg!"));
    console.Line(Cp("        Programm wird abgebrochen"));
    console.Line();
    return Start::kRefused;
  }
  if (fs.FreeSpace() < static_cast<std::uint64_t>(std::max<std::int64_t>(size, 0))) {
    PrintAbort(console, "FEHLER: Sie haben zu wenig freien Plattenspeicher!");
    return Start::kRefused;
  }
  return Start::kRepair;
}

// The old data file, read as plain 200-byte records: its header may be as damaged as the
// rest, and a wrong record size there must not stop the repair.
class OldDataFile {
 public:
  OldDataFile(Console& console, const std::string& name) : console_(console) {
    platform::FileSystem& fs = platform::Fs();
    const int error = fs.Open(name, platform::OpenMode::kRead, handle_);
    if (error != platform::kOk) RuntimeFileError(console_, error);
    count_ = std::max<std::int64_t>(fs.Length(handle_), 0) / cardbox::kChunkRecordSize;
  }
  ~OldDataFile() { platform::Fs().Close(handle_); }
  OldDataFile(const OldDataFile&) = delete;
  OldDataFile& operator=(const OldDataFile&) = delete;

  std::int64_t Count() const { return count_; }

  // Record i; records are read in batches as the loop walks forward.
  const cardbox::ChunkRecordBytes& Record(std::int64_t i) {
    if (i < batchStart_ || i >= batchStart_ + static_cast<std::int64_t>(batch_.size())) {
      ReadBatch(i);
    }
    return batch_[static_cast<std::size_t>(i - batchStart_)];
  }

 private:
  void ReadBatch(std::int64_t first) {
    const std::int64_t n = std::min<std::int64_t>(kReadBatchRecords, count_ - first);
    batch_.assign(static_cast<std::size_t>(n), cardbox::ChunkRecordBytes{});
    const std::size_t bytes = batch_.size() * cardbox::kChunkRecordSize;
    const platform::IoResult read =
        platform::Fs().ReadAt(handle_, first * cardbox::kChunkRecordSize, batch_.data(), bytes);
    if (read.error != platform::kOk) RuntimeFileError(console_, read.error);
    batchStart_ = first;
  }

  Console& console_;
  platform::FileHandle handle_ = platform::kNoHandle;
  std::int64_t count_ = 0;
  std::int64_t batchStart_ = 0;
  std::vector<cardbox::ChunkRecordBytes> batch_;
};

void ShowCounter(Console& console, long remaining) {
  console.Counter(remaining);
  if (remaining % kFlushEvery == 0) console.Flush();
}

// The repaired records are written beside the old data file and take its place only when
// they are complete: an interrupted repair leaves the box as it was, and running Kartfix
// again never loses the old records.
std::string NewDataName(const std::string& base) {
  return cardbox::BoxFile(base, ".$$$");
}

void CreateNewDataFile(Console& console, const std::string& base, store::RecordFile& data) {
  console.Write(Cp("        Anlegen der neuen Datendatei.........."));
  store::MakeRecordFile(data, NewDataName(base), cardbox::kChunkRecordSize);
  if (!store::StoreOK) {
    const int code = store::StoreStatus != 0 ? static_cast<int>(store::StoreStatus)
                                             : static_cast<int>(platform::kAccessDenied);
    RuntimeFileError(console, code);
  }
  console.Line(Cp("ok"));
}

void CheckRename(Console& console, int error) {
  if (error != platform::kOk) RuntimeFileError(console, error);
}

// The old data file becomes NAME.BAK (an older NAME.BAK is deleted), the new one NAME.DAT.
void ReplaceDataFile(Console& console, const std::string& base) {
  platform::FileSystem& fs = platform::Fs();
  const std::string backup = cardbox::BoxFile(base, ".BAK");
  if (fs.Exists(backup)) CheckRename(console, fs.Remove(backup));
  CheckRename(console, fs.Rename(cardbox::BoxFile(base, ".DAT"), backup));
  CheckRename(console, fs.Rename(NewDataName(base), cardbox::BoxFile(base, ".DAT")));
  // The new names on the disk too: a power cut now must not bring the old ones back.
  fs.SyncDirectory(platform::DirectoryOf(base));
}

// What a repair got back: the cards of the new card list, and the records of the old
// data file besides its header that were no card chunk (free or damaged).
struct Recovered {
  std::int64_t cards = 0;
  std::int64_t unreadRecords = 0;
};

// Returns the number of records that were not copied.
std::int64_t CopyChunkRecords(Console& console, OldDataFile& old, store::RecordFile& data) {
  console.Write(Cp(kCopyStep));
  const std::int64_t n = old.Count();
  std::int64_t copied = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const cardbox::ChunkRecordBytes& record = old.Record(i);
    if (!IsChunkRecord(record)) continue;
    store::AddRecord(data, record.data());
    ++copied;
    ShowCounter(console, static_cast<long>(n - 1 - i));
  }
  console.FinishCountedLine(Cp(kCopyStep), Cp("ok"));
  // On the disk before it takes the old file's place.
  store::CheckpointRecordFile(data);
  store::CloseRecordFile(data);
  return std::max<std::int64_t>(n - 1, 0) - copied;
}

void DeleteDamagedFiles(Console& console, const std::string& base) {
  console.Write(Cp("        Löschen der defekten Dateien.........."));
  platform::FileSystem& fs = platform::Fs();
  for (const char* extension : {".WLX", ".VO2", ".TAG"}) {
    const std::string name = cardbox::BoxFile(base, extension);
    if (!fs.Exists(name)) continue;
    const int error = fs.Remove(name);
    if (error != platform::kOk) RuntimeFileError(console, error);
  }
  console.Line(Cp("ok"));
}

void CreateIndexes(Console& console, const std::string& base, store::IndexFile& chunks,
                   store::IndexFile& cards) {
  console.Write(Cp("        Neuanlage der Indexdateien............"));
  store::MakeIndexFile(chunks, cardbox::BoxFile(base, ".WLX"), cardbox::kChunkKeyLength, false);
  store::MakeIndexFile(cards, cardbox::BoxFile(base, ".VO2"), cardbox::kCardKeyLength, false);
  console.Line(Cp("ok"));
}

// Returns the number of cards that entered the card list.
std::int64_t IndexChunks(Console& console, const std::string& base, store::RecordFile& data,
                         store::IndexFile& chunks, store::IndexFile& cards) {
  console.Write(Cp(kIndexStep));
  store::OpenRecordFile(data, cardbox::BoxFile(base, ".DAT"), cardbox::kChunkRecordSize);
  if (!store::StoreOK) RuntimeFileError(console, store::StoreStatus);
  cardbox::ChunkRecordBytes record{};
  std::int64_t listed = 0;
  for (std::int32_t r = 1; r < data.RecordCount; ++r) {
    store::GetRecord(data, r, record.data());
    std::string key, body;
    cardbox::DecodeChunkRecord(record, key, body);
    std::string word;
    const bool first = cardbox::IsFirstChunkKey(key, &word);
    store::InsertKey(chunks, r, key);
    if (first) {
      // A second first chunk of the same word stays out of the card list.
      store::InsertKey(cards, r, word);
      if (store::StoreOK) ++listed;
    }
    ShowCounter(console, static_cast<long>(data.RecordCount - 1 - r));
  }
  console.FinishCountedLine(Cp(kIndexStep), Cp("ok"));
  return listed;
}

void CloseFiles(Console& console, store::RecordFile& data, store::IndexFile& chunks,
                store::IndexFile& cards) {
  console.Write(Cp("        Schließen der Dateien................."));
  store::CloseRecordFile(data);
  store::CheckpointIndexFile(chunks);
  store::CloseIndexFile(chunks);
  store::CheckpointIndexFile(cards);
  store::CloseIndexFile(cards);
  console.Line(Cp("ok"));
}

void PrintDamage(Console& console, const std::string& name, const store::IndexCheck& check) {
  console.Write(Cp("FEHLER: Die neue Indexdatei "));
  console.WriteVerbatim(name);
  console.Line(Cp(" ist fehlerhaft!"));
  for (const std::string& message : check.Messages) console.Line(Cp("        ") + message);
  const int unshown = check.Errors - static_cast<int>(check.Messages.size());
  if (unshown > 0) {
    console.Line(Cp("        ... und ") + std::to_string(unshown) + Cp(" weitere Fehler"));
  }
}

// The rebuilt indexes as they lie on disk, walked by the store's integrity check: a fault
// of the store or the disk must not pass for a repaired box. False after the report when
// one of them is damaged.
bool RebuiltIndexesSound(Console& console, const std::string& base) {
  const struct {
    const char* extension;
    int keyLength;
  } indexes[] = {{".WLX", cardbox::kChunkKeyLength}, {".VO2", cardbox::kCardKeyLength}};
  bool sound = true;
  for (const auto& [extension, keyLength] : indexes) {
    const std::string name = cardbox::BoxFile(base, extension);
    store::IndexFile index;
    store::OpenIndexFile(index, name, keyLength, false);
    if (!store::StoreOK) RuntimeFileError(console, store::StoreStatus);
    const store::IndexCheck check = store::CheckIndexFile(index, kShownDamage);
    store::CloseIndexFile(index);
    if (check.Errors == 0) continue;
    PrintDamage(console, name, check);
    sound = false;
  }
  return sound;
}

// After a damaged rebuild the old data file is the one copy to rely on.
void PrintBackupKept(Console& console, const std::string& base) {
  console.Write(Cp("        Die alte Datendatei bleibt als "));
  console.WriteVerbatim(cardbox::BoxFile(base, ".BAK"));
  console.Line(Cp(" erhalten."));
  console.Line();
}

std::string Counted(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void PrintClosing(Console& console, const std::string& base, const Recovered& recovered) {
  console.Line();
  console.Line(Cp("Wiederhergestellt: ") + Counted(recovered.cards, "Karte", "Karten") + ".");
  console.Line(Cp("Nicht lesbar:      ") +
               Cp(Counted(recovered.unreadRecords, "Datensatz", "Datensätze")) +
               Cp(" der alten Datei (frei oder beschädigt)."));
  console.Line();
  console.Line(Cp("ACHTUNG:"), kWarningAttribute);
  console.Line(Cp("Auf Ihrem Datenträger befindet sich jetzt die Datei"));
  // The name is shown as typed, in the terminal's own encoding.
  console.WriteVerbatim(cardbox::BoxFile(base, ".BAK"));
  console.Line(Cp(", welche keine Bedeutung mehr hat."));
  for (const char* line : kClosingAfterBak) console.Line(Cp(line));
}

Recovered Repair(Console& console, const std::string& base) {
  Recovered recovered;
  {
    console.Write(Cp("Action: Vorbereitung der Restauration........."));
    OldDataFile old(console, cardbox::BoxFile(base, ".DAT"));
    console.Line(Cp("ok"));
    store::RecordFile data;
    CreateNewDataFile(console, base, data);
    recovered.unreadRecords = CopyChunkRecords(console, old, data);
  }
  ReplaceDataFile(console, base);
  DeleteDamagedFiles(console, base);
  store::IndexFile chunks;
  store::IndexFile cards;
  CreateIndexes(console, base, chunks, cards);
  store::RecordFile data;
  recovered.cards = IndexChunks(console, base, data, chunks, cards);
  CloseFiles(console, data, chunks, cards);
  return recovered;
}

// The box is locked while it is repaired; a box open in Wortlux is left alone. Until the
// repair is done its NAME.OPN says that a change is under way, so that a repair cut short
// is offered again at the next start.
bool LockForRepair(Console& console, const std::string& base, cardbox::BoxLock& lock) {
  long holder = 0;
  if (cardbox::LockBox(base, lock, holder) == cardbox::LockResult::kInUse) {
    const std::vector<std::string> lines = cardbox::BoxInUseLines(base, holder);
    console.Line(Cp("FEHLER: ") + lines[0]);
    console.Line(Cp("        ") + lines[1]);
    console.Line(Cp("        Programm wird abgebrochen"));
    console.Line();
    return false;
  }
  if (!lock.Held()) return true;
  cardbox::WriteBoxState(lock.handle, cardbox::kInCommand);
  lock.made = false;  // the file says something now: it stays unless the repair succeeds
  return true;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(Cp(line));  // the console writes UTF-8
  }
  return lines;
}

bool EndsInChunkNumber(std::string_view key) {
  if (key.size() < 3) return false;
  const std::string_view number = key.substr(key.size() - 3);
  std::size_t digits = 0;
  while (digits < 3 && number[2 - digits] >= '0' && number[2 - digits] <= '9') ++digits;
  if (digits == 0) return false;
  for (std::size_t i = 0; i < 3 - digits; ++i) {
    if (number[i] != ' ') return false;
  }
  return number.find_first_not_of(" 0") != std::string_view::npos;
}

bool IsNoStatOption(const std::string& arg) {
  static constexpr std::string_view kNoStat = "/NOSTAT";
  return std::equal(arg.begin(), arg.end(), kNoStat.begin(), kNoStat.end(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

bool IsChunkRecord(const cardbox::ChunkRecordBytes& record) {
  const std::size_t length = record[0];
  const std::string_view key(reinterpret_cast<const char*>(record.data()) + 1,
                             std::min<std::size_t>(length, record.size() - 1));
  // Byte-wise against "\x1F" and "\xFF": a longer key with an equal start sorts after.
  const bool afterControl = !key.empty() && (static_cast<unsigned char>(key[0]) > 31 ||
                                             (key[0] == '\x1F' && key.size() > 1));
  const bool before255 = key.empty() || static_cast<unsigned char>(key[0]) < 255;
  if (!afterControl || !before255) return false;
  if (length > static_cast<std::size_t>(cardbox::kChunkKeyLength)) return false;
  if (key.find('\0') != std::string_view::npos) return false;
  return EndsInChunkNumber(key);
}

bool RepairBox(const std::string& base, std::vector<std::string>& why) {
  std::ostringstream out;
  Console console(out, false);
  if (MayRepair(console, base) != Start::kRepair) {
    why = LinesOf(out.str());
    return false;
  }
  Repair(console, base);
  return true;
}

std::string BaseNameFromAnswer(std::string_view answer) {
  return cardbox::BoxBaseName(cardbox::RemoveExtension(answer));
}

int RunKartfix(std::istream& in, std::ostream& out, bool terminal,
               const std::optional<std::string>& box) {
  Console console(out, terminal);
  activeConsole = &console;
  fatalExitCode = kKartfixFailed;
  store::StoreInit();
  const store::StoreFatalDisplayFn previousDisplay = store::StoreFatalDisplay;
  const store::StoreErrorHookFn previousHook = store::StoreErrorHook;
  store::StoreFatalDisplay = ShowFatalOnConsole;
  store::StoreErrorHook = EndStoreFailure;
  cardbox::InstallSortKeyHooks();

  std::string base;
  if (box) {
    // Named on the command line: the user knows what is to happen, nothing is asked.
    PrintBanner(console);
    base = BaseNameFromAnswer(*box);
  } else {
    PrintIntroduction(console);
    const std::string answer = ReadAnswer(in);
    console.Line();
    base = BaseNameFromAnswer(answer);
  }
  int exitCode = kKartfixDone;
  switch (MayRepair(console, base)) {
    case Start::kNothingAsked:
      break;
    case Start::kRefused:
      exitCode = kKartfixFailed;
      break;
    case Start::kRepair: {
      cardbox::BoxLock lock;
      if (!LockForRepair(console, base, lock)) {
        exitCode = kKartfixFailed;
        break;
      }
      const Recovered recovered = Repair(console, base);
      const bool sound = RebuiltIndexesSound(console, base);
      if (sound) {
        PrintClosing(console, base, recovered);
      } else {
        PrintBackupKept(console, base);
        exitCode = kKartfixFailed;
      }
      // A sound box needs no NAME.OPN; a damaged rebuild keeps saying so.
      cardbox::UnlockBox(lock, sound);
      break;
    }
  }
  console.Flush();
  store::StoreFatalDisplay = previousDisplay;
  store::StoreErrorHook = previousHook;
  activeConsole = nullptr;
  fatalExitCode = 0;
  return exitCode;
}

int KartfixMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err, bool terminal) {
  std::optional<std::string> box;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << kKartfixUsage;
      return kKartfixDone;
    }
    if (arg == "--version" || arg == "-V") {
      out << "Kartfix 1.01 (Wortlux 2.0)\n";
      return kKartfixDone;
    }
    if (IsNoStatOption(arg)) continue;
    std::string refusal;
    if (arg.empty() || arg[0] == '-') {
      refusal = "unbekannte Option \u201e" + arg + "\u201c";
    } else if (box) {
      refusal = "ein Argument zu viel: \u201e" + arg + "\u201c (nur eine Kartei)";
    } else if (BaseNameFromAnswer(arg).empty() || BaseNameFromAnswer(arg).back() == '/') {
      refusal = "\u201e" + arg + "\u201c nennt keine Kartei";
    } else {
      box = arg;
      continue;
    }
    err << "kartfix: " << refusal << "\n" << kKartfixUsage;
    return kKartfixUsageError;
  }
  return RunKartfix(in, out, terminal, box);
}

}  // namespace repair
