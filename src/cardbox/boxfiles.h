// The files of a card box and the card operations on them.
//
// A box NAME is five files: NAME.DAT (200-byte card chunks) with its index NAME.WLX (one
// key per chunk: word + chunk number), NAME.VO2 (one key per card: the word), NAME.TAG
// (one key per marked card) and NAME.INF (the layout record). All index keys are in the
// sort key form; call InstallSortKeyHooks() once at start.
//
// Every operation returns its result; the card and mark operations also leave it in
// store::StoreOK as the file format's routines do, unless the comment says otherwise.
// Only the storage layers read StoreOK: callers take the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cardbox/boxhooks.h"
#include "cardbox/boxlock.h"
#include "cardbox/cardrecord.h"
#include "cardbox/layoutfile.h"
#include "platform/clock.h"
#include "platform/filesystem.h"
#include "store/indexfile.h"
#include "store/keyedtable.h"

namespace cardbox {

class CardLoader;

struct BoxFiles {
  store::KeyedTable chunks;  // NAME.DAT and NAME.WLX
  store::IndexFile cards;    // NAME.VO2
  store::IndexFile marks;    // NAME.TAG, only when marksOpen
  bool filesOpen = false;
  bool marksOpen = false;
  std::string baseName;  // of the box OpenBox opened; CloseBox writes its NAME.INF
  // Kept up to date by the operations when their count flag is set, recounted by
  // CountCards / CountMarked.
  std::int32_t cardCount = 0;
  std::int32_t markedCount = 0;
  // NAME.OPN (the handle of the box's lock) while the box is the program's open box, see
  // Checkpoint; kNoHandle for boxes opened only for a while.
  platform::FileHandle openMarker = platform::kNoHandle;
  // A change since the last checkpoint.
  bool changed = false;
  // The loader filling the box, while there is one: closing the files finishes it first,
  // so that a box closed on the way (a failure, the program ended from outside) keeps
  // the cards loaded so far.
  CardLoader* loader = nullptr;
  // The hooks of the Box these files belong to, set by OpenBox; a box opened for a while
  // shows and asks nothing.
  const BoxHooks* hooks = nullptr;
};

// The hooks of the box's owner, or none.
const BoxHooks& HooksOf(const BoxFiles& box);

// The box the program works on: its files, the name they were opened under, its layout
// record, which CloseBox writes back, and what it shows and asks of the program around it.
// OpenBox points its files at its hooks.
struct Box {
  BoxFiles files;
  // The base name (the work file), see BoxBaseName for its form; OpenBox opens the box
  // of this name and brings the name into that form.
  std::string name = "WORTLUX";
  LayoutRecord layout;
  TextBlock text{};
  BoxHooks hooks;
  // Held from OpenBox to CloseBox. A caller may take it before (to ask for a repair while
  // nobody else can open the box): OpenBox then keeps it.
  BoxLock lock;
  // OpenBox created its files: a new box, made by this run.
  bool created = false;
};

// What OpenBox does besides opening.
struct OpenRequest {
  // The word of the card the profile remembers: that card is shown when it exists.
  std::string lastCardWord;
  // A text import waits to run into the box: an empty box skips the empty-box procedure.
  bool textImportPending = false;
};

// ---- Whole boxes ----

enum class OpenOutcome {
  kOpened,
  kDamaged,  // damaged or unusable; the user was told why (reportDamagedBox)
  kInUse,    // another program holds the box's lock
};

// What OpenBox did; true when the box is open.
struct OpenResult {
  OpenOutcome outcome = OpenOutcome::kOpened;
  long holder = 0;  // with kInUse: the process number of the program that holds the box

