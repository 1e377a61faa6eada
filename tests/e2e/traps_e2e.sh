#!/bin/sh
# End-to-end run of the ways out a new user needs, in a detached 80 x 25 tmux pane: a box
# named by a typo on the command line is given up at its first card (Esc, "Ja"), which
# removes its files, and the file picker's Esc then ends the run with nothing made; Ctrl-C
# at the first card asks the same and ends the program. Kartfix repairs a box named on its
# command line without asking and counts what it recovered.
# Usage: traps_e2e.sh WORTLUX KARTFIX. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1
kartfix=$2

session=traps
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

start_new_box "cd '$box' && '$binary' englsich"
escape
wait_for 'Die neue Datei "ENGLSICH" ohne Karte wieder entfernen\?' || fail "Esc at the first card asked nothing"
keys J
wait_for '^Dateiauswahl' || fail "no file picker after giving the box up"
[ -e "$box/ENGLSICH.DAT" ] && fail "the given-up box is still there"
escape
wait_for '^EXIT=0$' history || fail "Esc in the picker did not end the program with 0"
[ -z "$(ls -A "$box")" ] || fail "files were made: $(ls -A "$box")"

start_new_box "cd '$box' && '$binary' englsich"
keys C-c
wait_for 'ohne Karte wieder entfernen\?' || fail "Ctrl-C at the first card asked nothing"
keys J
wait_for '^EXIT=0$' history || fail "Ctrl-C, Ja did not end the program with 0"
[ -z "$(ls -A "$box")" ] || fail "files were made: $(ls -A "$box")"

start_with_first_card "$box" "Haus"
wait_for '^ Dateioperationen' || fail "the first card did not lead to the desktop"
keys M-x
wait_for '^EXIT=0$' history || fail "Alt-X did not end the program"
rm -f "$box/WORTLUX.WLX" "$box/WORTLUX.VO2"
start_pane "cd '$box' && '$kartfix' wortlux; echo EXIT=\$?"
wait_for '^EXIT=0$' history || fail "kartfix BOX did not end with 0"
wait_for '^Wiederhergestellt: 1 Karte\.$' history || fail "kartfix did not count the recovered card"
# The free record is the one the first card's placeholder left.
wait_for '^Nicht lesbar:      1 Datensatz der alten Datei \(frei oder beschädigt\)\.$' history ||
  fail "kartfix did not count the unread records"
screen_and_history | grep -q 'Bitte geben Sie den Namen' && fail "kartfix BOX asked for the name"
[ -e "$box/WORTLUX.WLX" ] && [ -e "$box/WORTLUX.BAK" ] || fail "the box was not rebuilt: $(ls "$box")"

finish
