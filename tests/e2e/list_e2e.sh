#!/bin/sh
# End-to-end run of the sorted list in a detached 80 x 25 tmux pane: a box of 44 cards,
# imported at start, is listed with F10, paged to its end, searched by typing, and left
# with a chosen card; "+" in the list marks a card, Alt-F10 lists the marked cards, and
# removing the last mark there chooses its card; typed in lower case, the quick search
# finds "Aalsuppe" and "Café".
# Usage: list_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=list
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

{
  printf 'VOKABEL\tÜBERSETZUNG1\n'
  n=100
  while [ $n -lt 137 ]; do
    printf 'wort%s\tword %s\n' $n $n
    n=$((n + 1))
  done
  printf 'verb\tverb\nVerdacht\tsuspicion\nvorn\tin front\n'
  printf 'Aalsuppe\teel soup\nAalsuppen\teel soups\nCafé\tcafé\nCafé (Betreuung)\tday care\n'
} >"$box/karten.txt"

start_pane "cd '$box' && '$binary' karten.txt; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
keys Enter
wait_for '44 Datensätze importiert!' || fail "no summary of the start-up import"
keys Enter
wait_for '│ KARTEN +44/0' || fail "card count after the import"

# ---- F10: the list of all cards, paged to the end ----
keys F10
wait_for ' Liste aller Karten ' || fail "F10 did not open the list"
wait_for '^░│►   Aalsuppe +│ eel soup +◄│' || fail "cursor not on the current card Aalsuppe"
wait_for '^ F1 Hilfe │ ◄┘ Wählen │ Entf Löschen │ \+ Markieren │ - Aufheben │ ESC Ende' ||
  fail "key line of the list not shown"
keys End
wait_for '┤Ende├' || fail "End did not show the end marker"
wait_for '^░│►   wort136 +│ word 136 +◄│' || fail "End did not reach the last card"
keys Home
wait_for '┤Anfang├' || fail "Home did not show the beginning marker"
keys NPage
wait_for '^░│    wort118 +│ word 118 ' || fail "PgDn did not page on"

# ---- Quick search: "wort12" and a character that fits no word ----
text "wort12"
wait_for '^wort12_' || fail "quick search buffer not shown"
wait_for '^░│►   wort120 +│ word 120 +◄│' || fail "quick search did not find wort120"
text "x"
wait_for '^wort12_$' || fail "a character that fits no word was not taken back"

# ---- "+" marks the cursor card; Enter chooses it ----
keys +
wait_for '^░│►\*  wort120 ' || fail "+ did not mark in the list"
keys Enter
wait_for '^░│Vokabel\.{7}wort120 ' || fail "Enter did not make wort120 current"
wait_for '│ KARTEN +44/1' || fail "mark not counted"

# ---- Alt-F10: the marked cards; "-" on the last mark chooses its card ----
keys PageDown
wait_for '^░│Vokabel\.{7}wort121 ' || fail "PgDn on the desktop"
keys M-F10
wait_for ' Liste der markierten Karten ' || fail "Alt-F10 did not open the marked list"
wait_for '^░│►\*  wort120 ' || fail "the marked card not listed"
keys -
wait_for '^░│Vokabel\.{7}wort120 ' || fail "removing the last mark did not choose its card"
wait_for '│ KARTEN +44/0' || fail "mark not removed"

# ---- Quick search in lower case finds capitalised and accented words ----
keys F10
wait_for ' Liste aller Karten ' || fail "F10 did not open the list again"
text "aalsuppe"
wait_for '^aalsuppe_' || fail "quick search took not every letter of aalsuppe"
wait_for '^░│►   Aalsuppe +│ eel soup +◄│' || fail "aalsuppe did not find Aalsuppe"
keys BSpace
text "cafe"
wait_for '^cafe_' || fail "quick search buffer not shown for cafe"
wait_for '^░│►   Café +│ café +◄│' || fail "cafe did not find Café"
escape

keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"
finish