  explicit operator bool() const { return outcome == OpenOutcome::kOpened; }
};

// Opens the box box.name (brought into the form of BoxBaseName; a box still open in box
// is closed first), taking its lock, creating it when its data file does not exist,
// restores its layout, makes its first card (or the request's last card) current in current
// and counts. kDamaged, with nothing opened and no file touched, when the box exists but is
// damaged (NAME.WLX or NAME.VO2 missing beside NAME.DAT) or cannot be opened or made; the
// reportDamagedBox hook has then told the user why, naming Kartfix where it can help. kInUse,
// with nothing opened or written, when another program holds the box (its message is the
// caller's: BoxInUseLines). The caller decides how to go on: at start-up the program ends
// (exit code 0) so that the user can run Kartfix, or offers another box; a command that closed
// another box for this one opens that box again (sets the name back and calls OpenBox).
OpenResult OpenBox(Box& box, CardRecord& current, const OpenRequest& request = {});

// Closes the box's files, writes its NAME.INF, removes its NAME.OPN and gives its lock
// up. Does nothing when no box is open.
void CloseBox(Box& box);

// ---- Crash safety ----
//
// The record files keep their headers and the indexes their roots and some changed pages
// in memory. A checkpoint puts all of it into the files and has the system write them to
// the disk, so that a program killed between two commands leaves a box that opens as it
// is and holds every card of every finished command. The program checkpoints after every
// command that changed the box, and long walks every few thousand cards.
//
// While the box is open, NAME.OPN lies beside it (other programs ignore it): its first
// byte is "1" from the first change after a checkpoint up to the next checkpoint, "0"
// otherwise. A NAME.OPN with "1" at the next start tells that the last run stopped in the
// middle of a command, so the box may need repairing.

// Brings the files up to date when the box changed since the last checkpoint.
void Checkpoint(BoxFiles& box);

// The checkpoints of a long walk that changes a box: every kEvery cards once a second has
// passed since the last one, so that a crash in a long walk costs at most the last second
// or few thousand cards of it. (Each checkpoint waits for the disk; on a fast machine one
// every few thousand cards would make a walk several times slower.) The last checkpoint
// comes when the walk ends, however it ends.
class WalkCheckpoints {
 public:
  static constexpr int kEvery = 4096;
  static constexpr int kIntervalMs = 1000;

  WalkCheckpoints(BoxFiles& box, platform::Clock& clock);
  ~WalkCheckpoints();
  WalkCheckpoints(const WalkCheckpoints&) = delete;
  WalkCheckpoints& operator=(const WalkCheckpoints&) = delete;
  // After every card of the walk.
  void Step();

