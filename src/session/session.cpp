#include "session/session.h"

namespace session {

namespace {

Session* gRunForFatalPaths = nullptr;

}  // namespace

Session::~Session() {
  if (gRunForFatalPaths == this) gRunForFatalPaths = nullptr;
}

void SetRunForFatalPaths(Session* session) {
  gRunForFatalPaths = session;
}

Session* RunForFatalPaths() {
  return gRunForFatalPaths;
}

void RunMenuEntry(Session& session, EntryId entry) {
  if (session.services.runEntry) session.services.runEntry(session, entry);
}

}  // namespace session
