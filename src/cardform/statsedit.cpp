#include "cardform/statsedit.h"

#include "cardbox/boxfiles.h"
#include "cardform/cardedit.h"
#include "cardform/cardform.h"

namespace cardform {

void EditCardStatistics(Session& session) {
  if (!CardOnScreen(session)) return;
  MenuHidden hidden;
  EditCard(session.card, StatisticsList());
  cardbox::ReplaceCard(session.box.files, session.card, session.card.Vokabel);
  RedrawCurrentCard(session);
}

}  // namespace cardform
