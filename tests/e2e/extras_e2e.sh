#!/bin/sh
# End-to-end run of the calendar and a palette in a detached 80 x 25 tmux pane: Ctrl-F6
# opens this month, Right pages on, Esc gives the desktop back; Einst. -> Farbpaletten
# -> "Blau-graue Palette" recolours the desktop and the profile keeps the new colours.
# Usage: extras_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=extras
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
mkdir "$box"

month_name() {
  n=$1
  set -- Januar Februar März April Mai Juni Juli August September Oktober November Dezember
  shift $((n - 1))
  echo "$1"
}

start_with_first_card "$box" Haus
wait_for '^ Dateioperationen' || fail "back on the desktop"

# The calendar opens on this month with today below it.
month=$(date +%-m)
year=$(date +%Y)
keys C-F6
wait_for "═ $(month_name "$month") $year ═" || fail "calendar not on this month"
wait_for '║ KW  Mo Di Mi Do Fr Sa So ║' || fail "weekday header"
wait_for "Heute: .. $(date +%d.%m.%Y)" || fail "today's date"
wait_for '^Kalender ║' || fail "calendar footer"
keys Right
next=$((month % 12 + 1))
[ "$next" -eq 1 ] && year=$((year + 1))
wait_for "═ $(month_name "$next") $year ═" || fail "Right did not page to the next month"
escape
wait_for '^ Dateioperationen' || fail "footer not given back"
screen | grep -q 'KW  Mo' && fail "calendar still on the screen"

# A palette: the desktop row looks different afterwards.
desktop_before=$(screen_escapes | sed -n 24p)
keys M-e
wait_for '│►Farbpaletten\.\.\.' || fail "Einst. menu not opened"
keys p
wait_for 'Blau-graue Palette' || fail "palette list not shown"
keys b
sleep 0.5
wait_for 'Farben der Nova-Serie' || fail "the list did not stay open"
escape
desktop_after=$(screen_escapes | sed -n 24p)
[ "$desktop_before" != "$desktop_after" ] || fail "desktop colours unchanged"

keys M-x
wait_for '^EXIT=0$' || fail "program did not end with 0"
grep -aq '^\.BACKFORE:1.$' "$box/WORTLUX.PRO" || fail "desktop foreground of the palette not kept"
grep -aq '^\.BACKBACK:7.$' "$box/WORTLUX.PRO" || fail "desktop background of the palette not kept"
grep -aq '^\.PULLFORE:14.$' "$box/WORTLUX.PRO" || fail "menu colour of the palette not kept"

finish
