#!/bin/sh
# End-to-end run of the help in a detached 80 x 25 tmux pane, started in an empty
# directory, so the help file must come from the program's data directory: F1 on a menu
# entry shows its topic with the F1 mark and the down mark, PgDn pages to the up mark,
# F1 shows the help on help, Esc closes; F1 on a question shows the help of its command
# and the file picker its own topic; F1 on the bare desktop shows the menu's topic.
# Usage: help_e2e.sh BINARY [desktop]. With "desktop" only the last check runs (the
# installation test uses it on the installed program). Exit 77 when tmux is missing.
set -u
binary=$1
only=${2:-}

session=help
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

# Row n of the screen.
row() { screen | sed -n "${1}p"; }
# Waits up to 10 seconds for row n to match an extended regular expression.
wait_row() {
  i=0
  while [ $i -lt 100 ]; do
    row "$1" | grep -Eq -- "$2" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

start_with_first_card "$box" Haus
wait_for '^ Dateioperationen' || fail "desktop with the footer of the menu Datei"

if [ "$only" != desktop ]; then
  keys M-l
  wait_for '│►Training starten\.\.\.    F5  ◄│' || fail "Lernen menu opened with Alt-L"
  keys F1
  # The window: columns 10..64, rows 7..18; text from column 12, marks at column 62.
  wait_row 7 '^.{9}┌─+M/ Training starten ─+┐' || fail "help window with its title"
  wait_row 18 '^.{9}└────┤F1├─+┘' || fail "F1 mark on the bottom frame"
  wait_row 8 '^.{9}│ Fragt die Karten des Karteikastens ab' || fail "first line of the topic"
  wait_row 17 '^.{9}│ .{50}↓ │' || fail "down mark on the last text row"
  row 8 | grep -Eq '^.{9}│ .{50}↑ │' && fail "up mark on the first page"
  keys NPage
  wait_row 8 '^.{9}│ .{50}↑ │' || fail "up mark after PgDn"
  row 8 | grep -q 'Fragt die Karten' && fail "PgDn did not page"
  keys F1
  wait_for 'Hilfe zur Hilfe' || fail "help on help"
  wait_for 'Bild↓\.\.: Eine Seite nach unten blättern' || fail "help on help lines"
  keys Enter
  sleep 0.3
  screen | grep -q 'Hilfe zur Hilfe' && fail "help on help not closed"
  keys Escape
  sleep 0.3
  screen | grep -q 'M/ Training starten' && fail "Esc did not close the help"
  wait_for '│►Training starten\.\.\.    F5  ◄│' || fail "menu gone after the help"
  keys Escape
  sleep 0.3

  # F1 on a question explains the command that asks it, and answers nothing.
  keys F8
  wait_for 'Karte löschen \?' || fail "no question on F8"
  keys F1
  wait_for 'M/ Karte löschen ' || fail "F1 on the question did not show the command's help"
  keys Escape
  sleep 0.3
  screen | grep -q 'Karte löschen \?' || fail "Esc on the help closed the question too"
  keys Escape
  sleep 0.3
  # F1 in the file picker: its topic, which names no drives.
  keys F3
  wait_for 'Dateiauswahl' || fail "F3 did not open the picker"
  keys F1
  wait_for 'M/ Dateiauswahl ' || fail "F1 in the picker did not show its topic"
  screen | grep -q 'Laufwerk' && fail "the picker's help mentions drives"
  keys Escape
  sleep 0.3
  keys Escape  # the picker; the Datei menu stays open on "Auswählen..."
  sleep 0.3
  wait_for '│►Auswählen\.\.\. +F3◄│' || fail "the Datei menu after the picker"
  keys Escape
  sleep 0.3
  wait_for '│ WORTLUX +1/0' || fail "the card is gone after the questions"
fi

# F1 with no menu pulled down: the topic of the current menu.
keys F1
wait_for 'M/ Wortlux - Menü Datei |M/ Menü Lernen ' || fail "F1 on the desktop"
keys Escape
sleep 0.3
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"
finish
