/*
 * Looks up terminfo capabilities by name through ncurses' current terminal, the global cur_term.
 * Load sets it and Unload frees it, so a lookup belongs between the two. String lookups pass
 * through Raw and come back as copies without padding.
 */
#include "platform/terminal_ncurses_terminfo.h"

#include <curses.h>
#include <term.h>

namespace platform::terminfo {

namespace {

// Padding such as "$<5>" is for real serial terminals; today's terminals need none.
std::string WithoutPadding(const char* s) {
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end && *end != '>') ++end;
      // A "$<" that no ">" closes is kept as ordinary text.
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// tigetstr returns null for an absent capability and -1 for a name that is no string capability;
// both become nullptr here.
const char* Raw(const char* cap) {
  const char* s = tigetstr(cap);
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

}  // namespace

bool Load(const char* term, int fd, std::string& error) {
  int status = 0;
  // Because status is passed, setupterm returns on failure instead of ending the program.
  if (setupterm(term, fd, &status) == OK) return true;
  error = status == 0 ? "unbekannter Terminaltyp" : "keine Terminalbeschreibung gefunden";
  return false;
}

void Unload() {
  if (cur_term != nullptr) del_curterm(cur_term);
  cur_term = nullptr;
}

std::string Str(const char* cap) {
  const char* s = Raw(cap);
  return s ? WithoutPadding(s) : std::string();
}

std::string Str(const char* cap, int p1, int p2, int p3, int p4) {
  const char* s = Raw(cap);
  if (!s) return {};
  const char* filled = tiparm(s, p1, p2, p3, p4);
  return filled ? WithoutPadding(filled) : std::string();
}

int Num(const char* cap) {
  const int n = tigetnum(cap);
  return n < 0 ? -1 : n;
}

bool Flag(const char* cap) {
  return tigetflag(cap) > 0;
}

}  // namespace platform::terminfo
