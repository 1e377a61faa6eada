#!/bin/sh
# End-to-end run of printing in a detached 80 x 25 tmux pane: with a fake "lp" first on
# the PATH, the list of all words and the current card each go to the system's printer as
# one UTF-8 text job; a job that lp refuses shows lp's reason and waits until Enter asks
# for it again; then the shipped text-file driver is chosen and the list lands in
# AUSDRUCK.TXT, in UTF-8 after the question.
# Usage: print_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=print
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
bin="$work/bin"
mkdir "$box" "$bin"

# The spooler stand-in keeps its words and each job's bytes; while "refuse" exists it
# refuses the job as lp does without a default queue.
cat >"$bin/lp" <<SCRIPT
#!/bin/sh
echo run >> "$work/lp.runs"
if [ -e "$work/refuse" ]; then
  cat > /dev/null
  echo "lp: Error - No default destination." >&2
  exit 1
fi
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

# ---- Drucken → Liste aller Vokabeln: lp refuses it, says why, and it waits for Enter ----
touch "$work/refuse"
keys M-r
wait_for 'L.ste aller Vokabeln' || fail "the Drucken menu did not open"
text "i"
wait_for 'Der Druckauftrag wurde nicht angenommen:' || fail "the refused job was not reported"
wait_for 'lp: Error - No default destination\.' || fail "lp's own reason is not shown"
sleep 1.5
[ "$(wc -l < "$work/lp.runs")" -eq 1 ] || fail "the refused job was handed over again by itself"
rm "$work/refuse"
keys Enter
i=0
while [ ! -s "$work/lp.job1" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$work/lp.job1" ] || fail "Enter did not hand the job over again"
i=0
while screen | grep -q 'Der Druckauftrag' && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
! screen | grep -q 'Der Druckauftrag' || fail "the box stayed after the job went through"

# ---- the job: UTF-8 text for the system's printer, one page of the driver's 72 lines,
# narrower type for the 79 characters of the list line ----
[ "$(cat "$work/lp.args")" = "-o document-format=text/plain -o lpi=7.20 -o cpi=10.53" ] ||
  fail "lp was not called for a text job: $(cat "$work/lp.args")"
grep -q 'Vokabel (alle)  *Übersetzungen' "$work/lp.job1" || fail "no UTF-8 page header in the job"
grep -q '^Haus  *house' "$work/lp.job1" || fail "no list line in the job"
[ "$(wc -l < "$work/lp.job1")" -eq 72 ] || fail "the page is not 72 lines long"
! grep -q "$(printf '\r')" "$work/lp.job1" || fail "lines end in CR LF, not LF"

# ---- Drucken → Aktuelle Karte (the menu is still open): the card form as a second job ----
wait_for 'Aktuelle Karte' || fail "the Drucken menu did not stay open"
text "k"
i=0
while [ ! -s "$work/lp.job2" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
grep -q 'Vokabel\.*Haus' "$work/lp.job2" || fail "the card form was not printed"
grep -q 'house' "$work/lp.job2" || fail "the translation was not printed"
[ "$(wc -l < "$work/lp.args")" -eq 2 ] || fail "not one job per print command"
! grep -q "$(printf '\033')" "$work/lp.job2" || fail "the card went with the driver's control codes"
escape

# ---- Einst. → Drucker: the shipped drivers are offered; the text-file one is taken ----
keys M-e
wait_for 'Drucker:CUPS' || fail "the Einst. menu does not show Drucker:CUPS"
text "d"
wait_for 'AUSDRUCK\.PRN' || fail "the shipped drivers are not offered"
text "A"
keys Enter
wait_for 'Drucker:AUSDRUCK' || fail "the Einst. menu does not show the chosen driver"
escape
keys M-r
wait_for 'L.ste aller Vokabeln' || fail "the Drucken menu did not open after the choice"
text "i"
wait_for 'Druckdatei als UTF-8' || fail "the print file's character set was not asked"
text "J"
i=0
while [ ! -s "$box/AUSDRUCK.TXT" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
grep -q '^Haus  *house$' "$box/AUSDRUCK.TXT" || fail "the list did not land in AUSDRUCK.TXT"
grep -q 'Übersetzungen' "$box/AUSDRUCK.TXT" || fail "AUSDRUCK.TXT is not in UTF-8"
[ ! -e "$work/lp.job3" ] || fail "the text-file driver still printed to the spooler"
escape
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"
grep -q '^\.DRUCKER :AUSDRUCK' "$box/WORTLUX.PRO" || fail "the profile does not keep the driver"

finish
