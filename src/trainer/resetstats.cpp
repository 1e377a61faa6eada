// "Statistik löschen...": the statistics of every card of the box start afresh.
#include <string>

#include "cardbox/boxfiles.h"
#include "cardbox/dates.h"
#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "session/progress.h"
#include "session/statusline.h"
#include "trainer/trainer.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"

namespace trainer {

namespace {

// Walks all cards in key order; false when the user stopped the walk.
bool ResetEveryCard(session::Session& session) {
  cardbox::BoxFiles& files = session.box.files;
  const std::string today = cardbox::TodayAsDDMMYY(tui::Keys().Clock());
  session::WalkProgress progress(files.cardCount);
  cardbox::CardRecord card;
  std::string word;
  for (;;) {
    if (progress.StopRequested()) return false;
    if (!cardbox::NextCard(files, card, word)) return true;
    card.Richtig = 0;
    card.Falsch = 0;
    card.LetzteAbfrage = today;
    cardbox::ReplaceCard(files, card, word);
    progress.Step();
  }
}

}  // namespace

void ResetStatistics(session::Session& session) {
  cardform::MenuHidden hidden;
  if (tui::AskYesNo(Cp("Statistikinformationen auf \"null\" setzen?")) != tui::Answer::kJa) return;
  if (tui::AskYesNo(Cp("Funktion kann nicht rückgängig gemacht werden. Dennoch fortfahren?")) !=
      tui::Answer::kJa) {
    return;
  }
  const std::string kept = session.card.Vokabel;
  session::ShowStatus(session, Cp("Setze Statistik zurück. Moment..."));
  const bool complete = ResetEveryCard(session);
  std::string word = kept;
  cardbox::CardRecord card;
  if (cardbox::ReadCard(session.box.files, card, word, false)) session.card = card;
  cardform::RedrawCurrentCard(session);
  // The status of the walk goes before the message says how it ended.
  session::ShowMenuStatus(session);
  tui::ShowMessage(complete ? Cp("Gesamte Statistikinfo dieser Datei auf \"null\" gesetzt.")
                            : Cp("Durch Anwender abgebrochen: nicht alles auf \"null\" gesetzt!"));
}

}  // namespace trainer
