// "Alle Samples anhören": a walk over the box that plays every card with a sample.
#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "session/progress.h"
#include "speech/playback.h"
#include "speech/speech.h"
#include "tui/dialogs.h"
#include "tui/menu.h"

namespace speech {

namespace {

enum class Next { kNextCard, kAgain, kEnd };

Next AskWhatNext() {
  const std::optional<int> choice =
      tui::AskChoice(std::vector<std::string>{}, Cp("Nächste sprechen/Wiederholen/Abbrechen/"));
  if (choice == 1) return Next::kNextCard;
  if (choice == 2) return Next::kAgain;
  return Next::kEnd;
}

// Steps on from word to the next card with a sample its outputs can play; false at the
// end of the box or when the user asked the walk to stop.
bool FindPlayableCard(Session& session, cardbox::CardRecord& card, std::string& word,
                      session::WalkProgress& progress, std::string& name, SampleType& type) {
  tui::Notice notice(Cp("Ich suche. Moment..."));
  while (cardbox::NextCard(session.box.files, card, word)) {
    progress.Step();
    if (ChooseCardSample(card, session.settings, name, type)) return true;
    if (progress.StopRequested()) return false;
  }
  return false;
}

}  // namespace

void PlayAllSamples(Session& session) {
  tui::CloseMenuWindow();
  const cardbox::CardRecord aside = session.card;
  {
    session::WalkProgress progress(session.box.files.cardCount);
    cardbox::CardRecord card;
    std::string word;  // before the first card
    std::string name;
    SampleType type = SampleType::kSpr;
    Next next = Next::kNextCard;
    while (next != Next::kEnd && FindPlayableCard(session, card, word, progress, name, type)) {
      session.card = card;
      cardform::DrawCardForm(session);
      do {
        PlayCardSample(card, name, type, session.settings, BoxLookup(session));
        next = AskWhatNext();
      } while (next == Next::kAgain);
      if (progress.StopRequested()) next = Next::kEnd;
    }
  }
  // The card put aside comes back as the box holds it now.
  session.card = aside;
  std::string word = aside.Vokabel;
  if (!word.empty() && !cardbox::ReadCard(session.box.files, session.card, word, true)) {
    session.card = aside;
  }
  cardform::RedrawCurrentCard(session);
}

}  // namespace speech
