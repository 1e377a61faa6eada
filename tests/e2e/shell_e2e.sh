#!/bin/sh
# End-to-end run of wortlux in a detached 80 x 25 tmux pane, started in an empty
# directory: the information window, the first card of the new box, a menu opened with Alt and its letter, Alt-X while
# the menu is open, and the profile written with the default training bytes.
# Usage: shell_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
[ -x "$binary" ] || { echo "no program at $binary"; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

export LANG=C.UTF-8
work=$(mktemp -d)
socket="$work/tmux.sock"
box="$work/box"
mkdir "$box"
failures=0

cleanup() {
  tmux -S "$socket" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/tmux.conf" <<'CONF'
set -g remain-on-exit on
set -g default-terminal tmux-256color
set -g status off
set -sg escape-time 10
CONF

tm() { tmux -S "$socket" "$@"; }
screen() { tm capture-pane -p -t shell; }

fail() {
  echo "FAIL: $1"
  echo "--- screen:"
  screen
  echo "---"
  failures=$((failures + 1))
}

# Waits up to 10 seconds for the screen to match an extended regular expression.
wait_for() {
  i=0
  while [ $i -lt 100 ]; do
    screen | grep -Eq -- "$1" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

tm -u -f "$work/tmux.conf" new-session -d -x 80 -y 25 -s shell \
  "cd '$box' && '$binary'; echo EXIT=\$?" || { echo "tmux did not start"; exit 1; }

wait_for 'Wortlux 2\.01' || fail "information window not shown"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "key hint of the information window"
tm send-keys -t shell Enter
# A new box asks for its first card.
wait_for 'keine Karte' || fail "no first-card message for the new box"
tm send-keys -t shell Enter
wait_for '^F1 Hilfe │ Strg-A Ascii' || fail "first card not asked for"
tm send-keys -t shell -l Haus
tm send-keys -t shell Enter
sleep 0.3
tm send-keys -t shell F10
wait_for '^  Datei  Karte  Suchen  Markieren  Drucken  Lernen  Sprache  Einst\. +│[0-9]{2}\.[0-9]{2}\.[0-9]{2}$' ||
  fail "menu bar with the date"
wait_for '^ Dateioperationen +│ WORTLUX +1/0' || fail "footer with help line, work file and counts"

tm send-keys -t shell M-l
wait_for '│►Training starten\.\.\.    F5  ◄│' || fail "Lernen menu opened with Alt-L"
wait_for '│ Vokabel abfragen        √   │' || fail "check mark of a switch"
wait_for '^ Abfrage der Vokabeln starten, also Vokabeln trainieren' || fail "help line of the entry"

tm send-keys -t shell M-x
wait_for '^EXIT=0$' || fail "Alt-X with the menu open did not end the program with 0"

[ -f "$box/WORTLUX.PRO" ] || fail "WORTLUX.PRO not written"
[ -f "$box/WORTLUX.DAT" ] || fail "box WORTLUX not created"
grep -aq '^\.CARDKEY :Haus' "$box/WORTLUX.PRO" || fail "current card not kept in the profile"
printf 'Wortlux 2.01 Profildatei\r\n\r\n' >"$work/header"
head -c 28 "$box/WORTLUX.PRO" | cmp -s - "$work/header" || fail "profile header"
training=$(grep -a '^\.LERNEN  :' "$box/WORTLUX.PRO" | od -An -tu1 | tr -s ' \n' ' ')
expected=' 46 76 69 82 78 69 78 32 32 58 0 0 0 0 0 0 0 1 1 0 1 1 0 1 0 0 0 0 13 10 '
[ "$training" = "$expected" ] || fail "training bytes: got '$training'"

[ $failures -eq 0 ] && echo "all checks passed"
[ $failures -eq 0 ]
