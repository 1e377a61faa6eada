#!/bin/sh
# End-to-end run of text import and export in a detached 80 x 25 tmux pane: a UTF-8 file
# with Linux line ends, named on the command line, fills a new box at start; the box is
# exported as UTF-8 and as CP437, and both files hold the imported cards.
# Usage: exchange_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=exchange
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

printf 'VOKABEL\tÜBERSETZUNG1\tÜBERSETZUNG2\nHäuser\thouses\tdwellings\nStraße\tstreet\t\nBaum\ttree\t\n' \
  >"$box/vokabeln.txt"

# Datei, Exportieren: TAB, the name, no quotes, then the answer to the UTF-8 question.
export_as() {
  keys M-d
  wait_for 'Exportieren\.\.\.' || fail "Datei menu not opened"
  keys E
  wait_for 'TAB-Stop +als Feldtrennzeichen' || fail "separator list not shown"
  keys T
  wait_for 'Name der Zieldatei für den Export' || fail "export name not asked"
  text "$1"
  keys Enter
  wait_for 'Doppletes Anführungszeichen als Feldbegrenzung benutzen\?' || fail "quote question"
  keys n
  wait_for 'Exportdatei als UTF-8 für Linux-Programme schreiben\?' || fail "UTF-8 question"
  keys "$2"
  wait_for 'Vokabeln in eine Textdatei exportieren +│ VOKABELN +3/0' ||
    fail "export did not come back to the menu"
  # Esc closes the menu; the pause keeps the next key from reading as Alt with it.
  keys Escape
  sleep 0.5
  wait_for '^ Dateioperationen +│' || fail "menu not closed"
}

# The first three columns of the card lines of an export, without the CR.
card_columns() {
  tail -n +2 "$1" | tr -d '\r' | cut -f 1-3
}

start_pane "cd '$box' && '$binary' vokabeln.txt; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
keys Enter
wait_for '3 Datensätze importiert!' || fail "no summary of the start-up import"
screen | grep -q 'keine Karte' && fail "the empty-box question came up"
keys Enter
wait_for '^░│Vokabel\.{7}Baum {56}│' || fail "first card of the imported box not shown"
wait_for '^░│Übersetzungen\.tree {56}│' || fail "translation of the first card"
wait_for '│ VOKABELN +3/0' || fail "card count after the import"

export_as utf8 j
export_as dos n
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"

expected=$(printf 'Baum\ttree\t\nHäuser\thouses\tdwellings\nStraße\tstreet\t')
[ "$(card_columns "$box/UTF8.TXT")" = "$expected" ] || {
  echo "UTF8.TXT:"; cat "$box/UTF8.TXT"; fail "the UTF-8 export does not hold the imported cards"
}
head -n 1 "$box/UTF8.TXT" | grep -q "^VOKABEL	ÜBERSETZUNG1	" || fail "UTF-8 header line"
today=$(date +%d.%m.%y)
tail -n +2 "$box/UTF8.TXT" | tr -d '\r' | cut -f 23-25 | grep -qv "^$today	0	0\$" &&
  fail "date or counts of the imported cards"
[ "$(tail -n +2 "$box/UTF8.TXT" | grep -c "$(printf '\r')\$")" -eq 3 ] || fail "CR LF line ends"
# The CP437 file: the same lines with ä as 0x84 and ß as 0xE1.
[ "$(card_columns "$box/DOS.TXT" | iconv -f CP437 -t UTF-8)" = "$expected" ] ||
  fail "the CP437 export does not hold the imported cards"

finish
