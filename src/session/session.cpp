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

void RunMenuEntry(Session& session, int menu, int entry) {
  if (session.services.runEntry) session.services.runEntry(session, menu, entry);
}

}  // namespace session