 private:
  BoxFiles& box_;
  platform::Clock& clock_;
  std::int64_t lastMs_;
  std::int64_t steps_ = 0;
};
// Whether NAME.OPN says that the last run stopped in the middle of a command.
bool StoppedInCommand(const std::string& base);

// The message lines OpenBox reports for a damaged box.
std::vector<std::string> DamagedBoxLines(const std::string& base,
                                         const std::vector<std::string>& missing);

// The card files of any box: NAME.DAT (200), NAME.WLX (71) and NAME.VO2 (68), the last
// named after the data file with its extension replaced. The mark index is not touched.
// Creating truncates existing files. StoreOK false when a file could not be opened or made
// (OpenBoxFiles then leaves none of the three open); the result tells the same.
bool CreateBoxFiles(BoxFiles& box, const std::string& dataName, const std::string& indexName);
bool OpenBoxFiles(BoxFiles& box, const std::string& dataName, const std::string& indexName);
void CloseBoxFiles(BoxFiles& box);
// The card files of the box base, opened for a while (a box other than the program's
// own), or created empty when none of them exists and create is set. False, with nothing
// open and the lines to show in why, when the box is damaged (a card file missing beside
// the others), does not exist (without create) or cannot be opened.
bool OpenCardFiles(BoxFiles& box, const std::string& base, bool create,
                   std::vector<std::string>& why);
// Closes such a box and its mark index, once what was written into it is on the disk.
void CloseCardFiles(BoxFiles& box);

// The mark index NAME.TAG of a box: opened, or created empty when there is none. One that
// is there but does not open is left as it is, and where the system refuses (read-only, a
// folder of that name) the box goes on without marks (marksOpen false, no card can be
// marked) and the reportDegradedBox hook says so. True when the mark index is open.
bool OpenMarkIndex(BoxFiles& box, const std::string& name);
void CloseMarkIndex(BoxFiles& box);
// The mark index of another box, opened for a while to read its marks: only when NAME.TAG
// exists and opens; false otherwise (the box then counts as one without marks, and no file
// is made or changed).
bool OpenMarkIndexToRead(BoxFiles& box, const std::string& name);
// Removes every mark of the box: NAME.TAG is closed, erased and made empty (or, where the
// system refuses, the box goes on without marks, as OpenMarkIndex does). True when the
// empty mark index is open.
bool ClearMarks(BoxFiles& box);

// ---- Cards ----

// Reads a card into card. exact: the card of word; otherwise the first card whose word
// is not less than word, and word becomes that card's word. False when none.
bool ReadCard(BoxFiles& box, CardRecord& card, std::string& word, bool exact);

// Stores a new card under word; with count the card count grows. False when the
// word is present already (nothing written), when it is longer than kMaxWordLength (which
// the index keys could not hold faithfully) or when a chunk could not be added (the card
// list entry and the chunks written so far stay: damage for Kartfix).
bool WriteCard(BoxFiles& box, const CardRecord& card, const std::string& word, bool count);

// Removes the card list entry and the chunks of word; StoreOK is true afterwards. With
// count the card count shrinks, even when the word was absent. True when the card list
// held the word.
bool DeleteCardRecords(BoxFiles& box, const std::string& word, bool count);

// What DeleteCardRecords and WriteCard, both without counting, leave; the card's chunks
// are overwritten in their records, so that a failure on the way never leaves the card in
// no record at all. False, as WriteCard's, when the card could not be written.
bool ReplaceCard(BoxFiles& box, const CardRecord& card, const std::string& word);

// The card after / before word in key order becomes card and word becomes its word. At
// the end (beginning) the result is false and card holds the card of word, read again.
// From the empty word NextCard gives the first card.
bool NextCard(BoxFiles& box, CardRecord& card, std::string& word);
bool PrevCard(BoxFiles& box, CardRecord& card, std::string& word);

// The last card in key order becomes card and word its word; false when the box holds
// none.
bool ReadLastCard(BoxFiles& box, CardRecord& card, std::string& word);

// The next NextCard-style StepForward on NAME.VO2 starts at the first card.
void ResetCardCursor(BoxFiles& box);

// ---- Marks ----

// Whether word is marked; StoreOK stays as it was.
bool IsMarked(BoxFiles& box, const std::string& word);
// Marks word after the disk space check (10 KB); true when the word is marked afterwards.
// StoreOK stays as it was.
bool MarkCard(BoxFiles& box, const std::string& word);
// The same without the disk space check, which the caller makes: a walk that marks many
// cards checks once for a batch of them.
bool AddMark(BoxFiles& box, const std::string& word);
// Removes the mark of word when there is one (the result); StoreOK stays as it was.
bool UnmarkCard(BoxFiles& box, const std::string& word);

// The next / previous marked card after / before word (which need not be marked itself)
// becomes card, and word its word; marks whose card is gone are passed over. Without
// one, false with the card of word read again.
bool NextMarkedCard(BoxFiles& box, CardRecord& card, std::string& word);
bool PrevMarkedCard(BoxFiles& box, CardRecord& card, std::string& word);
// The same for the first marked card at or after word, and for the last marked card.
bool MarkedCardAtOrAfter(BoxFiles& box, CardRecord& card, std::string& word);
bool LastMarkedCard(BoxFiles& box, CardRecord& card, std::string& word);

// Recount the box's cards / marks by walking NAME.VO2 / NAME.TAG, showing
// "Moment bitte..." and the notice through the hooks; the count is also the result.
std::int32_t CountCards(BoxFiles& box);
std::int32_t CountMarked(BoxFiles& box);

// The store's error hook for the program's box: reports "Datenverwaltungs-Fehler.
// Programm angehalten!", closes the box and gives the screen back; the store then ends
// the program.
void StoreFailure(Box& box);

}  // namespace cardbox
