#!/bin/sh
# End-to-end run of wortlux in a detached 80 x 25 tmux pane, started in an empty
# directory: the information window, the first card of the new box, a menu opened with Alt and its letter, Alt-X while
# the menu is open, and the profile written with the default training bytes.
# Usage: shell_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=shell
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

# A new box asks for its first card.
start_with_first_card "$box" Haus
wait_for '^  Datei  Karte  Suchen  Markieren  Drucken  Lernen  Sprache  Einst\. +│[0-9]{2}\.[0-9]{2}\.[0-9]{2}$' ||
  fail "menu bar with the date"
wait_for '^ Dateioperationen +│ WORTLUX +1/0' || fail "footer with help line, work file and counts"

keys M-l
wait_for '│►Training starten\.\.\.    F5  ◄│' || fail "Lernen menu opened with Alt-L"
wait_for '│ Vokabel abfragen        √   │' || fail "check mark of a switch"
wait_for '^ Abfrage der Vokabeln starten, also Vokabeln trainieren' || fail "help line of the entry"

keys M-x
wait_for '^EXIT=0$' || fail "Alt-X with the menu open did not end the program with 0"

[ -f "$box/WORTLUX.PRO" ] || fail "WORTLUX.PRO not written"
[ -f "$box/WORTLUX.DAT" ] || fail "box WORTLUX not created"
grep -aq '^\.CARDKEY :Haus' "$box/WORTLUX.PRO" || fail "current card not kept in the profile"
printf 'Wortlux 2.01 Profildatei\r\n\r\n' >"$work/header"
head -c 28 "$box/WORTLUX.PRO" | cmp -s - "$work/header" || fail "profile header"
training=$(grep -a '^\.LERNEN  :' "$box/WORTLUX.PRO" | od -An -tu1 | tr -s ' \n' ' ')
expected=' 46 76 69 82 78 69 78 32 32 58 0 0 0 0 0 0 0 1 1 0 1 1 0 1 0 0 0 0 13 10 '
[ "$training" = "$expected" ] || fail "training bytes: got '$training'"

finish
