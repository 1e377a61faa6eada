#include "cardbox/boxfiles.h"

#include <utility>

#include "cardbox/boxhooks.h"
#include "cardbox/boxnames.h"
#include "cardbox/boxset.h"
#include "cardbox/cardloader.h"
#include "cardbox/changenote.h"
#include "cardbox/chunks.h"
#include "cardbox/pool.h"
#include "cardbox/sortkey.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"

namespace cardbox {

namespace {

constexpr int kMarkDiskSpaceKb = 10;
constexpr const char* kEmptyBoxTitle = "Wortlux 2.01";

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

std::string CardListName(const std::string& dataName) {
  return RemoveExtension(dataName) + ".VO2";
}

// The mark operations leave StoreOK as it was: a mark is no result of the card operation
// around it (a read of a card that is not marked still succeeds).
class StoreOKKept {
 public:
  StoreOKKept() : kept_(store::StoreOK) {}
  ~StoreOKKept() { store::StoreOK = kept_; }
  StoreOKKept(const StoreOKKept&) = delete;
  StoreOKKept& operator=(const StoreOKKept&) = delete;

 private:
  bool kept_;
};

bool IsMarkedIn(BoxFiles& box, const std::string& word) {
  // Most boxes have no marks: an empty tree needs no search.
  if (!box.marksOpen || box.marks.RootPage == 0) return false;
  StoreOKKept kept;
  std::int32_t ref = 0;
  std::string key = word;
  store::FindExact(box.marks, ref, key);
  return store::StoreOK;
}

enum class StepResult { kFound, kAbsent, kUnknown };

// The key after chunk n - 1 in the chunk index tells whether chunk n exists: it is that
// chunk, or a key sorting after it (then there is none), or a key of another card sorting
// between the two (then only a search can tell).
StepResult StepToChunk(BoxFiles& box, const std::string& wanted, ChunkRecordBytes& record) {
  std::int32_t ref = 0;
  std::string key;
  store::StepForward(box.chunks.Index, ref, key);
  if (!store::StoreOK) return StepResult::kAbsent;
  if (key == wanted) {
    store::GetRecord(box.chunks.Data, ref, record.data());
    return StepResult::kFound;
  }
  // Keys of more than 63 characters are cut in the index, so their order is not certain.
  const bool faithful = wanted.size() < kMaxSortKeyLength - kPrimaryLength &&
                        key.size() < kMaxSortKeyLength - kPrimaryLength;
  return faithful && CompareSortKeys(wanted, key) < 0 ? StepResult::kAbsent : StepResult::kUnknown;
}

// Fetches chunk n of word into the card's slots from nextSlot on. The chunks of a card follow each
// other in the chunk index, so after the first one, where the cursor stands on the chunk before, a
// step forward finds the next without a search.
bool FetchChunk(BoxFiles& box, const std::string& word, int n, bool exact, bool cursorOnPrevious,
                CardRecord& card, int& nextSlot) {
  ChunkRecordBytes record{};
  const std::string wanted = ChunkKey(word, n);
  StepResult result = StepResult::kUnknown;
  if (cursorOnPrevious) result = StepToChunk(box, wanted, record);
  if (result == StepResult::kUnknown) {
    std::string key = wanted;
    store::GetByKey(box.chunks, record.data(), key, exact);
    result = store::StoreOK ? StepResult::kFound : StepResult::kAbsent;
  }
  if (result == StepResult::kAbsent) return false;
  ForEachChunkField(ChunkBody(record),
                    [&card, &nextSlot](std::string_view text) { SetSlot(card, nextSlot++, text); });
  return true;
}

// Reads the chunks of a card whose word the card list has just given; the list cursor
// stands on it.
void ReadListedCard(BoxFiles& box, CardRecord& card, const std::string& word, bool exact) {
  ClearFields(card);
  int nextSlot = 1;
  for (int n = 1; FetchChunk(box, word, n, exact, exact && n > 1, card, nextSlot); ++n) {
  }
  store::StoreOK = true;
  card.Markierung.assign(1, IsMarkedIn(box, word) ? '*' : ' ');
}

// Whether a walk from the word may stop at key: key must lie beyond the word in the
// walk's direction. Only a damaged card list (a word twice, keys out of order) holds
// entries that do not, and stopping at one of them would walk in a circle.
bool LiesBeyond(const std::string& key, const std::string& from, bool forward) {
  const int order = CompareSortKeys(key, from);
  return forward ? order > 0 : order < 0;
}

// Steps the card list cursor from the word to the next entry a walk may stop at,
// passing over entries longer than a word can be (words that did not fit the key lost
// their terminator, come back in encoded form and cannot be read) and over entries that
// do not lie beyond the word.
void StepOverUnreadable(BoxFiles& box, const std::string& from, std::int32_t& ref, std::string& key,
                        bool forward) {
  do {
    (forward ? store::StepForward : store::StepBackward)(box.cards, ref, key);
  } while (store::StoreOK && (key.size() > static_cast<std::size_t>(kMaxWordLength) ||
                              !LiesBeyond(key, from, forward)));
}

std::int32_t CountWithNotice(const BoxHooks& hooks, const char* notice, store::IndexFile& index,
                             std::int32_t& counter) {
  if (hooks.beginNotice) hooks.beginNotice(Cp("Moment bitte..."), Cp(notice));
  store::ResetCursor(index);
  counter = store::CountKeys(index);
  Call(hooks.endNotice);
  return counter;
}

void ReportDamage(const BoxHooks& hooks, const std::vector<std::string>& lines) {
  if (hooks.reportDamagedBox) hooks.reportDamagedBox(lines);
}

std::vector<std::string> UnusableBoxLines(const std::string& base) {
  return {Cp("Die Kartei \"") + base + Cp("\" kann nicht geöffnet oder angelegt werden."),
          Cp("Bitte prüfen Sie die Zugriffsrechte der Dateien und des Verzeichnisses.")};
}

// Opens or creates the card files of the current box; false with nothing open when the
// box is damaged or unusable.
bool OpenOrCreateCardFiles(BoxFiles& files, const std::string& base) {
  std::vector<std::string> why;
  if (OpenCardFiles(files, base, true, why)) return true;
  ReportDamage(HooksOf(files), why);
  return false;
}

// A layout file that is no layout record gives the box the default layout, which the
// close writes over it.
void RestoreLayout(Box& box) {
  const std::string name = BoxFile(box.name, ".INF");
  if (ReadLayoutFile(name, box.layout, box.text, box.hooks) == LayoutRead::kGarbage) {
    box.layout = LayoutRecord{};
    box.text.fill(' ');
    if (box.hooks.reportDegradedBox) {
      const std::string file = name.substr(name.rfind('/') + 1);
      box.hooks.reportDegradedBox(
          {Cp("Die Layoutdatei ") + file + Cp(" ist beschädigt und wird nicht verwendet."),
           Cp("Die Kartei erhält das Standardlayout, die Standard-Artikelliste und die"),
           Cp("Standard-Notengrenzen; beim Schließen wird die Datei neu geschrieben.")});
    }
  }
  Call(box.hooks.layoutRestored);
}

void MakeFirstCardCurrent(BoxFiles& files, CardRecord& current, const OpenRequest& request) {
  std::string word;
  if (NextCard(files, current, word)) return;
  current.Clear();
  const BoxHooks& hooks = HooksOf(files);
  if (hooks.showEmptyBoxTitle) hooks.showEmptyBoxTitle(Cp(kEmptyBoxTitle));
  if (!request.textImportPending) Call(hooks.runEmptyBoxProcedure);
}

void ShowLastCard(BoxFiles& files, CardRecord& current, const std::string& lastCardWord) {
  if (lastCardWord.empty()) return;
  CardRecord card;
  std::string word = lastCardWord;
  if (ReadCard(files, card, word, true)) current = card;
}

enum class MarkStep { kAtOrAfter, kAfter, kBefore, kLast };

// Puts the mark index cursor on the marked word the step asks for.
void FindMark(BoxFiles& box, const std::string& word, MarkStep step, std::string& key) {
  std::int32_t ref = 0;
  key = word;
  switch (step) {
    case MarkStep::kAtOrAfter:
    case MarkStep::kAfter:
      store::FindAtLeast(box.marks, ref, key);
      if (step == MarkStep::kAfter && store::StoreOK && key == word) {
        store::StepForward(box.marks, ref, key);
      }
      break;
    case MarkStep::kBefore:
      store::FindExact(box.marks, ref, key);
      store::StepBackward(box.marks, ref, key);
      break;
    case MarkStep::kLast:
      store::ResetCursor(box.marks);
      store::StepBackward(box.marks, ref, key);
      break;
  }
}

bool StepMarked(BoxFiles& box, CardRecord& card, std::string& word, MarkStep step) {
  const bool forward = step == MarkStep::kAtOrAfter || step == MarkStep::kAfter;
  std::int32_t ref = 0;
  std::string key;
  FindMark(box, word, step, key);
  // A mark whose card is gone is passed over.
  while (store::StoreOK) {
    std::string found = key;
    CardRecord read;
    if (ReadCard(box, read, found, true)) {
      card = std::move(read);
      word = found;
      return true;
    }
    std::string again = key;
    store::FindExact(box.marks, ref, again);
    (forward ? store::StepForward : store::StepBackward)(box.marks, ref, key);
  }
  ReadCard(box, card, word, true);
  return false;
}

}  // namespace

const BoxHooks& HooksOf(const BoxFiles& box) {
  static const BoxHooks kNone;
  return box.hooks != nullptr ? *box.hooks : kNone;
}

void NoteChange(BoxFiles& box) {
  if (box.changed) return;
  box.changed = true;
  if (box.openMarker != platform::kNoHandle) WriteBoxState(box.openMarker, kInCommand);
}

std::vector<std::string> DamagedBoxLines(const std::string& base,
                                         const std::vector<std::string>& missing) {
  std::string names;
  for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
  const char* verb = missing.size() > 1 ? " fehlen)." : " fehlt).";
  return {Cp("Die Kartei \"") + base + Cp("\" ist beschädigt (") + names + Cp(verb),
          Cp("Bitte reparieren Sie sie mit dem Programm \"Kartfix\".")};
}

// ---- Box files ----

bool OpenCardFiles(BoxFiles& box, const std::string& base, bool create,
                   std::vector<std::string>& why) {
  // A box with some of its card files must not be started afresh over the others.
  const std::vector<std::string> missing = MissingCardFiles(base);
  if (!missing.empty()) {
    why = DamagedBoxLines(base, missing);
    return false;
  }
  const std::string dataName = BoxFile(base, ".DAT");
  const std::string indexName = BoxFile(base, ".WLX");
  bool opened = false;
  if (platform::Fs().Exists(dataName)) {
    opened = OpenBoxFiles(box, dataName, indexName);
  } else if (create) {
    opened = CreateBoxFiles(box, dataName, indexName);
  } else {
    why = {Cp("Die Kartei \"") + base + Cp("\" gibt es nicht.")};
    return false;
  }
  if (!opened) why = UnusableBoxLines(base);
  return opened;
}

void CloseCardFiles(BoxFiles& box) {
  Checkpoint(box);
  CloseMarkIndex(box);
  CloseBoxFiles(box);
}

bool CreateBoxFiles(BoxFiles& box, const std::string& dataName, const std::string& indexName) {
  box.filesOpen = false;
  store::MakeTable(box.chunks, dataName, kChunkRecordSize, indexName, kChunkKeyLength);
  if (!store::StoreOK) return false;
  store::MakeIndexFile(box.cards, CardListName(dataName), kCardKeyLength, false);
  box.filesOpen = store::StoreOK;
  box.cardCount = 0;
  return box.filesOpen;
}

bool OpenBoxFiles(BoxFiles& box, const std::string& dataName, const std::string& indexName) {
  box.filesOpen = false;
  store::OpenTable(box.chunks, dataName, kChunkRecordSize, indexName, kChunkKeyLength);
  if (!store::StoreOK) return false;
  store::OpenIndexFile(box.cards, CardListName(dataName), kCardKeyLength, false);
  if (!store::StoreOK) {
    // Nothing was changed, so closing rewrites the headers as they were read.
    store::CloseTable(box.chunks);
    store::StoreOK = false;
    return false;
  }
  box.filesOpen = true;
  return true;
}

void CloseBoxFiles(BoxFiles& box) {
  if (!box.filesOpen) return;
  if (box.loader != nullptr) box.loader->Finish();
  box.filesOpen = false;
  store::CloseTable(box.chunks);
  store::CloseIndexFile(box.cards);
}

namespace {

// Marks are not vital: a box whose mark index the system refuses (read-only, a folder of
// that name, a folder that takes no new file) is worked on without marks.
void GoOnWithoutMarks(BoxFiles& box, const std::string& name) {
  box.marksOpen = false;
  const std::size_t slash = name.rfind('/');
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  const BoxHooks& hooks = HooksOf(box);
  if (hooks.reportDegradedBox) {
    hooks.reportDegradedBox(
        {Cp("Die Markierungsdatei ") + file + Cp(" kann nicht geöffnet oder angelegt werden."),
         Cp("Die Kartei wird ohne Markierungen bearbeitet; Karten lassen sich nicht"),
         Cp("markieren. Bitte prüfen Sie die Zugriffsrechte der Datei.")});
  }
}

// An empty mark index, made only where the system takes the file: the store's own
// creation would end the program on a refusal.
bool MakeMarkIndex(BoxFiles& box, const std::string& name) {
  platform::FileSystem& fs = platform::Fs();
  platform::FileHandle h = platform::kNoHandle;
  if (fs.CreateFresh(name, h) != platform::kOk) {
    GoOnWithoutMarks(box, name);
    return false;
  }
  fs.Close(h);
  store::MakeIndexFile(box.marks, name, kCardKeyLength, false);
  box.marksOpen = store::StoreOK;
  return box.marksOpen;
}

}  // namespace

// A mark index that is there but does not open (refused, or a failed open) is left as it
// is: made anew, it would lose every mark.
bool OpenMarkIndex(BoxFiles& box, const std::string& name) {
  if (!platform::Fs().Exists(name)) return MakeMarkIndex(box, name);
  store::OpenIndexFile(box.marks, name, kCardKeyLength, false);
  box.marksOpen = store::StoreOK;
  if (!box.marksOpen) GoOnWithoutMarks(box, name);
  return box.marksOpen;
}

bool OpenMarkIndexToRead(BoxFiles& box, const std::string& name) {
  box.marksOpen = false;
  if (!platform::Fs().Exists(name)) return false;
  store::OpenIndexFile(box.marks, name, kCardKeyLength, false);
  box.marksOpen = store::StoreOK;
  return box.marksOpen;
}

void CloseMarkIndex(BoxFiles& box) {
  if (!box.marksOpen) return;
  box.marksOpen = false;
  store::CloseIndexFile(box.marks);
}

bool ClearMarks(BoxFiles& box) {
  NoteChange(box);
  const std::string name = BoxFile(box.baseName, ".TAG");
  CloseMarkIndex(box);
  platform::Fs().Remove(name);
  box.markedCount = 0;
  return MakeMarkIndex(box, name);
}

// ---- Whole boxes ----

namespace {

// The lock of the box about to be opened, kept when the caller took it already. Without
// one the folder takes no NAME.OPN, and the box is worked on as before there were locks.
bool LockForOpening(Box& box, OpenResult& result) {
  if (box.lock.Guards(box.name)) return true;
  if (LockBox(box.name, box.lock, result.holder) != LockResult::kInUse) return true;
  result.outcome = OpenOutcome::kInUse;
  return false;
}

}  // namespace

OpenResult OpenBox(Box& box, CardRecord& current, const OpenRequest& request) {
  // A box is never open twice; the name always names the files as created.
  if (box.files.filesOpen) CloseBox(box);
  box.name = BoxBaseName(box.name);
  OpenResult result;
  if (!LockForOpening(box, result)) return result;
  // What a training run killed on this box left is no use to the next.
  if (box.lock.Held()) RemoveLeftPool(box.name);
  BoxFiles& files = box.files;
  files.hooks = &box.hooks;
  box.created = !platform::Fs().Exists(BoxFile(box.name, ".DAT"));
  if (!OpenOrCreateCardFiles(files, box.name)) {
    UnlockBox(box.lock, false);
    result.outcome = OpenOutcome::kDamaged;
    return result;
  }
  files.baseName = box.name;
  OpenMarkIndex(files, BoxFile(box.name, ".TAG"));
  RestoreLayout(box);
  current.Clear();
  files.markedCount = 0;
  files.changed = false;
  // Whatever an earlier run left was seen before the box opened: from here on the state is
  // this run's.
  files.openMarker = box.lock.handle;
  if (files.openMarker != platform::kNoHandle) WriteBoxState(files.openMarker, kBetweenCommands);
  MakeFirstCardCurrent(files, current, request);
  ShowLastCard(files, current, request.lastCardWord);
  Call(box.hooks.redrawScreen);
  CountMarked(files);
  CountCards(files);
  Call(box.hooks.showCounts);
  Checkpoint(files);
  store::StoreOK = true;
  return result;
}

void CloseBox(Box& box) {
  BoxFiles& files = box.files;
  if (files.filesOpen) {
    if (box.hooks.showStatus) box.hooks.showStatus(Cp("Die Datei wird geschlossen..."));
    CloseBoxFiles(files);
    CloseMarkIndex(files);
    WriteLayoutFile(BoxFile(files.baseName, ".INF"), box.layout, box.text, box.hooks);
    files.changed = false;
  }
  files.openMarker = platform::kNoHandle;
  UnlockBox(box.lock, true);
}

void Checkpoint(BoxFiles& box) {
  if (!box.changed || !box.filesOpen) return;
  store::CheckpointTable(box.chunks);
  store::CheckpointIndexFile(box.cards);
  if (box.marksOpen) store::CheckpointIndexFile(box.marks);
  box.changed = false;
  if (box.openMarker != platform::kNoHandle) WriteBoxState(box.openMarker, kBetweenCommands);
}

WalkCheckpoints::WalkCheckpoints(BoxFiles& box, platform::Clock& clock)
    : box_(box), clock_(clock), lastMs_(clock.NowMs()) {}

WalkCheckpoints::~WalkCheckpoints() {
  Checkpoint(box_);
}

void WalkCheckpoints::Step() {
  if (++steps_ % kEvery != 0 || clock_.NowMs() - lastMs_ < kIntervalMs) return;
  Checkpoint(box_);
  lastMs_ = clock_.NowMs();
}

bool StoppedInCommand(const std::string& base) {
  platform::FileSystem& fs = platform::Fs();
  platform::FileHandle h = platform::kNoHandle;
  if (fs.Open(BoxFile(base, kOpenMarkerExtension), platform::OpenMode::kRead, h) != platform::kOk) {
    return false;
  }
  char state = kBetweenCommands;
  const platform::IoResult read = fs.ReadAt(h, 0, &state, 1);
  fs.Close(h);
  // A marker cut short by the crash itself stopped in the middle too.
  return read.bytes < 1 || state != kBetweenCommands;
}

// ---- Cards ----

bool ReadCard(BoxFiles& box, CardRecord& card, std::string& word, bool exact) {
  ClearFields(card);
  std::int32_t ref = 0;
  std::string key = word;
  if (exact) {
    store::FindExact(box.cards, ref, key);
    if (store::StoreOK && key != word) store::StoreOK = false;
  } else {
    store::FindAtLeast(box.cards, ref, key);
    if (store::StoreOK) word = key;
  }
  if (!store::StoreOK) return false;
  ReadListedCard(box, card, word, exact);
  return true;
}

namespace {

// Adds chunk n (from 1) of the card under word; false (StoreOK false) when its key is
// there.
bool AddChunk(BoxFiles& box, const std::string& word, int n, const std::string& body) {
  std::string chunkKey = ChunkKey(word, n);
  const ChunkRecordBytes record = EncodeChunkRecord(chunkKey, body);
  store::AddByKey(box.chunks, record.data(), chunkKey);
  return store::StoreOK;
}

}  // namespace

namespace {

// The card's chunks as they are to be written under word, the change noted; false (StoreOK
// false, nothing changed) for a word longer than the index keys hold faithfully.
bool ChunksToWrite(BoxFiles& box, const CardRecord& card, const std::string& word,
                   std::vector<std::string>& chunks) {
  if (word.size() > static_cast<std::size_t>(kMaxWordLength)) {
    store::StoreOK = false;
    return false;
  }
  NumberDigits digits;
  chunks = PackSlots(CardSlotViews(card, digits));
  NoteChange(box);
  return true;
}

}  // namespace

bool WriteCard(BoxFiles& box, const CardRecord& card, const std::string& word, bool count) {
  std::vector<std::string> chunks;
  if (!ChunksToWrite(box, card, word, chunks)) return false;
  std::string key = word;
  store::InsertKey(box.cards, 0, key);
  if (!store::StoreOK) return false;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (!AddChunk(box, word, static_cast<int>(i) + 1, chunks[i])) return false;
  }
  if (count) ++box.cardCount;
  return true;
}

