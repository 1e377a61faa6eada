#!/bin/sh
# End-to-end: the messages at the program's end are on the screen while they wait for
# their key. Run as a user whom a read-only directory stops (root is not stopped: then
# the program runs as "nobody" through setpriv). In a detached 80 x 25 tmux pane:
#  - the box's directory made read-only while the program runs: Alt-X cannot write the
#    layout file and shows the run-time error, which a key ends;
#  - the box elsewhere, the current directory read-only: the profile cannot be written,
#    the message says so and a key ends the program;
#  - a read-only mark index: the box opens without marks after a message that says so.
# Usage: endmessages_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing or the program
# cannot run as another user.
set -u
binary=$1

session=endmessages
. "$(dirname "$0")/tmux_lib.sh"

run_as=""
owner=""
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null 2>&1 || { echo "setpriv missing: skipped"; exit 77; }
  run_as="setpriv --reuid=65534 --regid=65534 --clear-groups"
  owner=65534:65534
  chmod 755 "$work"
  # The sound goes to files, in a folder the program may write.
  mkdir -p "$work/audio"
  chown "$owner" "$work/audio"
  setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$binary" ||
    { echo "the program is not reachable for nobody: skipped"; exit 77; }
fi

# A directory of the user the program runs as.
make_dir() {
  mkdir "$1"
  [ -n "$owner" ] && chown "$owner" "$1"
}

# Starts the program in $1 with the arguments $2 and enters the first card.
start_in() {
  start_pane "cd '$1' && $run_as '$binary' $2; echo EXIT=\$?"
  wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
  keys Enter
  wait_for 'keine Karte' || fail "no first-card message for the new box"
  keys Enter
  wait_for '^F1 Hilfe │ Strg-A Ascii' || fail "first card not asked for"
  text Haus
  keys Enter
  sleep 0.3
  keys F10
  wait_for '^ Dateioperationen' || fail "back on the desktop"
}

box="$work/box"
make_dir "$box"
start_in "$box" ""
chmod a-w "$box"
keys M-x
wait_for '║ Laufzeitfehler: 5 Programm gestoppt ║' || fail "the run-time error is not on the screen"
screen | grep -q '^EXIT=' && fail "the program ended without waiting for the key"
keys Enter
wait_for '^EXIT=0$' history || fail "a key did not end the program with 0"
chmod u+w "$box"

home="$work/home"
other="$work/other"
make_dir "$home"
make_dir "$other"
start_in "$home" "../other/test"
chmod a-w "$home"
keys M-x
wait_for '║ Fehler beim Schreiben der Profildatei WORTLUX\.PRO! ║' ||
  fail "the profile's write error is not on the screen"
keys Enter
wait_for '^EXIT=0$' history || fail "a key did not end the program with 0"
chmod u+w "$home"
[ -f "$other/TEST.INF" ] || fail "the box elsewhere was not closed"

tags="$work/tags"
make_dir "$tags"
start_in "$tags" ""
keys M-x
wait_for '^EXIT=0$' history || fail "Alt-X did not end the first run"
chmod a-w "$tags/WORTLUX.TAG"
start_pane "cd '$tags' && $run_as '$binary'; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
keys Enter
wait_for '║ Die Markierungsdatei WORTLUX\.TAG kann nicht geöffnet oder angelegt werden\. ║' ||
  fail "no message about the mark index"
keys Enter
wait_for '^ Dateioperationen +│ WORTLUX +1/0' || fail "the box did not open without marks"
keys M-x
wait_for '^EXIT=0$' history || fail "Alt-X did not end the program without marks"

finish
