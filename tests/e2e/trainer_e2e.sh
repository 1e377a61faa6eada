#!/bin/sh
# End-to-end run of the trainer in a detached 80 x 25 tmux pane: a new box gets two
# cards, F5 starts a training run, F1 shows its help, one card is answered right and one
# wrong, Esc ends the run, the statistics are on the cards and the pool file is gone; a
# second run stopped from outside (SIGTERM) leaves no temporary file either; a third,
# killed (SIGKILL) between two answers, leaves a box that opens without a repair question,
# with its mark, and the next start removes the pool and number file it left.
# Usage: trainer_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=trainer
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

# F5, past the notice that the box has no words to leave out of the comparison.
start_training() {
  keys F5
  wait_for 'Keine Art\./Inf\. vorhanden' || fail "no notice about the empty article list"
  keys Enter
  wait_for '1\. Abfrage von +2 ' || fail "the training screen did not open"
}

# The word of the card asked now, from the translation it shows.
answer_right() {
  if screen | grep -q 'Übersetzungen\.dog '; then text "Hund"; else text "Baum"; fi
  keys Enter
}

start_new_box "cd '$box' && '$binary'"
enter_card "Hund" "dog"
keys IC
enter_card "Baum" "tree"
wait_for '│ WORTLUX +2/0' || fail "the two cards were not counted"

# ---- A run: one right, one wrong, then Esc ----
start_training
wait_for "^░│Vokabel\.{7}\?{60}│" || fail "the word is not hidden"
wait_for '^ 1\. Versuch von 3 +│ Strg-A Ascii' || fail "attempt footer"
[ -f "$box/WORTLUX.ABF" ] || fail "no pool file while the run lasts"
keys F1
wait_for 'M/ Während des Trainings ' || fail "F1 in the answer field shows no help of the run"
escape
wait_for '^ 1\. Versuch von 3 +│ Strg-A Ascii' || fail "Esc did not go back to the answer field"
answer_right
wait_for '^√ │ ' || fail "no praise for the right answer"
wait_for '│ Anzahl +1 │ Richtig +1 √│ Falsch +0 f│ Note  1 │  100%  │' || fail "score after one right"
keys Enter
wait_for '2\. Abfrage von +2 ' || fail "the second card was not asked"
text "falsch"
keys Enter
wait_for '^f │ .*│ \[R\]ichtig │ \[E\]dit │ TASTE Weiter │ ESC Ende' || fail "no blame"
wait_for 'wird versteckt, damit sich Fehler nicht einprägen' || fail "the wrong answer is not covered"
wait_for '│ Anzahl +2 │ Richtig +1 √│ Falsch +1 f│ Note  5 │   50%  │' || fail "score after one wrong"
escape
wait_for 'Das Training ist beendet\.' || fail "no end message"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "end message hint"
keys Enter
# The card missed, with its right answer; Esc closes the list.
wait_for '║ (Baum +│ tree|Hund +│ dog) +║' || fail "the card missed is not listed"
escape
wait_for '^  Datei  Karte  Suchen' || fail "the menu bar did not come back"
[ -f "$box/WORTLUX.LRN" ] || fail "the run made no learning plan"
wait_for 'Letzte Abfrage [0-9]{2}\.[0-9]{2}\.[0-9]{2} │ +1 Abf' || fail "the card form does not show the attempt"
[ -f "$box/WORTLUX.ABF" ] && fail "the pool file is left after the run"
[ -f "$box/WL2TEMP.\$\$\$" ] && fail "the number file is left after the run"
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"

# ---- A run in random mode 2 stopped from outside ----
printf 'Wortlux 2.01 Profildatei\r\n\r\n.ZUFALLSG:2\r\n' >"$box/WORTLUX.PRO"
start_pane "cd '$box' && exec '$binary'"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown (second start)"
keys Enter
wait_for '│ WORTLUX +2/0' || fail "the box did not open again"
start_training
[ -f "$box/WORTLUX.ABF" ] || fail "no pool file in the second run"
[ -f "$box/WL2TEMP.\$\$\$" ] || fail "no number file in random mode 2"
pid=$(tm display -p -t "$session" '#{pane_pid}')
kill -TERM "$pid"
# Ended: gone, or a zombie that the tmux server has not collected yet.
running() { ps -o stat= -p "$pid" 2>/dev/null | grep -qv '^Z'; }
i=0
while running && [ $i -lt 50 ]; do
  sleep 0.1
  i=$((i + 1))
done
running && fail "the program did not end on SIGTERM"
[ -f "$box/WORTLUX.ABF" ] && fail "SIGTERM left the pool file"
[ -f "$box/WL2TEMP.\$\$\$" ] && fail "SIGTERM left the number file"

# ---- A run killed between two answers ----
start_pane "cd '$box' && exec '$binary'"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown (third start)"
keys Enter
wait_for '│ WORTLUX +2/0' || fail "the box did not open for the third run"
keys +
wait_for '│ WORTLUX +2/1' || fail "the card was not marked"
# The profile written at the SIGTERM kept the switch the notice turned off.
keys F5
wait_for '1\. Abfrage von +2 ' || fail "the third run did not open"
text "falsch"
keys Enter
wait_for '^f │ ' || fail "no blame in the third run"
keys Space
wait_for '^ 2\. Versuch von 3 ' || fail "the third run did not wait for the next answer"
pid=$(tm display -p -t "$session" '#{pane_pid}')
kill -KILL "$pid"
i=0
while running && [ $i -lt 50 ]; do
  sleep 0.1
  i=$((i + 1))
done
[ -f "$box/WORTLUX.ABF" ] || fail "the killed run left no pool file"
start_pane "cd '$box' && '$binary'; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown (after the kill)"
keys Enter
wait_for '│ WORTLUX +2/1' || fail "the box did not open with its mark after the kill"
screen | grep -q 'mitten in einer' && fail "a repair was asked for after a kill between answers"
[ -f "$box/WORTLUX.ABF" ] && fail "the killed run's pool file is still there"
[ -f "$box/WL2TEMP.\$\$\$" ] && fail "the killed run's number file is still there"
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X after the kill"

finish