bool DeleteCardRecords(BoxFiles& box, const std::string& word, bool count) {
  NoteChange(box);
  std::int32_t ref = 0;
  std::string key = word;
  store::RemoveKey(box.cards, ref, key);
  const bool listed = store::StoreOK;
  for (int n = 1; store::StoreOK; ++n) {
    std::string chunkKey = ChunkKey(word, n);
    store::DeleteByKey(box.chunks, chunkKey);
    if (!store::StoreOK) break;
    std::string nextKey = ChunkKey(word, n + 1);
    store::FindExact(box.chunks.Index, ref, nextKey);
  }
  store::StoreOK = true;
  if (count) --box.cardCount;
  return listed;
}

namespace {

// The chunks of the card under word become chunks: each one that is there is overwritten
// in its record, the others are added, and old ones beyond them go. False when adding one
// failed.
bool OverwriteChunks(BoxFiles& box, const std::string& word,
                     const std::vector<std::string>& chunks) {
  const int count = static_cast<int>(chunks.size());
  for (int n = 1;; ++n) {
    std::string chunkKey = ChunkKey(word, n);
    std::int32_t ref = 0;
    store::FindExact(box.chunks.Index, ref, chunkKey);
    const bool present = store::StoreOK;
    chunkKey = ChunkKey(word, n);
    if (n <= count && present) {
      store::PutRecord(box.chunks.Data, ref, EncodeChunkRecord(chunkKey, chunks[n - 1]).data());
    } else if (n <= count) {
      if (!AddChunk(box, word, n, chunks[n - 1])) return false;
    } else if (present) {
      store::DeleteByKey(box.chunks, chunkKey);
    } else {
      return true;
    }
  }
}

}  // namespace

