#!/bin/sh
# End-to-end run of the ways out a new user needs, in a detached 80 x 25 tmux pane: a box
# named by a typo on the command line is given up at its first card (Esc, "Ja"), which
# removes its files, and the file picker's Esc then ends the run with nothing made; Ctrl-C
# at the first card asks the same and ends the program.
# Usage: traps_e2e.sh WORTLUX. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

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

finish
