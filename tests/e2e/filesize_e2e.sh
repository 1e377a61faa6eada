#!/bin/sh
# End-to-end: a file size limit (ulimit -f) is a full disk. In a detached 80 x 25 tmux
# pane Wortlux imports a text file at start under a limit of 16 KB: the import stops with
# the store's disk-full report, a key ends the program with the terminal given back, and
# the box holds every card imported before.
# Usage: filesize_e2e.sh BINARY. Exit 77 (skipped) when tmux or bash is missing.
set -u
binary=$1

session=filesize
. "$(dirname "$0")/tmux_lib.sh"
command -v bash >/dev/null 2>&1 || { echo "bash missing: skipped"; exit 77; }
box="$work/box"
mkdir "$box"
{
  printf 'VOKABEL\tUEBERSETZUNG1\r\n'
  i=1
  while [ $i -le 200 ]; do
    printf 'Wort%03d\tword %d\r\n' $i $i
    i=$((i + 1))
  done
} >"$box/liste.txt"

# bash's ulimit -f counts kilobytes.
start_pane "cd '$box' && bash -c \"ulimit -f 16; exec '$binary' liste.txt\"; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
keys Enter
wait_for '║ 101: E! ║' || fail "no disk-full report"
wait_for 'Es können keine Daten auf Ihre Festplatte oder Diskette geschrieben' ||
  fail "the report does not explain the full disk"
keys Enter
sleep 0.5
keys Enter
wait_for '^EXIT=0$' history || fail "the program did not end with 0 after the report"
[ -f "$box/LISTE.OPN" ] && fail "the box was left open"

# Without the limit the box opens with the cards imported before the disk was full.
start_pane "cd '$box' && '$binary' liste; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown on restart"
keys Enter
wait_for '│ LISTE +[0-9]+/0' || fail "the box did not open again"
cards=$(screen | sed -n 's/.*│ LISTE *\([0-9]*\)\/0.*/\1/p')
[ "${cards:-0}" -ge 50 ] || fail "only ${cards:-0} cards kept"
keys M-x
wait_for '^EXIT=0$' history || fail "Alt-X did not end the program with 0"

finish
