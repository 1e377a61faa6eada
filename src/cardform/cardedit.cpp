/*
 * Runs the commands that add, change, delete, restore, copy and find one card, and the procedure
 * for a box without cards. A command checks its conditions first, lets the user edit session.card
 * in memory through EditCard, then writes the record to the box and draws the form again. NewCard,
 * RestoreCard, DuplicateCard and FindExactWord hold a copy of session.card to put back when
 * nothing comes of the command. NewCard serves the menu, ManyNewCards and RunEmptyBoxProcedure,
 * its kind deciding how the word is asked. DeleteCard hands the deleted card to RestoreCard
 * through session.restoreBuffer, which holds a single card.
 */
#include "cardform/cardedit.h"

#include <string>

#include "cardbox/boxfiles.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "schedule/learnfile.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"

namespace cardform {

namespace {

const std::string& WordMask() {
  static const std::string mask(kTextWidth, 'X');
  return mask;
}

void Message(const char* utf8) {
  tui::ShowMessage(Cp(utf8));
}

// Whether the box holds a card with exactly this word (the current card stays as it is).
bool WordExists(Session& session, const std::string& word) {
  // The lookup reads into a scratch record and gets a copy of the key, so neither session.card nor
  // the caller's word can change through it.
  CardRecord found;
  std::string key = word;
  return cardbox::ReadCard(session.box.files, found, key, true);
}

void ReadCurrentCardAgain(Session& session) {
  // The word is copied out first because ReadCard fills the very record that holds it; otherwise
  // key and target would be the same string.
  std::string word = session.card.Vokabel;
  cardbox::ReadCard(session.box.files, session.card, word, true);
}

// Edits the current card with the field list and replaces it in the box.
void EditFields(Session& session, const FieldList& fields) {
  if (!CardOnScreen(session)) return;
  MenuHidden hidden;
  Footer footer(tui::EditorFooterText());
  // How the editing ended is not looked at: what the record holds after Esc is stored as well.
  EditCard(session.card, fields);
  cardbox::ReplaceCard(session.box.files, session.card, session.card.Vokabel);
  RedrawCurrentCard(session);
}

// Asks the word of a new card; false when the user left with Esc.
bool AskNewWord(CardRecord& card) {
  while (true) {
    const EditEnd end = EditCard(card, WordOnlyList());
    // Trimmed before the test, so a field of blanks alone counts as no word and brings the
    // message.
    card.Vokabel = Trimmed(card.Vokabel);
    if (end == EditEnd::kEscape) return false;
    if (!card.Vokabel.empty()) return true;
    Message("Sie müssen eine Vokabel angeben!");
  }
}

tui::Answer AskGiveUpBox(const Session& session) {
  return tui::AskYesNo(Cp("Die neue Datei \"") + session.box.name +
                       Cp("\" ohne Karte wieder entfernen?"));
}

// Asks the word of the first card of a box without cards until one is given
// (kWritten), or the user gives the box up or ends the program. Esc in a box that
// existed before leaves nothing: the word must be given.
NewCardResult AskFirstWord(Session& session, NewCardKind kind) {
  CardRecord& card = session.card;
  const bool newBox = kind == NewCardKind::kFirstOfNewBox;
  while (true) {
    const tui::FieldExit exit = EditWordOrEnd(card);
    card.Vokabel = Trimmed(card.Vokabel);
    if (exit == tui::FieldExit::kEnd) {
      if (!newBox) return NewCardResult::kEnd;
      const tui::Answer answer = AskGiveUpBox(session);
      if (answer == tui::Answer::kJa) return NewCardResult::kEndAndGiveUp;
      if (answer == tui::Answer::kNein) return NewCardResult::kEnd;
      // The question ended with neither "Ja" nor "Nein": back to the word, which still holds what
      // was typed.
      continue;
    }
    if (exit == tui::FieldExit::kEscape && newBox) {
      if (AskGiveUpBox(session) == tui::Answer::kJa) return NewCardResult::kGivenUp;
      continue;
    }
    // Esc in a box that existed before also gets here: a word already in card.Vokabel is then
    // taken as given, and only an empty one brings the message and another round.
    if (!card.Vokabel.empty()) return NewCardResult::kWritten;
    Message("Sie müssen eine Vokabel angeben!");
  }
}

// The word of a new card exists: that card is edited instead (not for a mandatory card,
// whose word must be new).
void EditExistingCard(Session& session, const std::string& word) {
  std::string key = word;
  // At this point session.card is the cleared record with just the new word. The stored card must
  // be read over it before editing, or ReplaceCard would overwrite the existing texts with blanks.
  cardbox::ReadCard(session.box.files, session.card, key, true);
  RedrawCurrentCard(session);
  Message("Vokabel bereits vorhanden, Karte kann editiert werden!");
  EditCard(session.card, FullEditList());
  cardbox::ReplaceCard(session.box.files, session.card, session.card.Vokabel);
  RedrawCurrentCard(session);
}

}  // namespace

bool CardOnScreen(const Session& session) {
  return IsCard(session.card);
}

bool IsCard(const CardRecord& card) {
  if (!card.Vokabel.empty()) return true;
  tui::Keys().Bell();
  return false;
}

bool CheckDiskSpace(int kilobytes) {
  const std::uint64_t free = platform::Fs().FreeSpace();
  // The cast comes before the multiplication, so the product is formed in 64 bits. With 10 KB the
  // limit is 10240 bytes, and exactly that many free bytes still pass.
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

void RedrawCurrentCard(Session& session) {
  RedrawCard(session, session.card);
}

void RedrawCard(const Session& session, const CardRecord& card) {
  MenuHidden hidden;
  // Opening the form draws frame, labels and all fields in one go; with the form already open only
  // the field contents are written again.
  if (!CardFormOpen()) {
    DrawCardForm(card, session.box.layout.labels);
    return;
  }
  ShowCard(card, AllFieldsList());
  ShowCard(card, {kMarkField});
}

NewCardResult NewCard(Session& session, NewCardKind kind) {
  // Checked before session.card is touched, so a refusal leaves the current card as it was.
  if (!CheckDiskSpace(10)) return NewCardResult::kRefused;
  MenuHidden hidden;
  Footer footer(tui::EditorFooterText());
  const CardRecord kept = session.card;
  ClearCard(session.card);
  RedrawCurrentCard(session);
  const bool first = kind != NewCardKind::kAny;
  while (true) {
    if (first) {
      const NewCardResult asked = AskFirstWord(session, kind);
      if (asked != NewCardResult::kWritten) {
        // No word was given for a mandatory card. There is no earlier card to return to, so the
        // form is left with an empty record.
        ClearCard(session.card);
        RedrawCurrentCard(session);
        return asked;
      }
    } else if (!AskNewWord(session.card)) {
      session.card = kept;
      RedrawCurrentCard(session);
      return NewCardResult::kCancelled;
    }
    const std::string word = session.card.Vokabel;
    // A word not yet in the box ends the loop. From here on the card is written however the rest
    // of the editing ends.
    if (!WordExists(session, word)) break;
    if (!first) {
      EditExistingCard(session, word);
      return NewCardResult::kExisting;
    }
    Message("Ungültige Vokabel!");
    ClearCard(session.card);
    // The rejected word goes back into the cleared record, so the user can alter it instead of
    // typing it anew.
    session.card.Vokabel = word;
    RedrawCurrentCard(session);
  }
  EditCard(session.card, FullEditList());
  RedrawCurrentCard(session);
  const std::string word = session.card.Vokabel;
  cardbox::WriteCard(session.box.files, session.card, word, true);
  // Read back from the box, so that the current card is the record as stored.
  ReadCurrentCardAgain(session);
  RedrawCurrentCard(session);
  return NewCardResult::kWritten;
}

void NewCardCommand(Session& session) {
  NewCard(session);
}

void DeleteCardCommand(Session& session) {
  DeleteCurrentCard(session);
}

void ManyNewCards(Session& session) {
  while (true) {
    const NewCardResult result = NewCard(session);
    // With the default kind NewCard can also end in kWritten or kExisting; both lead to the next
    // card.
    if (result == NewCardResult::kCancelled || result == NewCardResult::kRefused) return;
  }
}

void EditCurrentCard(Session& session) {
  EditFields(session, FullEditList());
}

void EditTranslations(Session& session) {
  EditFields(session, TranslationsList());
}
void EditDescriptions(Session& session) {
  EditFields(session, DescriptionsList());
}
void EditHelpTexts(Session& session) {
  EditFields(session, HelpTextsList());
}
void EditSoundblasterName(Session& session) {
  EditFields(session, SoundblasterList());
}
void EditVoicemakerName(Session& session) {
  EditFields(session, VoicemakerList());
}

// The new word is asked before anything is changed in the box, so an interrupted run
// never loses the card; Esc leaves the card as it was.
void ChangeWord(Session& session) {
  if (!CardOnScreen(session)) return;
  MenuHidden hidden;
  const std::string oldWord = session.card.Vokabel;
  std::string newWord;
  {
    Footer footer(Cp("Neue Vokabel angeben"));
    // Starts with the old word and keeps what was typed from round to round, so a refused word can
    // be corrected.
    std::string value = oldWord;
    while (true) {
      if (tui::AskFieldTitled(Cp("Neue Vokabel"), value, WordMask()) == tui::FieldExit::kEscape) {
        RedrawCurrentCard(session);
        return;
      }
      newWord = Trimmed(value);
      if (newWord.empty()) {
        Message("Sie müssen eine Vokabel angeben!");
      } else if (newWord != oldWord && WordExists(session, newWord)) {
        Message("Vokabel bereits vorhanden");
      } else {
        break;
      }
    }
  }
  if (newWord != oldWord) {
    // The mark is looked up by word, so it is taken off the old word first and set on the new one
    // only after the card exists under it.
    const bool marked = cardbox::IsMarked(session.box.files, oldWord);
    if (marked) cardbox::UnmarkCard(session.box.files, oldWord);
    // The card under its new word is complete before the old one goes: a failure between
    // the two leaves both for Kartfix, never neither.
    session.card.Vokabel = newWord;
    cardbox::WriteCard(session.box.files, session.card, newWord, true);
    cardbox::DeleteCardRecords(session.box.files, oldWord, true);
    if (marked) cardbox::MarkCard(session.box.files, newWord);
    // The learning plan of the card goes with its word.
    std::vector<std::string> why;
    if (!schedule::CarryWord(session.box.name, oldWord, newWord, why)) tui::ShowMessage(why);
  }
  ReadCurrentCardAgain(session);
  RedrawCurrentCard(session);
}

void RunEmptyBoxProcedure(Session& session, bool newBox) {
  // The card of before (the last one deleted) goes from the form before the message
  // says that there is none.
  ClearCard(session.card);
  // The form may not be open yet while a box is being opened; RedrawCurrentCard would open it, so
  // it is called only for a form already shown.
  if (CardFormOpen()) RedrawCurrentCard(session);
  Footer footer(Cp("Bitte geben Sie die erste Karteikarte ein!"));
  tui::ShowMessage({Cp("In der Datei \"") + session.box.name + Cp("\" ist keine Karte"),
                    Cp("enthalten. Sie müssen jetzt eine Karteikarte"),
                    Cp("erfassen, um weiterarbeiten zu können.")},
                   Cp("A C H T U N G !"));
  cardbox::WriteCard(session.box.files, session.card, "", false);
  const NewCardResult result =
      NewCard(session, newBox ? NewCardKind::kFirstOfNewBox : NewCardKind::kFirst);
  // Runs whatever NewCard returned, so the placeholder does not outlast the procedure.
  cardbox::DeleteCardRecords(session.box.files, "", false);
  // Assigned in every case, so a true value from an earlier box cannot linger; session.quit, by
  // contrast, is only ever set here.
  session.giveUpBox = result == NewCardResult::kGivenUp || result == NewCardResult::kEndAndGiveUp;
  if (result == NewCardResult::kEnd || result == NewCardResult::kEndAndGiveUp) {
    session.quit = true;
  }
}

bool DeleteCard(Session& session, CardRecord& card) {
  if (!IsCard(card)) return false;
  MenuHidden hidden;
  if (tui::AskYesNo(Cp("Karte löschen ?")) != tui::Answer::kJa) return false;
  // A copy, because card is overwritten with its successor further down while the old word is
  // still needed for the deletion.
  const std::string word = card.Vokabel;
  if (cardbox::IsMarked(session.box.files, word)) cardbox::UnmarkCard(session.box.files, word);
  CardRecord following;
  std::string candidate = word;
  // The successor must be found while the card is still there. In a box with A, B and C, deleting
  // B leaves candidate at C. Deleting C finds no successor, so candidate stays C; the exact read
  // then fails and the second read, with an empty key, fetches the first card.
  if (!cardbox::NextCard(session.box.files, following, candidate)) candidate = word;
  cardbox::DeleteCardRecords(session.box.files, word, true);
  // The buffer gets the card without its mark, as UnmarkCard has already removed it from the box;
  // a restored card therefore comes back unmarked.
  card.Markierung = " ";
  session.restoreBuffer = card;
  std::string first;
  if (!cardbox::ReadCard(session.box.files, card, candidate, true) &&
      !cardbox::ReadCard(session.box.files, card, first, false)) {
    RunEmptyBoxProcedure(session, false);
  }
  return true;
}

bool DeleteCurrentCard(Session& session) {
  if (!DeleteCard(session, session.card)) return false;
  RedrawCurrentCard(session);
  return true;
}

// The buffer is emptied before anything is written, so a card is restored at most once.
void RestoreCard(Session& session) {
  CardRecord& buffer = session.restoreBuffer;
  if (buffer.Vokabel.empty()) {
    Message("Keine Karte zum Wiederherstellen vorhanden");
    return;
  }
  // A refusal here leaves the buffer filled, so the command can be repeated once there is room.
  if (!CheckDiskSpace(10)) return;
  MenuHidden hidden;
  const CardRecord kept = session.card;
  session.card = buffer;
  ClearCard(buffer);
  // An empty Vokabel is the sign of an empty buffer that the test at the top relies on.
  buffer.Vokabel.clear();
  if (cardbox::WriteCard(session.box.files, session.card, session.card.Vokabel, true)) {
    RedrawCurrentCard(session);
    Message("Karte wurde wieder eingefügt");
  } else {
    session.card = kept;
    RedrawCurrentCard(session);
    Message("Karte kann nicht wiederhergestellt werden. Vokabel schon erfaßt!");
  }
}

std::string CopyWord(const std::string& word) {
  // "Haus" becomes "Haus(Kopie)". A word of 70 characters gives 64 + 7 = 71 before the cut to
  // kMaxWordLength.
  return cardbox::CutToWidth(word.substr(0, 64) + "(Kopie)", cardbox::kMaxWordLength);
}

void DuplicateCard(Session& session) {
  if (!CardOnScreen(session) || !CheckDiskSpace(10)) return;
  MenuHidden hidden;
  const CardRecord kept = session.card;
  // Only the word changes in the record, so all other fields go into the copy as they are.
  session.card.Vokabel = CopyWord(session.card.Vokabel);
  RedrawCurrentCard(session);
  bool escape = false;
  {
    Footer footer(Cp("Bitte geben Sie den neuen Kartentitel für die Kopie an"));
    escape = EditCard(session.card, WordOnlyList()) == EditEnd::kEscape;
  }
  const std::string word = Trimmed(session.card.Vokabel);
  bool written = false;
  // Leaving the field with a word that is already in the box, the original's included, writes
  // nothing.
  if (!word.empty() && !escape && !WordExists(session, word)) {
    session.card.Vokabel = word;
    session.card.Markierung = " ";
    written = cardbox::WriteCard(session.box.files, session.card, word, true);
  }
  if (!written) {
    // Esc brings the original back silently; the other failures also show the message.
    session.card = kept;
    if (!escape) Message("Karte konnte nicht dupliziert werden!");
  }
  RedrawCurrentCard(session);
  ReadCurrentCardAgain(session);
}

void FindExactWord(Session& session) {
  MenuHidden hidden;
  const CardRecord kept = session.card;
  std::string word;
  {
    Footer footer(Cp("Geben Sie den gesuchten Vokabeleintrag ein."));
    const tui::FieldExit exit = tui::AskField(
        Cp("Bitte den kompletten gesuchten Vokabeleintrag angeben"), word, WordMask());
    // Nothing has been read yet, so leaving here needs no restoring.
    if (exit == tui::FieldExit::kEscape) return;
  }
  word = Trimmed(word);
  if (cardbox::ReadCard(session.box.files, session.card, word, true)) {
    RedrawCurrentCard(session);
    Footer footer(Cp("Suche nach exakter Vokabel erfolgreich!                  │ Taste betätigen"));
    tui::Keys().ReadKey();
  } else {
    // The failed read was given session.card as its target, so the earlier card is put back and
    // read again by its word.
    session.card = kept;
    ReadCurrentCardAgain(session);
    Message("Vokabel nicht vorhanden!");
  }
  RedrawCurrentCard(session);
}

}  // namespace cardform
