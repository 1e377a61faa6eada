#!/bin/sh
# End-to-end run of the questions in a detached 80 x 25 tmux pane: on a box of three cards,
# all marked, Esc on "Lösche markierte Karten", on the three whole-box marking questions
# and on "Karte löschen" leaves every card and every mark; the right answer then does
# the work.
# Usage: questions_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=questions
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

counts() {
  wait_for "│ WORTLUX +$1" || fail "footer counts $1 ($2)"
}

# In the open Markieren menu: the entry's key, the question, Esc on it, which goes back to
# the menu.
escape_on() {
  keys "$1"
  wait_for "$2" || fail "question \"$2\" not asked"
  escape
  wait_for 'Markierungen invertieren' || fail "Esc on \"$2\" did not go back to the menu"
}

start_with_first_card "$box" "Abend"
for word in Haben Tag; do
  keys IC
  wait_for '^F1 Hilfe │ Strg-A Ascii' || fail "Ins did not start a new card"
  text "$word"
  keys Enter
  sleep 0.3
  keys F10
done
counts 3/0 "three cards"

keys M-m
wait_for 'Markierungen invertieren' || fail "Markieren menu not open"
keys i
wait_for 'Alle Markierungen dieser Datei invertieren\?' || fail "no question before inverting"
keys j
wait_for '3 Markierungen invertiert\.' || fail "the inversion did not say how many it turned over"
keys Enter
counts 3/3 "all marked"

wait_for 'Markierungen invertieren' || fail "Markieren menu not open after inverting"
escape_on r '3 Karten unwiederruflich löschen \?'
counts 3/3 "after Esc on the deletion of the marked cards"
escape_on a 'Alle 3 Markierungen entfernen\?'
counts 3/3 "after Esc on removing every mark"
escape_on i 'Alle Markierungen dieser Datei invertieren\?'
counts 3/3 "after Esc on inverting"
escape
escape

keys F8
wait_for 'Karte löschen \?' || fail "no question before deleting the card"
escape
counts 3/3 "after Esc on deleting the card"

keys M-m
wait_for 'Markierungen invertieren' || fail "Markieren menu not open"
keys r
wait_for '3 Karten unwiederruflich löschen \?' || fail "no question before deleting"
keys j
wait_for 'keine Karte' || fail "Ja did not delete every marked card"

finish
