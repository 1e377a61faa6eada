#!/bin/sh
# End-to-end run of marking and searching in a detached 80 x 25 tmux pane: a new box gets
# four cards, one is marked with "+", the marks are inverted, the word search shows its
# hit with the choice bar, Ctrl-PgDn steps to a marked card, the translations are
# searched and the mark of their hit taken away, each marking walk saying how many marks
# it changed, and after a restart the marks are still there.
# Usage: search_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=search
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

# The program on the box again, past the information window.
start() {
  start_pane "cd '$box' && '$binary'; echo EXIT=\$?"
  wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
  keys Enter
}

counts() {
  wait_for "│ WORTLUX +$1" || fail "footer counts $1"
}

start_new_box "cd '$box' && '$binary'"
enter_card "Abend" "evening"
counts 1/0
for pair in "Haben:to have" "Tag:guten Tag!" "Tagebuch:diary"; do
  keys IC
  wait_for '^F1 Hilfe │ Strg-A Ascii' || fail "Ins did not start a new card"
  enter_card "${pair%%:*}" "${pair#*:}"
done
counts 4/0

# ---- "+" marks the card on screen (Tagebuch, the last one entered) ----
keys +
counts 4/1
wait_for '^░│\* │ Letzte Abfrage' || fail "no mark sign after +"

# ---- Invert: the other three are marked ----
keys M-m
wait_for 'Markierungen invertieren' || fail "Markieren menu not open"
keys i
wait_for 'Alle Markierungen dieser Datei invertieren\?' || fail "no question before inverting"
keys j
wait_for '4 Markierungen invertiert\.' || fail "the inversion did not say how many it turned over"
keys Enter
counts 4/3
wait_for '^░│  │ Letzte Abfrage' || fail "the mark sign did not go"

# ---- The word search shows its hits one by one ----
keys M-s
wait_for 'Nach Inhalt in Vokabel' || fail "Suchen menu not open"
keys i
wait_for 'Suchwort im Vokabel' || fail "no input box for the word part"
text "ab"
keys Enter
wait_for '^ Karte gefunden ║ Weitersuchen │ Markieren an/aus │ Abbrechen' || fail "no choice bar"
wait_for '^░│\* │ Letzte Abfrage' || fail "the hit Abend (marked) not shown"
wait_for '^░│Vokabel\.{7}Abend ' || fail "first hit not Abend"
keys Enter
wait_for '^░│Vokabel\.{7}Haben ' || fail "second hit not Haben"
keys m
wait_for '^░│  │ Letzte Abfrage' || fail "M did not take the mark of Haben away"
wait_for 'Es wurden keine \(weiteren\) Karten gefunden!' || fail "no end message"
keys Enter
counts 4/2

# ---- Ctrl-PgDn steps to the next marked card ----
escape
keys PageUp PageUp PageUp PageUp
wait_for '^░│Vokabel\.{7}Abend ' || fail "PgUp did not reach Abend"
keys C-NPage
wait_for '^░│Vokabel\.{7}Tag ' || fail "Ctrl-PgDn did not step to the marked Tag"

# ---- Marking by the translations: "tag" as a whole word marks Tag only ----
keys M-m
wait_for 'Nach Uebersetzungen' || fail "Markieren menu not open again"
keys u
wait_for 'Gefundene Karten wie Bearbeiten\?' || fail "no mark action window"
keys a
wait_for 'Nach Übersetzungen suchen' || fail "no term dialog"
text "tag"
n=0
while [ $n -lt 25 ]; do
  keys Enter
  n=$((n + 1))
done
keys Space F10
wait_for '1 Markierung aufgehoben\.' || fail "the marking walk did not say how many it unmarked"
keys Enter
counts 4/1
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"

# ---- The marks stay in the box ----
start
counts 4/1
keys M-x
wait_for '^EXIT=0$' || fail "second Alt-X did not end the program with 0"

finish
