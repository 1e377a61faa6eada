#!/bin/sh
# One box, two terminals, in two detached 80 x 25 tmux panes: the second Wortlux on a box
# open in the first is told which program holds it and writes nothing to it, Kartfix
# refuses it too; once the first program is killed, the box opens again at once, without
# a repair question and with the card the first program saved.
# Usage: boxlock_e2e.sh WORTLUX KARTFIX. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1
kartfix=$2

session=first
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

# The box's files and their contents, for a comparison before and after.
box_state() { (cd "$box" && ls && cat ./BIG.*) | cksum; }

# ---- The first program: a new box BIG with one card, back on the desktop ----
start_new_box "cd '$box' && '$binary' big"
text Haus
keys Enter
sleep 0.3
keys F10
wait_for '│ BIG +1/0' || fail "the first card is not counted"
before=$(box_state)

# ---- The second program on the same box, through another path to its folder ----
ln -s "$box" "$work/link"
tm new-session -d -x 80 -y 25 -s second "cd '$work/link' && '$binary' big; echo EXIT=\$?"
session=second
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window of the second program"
keys Enter
wait_for 'Die Kartei "BIG" ist in einem anderen Wortlux geöffnet \(Prozess [0-9]+\)\.' ||
  fail "no message that the box is open elsewhere"
wait_for 'Andere Kartei öffnen' || fail "no choice of another box"
holder=$(screen | sed -n 's/.*(Prozess \([0-9]*\)).*/\1/p' | head -n 1)
[ "$(ps -o comm= -p "$holder")" = "wortlux" ] || fail "process $holder is not the first wortlux"
keys W
wait_for '^EXIT=0$' || fail "Wortlux beenden did not end the second program"
[ "$(box_state)" = "$before" ] || fail "the second program changed the box"

# ---- Kartfix on the open box ----
tm respawn-pane -k -t second "cd '$box' && echo big | '$kartfix'; echo EXIT=\$?"
wait_for 'FEHLER: Die Kartei "BIG" ist in einem anderen Wortlux geöffnet' ||
  fail "Kartfix did not refuse the open box"
wait_for '^EXIT=1$' || fail "Kartfix's exit status"
[ "$(box_state)" = "$before" ] || fail "Kartfix changed the box"

# ---- The first program is killed: the box opens again at once ----
kill -KILL "$holder"
session=first
# The killed program leaves its terminal as it was (no automatic margins), so its pane
# may show the shell's lines cut anywhere: ask the system instead.
i=0
while kill -0 "$holder" 2>/dev/null && [ $i -lt 300 ]; do
  sleep 0.1
  i=$((i + 1))
done
kill -0 "$holder" 2>/dev/null && fail "the first program did not end"
session=second
tm respawn-pane -k -t second "cd '$box' && '$binary' big; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window after the kill"
keys Enter
wait_for '^░│Vokabel\.{7}Haus {56}│' || fail "the saved card is not shown"
screen | grep -q 'mitten in einer' && fail "a repair was asked for"
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X"
[ -e "$box/BIG.OPN" ] && fail "BIG.OPN left after the close"

finish
