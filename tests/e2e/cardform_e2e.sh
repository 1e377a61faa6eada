#!/bin/sh
# End-to-end run of the card form in a detached 80 x 25 tmux pane: a new box gets two
# cards (one with umlauts, every field filled), is paged through, and after a restart
# both cards come back with every field.
# Usage: cardform_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=card
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

# Types a line of the card text at its start, then goes down the given number of lines.
line() {
  keys Home
  text "$1"
  n=0
  while [ $n -lt "$2" ]; do
    keys Down
    n=$((n + 1))
  done
}

start() {
  start_pane "cd '$box' && '$binary'; echo EXIT=\$?"
  wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
  keys Enter
}

# The card form rows of the first card, as the restart must show them.
first_card_shown() {
  wait_for '^░│  │ Letzte Abfrage 24\.12\.93 │    4 Abfragen    │    3 f │    1 √ │  25% √ │' ||
    fail "heading of Häuser (date and counts)"
  wait_for '^░│Vokabel\.{7}Häuser {54}│' || fail "word Häuser"
  wait_for '^░│Übersetzungen\.houses {54}│' || fail "translation 1"
  wait_for '^░│ {14}dwellings {51}│' || fail "translation 2"
  wait_for '^░│Beschreibung\.\.das Haus, die Häuser {40}│' || fail "description"
  wait_for '^░│1\. Hilfetext\.\.Ha\.\.\. {55}│' || fail "help text 1"
  wait_for '^░│2\. Hilfetext\.\.Hä\.\.\. {55}│' || fail "help text 2"
  wait_for '^░│ {14}Hilfe fünf {50}│' || fail "help line 5"
  wait_for '^░│ {14}Plural {4} {15}neutr\. {5}SoundblasterHAEUSER \.VOC│' ||
    fail "additional fields 1 and 2, sound card sample"
  wait_for '^░│ {14}-er {7} {15}Ä {10}Voicemaker\.\.HAEUS {3}\.SPR│' ||
    fail "additional fields 3 and 4, speaker sample"
}

second_card_shown() {
  wait_for '^░│Vokabel\.{7}Baum {56}│' || fail "word Baum"
  wait_for '^░│Übersetzungen\.tree {56}│' || fail "translation of Baum"
}

# ---- A new box: the first card is asked for at once ----
start
wait_for 'keine Karte' || fail "no first-card message for the new box"
keys Enter
wait_for '^F1 Hilfe │ Strg-A Ascii' || fail "first card not asked for"
text "Häuser"
keys Enter
# The 15 text lines: translations 1..5, descriptions 1..5, help texts 1 and 2, help
# lines 3..5; Down out of the last line goes on to the short fields.
line "houses" 1
line "dwellings" 4
line "das Haus, die Häuser" 5
line "Ha..." 1
line "Hä..." 3
line "Hilfe fünf" 1
for field in "Plural" "-er" "neutr." "Ä" "HAEUSER" "HAEUS"; do
  text "$field"
  keys Enter
done
wait_for '^ Dateioperationen +│ WORTLUX +1/0' || fail "the first card was not counted"

# Statistics (Alt-F): date, wrong and right answers.
keys M-f
text "241293"
keys Enter C-y
text "3"
keys Enter C-y
text "1"
keys Enter
wait_for '^░│  │ Letzte Abfrage 24\.12\.93 │    4 Abfragen    │    3 f │    1 √ │  25% √ │' ||
  fail "statistics not shown"

# ---- A second card with Ins ----
keys IC
wait_for '^F1 Hilfe │ Strg-A Ascii' || fail "Ins did not start a new card"
text "Baum"
keys Enter
text "tree"
escape
wait_for '│ WORTLUX +2/0' || fail "the second card was not counted"
second_card_shown

# ---- Paging in key order: Baum, Häuser ----
keys PageDown
wait_for '^░│Vokabel\.{7}Häuser ' || fail "PgDn did not show Häuser"
keys PageUp
second_card_shown
keys C-Right
wait_for '^░│Vokabel\.{7}Häuser ' || fail "Ctrl-Right did not show Häuser"
keys C-Left
second_card_shown
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"

# ---- After a restart: the card current at the end (Baum) is shown again, and both
# cards come back whole ----
start
second_card_shown
wait_for '│ WORTLUX +2/0' || fail "counts after the restart"
keys PageDown
first_card_shown
keys PageUp
second_card_shown
keys M-x
wait_for '^EXIT=0$' || fail "second Alt-X did not end the program with 0"

finish
