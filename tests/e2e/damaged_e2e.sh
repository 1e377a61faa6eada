#!/bin/sh
# End-to-end run of a box left damaged, in a detached 80 x 25 tmux pane: a layout file
# that is garbage is reported and replaced by the standard layout; a box left in the
# middle of a command is repaired at the start and keeps its mark.
# Usage: damaged_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=damaged
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

start_with_first_card "$box" Haus
wait_for '│ WORTLUX +1/0' || fail "the first card is not counted"
keys +
wait_for '│ WORTLUX +1/1' || fail "the card was not marked"
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X after the first card"

# ---- A layout file of garbage ----
printf 'kein Layout' >"$box/WORTLUX.INF"
start_pane "cd '$box' && '$binary'; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
keys Enter
wait_for 'Die Layoutdatei WORTLUX\.INF ist beschädigt und wird nicht verwendet\.' ||
  fail "no message about the garbage layout file"
keys Enter
wait_for '^░│Vokabel\.{7}Haus {56}│' || fail "the card is not shown in the standard layout"
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X after the garbage layout"
[ "$(wc -c <"$box/WORTLUX.INF")" -eq 1296 ] || fail "the layout file was not written anew"

# ---- Left in the middle of a command: the repair keeps the mark ----
printf '1' >"$box/WORTLUX.OPN"
start_pane "cd '$box' && '$binary'; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown (repair)"
keys Enter
wait_for 'mitten in einer' || fail "no repair question"
keys j
wait_for '1 von 1 Markierungen sind erhalten\.' || fail "the repair does not say the mark was kept"
keys Enter
wait_for '│ WORTLUX +1/1' || fail "the mark is not there after the repair"
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X after the repair"
[ -f "$box/WORTLUX.BAK" ] || fail "the repair kept no WORTLUX.BAK"

finish
