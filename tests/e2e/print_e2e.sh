#!/bin/sh
# End-to-end run of printing in a detached 80 x 25 tmux pane: with a fake "lp" first on
# the PATH, the list of all words and the current card each go to the spooler as one raw
# job; then the shipped text-file driver is chosen and the list lands in AUSDRUCK.TXT.
# Usage: print_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=print
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
bin="$work/bin"
mkdir "$box" "$bin"

# The spooler stand-in keeps its words and each job's bytes.
cat >"$bin/lp" <<SCRIPT
#!/bin/sh
n=\$(ls "$work"/lp.job* 2>/dev/null | wc -l)
echo "\$@" >> "$work/lp.args"
cat > "$work/lp.job\$((n + 1))"
echo "request id is fake-\$((n + 1))"
SCRIPT
chmod +x "$bin/lp"

start_new_box "cd '$box' && PATH='$bin':\$PATH '$binary'"
text "Haus"
keys Enter
text "house"
escape
wait_for '│ WORTLUX +1/0' || fail "the card was not counted"

# ---- Drucken → Liste aller Vokabeln: one raw job for the spooler ----
keys M-r
wait_for 'L.ste aller Vokabeln' || fail "the Drucken menu did not open"
text "i"
i=0
while [ ! -s "$work/lp.job1" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$work/lp.job1" ] || fail "no job reached the spooler"
[ "$(cat "$work/lp.args")" = "-o raw" ] || fail "lp was not called with -o raw: $(cat "$work/lp.args")"
grep -q 'Vokabel (alle)' "$work/lp.job1" || fail "no page header in the job"
grep -q '^Haus  *house' "$work/lp.job1" || fail "no list line in the job"
[ "$(wc -l < "$work/lp.job1")" -eq 72 ] || fail "the page is not 72 lines long"
grep -q "$(printf '\r$')" "$work/lp.job1" || fail "lines do not end in CR LF"

# ---- Drucken → Aktuelle Karte (the menu is still open): the card form as a second job ----
wait_for 'Aktuelle Karte' || fail "the Drucken menu did not stay open"
text "k"
i=0
while [ ! -s "$work/lp.job2" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
grep -q 'Vokabel\.*Haus' "$work/lp.job2" || fail "the card form was not printed"
grep -q 'house' "$work/lp.job2" || fail "the translation was not printed"
[ "$(wc -l < "$work/lp.args")" -eq 2 ] || fail "not one job per print command"
escape

# ---- Einst. → Drucker: the shipped drivers are offered; the text-file one is taken ----
keys M-e
wait_for 'Drucker:LPT1' || fail "the Einst. menu does not show Drucker:LPT1"
text "d"
wait_for 'AUSDRUCK\.PRN' || fail "the shipped drivers are not offered"
text "A"
keys Enter
wait_for 'Drucker:AUSDRUCK' || fail "the Einst. menu does not show the chosen driver"
escape
keys M-r
wait_for 'L.ste aller Vokabeln' || fail "the Drucken menu did not open after the choice"
text "i"
i=0
while [ ! -s "$box/AUSDRUCK.TXT" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
grep -q '^Haus  *house' "$box/AUSDRUCK.TXT" || fail "the list did not land in AUSDRUCK.TXT"
[ ! -e "$work/lp.job3" ] || fail "the text-file driver still printed to the spooler"
escape
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"
grep -q '^\.DRUCKER :AUSDRUCK' "$box/WORTLUX.PRO" || fail "the profile does not keep the driver"

finish