// The new chunks take the records of the old ones, each overwritten in one write, so that
// a write that fails on the way leaves every chunk of the card whole, old or new, for
// Kartfix to find. Deleting the card first and writing it afresh would leave it in no
// record at all in between. The box ends up as after DeleteCardRecords and WriteCard.
bool ReplaceCard(BoxFiles& box, const CardRecord& card, const std::string& word) {
  std::vector<std::string> chunks;
  if (!ChunksToWrite(box, card, word, chunks)) return false;
  std::int32_t ref = 0;
  std::string key = word;
  store::FindExact(box.cards, ref, key);
  if (!store::StoreOK || key != word) {
    key = word;
    store::InsertKey(box.cards, 0, key);
    if (!store::StoreOK) return false;
  }
  if (!OverwriteChunks(box, word, chunks)) return false;
  store::StoreOK = true;
  return true;
}

bool NextCard(BoxFiles& box, CardRecord& card, std::string& word) {
  std::int32_t ref = 0;
  std::string key = word;
  store::FindExact(box.cards, ref, key);
  StepOverUnreadable(box, word, ref, key, true);
  if (store::StoreOK) {
    word = key;
    ReadListedCard(box, card, word, true);
    return true;
  }
  // At the end the current card is read again; the cursor is left reset as by the end.
  ReadCard(box, card, word, true);
  store::ResetCursor(box.cards);
  store::StoreOK = false;
  return false;
}

