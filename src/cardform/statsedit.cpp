#include "cardform/statsedit.h"

#include "cardbox/boxfiles.h"
#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "tui/footer.h"

namespace cardform {

void EditCardStatistics(Session& session) {
  if (!CardOnScreen(session)) return;
  MenuHidden hidden;
  // The footer of the card edits, not the help line left from the last menu entry.
  Footer footer(tui::EditorFooterText());
  EditCard(session.card, StatisticsList());
  cardbox::ReplaceCard(session.box.files, session.card, session.card.Vokabel);
  RedrawCurrentCard(session);
}

}  // namespace cardform
