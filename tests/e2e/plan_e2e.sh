#!/bin/sh
# End-to-end run of the learning plan over three days, the wall clock moved along, in a
# detached 80 x 25 tmux pane: on the first day a new box gets two cards and a "Plan" run
# asks both (one right, one wrong, the missed card listed at the end); "wortlux --due"
# names what falls due on the next days, the second day asks just the card missed, the
# fourth day the other one, and "wortlux --schedule" shows both cards' schedules.
# Usage: plan_e2e.sh BINARY SHIFTED_CLOCK. SHIFTED_CLOCK is the test's library that, when
# preloaded, moves the wall clock to SHIFTED_CLOCK_START. Exit 77 (skipped) when tmux is
# missing.
set -u
binary=$1
shifted_clock=$2

session=plan
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"
# The command line of the program on the given day, from nine in the morning on (local
# time); its timers keep the real monotonic clock.
program_on() {
  start=$(date -d "$1 09:00:00" +%s)
  echo "cd '$box' && LD_PRELOAD='$shifted_clock' SHIFTED_CLOCK_START=$start '$binary'"
}
run_on() {
  start_pane "$(program_on "$1"); echo EXIT=\$?"
}
report_on() {
  start=$(date -d "$1 12:00:00" +%s)
  (cd "$box" && LD_PRELOAD="$shifted_clock" SHIFTED_CLOCK_START=$start "$binary" "$2" WORTLUX)
}

# F5 and the plan window, past the notice about the comparison words when it comes.
open_plan() {
  keys F5
  i=0
  while [ $i -lt 100 ]; do
    screen | grep -q 'Keine Art\./Inf\. vorhanden' && keys Enter && sleep 0.3
    screen | grep -q 'Lernplan' && return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "the plan window did not open"
}

# Answers the card asked: Hund right, Baum as given in $1 (right or wrong).
answer() {
  if screen | grep -q 'Übersetzungen\.dog '; then text "Hund"; else text "$1"; fi
  keys Enter
  sleep 0.3
  keys Enter
}

end_program() {
  keys M-x
  wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"
}

printf 'Wortlux 2.01 Profildatei\r\n\r\n.ZUFALLSG:3\r\n.VERSUCHE:1\r\n' >"$box/WORTLUX.PRO"

# ---- Day 1: two new cards, one right, one wrong ----
start_new_box "$(program_on 2027-01-05)"
enter_card "Hund" "dog"
keys IC
enter_card "Baum" "tree"
wait_for '│ WORTLUX +2/0' || fail "the two cards were not counted"
open_plan
wait_for 'Neu heute +2' || fail "the plan window does not count two new cards"
wait_for 'Gelernt bisher +0' || fail "the plan window counts cards learned"
keys Enter
wait_for '1\. Abfrage von +2 ' || fail "the run does not ask the two new cards"
answer falsch
wait_for '2\. Abfrage von +2 ' || fail "the second card was not asked"
answer falsch
wait_for 'Das Training ist beendet\.' || fail "no end message"
keys Enter
wait_for '║ Baum +│ tree +║' || fail "the card missed is not listed"
escape
wait_for '^  Datei  Karte  Suchen' || fail "the list did not close"
end_program
[ -f "$box/WORTLUX.LRN" ] || fail "no learning plan beside the box"

[ "$(report_on 2027-01-05 --due)" = "WORTLUX: 0 fällig, 0 neu" ] || fail "--due on day 1: $(report_on 2027-01-05 --due)"
[ "$(report_on 2027-01-06 --due)" = "WORTLUX: 1 fällig, 0 neu" ] || fail "--due on day 2: $(report_on 2027-01-06 --due)"

# ---- Day 2: only the card missed is due ----
run_on 2027-01-06
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown (day 2)"
keys Enter
wait_for '│ WORTLUX +2/0' || fail "the box did not open on day 2"
open_plan
wait_for 'Heute fällig +1' || fail "the plan window does not show the card due"
wait_for 'Gelernt bisher +2' || fail "the plan window does not count the cards learned"
keys Enter
wait_for '1\. Abfrage von +1 ' || fail "day 2 does not ask just the card due"
wait_for 'Übersetzungen\.tree ' || fail "day 2 does not ask Baum"
answer Baum
wait_for 'Das Training ist beendet\.' || fail "no end message on day 2"
keys Enter
wait_for '^  Datei  Karte  Suchen' || fail "a list came after a run without wrong answers"
end_program

# ---- Day 4: Hund is due, Baum a day later ----
[ "$(report_on 2027-01-08 --due)" = "WORTLUX: 1 fällig, 0 neu" ] || fail "--due on day 4: $(report_on 2027-01-08 --due)"
run_on 2027-01-08
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown (day 4)"
keys Enter
wait_for '│ WORTLUX +2/0' || fail "the box did not open on day 4"
open_plan
keys Enter
wait_for '1\. Abfrage von +1 ' || fail "day 4 does not ask just the card due"
wait_for 'Übersetzungen\.dog ' || fail "day 4 does not ask Hund"
answer Baum
wait_for 'Das Training ist beendet\.' || fail "no end message on day 4"
keys Enter
end_program

report_on 2027-01-08 --schedule >"$work/schedule.tsv"
printf 'word\tdue\tstability\tdifficulty\treviews\tlapses\tlast_review\n' >"$work/header"
head -1 "$work/schedule.tsv" | cmp -s - "$work/header" || fail "--schedule header: $(head -1 "$work/schedule.tsv")"
grep -Eq "^Baum	2027-01-09	1\.8868[0-9]*	6\.4021[0-9]*	2	0	2027-01-06$" "$work/schedule.tsv" ||
  fail "Baum's schedule: $(cat "$work/schedule.tsv")"
grep -Eq "^Hund	2027-01-22	13\.8269[0-9]*	2\.1112[0-9]*	2	0	2027-01-08$" "$work/schedule.tsv" ||
  fail "Hund's schedule: $(cat "$work/schedule.tsv")"

finish
