#!/bin/sh
# End-to-end run of the operations on whole boxes in a detached 80 x 25 tmux pane: two
# boxes are filled from text files at start, one is loaded into the other ("Hinzuladen",
# a word they share left out), the open box is renamed and shows the same card under its
# new name, the card on screen is written into a new box with a message that says so,
# and the next start opens the renamed box by its name.
# Usage: boxops_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=boxops
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

printf 'VOKABEL\tÜBERSETZUNG1\nBaum\ttree\nHaus\thouse\nStraße\tstreet\n' >"$box/englisch.txt"
printf 'VOKABEL\tÜBERSETZUNG1\nHaus\tdwelling\nKatze\tcat\n' >"$box/mehr.txt"

# Starts the program with an argument and waits for the information window to go.
start_with() {
  start_pane "cd '$box' && '$binary' $1; echo EXIT=\$?"
  wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
  keys Enter
}

# A box filled from a text file at start, then the end of the program.
import_box() {
  start_with "$1.txt"
  wait_for "$2 Datensätze importiert!" || fail "$1.txt not imported"
  keys Enter
  wait_for "│ $(echo "$1" | tr a-z A-Z) +$2/0" || fail "card count of the imported $1"
  keys M-x
  wait_for '^EXIT=0$' || fail "Alt-X after the import of $1"
}

import_box englisch 3
import_box mehr 2

# ---- Hinzuladen: MEHR into ENGLISCH; Haus is there already ----
# The profile remembers Haus, the last card of the run before, which ENGLISCH holds too.
start_with englisch
wait_for '^░│Vokabel\.{7}Haus {56}│' || fail "the remembered card Haus not shown"
keys M-d
wait_for 'Hinzuladen\.\.\.' || fail "Datei menu not opened"
keys h
wait_for '^Hinzuladen ║ F1 Hilfe │ TAB Boxenformat' || fail "no file picker for the load"
text m
keys Enter
wait_for 'Wollen Sie alle Karten der Datei "MEHR" hinzuladen\?' || fail "load question"
keys j
wait_for 'Von 2 Vokabeln wurden 1 hinzugeladen und 1 ausgelassen\.' || fail "load summary"
keys Enter
wait_for '│ ENGLISCH +4/0' || fail "card count after the load"
escape  # the menu stays open after its command
wait_for '^░│Übersetzungen\.house {55}│' || fail "Haus not kept as it was"

# ---- Umbenennen: the open box becomes VOKABELN, on the same card ----
keys M-d
wait_for 'Umbenennen\.\.\.' || fail "Datei menu not opened again"
keys u
wait_for '^Umbenennen ║ F1 Hilfe │ TAB Boxenformat' || fail "no file picker for the rename"
text e
keys Enter
wait_for 'Neuer Name für die Datei "ENGLISCH"' || fail "new name not asked"
keys C-y
text vokabeln
keys Enter
wait_for 'Datei in "VOKABELN" umbenennen\?' || fail "rename question"
keys j
wait_for '│ VOKABELN +4/0' || fail "the renamed box is not open"
escape
wait_for '^░│Vokabel\.{7}Haus {56}│' || fail "the card before the rename is not shown"

# ---- In Datei schreiben: the card on screen goes into a new box, and a message says so ----
keys M-k
wait_for 'In Datei schreiben\.\.\.' || fail "Karte menu not opened"
keys s
wait_for 'Name der Zieldatei' || fail "no target box asked"
text kopie
keys Enter
wait_for 'Karte in Datei "KOPIE" geschrieben' || fail "no word that the card was written"
keys Enter
escape
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X after the rename"
[ -f "$box/KOPIE.WLX" ] || fail "the box written into was not made"

for ext in DAT WLX VO2 TAG INF; do
  [ -f "$box/VOKABELN.$ext" ] || fail "VOKABELN.$ext missing"
  [ -e "$box/ENGLISCH.$ext" ] && fail "ENGLISCH.$ext left behind"
done
[ -f "$box/MEHR.WLX" ] || fail "the loaded box is gone"

# ---- The next start opens the box under its new name, with the loaded cards ----
start_with ""
wait_for '│ VOKABELN +4/0' || fail "the profile does not name the renamed box"
wait_for '^░│Vokabel\.{7}Haus {56}│' || fail "the last card is not shown at start"
keys PageDown
wait_for '^░│Vokabel\.{7}Katze {55}│' || fail "the loaded card Katze"
keys M-x
wait_for '^EXIT=0$' || fail "last Alt-X"

finish
