/*
 * Holds one process-wide pointer to the registered session, which it does not own, and forwards a
 * card command to the installed service, doing nothing without one.
 */
#include "session/session.h"

namespace session {

namespace {

Session* gRunForFatalPaths = nullptr;

}  // namespace

Session::~Session() {
  // The comparison lets another session end without clearing the registered one.
  if (gRunForFatalPaths == this) gRunForFatalPaths = nullptr;
}

void SetRunForFatalPaths(Session* session) {
  gRunForFatalPaths = session;
}

Session* RunForFatalPaths() {
  return gRunForFatalPaths;
}

void RunMenuEntryOnCard(Session& session, EntryId entry, cardbox::CardRecord& card) {
  if (session.services.runEntryOnCard) session.services.runEntryOnCard(session, entry, card);
}

}  // namespace session