bool PrevCard(BoxFiles& box, CardRecord& card, std::string& word) {
  std::int32_t ref = 0;
  std::string key = word;
  store::FindExact(box.cards, ref, key);
  StepOverUnreadable(box, word, ref, key, false);
  if (!store::StoreOK) return false;
  word = key;
  ReadListedCard(box, card, word, true);
  return true;
}

bool ReadLastCard(BoxFiles& box, CardRecord& card, std::string& word) {
  store::ResetCursor(box.cards);
  std::int32_t ref = 0;
  std::string last;
  store::StepBackward(box.cards, ref, last);
  if (!store::StoreOK || !ReadCard(box, card, last, true)) return false;
  word = last;
  return true;
}

void ResetCardCursor(BoxFiles& box) {
  store::ResetTable(box.chunks);
  store::ResetCursor(box.cards);
}

// ---- Marks ----

bool IsMarked(BoxFiles& box, const std::string& word) {
  return IsMarkedIn(box, word);
}

bool MarkCard(BoxFiles& box, const std::string& word) {
  return CheckDiskSpace(HooksOf(box), kMarkDiskSpaceKb) && AddMark(box, word);
}

bool AddMark(BoxFiles& box, const std::string& word) {
  if (IsMarked(box, word)) return true;
  if (!box.marksOpen) return false;
  NoteChange(box);
  StoreOKKept kept;
  std::string key = word;
  store::InsertKey(box.marks, 0, key);
  if (!store::StoreOK) return false;
  ++box.markedCount;
  return true;
}

