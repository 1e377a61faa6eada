#!/bin/sh
# End-to-end run of the text files people have, in a detached 80 x 25 tmux pane: a
# flash-card program's export (its header lines are settings) fills a new box at start;
# Datei → Importieren takes a Windows "ANSI" CSV by a typed name, shows its character set
# guess and reads quoted fields with doubled quotes, commas and a line break; the box is
# exported with quotes in UTF-8, and Python's csv module reads that file field for field.
# Usage: textfiles_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=textfiles
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

printf '#separator:tab\n#html:false\n#tags column:3\nHaus\thouse\tnoun\nBaum\ttree\tnoun\n' \
  >"$box/anki.txt"
# Windows-1252: ä is 0xE4, ß 0xDF, Ü 0xDC. No header line, the first line is a card.
printf 'K\344se,"from TU Chemnitz, ""ding"" list"\r\nStra\337e,"street\r\nroad"\r\n\334bel,evil\r\n' \
  >"$box/liste.csv"

start_pane "cd '$box' && '$binary' anki.txt; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
keys Enter
wait_for '2 Datensätze importiert!' || fail "the flash-card export's header lines became cards"
keys Enter
wait_for '│ ANKI +2/0' || fail "card count after the start-up import"
wait_for '^░│Übersetzungen\.tree {56}│' || fail "the tags column came in as a translation"

# Datei, Importieren: comma, then F2 and the name typed.
keys M-d
wait_for 'Importieren\.\.\.' || fail "Datei menu not opened"
keys I
wait_for 'Komma +als Feldtrennzeichen' || fail "separator list not shown"
keys K
wait_for 'F2 Name eintippen' || fail "the picker does not offer a typed name"
screen | grep -q 'liste\.csv' || fail "the picker does not list the .csv file"
keys F2
wait_for 'Name der Datei \(auch mit Verzeichnis\):' || fail "no name field on F2"
text "liste.csv"
keys Enter
wait_for 'Zeichensatz der Importdatei' || fail "no character set question"
screen | grep -q 'Vermutet: Windows (ANSI)' || fail "Windows-1252 not guessed"
screen | grep -q 'Windows (ANSI): *Käse' || fail "the guess's reading not shown"
keys Enter
wait_for 'Vokabel─+► +1' || fail "assignment form not shown"
keys F10
wait_for 'Soll der erste Datensatz auch importiert werden\?' || fail "first-record question"
keys j
wait_for '3 Datensätze importiert!' || fail "import summary"
keys Enter
wait_for '│ ANKI +5/0' || fail "card count after the menu import"
# The menu bar stays active after the command; Esc leaves it.
escape

# Datei, Exportieren: comma, the name, quotes, UTF-8.
keys M-d
wait_for 'Exportieren\.\.\.' || fail "Datei menu not opened"
keys E
wait_for 'Komma +als Feldtrennzeichen' || fail "separator list not shown"
keys K
wait_for 'Name der Zieldatei für den Export' || fail "export name not asked"
text "aus"
keys Enter
wait_for 'Doppletes Anführungszeichen als Feldbegrenzung benutzen\?' || fail "quote question"
keys j
wait_for 'Exportdatei als UTF-8 für Linux-Programme schreiben\?' || fail "UTF-8 question"
keys j
wait_for 'Vokabeln in eine Textdatei exportieren +│ ANKI +5/0' ||
  fail "export did not come back to the menu"
escape
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"

grep -q '"from TU Chemnitz, ""ding"" list"' "$box/AUS.TXT" ||
  fail "the export does not double the quotes inside a value"
grep -q '^"Straße","street road",' "$box/AUS.TXT" || fail "the quoted line break"
if command -v python3 >/dev/null 2>&1; then
  rows=$(python3 -c '
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline="")))
assert all(len(r) == 25 for r in rows), [len(r) for r in rows]
print(len(rows))
print("|".join(r[0] + "=" + r[1] for r in rows[1:]))
' "$box/AUS.TXT") || fail "python's csv could not read the export"
  [ "$(echo "$rows" | head -n 1)" = 6 ] || fail "python's csv read $rows"
  echo "$rows" | tail -n 1 | grep -q 'Käse=from TU Chemnitz, "ding" list' ||
    fail "python's csv read the fields as: $rows"
else
  echo "python3 not installed: the export's check by Python's csv skipped"
fi

finish
