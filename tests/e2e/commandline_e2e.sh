#!/bin/sh
# End-to-end run of the command-line options in a detached 80 x 25 tmux pane: --help and
# --version answer on the console and leave the terminal and the directory alone; an
# unknown option or a second box name is a usage error with exit status 2; the plan's report refuses a box
# that does not exist with exit status 1. The same for Kartfix, which also
# ends with 1 when it could not repair the box it was asked for.
# Usage: commandline_e2e.sh WORTLUX KARTFIX. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1
kartfix=$2

session=commandline
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

# The lines of a short answer are looked for in the pane's history as well: the pane's
# end notice may push them off the screen.
run_in_pane() {
  start_pane "cd '$box' && $1; echo EXIT=\$?"
}

run_in_pane "'$binary' --help"
wait_for '^EXIT=0$' history || fail "--help did not end with 0"
wait_for '^Aufruf: wortlux \[KARTEI \| TEXTDATEI\.TXT\] \[/NOSTAT\]$' history || fail "usage not shown"
wait_for '^  -V, --version   zeigt die Version$' history || fail "options not listed"
screen_and_history | grep -q 'Wortlux 2\.01 - ' && fail "--help started the program"

run_in_pane "'$binary' -V"
wait_for '^EXIT=0$' history || fail "-V did not end with 0"
wait_for '^Wortlux 2\.01$' history || fail "version not shown"

run_in_pane "'$binary' --bunt 2>'$work/err' >'$work/out'"
wait_for '^EXIT=2$' history || fail "an unknown option did not end with 2"
grep -q '^wortlux: unbekannte Option „--bunt“$' "$work/err" || fail "no message on standard error"
grep -q '^Aufruf: wortlux' "$work/err" || fail "no usage after the message"
[ -s "$work/out" ] && fail "standard output not empty after a usage error"

run_in_pane "'$binary' englisch franz 2>'$work/err' >'$work/out'"
wait_for '^EXIT=2$' history || fail "a second name did not end with 2"
grep -q '^wortlux: ein Argument zu viel: „franz“ (nur eine Kartei oder Textdatei)$' "$work/err" ||
  fail "no message on standard error for a second name"
[ -s "$work/out" ] && fail "standard output not empty after a second name"

run_in_pane "'$binary' --due gibtsnicht 2>'$work/err' >'$work/out'"
wait_for '^EXIT=1$' history || fail "--due on a missing box did not end with 1"
grep -q '^wortlux: Die Kartei "GIBTSNICHT" gibt es nicht\.$' "$work/err" || fail "--due did not say the box is missing"
[ -s "$work/out" ] && fail "standard output not empty for a missing box"

run_in_pane "'$kartfix' --help"
wait_for '^EXIT=0$' history || fail "kartfix --help did not end with 0"
wait_for '^Aufruf: kartfix \[KARTEI\] \[/NOSTAT\]$' history || fail "kartfix usage not shown"

run_in_pane "'$kartfix' --bunt 2>'$work/err'"
wait_for '^EXIT=2$' history || fail "kartfix with an unknown option did not end with 2"
grep -q '^kartfix: unbekannte Option „--bunt“$' "$work/err" || fail "no kartfix message on standard error"

run_in_pane "printf 'gibtsnicht\\n' | '$kartfix'"
wait_for '^EXIT=1$' history || fail "kartfix on a missing box did not end with 1"
wait_for 'FEHLER: Ausgewählte Datendatei konnte nicht gefunden werden!' history ||
  fail "kartfix did not say the box is missing"

[ -z "$(ls -A "$box")" ] || fail "files were made: $(ls -A "$box")"

finish
