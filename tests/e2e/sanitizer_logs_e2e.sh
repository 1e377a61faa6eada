#!/bin/sh
# The end-to-end scripts fail when the program in the pane wrote a sanitizer report: a
# stand-in for a sanitizer build writes one where UBSAN_OPTIONS's log_path points, and the
# script around it must fail and show the report. Exit 77 (skipped) when tmux is missing.
set -u
command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/program" <<'PROGRAM'
#!/bin/sh
log=$(printf '%s' "$UBSAN_OPTIONS" | tr ':' '\n' | sed -n 's/^log_path=//p' | tail -n 1)
echo "x.cpp:1:1: runtime error: a report from inside the pane" >"$log.$$"
echo "ran"
PROGRAM
chmod +x "$dir/program"

cat >"$dir/inner.sh" <<INNER
#!/bin/sh
binary=$dir/program
session=sanitizer
. "$here/tmux_lib.sh"
start_pane "'\$binary'; echo EXIT=\\\$?"
wait_for '^EXIT=0' || fail "the stand-in did not run"
finish
INNER

output=$(sh "$dir/inner.sh" 2>&1)
status=$?
echo "$output"
if [ $status -eq 0 ]; then
  echo "FAIL: a script whose program wrote a sanitizer report passed"
  exit 1
fi
echo "$output" | grep -q "a report from inside the pane" || { echo "FAIL: report not shown"; exit 1; }
echo "all checks passed"