bool UnmarkCard(BoxFiles& box, const std::string& word) {
  if (!IsMarked(box, word)) return false;
  NoteChange(box);
  StoreOKKept kept;
  std::int32_t ref = 0;
  std::string key = word;
  store::RemoveKey(box.marks, ref, key);
  --box.markedCount;
  return true;
}

bool NextMarkedCard(BoxFiles& box, CardRecord& card, std::string& word) {
  return StepMarked(box, card, word, MarkStep::kAfter);
}

bool PrevMarkedCard(BoxFiles& box, CardRecord& card, std::string& word) {
  return StepMarked(box, card, word, MarkStep::kBefore);
}

bool MarkedCardAtOrAfter(BoxFiles& box, CardRecord& card, std::string& word) {
  return StepMarked(box, card, word, MarkStep::kAtOrAfter);
}

bool LastMarkedCard(BoxFiles& box, CardRecord& card, std::string& word) {
  return StepMarked(box, card, word, MarkStep::kLast);
}

std::int32_t CountCards(BoxFiles& box) {
  return CountWithNotice(HooksOf(box), "Analysiere Karteikarten...", box.cards, box.cardCount);
}

std::int32_t CountMarked(BoxFiles& box) {
  if (!box.marksOpen) {
    box.markedCount = 0;
    return 0;
  }
  return CountWithNotice(HooksOf(box), "Analysiere Markierungen...", box.marks, box.markedCount);
}

void StoreFailure(Box& box) {
  if (box.hooks.showStoreFailure) {
    box.hooks.showStoreFailure(Cp("Datenverwaltungs-Fehler. Programm angehalten!"));
  }
  CloseBox(box);
  Call(box.hooks.restoreScreen);
}

}  // namespace cardbox
