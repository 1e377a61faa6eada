// The files of a card box and the card operations on them.
//
// A box NAME is five files: NAME.DAT (200-byte card chunks) with its index NAME.WLX (one
// key per chunk: word + chunk number), NAME.VO2 (one key per card: the word), NAME.TAG
// (one key per marked card) and NAME.INF (the layout record). All index keys are in the
// sort key form; call InstallSortKeyHooks() once at start.
//
// Every operation reports through store::StoreOK unless its comment says otherwise.
// Operations without a BoxFiles argument work on the current box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cardbox/cardrecord.h"
#include "cardbox/layoutfile.h"
#include "store/indexfile.h"
#include "store/keyedtable.h"

namespace cardbox {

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
};

// ---- State of the run ----

// The current box; its files stay open from OpenBox to CloseBox.
inline BoxFiles CurrentBox;
// Base name of the current box (the work file), see BoxBaseName for its form.
inline std::string WorkFileName = "WORTLUX";
// The card on screen, one record for the whole run.
inline CardRecord CurrentCard;
// The word of the card the profile remembers; OpenBox shows that card when it exists.
inline std::string LastCardWord;
// Set while a text import waits to run into the box (OpenBox then skips the empty-box
// procedure).
inline bool TextImportPending = false;
// The layout record of the current box (label texts) and its text block.
inline LayoutRecord BoxLayout;
inline TextBlock BoxText{};

// Counters of the current box.
inline std::int32_t CardCount() {
  return CurrentBox.cardCount;
}
inline std::int32_t MarkedCount() {
  return CurrentBox.markedCount;
}

// ---- Whole boxes ----

// Opens the current box (WorkFileName, brought into the form of BoxBaseName; a box still
// open is closed first), creating it when its data file does not exist,
// restores its layout, makes its first card (or the profile's last card) current and
// counts. Returns false, with nothing opened and no file touched, when the box exists but
// is damaged (NAME.WLX or NAME.VO2 missing beside NAME.DAT) or cannot be opened or made;
// the reportDamagedBox hook has then told the user why, naming Kartfix where it can help.
// The caller decides how to go on: at start-up the program ends (exit code 0) so that the
// user can run Kartfix; a command that closed another box for this one opens that box
// again (set WorkFileName back and call OpenBox).
bool OpenBox();

// Closes the current box's files and writes its NAME.INF. Does nothing when no box is open.
void CloseBox();

// The message lines OpenBox reports for a damaged box.
std::vector<std::string> DamagedBoxLines(const std::string& base,
                                         const std::vector<std::string>& missing);

// The card files of any box: NAME.DAT (200), NAME.WLX (71) and NAME.VO2 (68), the last
// named after the data file with its extension replaced. The mark index is not touched.
// Creating truncates existing files. StoreOK false when a file could not be opened or made
// (OpenBoxFiles then leaves none of the three open).
void CreateBoxFiles(BoxFiles& box, const std::string& dataName, const std::string& indexName);
void OpenBoxFiles(BoxFiles& box, const std::string& dataName, const std::string& indexName);
void CloseBoxFiles(BoxFiles& box);

// The mark index NAME.TAG of a box: opened, or created empty when it cannot be opened.
void OpenMarkIndex(BoxFiles& box, const std::string& name);
void CloseMarkIndex(BoxFiles& box);
// Removes every mark of the current box: NAME.TAG is closed, erased and made empty.
void ClearMarks();

// ---- Cards ----

// Reads a card into card. exact: the card of word; otherwise the first card whose word
// is not less than word, and word becomes that card's word. StoreOK false when none.
void ReadCard(BoxFiles& box, CardRecord& card, std::string& word, bool exact);
void ReadCard(CardRecord& card, std::string& word, bool exact);

// Stores a new card under word; with count the card count grows. StoreOK false when the
// word is present already (nothing written), when it is longer than kMaxWordLength (which
// the index keys could not hold faithfully) or when a chunk could not be added (the card
// list entry and the chunks written so far stay: damage for Kartfix).
void WriteCard(BoxFiles& box, const CardRecord& card, const std::string& word, bool count);
void WriteCard(const CardRecord& card, const std::string& word, bool count);

// Removes the card list entry and the chunks of word; StoreOK is true afterwards. With
// count the card count shrinks, even when the word was absent.
void DeleteCardRecords(BoxFiles& box, const std::string& word, bool count);
void DeleteCardRecords(const std::string& word, bool count);

// DeleteCardRecords and WriteCard, both without counting.
void ReplaceCard(BoxFiles& box, const CardRecord& card, const std::string& word);
void ReplaceCard(const CardRecord& card, const std::string& word);

// The card after / before word in key order becomes card and word becomes its word. At
// the end (beginning) StoreOK is false and card holds the card of word, read again. From
// the empty word NextCard gives the first card.
void NextCard(BoxFiles& box, CardRecord& card, std::string& word);
void NextCard(CardRecord& card, std::string& word);
void PrevCard(BoxFiles& box, CardRecord& card, std::string& word);
void PrevCard(CardRecord& card, std::string& word);

// The next NextCard-style StepForward on NAME.VO2 starts at the first card.
void ResetCardCursor(BoxFiles& box);
void ResetCardCursor();

// ---- Marks of the current box ----

// Whether word is marked; StoreOK stays as it was.
bool IsMarked(const std::string& word);
// Marks word after the disk space check (10 KB); true when the word is marked afterwards.
// StoreOK stays as it was.
bool MarkCard(const std::string& word);
// Removes the mark of word when there is one; StoreOK stays as it was.
void UnmarkCard(const std::string& word);

// Recount the current box's cards / marks by walking NAME.VO2 / NAME.TAG, showing
// "Moment bitte..." and the notice through the hooks.
void CountCards();
void CountMarked();

// The store's error hook: reports "Datenverwaltungs-Fehler. Programm angehalten!",
// closes the box and gives the screen back; the store then ends the program.
void StoreFailure();

}  // namespace cardbox
