/*
 * Moves the current card along the marked cards. Both directions share one Step that takes the
 * cardbox function as a parameter; the Show variants add the mark check before it and a redraw
 * after it.
 */
#include "cardform/markedcards.h"

#include <string>

#include "cardbox/boxfiles.h"
#include "cardform/cardedit.h"
#include "platform/cp437.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"

namespace cardform {

namespace {

using StepFn = bool (*)(cardbox::BoxFiles&, cardbox::CardRecord&, std::string&);

bool Step(Session& session, StepFn step) {
  // A copy, because the step takes card and word as two writable references; passing the card's
  // own Vokabel would make them overlap.
  std::string word = session.card.Vokabel;
  const bool moved = step(session.box.files, session.card, word);
  if (!moved) tui::Keys().Bell();
  return moved;
}

void ShowStep(Session& session, StepFn step) {
  if (!RequireMarks(session)) return;
  if (Step(session, step)) RedrawCurrentCard(session);
}

}  // namespace

bool RequireMarks(const Session& session) {
  if (session.box.files.markedCount > 0) return true;
  tui::ShowMessage(Cp("Es sind keine Karten markiert!"));
  return false;
}

bool RequireUnmarked(const Session& session) {
  // A box with 0 cards and 0 marks is refused too, since 0 < 0 fails.
  if (session.box.files.markedCount < session.box.files.cardCount) return true;
  tui::ShowMessage(Cp("Es sind bereits alle Karten markiert!"));
  return false;
}

bool NextMarkedCard(Session& session) {
  return Step(session, cardbox::NextMarkedCard);
}

bool PrevMarkedCard(Session& session) {
  return Step(session, cardbox::PrevMarkedCard);
}

void ShowNextMarkedCard(Session& session) {
  ShowStep(session, cardbox::NextMarkedCard);
}

void ShowPrevMarkedCard(Session& session) {
  ShowStep(session, cardbox::PrevMarkedCard);
}

}  // namespace cardform
