// The commands that change one card at a time, on the session's current card (always
// the card on screen) or on a card handed to them, and the guard before commands that
// add data. Commands
// that ask hide an open pull-down menu while they run.
#pragma once

#include "cardform/cardform.h"
#include "session/session.h"

namespace cardform {

using session::Session;

// True when the current file system has at least kilobytes KB free. Otherwise shows the
// warning "W A R N U N G !" with the free byte count and returns false.
bool CheckDiskSpace(int kilobytes);

// Draws the current card with all its fields and the mark sign (opens the form first
// when it is not shown).
void RedrawCurrentCard(Session& session);
// The same for another card, with the labels of the session's box.
void RedrawCard(const Session& session, const CardRecord& card);

// Which card NewCard asks for.
enum class NewCardKind {
  kAny,            // Esc at the word cancels
  kFirst,          // the first card of a box without cards: a word must be given (Esc does not
                   // leave); Alt-X and Ctrl-C at the word end the program
  kFirstOfNewBox,  // the same in a box created by this run, whose files may go again:
                   // Esc, Alt-X and Ctrl-C at the word ask whether to give the box up
};

// What a run of NewCard ended with.
enum class NewCardResult {
  kWritten,    // a new card was written and is current
  kExisting,   // the word existed: that card was edited instead, nothing new written
  kCancelled,  // Esc at the word: the card current before is current again
  kRefused,    // too little disk space
  // At the first card (nothing written):
  kGivenUp,       // Esc, "Ja": the new box is to go, another one to be chosen
  kEndAndGiveUp,  // Alt-X or Ctrl-C, "Ja": the new box is to go, the program to end
  kEnd,           // Alt-X or Ctrl-C ("Nein" for a new box): the program is to end
};

// "Neu" (Ins, F4): asks the word, then the rest of the card, and writes it as a new card.
NewCardResult NewCard(Session& session, NewCardKind kind = NewCardKind::kAny);
// NewCard and DeleteCurrentCard as menu commands (no result).
void NewCardCommand(Session& session);
void DeleteCardCommand(Session& session);
// "Viele Karten erfassen": NewCard again and again until Esc at a word (or a refusal).
void ManyNewCards(Session& session);
// "Editieren" (F2): edits the current card with the full-edit list and replaces it.
void EditCurrentCard(Session& session);
// Alt-T, Alt-B, Alt-H, Alt-N, Alt-I: "Editieren" with one field list.
void EditTranslations(Session& session);
void EditDescriptions(Session& session);
void EditHelpTexts(Session& session);
void EditSoundblasterName(Session& session);
void EditVoicemakerName(Session& session);
// Alt-V: gives the current card a new word; a marked card stays marked.
void ChangeWord(Session& session);
// Deletes card after the question "Karte löschen ?" and keeps it for RestoreCard; card
// becomes the next card in key order (or the first). Deleting the last card of a box
// leads the user to enter a new first card. Returns whether the card was deleted; draws
// nothing (the card list draws by itself).
bool DeleteCard(Session& session, CardRecord& card);
// "Löschen" (Del, F8): DeleteCard on the current card, which is drawn again.
bool DeleteCurrentCard(Session& session);
// "Wiederherstellen": writes the card deleted last back, once.
void RestoreCard(Session& session);
// "Duplizieren": writes a copy of the current card under a new word.
void DuplicateCard(Session& session);
// "Suchen", "Nach exakter Vokabel...": makes the card of one exact word current.
void FindExactWord(Session& session);

// The procedure for a box without cards: the message, a placeholder card under the
// empty word, a mandatory new card, the placeholder removed again. newBox: the box was
// created by this run and never held a card, so the user may give it up at the first
// card; session.giveUpBox then tells whoever opened it to remove it. Ending the program
// there sets session.quit.
void RunEmptyBoxProcedure(Session& session, bool newBox);

// The word a duplicate starts with: the first 64 characters of word followed by
// "(Kopie)", cut to the longest word a box holds (kMaxWordLength).
std::string CopyWord(const std::string& word);

// Whether a card is current. A box can be left without cards (while a text import into
// it waits); the commands that change the current card then only sound the bell.
bool CardOnScreen(const Session& session);
// The same for a card handed to a command: false (with the bell) for the empty record.
bool IsCard(const CardRecord& card);

}  // namespace cardform
