#!/bin/sh
# End-to-end: an idle Wortlux in a detached 80 x 25 tmux pane sleeps. Counted by the
# kernel's voluntary context switches of the process: every wake-up from a wait is one.
# On the desktop with the date shown it wakes for the footer's idle hint every five
# seconds; with the running clock once a second besides.
# Usage: idle_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=idle
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

# The voluntary context switches of the program in the pane.
switches() {
  shell_pid=$(tm display-message -p -t "$session" '#{pane_pid}')
  pid=$(cat "/proc/$shell_pid/task/$shell_pid/children" | awk '{print $1}')
  awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status"
}

# Counts the wake-ups over $1 seconds of doing nothing and fails above $2.
expect_quiet() {
  sleep 1
  first=$(switches)
  sleep "$1"
  last=$(switches)
  woke=$((last - first))
  echo "$3: $woke wake-ups in $1 s"
  [ "$woke" -le "$2" ] || fail "$3: $woke wake-ups in $1 s, at most $2 expected"
}

start_with_first_card "$box" Haus
wait_for '^ Dateioperationen' || fail "back on the desktop"
expect_quiet 6 6 "date shown"

keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"
printf 'Wortlux 2.01 Profildatei\r\n\r\n.UHR:     1\r\n' >"$box/WORTLUX.PRO"
start_pane "cd '$box' && '$binary'; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown"
keys Enter
wait_for '│[0-9]{2}:[0-9]{2}:[0-9]{2}$' || fail "running clock not shown"
expect_quiet 6 16 "clock running"

keys M-x
wait_for '^EXIT=0$' || fail "second Alt-X did not end the program with 0"
finish
