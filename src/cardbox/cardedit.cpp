/*
 * Carries out the user's commands on single cards: new, edit, change of word, delete, restore,
 * duplicate and find. They share CurrentCard: a command checks its guards, lets the form edit
 * CurrentCard, passes it to the cardbox functions and redraws. Success is read from
 * store::StoreOK, which has to be tested before another store call replaces it. Commands that can
 * fail or be left keep a copy of the card to put back. Between calls, VariableFieldList holds the
 * fields to edit and RestoreBuffer the last deleted card.
 */
#include "cardbox/cardedit.h"

#include <string>

#include "cardbox/boxfiles.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "store/recordfile.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"

namespace cardform {

namespace {

using cardbox::CurrentCard;

const std::string& WordMask() {
  static const std::string mask(kTextWidth, 'X');
  return mask;
}

void Message(const char* utf8) {
  tui::ShowMessage(Cp(utf8));
}

// A footer hint for the lifetime of the object.
class Footer {
 public:
  // Tying the pop to the destructor keeps the footers paired on early returns too, such as Esc in
  // ChangeWord. A copied Footer would pop twice, so copying is ruled out.
  explicit Footer(const std::string& text) { tui::PushFooter(text); }
  ~Footer() { tui::PopFooter(); }
  Footer(const Footer&) = delete;
  Footer& operator=(const Footer&) = delete;
};

// Whether the box holds a card with exactly this word (the current card stays as it is).
bool WordExists(const std::string& word) {
  CardRecord found;
  // The key is passed as a copy, so the caller's word cannot change. The search also sets StoreOK,
  // replacing the result of any earlier call.
  std::string key = word;
  cardbox::ReadCard(found, key, true);
  return store::StoreOK;
}

void ReadCurrentCardAgain() {
  // The word is copied out first because the read fills CurrentCard, the very record the key comes
  // from.
  std::string word = CurrentCard.Vokabel;
  cardbox::ReadCard(CurrentCard, word, true);
}

// Asks the word of a new card until one is given; false when the user left with Esc
// and may (not mandatory).
bool AskNewWord(bool mandatory) {
  while (true) {
    const EditEnd end = EditCard(CurrentCard, WordOnlyList());
    // Trimming comes before the test, so a word of blanks counts as empty and is asked again. For
    // a mandatory card, Esc with a word filled in is taken like a normal end.
    CurrentCard.Vokabel = Trimmed(CurrentCard.Vokabel);
    const bool escape = end == EditEnd::kEscape;
    if (escape && !mandatory) return false;
    if (!CurrentCard.Vokabel.empty()) return true;
    Message("Sie müssen eine Vokabel angeben!");
  }
}

// The word of a new card exists: that card is edited instead (not for a mandatory card,
// whose word must be new).
void EditExistingCard(const std::string& word) {
  std::string key = word;
  cardbox::ReadCard(CurrentCard, key, true);
  RedrawCurrentCard();
  Message("Vokabel bereits vorhanden, Karte kann editiert werden!");
  EditCard(CurrentCard, FullEditList());
  cardbox::ReplaceCard(CurrentCard, CurrentCard.Vokabel);
  RedrawCurrentCard();
}

// EditCurrentCard takes its fields from the shared list, so the list is swapped around the call.
// Afterwards it is set to the full list, not to what it held before, and this happens even when no
// card is on the screen.
void EditWithList(const FieldList& fields) {
  VariableFieldList() = fields;
  EditCurrentCard();
  VariableFieldList() = FullEditList();
}

}  // namespace

bool CardOnScreen() {
  // An empty word stands for "no card"; the commands that need a card ask here first, and the bell
  // is the only answer the user gets.
  if (!CurrentCard.Vokabel.empty()) return true;
  tui::Keys().Bell();
  return false;
}

bool CheckDiskSpace(int kilobytes) {
  const std::uint64_t free = platform::Fs().FreeSpace();
  // The cast widens the number before the multiplication, so a large request cannot overflow int.
  if (free >= static_cast<std::uint64_t>(kilobytes) * 1024) return true;
  tui::ShowMessage({
      Cp("W A R N U N G !"),
      Cp("Auf Ihrem Datenträger sind nur noch ") + std::to_string(free) + " Bytes frei!",
      Cp("Um Datenverluste zu vermeiden, wird die Funktion, die Sie anwählten nicht"),
      Cp("erlaubt. Bitte sorgen Sie dafür, daß auf Ihrem Datenträger wieder mehr"),
      Cp("freier Speicherplatz vorhanden ist und arbeiten Sie dann weiter."),
  });
  return false;
}

void RedrawCurrentCard() {
  MenuHidden hidden;
  if (!CardFormOpen()) {
    DrawCardForm(CurrentCard);
    return;
  }
  ShowCard(CurrentCard, AllFieldsList());
  ShowCard(CurrentCard, {kMarkField});
}

FieldList& VariableFieldList() {
  // One list for the whole run, handed out by reference: what EditWithList assigns is what
  // EditCurrentCard then reads.
  static FieldList list = FullEditList();
  return list;
}

CardRecord& RestoreBuffer() {
  static CardRecord buffer;
  return buffer;
}

// Asks the word first and the other fields only once the word is known to be new. Until WriteCard
// the card exists only in CurrentCard, so cancelling just puts the kept card back. A word already
// in the box leads to editing that card, or, for a mandatory card, to asking again with the
// refused word still filled in for correction.
NewCardResult NewCard(bool mandatory) {
  if (!CheckDiskSpace(10)) return NewCardResult::kRefused;
  MenuHidden hidden;
  Footer footer(tui::EditorFooterText());
  const CardRecord kept = CurrentCard;
  ClearCard(CurrentCard);
  RedrawCurrentCard();
  while (true) {
    if (!AskNewWord(mandatory)) {
      CurrentCard = kept;
      RedrawCurrentCard();
      return NewCardResult::kCancelled;
    }
    const std::string word = CurrentCard.Vokabel;
    if (!WordExists(word)) break;
    if (!mandatory) {
      EditExistingCard(word);
      return NewCardResult::kExisting;
    }
    Message("Ungültige Vokabel!");
    ClearCard(CurrentCard);
    CurrentCard.Vokabel = word;
    RedrawCurrentCard();
  }
  EditCard(CurrentCard, FullEditList());
  RedrawCurrentCard();
  const std::string word = CurrentCard.Vokabel;
  cardbox::WriteCard(CurrentCard, word, true);
  ReadCurrentCardAgain();
  RedrawCurrentCard();
  return NewCardResult::kWritten;
}

void NewCardCommand() {
  NewCard();
}

void DeleteCardCommand() {
  DeleteCurrentCard();
}

void ManyNewCards() {
  while (true) {
    const NewCardResult result = NewCard();
    // kExisting and kWritten go on to the next card. A refusal has to end the loop too, or the
    // disk-space warning would come back without end.
    if (result == NewCardResult::kCancelled || result == NewCardResult::kRefused) return;
  }
}

void EditCurrentCard() {
  if (!CardOnScreen()) return;
  MenuHidden hidden;
  Footer footer(tui::EditorFooterText());
  EditCard(CurrentCard, VariableFieldList());
  cardbox::ReplaceCard(CurrentCard, CurrentCard.Vokabel);
  RedrawCurrentCard();
}

void EditTranslations() {
  EditWithList(TranslationsList());
}
void EditDescriptions() {
  EditWithList(DescriptionsList());
}
void EditHelpTexts() {
  EditWithList(HelpTextsList());
}
void EditSoundblasterName() {
  EditWithList(SoundblasterList());
}
void EditVoicemakerName() {
  EditWithList(VoicemakerList());
}

// The new word is asked before anything is changed in the box, so an interrupted run
// never loses the card; Esc leaves the card as it was.
void ChangeWord() {
  if (!CardOnScreen()) return;
  MenuHidden hidden;
  const std::string oldWord = CurrentCard.Vokabel;
  std::string newWord;
  {
    Footer footer(Cp("Neue Vokabel angeben"));
    std::string value = oldWord;
    // A refused word stays in value, so the user corrects it instead of typing it anew.
    while (true) {
      if (tui::AskField(Cp("Neue Vokabel"), value, WordMask()) == tui::FieldExit::kEscape) {
        RedrawCurrentCard();
        return;
      }
      newWord = Trimmed(value);
      if (newWord.empty()) {
        Message("Sie müssen eine Vokabel angeben!");
      } else if (newWord != oldWord && WordExists(newWord)) {
        Message("Vokabel bereits vorhanden");
      } else {
        break;
      }
    }
  }
  if (newWord != oldWord) {
    // The mark is kept under the word, so it is noted and removed under the old one and set again
    // under the new one once that card is written.
    const bool marked = cardbox::IsMarked(oldWord);
    if (marked) cardbox::UnmarkCard(oldWord);
    cardbox::DeleteCardRecords(oldWord, true);
    CurrentCard.Vokabel = newWord;
    cardbox::WriteCard(CurrentCard, newWord, true);
    if (marked) cardbox::MarkCard(newWord);
  }
  ReadCurrentCardAgain();
  RedrawCurrentCard();
}

void RunEmptyBoxProcedure() {
  Footer footer(Cp("Bitte geben Sie die erste Karteikarte ein!"));
  tui::ShowMessage({Cp("In der Datei \"") + cardbox::WorkFileName + Cp("\" ist keine Karte"),
                    Cp("enthalten. Sie müssen jetzt eine Karteikarte"),
                    Cp("erfassen, um weiterarbeiten zu können.")},
                   Cp("A C H T U N G !"));
  ClearCard(CurrentCard);
  // The placeholder is written and later deleted with false as the last argument, so that it is
  // not counted. The two calls have to agree, or the card count would be off by one.
  cardbox::WriteCard(CurrentCard, "", false);
  NewCard(true);
  cardbox::DeleteCardRecords("", false);
}

// Finds the card to show next before the records go. With cards A, B and C, deleting B shows C.
// Deleting C finds no follower, so the exact read of the deleted word fails and the first card is
// read instead. Deleting the only card fails there too and starts the empty-box procedure. Returns
// false when nothing was deleted.
bool DeleteCurrentCard(bool redraw) {
  if (!CardOnScreen()) return false;
  MenuHidden hidden;
  const int answer = tui::AskYesNo(Cp("Karte löschen ?"));
  if (answer != 1 || tui::Cancelled()) return false;
  const std::string word = CurrentCard.Vokabel;
  if (cardbox::IsMarked(word)) cardbox::UnmarkCard(word);
  CardRecord following;
  std::string candidate = word;
  cardbox::NextCard(following, candidate);
  if (!store::StoreOK) candidate = word;
  cardbox::DeleteCardRecords(word, true);
  // The mark was removed above, so the buffered card has to be unmarked as well. The copy must be
  // made before the next read overwrites CurrentCard, and it replaces any card deleted earlier.
  CurrentCard.Markierung = " ";
  RestoreBuffer() = CurrentCard;
  cardbox::ReadCard(CurrentCard, candidate, true);
  if (!store::StoreOK) {
    std::string first;
    cardbox::ReadCard(CurrentCard, first, false);
  }
  if (!store::StoreOK) RunEmptyBoxProcedure();
  if (redraw) RedrawCurrentCard();
  return true;
}

// The buffer is emptied before anything is written, so a card is restored at most once.
void RestoreCard() {
  CardRecord& buffer = RestoreBuffer();
  if (buffer.Vokabel.empty()) {
    Message("Keine Karte zum Wiederherstellen vorhanden");
    return;
  }
  if (!CheckDiskSpace(10)) return;
  MenuHidden hidden;
  const CardRecord kept = CurrentCard;
  CurrentCard = buffer;
  ClearCard(buffer);
  // The empty word is what tells the next call that there is nothing to restore.
  buffer.Vokabel.clear();
  cardbox::WriteCard(CurrentCard, CurrentCard.Vokabel, true);
  if (store::StoreOK) {
    RedrawCurrentCard();
    Message("Karte wurde wieder eingefügt");
  } else {
    CurrentCard = kept;
    RedrawCurrentCard();
    Message("Karte kann nicht wiederhergestellt werden. Vokabel schon erfaßt!");
  }
}

// "Haus" gives "Haus(Kopie)". A longer word is cut to 64 bytes first, which leaves room for the 7
// of the suffix: at most 71 before the final cut.
std::string CopyWord(const std::string& word) {
  return cardbox::CutToWidth(word.substr(0, 64) + "(Kopie)", cardbox::kMaxWordLength);
}

void DuplicateCard() {
  if (!CardOnScreen() || !CheckDiskSpace(10)) return;
  MenuHidden hidden;
  const CardRecord kept = CurrentCard;
  // The proposed word may be accepted as it stands. A second copy of "Haus" needs another word,
  // because "Haus(Kopie)" is then taken and the check below refuses it.
  CurrentCard.Vokabel = CopyWord(CurrentCard.Vokabel);
  RedrawCurrentCard();
  bool escape = false;
  {
    Footer footer(Cp("Bitte geben Sie den neuen Kartentitel für die Kopie an"));
    escape = EditCard(CurrentCard, WordOnlyList()) == EditEnd::kEscape;
  }
  const std::string word = Trimmed(CurrentCard.Vokabel);
  bool written = false;
  if (!word.empty() && !escape && !WordExists(word)) {
    CurrentCard.Vokabel = word;
    // The copy starts unmarked even when the original is marked.
    CurrentCard.Markierung = " ";
    cardbox::WriteCard(CurrentCard, word, true);
    written = store::StoreOK;
  }
  if (!written) {
    CurrentCard = kept;
    // Leaving with Esc is no failure, so the old card comes back without a message.
    if (!escape) Message("Karte konnte nicht dupliziert werden!");
  }
  RedrawCurrentCard();
  ReadCurrentCardAgain();
}

void FindExactWord() {
  MenuHidden hidden;
  const CardRecord kept = CurrentCard;
  std::string word;
  {
    Footer footer(Cp("Geben Sie den gesuchten Vokabeleintrag ein."));
    const tui::FieldExit exit = tui::AskField(
        Cp("Bitte den kompletten gesuchten Vokabeleintrag angeben"), word, WordMask());
    // Nothing has been read yet, so Esc leaves CurrentCard and the form as they were.
    if (exit == tui::FieldExit::kEscape) return;
  }
  word = Trimmed(word);
  cardbox::ReadCard(CurrentCard, word, true);
  if (store::StoreOK) {
    RedrawCurrentCard();
    Footer footer(Cp("Suche nach exakter Vokabel erfolgreich!                  │ Taste betätigen"));
    tui::Keys().ReadKey();
  } else {
    // The search read straight into CurrentCard, so the kept card is put back first; it also
    // supplies the word for the read that follows.
    CurrentCard = kept;
    ReadCurrentCardAgain();
    Message("Vokabel nicht vorhanden!");
  }
  RedrawCurrentCard();
}

}  // namespace cardform
